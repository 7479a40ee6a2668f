// Walks its object to a destination along the cell centres of a grid graph, and finds a new way when its own is
// blocked.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/pathfinding/grid_graph.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace velmora {

class PathAgent : public Component {
public:
    PathAgent(SceneObject& object, GridGraph& graph);

    // Searches at the next update, not every frame. A destination on a blocked cell, or in another area, is
    // unreachable.
    void SetDestination(Vec2 destination);
    void Stop();

    bool HasDestination() const { return _hasDestination; }
    // The cells still to walk, the one being walked to first.
    std::span<const Vec2Int> RemainingPath() const;
    // Searches run so far, for tests and the bench.
    int SearchCount() const { return _searchCount; }

    // World units a second.
    float Speed = 2.f;
    GridMoves Moves = GridMoves::Eight;

    Event<> OnArrived;
    Event<> OnUnreachable;

private:
    void Update() override;
    void Plan();
    bool IsPathBlocked() const;

    Handle<GridGraph> _graph;
    Vec2 _destination;
    std::vector<Vec2Int> _path;
    std::size_t _next = 0;
    int _searchCount = 0;
    bool _hasDestination = false;
    bool _needsPlan = false;
    bool _graphChanged = false;
};

} // namespace velmora
