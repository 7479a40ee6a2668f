// The grid that the floor's characters walk on: the floor's plan with the machines and props blocked out, following
// machines as they are placed, moved and removed.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "engine/math/vector.hpp"
#include "engine/pathfinding/grid_graph.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstdint>
#include <vector>

namespace velmora {

class FloorWalkGraph : public ManagerSingleton<FloorWalkGraph> {
public:
    static constexpr float kNodeSize = 0.5f;

    // Lays the grid out over the tile manager's floor and makes it the active path-finding graph.
    explicit FloorWalkGraph(SceneObject& object);

    GridGraph& Graph() const { return *_graph; }
    // The part of the floor that a machine standing there covers: its base and the cabinet above it.
    static Rect MachineFootprint(Vec2 machineFoot);
    // Whether a walker standing there stands where a machine does.
    bool IsInsideMachine(Vec2 position) const;
    // Machines checked now rather than at the next update.
    void Refresh();

    void Update() override;
    void OnDestroy() override;

private:
    struct Blocker {
        const void* machine;
        Rect area;
    };

    void SetArea(const Rect& area, bool blocked);
    void BlockProps();

    GridGraph* _graph = nullptr;
    std::vector<Blocker> _machines;
    std::vector<Rect> _props;
    // How many blockers cover each node, so that neighbours that overlap free only their own share.
    std::vector<std::uint8_t> _cover;
    bool _propsBlocked = false;
};

} // namespace velmora
