// A grid of walkable and blocked nodes, and which of them can reach each other.
#pragma once

#include "engine/engine.hpp"

#include <span>

namespace velmora {

struct GraphNode {
    Vec2Int Cell;
    Vec2 Position;
    bool Walkable = true;
    // Nodes that can reach each other share an area; a blocked node has area 0.
    int Area = 0;
};

// Nodes move in four directions and never cut a corner, so walkable nodes that touch at a side share an area.
class GridGraph {
public:
    // Node (0, 0) is centred on the origin, and the rest follow a node size apart.
    GridGraph(Vec2Int size, float nodeSize = 1.f, Vec2 origin = {});

    Vec2Int Size() const { return _size; }
    void SetWalkable(Vec2Int cell, bool walkable);

    // Node addresses last as long as the graph.
    std::span<const GraphNode> Nodes() const;
    const GraphNode* NodeAt(Vec2Int cell) const;
    // Null for a graph without such a node.
    const GraphNode* GetNearest(Vec2 position, bool walkableOnly) const;
    bool IsPathPossible(const GraphNode& from, const GraphNode& to) const;

private:
    void RefreshAreas() const;

    Vec2Int _size;
    float _nodeSize;
    Vec2 _origin;
    mutable std::vector<GraphNode> _nodes;
    mutable bool _areasStale = true;
};

// The running game's path-finding graphs. It exists once a floor has laid one out.
class PathFinding : public System {
public:
    // Null while there is none.
    static PathFinding* Active() { return Engine::Find<PathFinding>(); }

    std::vector<std::unique_ptr<GridGraph>> Graphs;
};

} // namespace velmora
