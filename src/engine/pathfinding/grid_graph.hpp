// A grid of walkable and blocked nodes, which of them can reach each other, and the shortest ways between them.
#pragma once

#include "engine/base/event.hpp"
#include "engine/engine.hpp"
#include "engine/math/vector.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velmora {

struct GraphNode {
    Vec2Int Cell;
    Vec2 Position;
    bool Walkable = true;
    // Nodes that can reach each other share an area; a blocked node has area 0.
    int Area = 0;
};

// Diagonal steps never cut a corner, so both kinds of move join the same areas.
enum class GridMoves { Four, Eight };

// Walkable nodes that touch at a side share an area. Owner, so that a walker can hold a handle to its graph.
class GridGraph : public Owner {
public:
    // Node (0, 0) is centred on the origin, and the rest follow a node size apart.
    GridGraph(Vec2Int size, float nodeSize = 1.f, Vec2 origin = {});

    Vec2Int Size() const { return _size; }
    float NodeSize() const { return _nodeSize; }
    // Machines are placed and moved while walkers are on their way; OnCellChanged tells them.
    void SetWalkable(Vec2Int cell, bool walkable);
    bool IsWalkable(Vec2Int cell) const;

    // Node addresses last as long as the graph.
    std::span<const GraphNode> Nodes() const;
    const GraphNode* NodeAt(Vec2Int cell) const;
    // The cell whose node is closest, which may lie outside the grid.
    Vec2Int CellAt(Vec2 position) const;
    // Null for a graph without such a node. Searches outward from the position's cell, not through every node.
    const GraphNode* GetNearest(Vec2 position, bool walkableOnly) const;
    bool IsPathPossible(const GraphNode& from, const GraphNode& to) const;
    bool IsPathPossible(Vec2Int from, Vec2Int to) const;

    // The cells from `from` to `to`, both included; empty when there is no way. Equal costs resolve the same way
    // every time, so a seed gives the same walks.
    std::vector<Vec2Int> FindPath(Vec2Int from, Vec2Int to, GridMoves moves = GridMoves::Eight) const;
    // In node sizes: a side step is one, a diagonal the square root of two.
    static float PathLength(std::span<const Vec2Int> path);

    Event<Vec2Int> OnCellChanged;

private:
    std::size_t IndexOf(Vec2Int cell) const {
        return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(_size.x) + static_cast<std::size_t>(cell.x);
    }
    bool Contains(Vec2Int cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < _size.x && cell.y < _size.y; }
    void RefreshAreas() const;

    Vec2Int _size;
    float _nodeSize;
    Vec2 _origin;
    mutable std::vector<GraphNode> _nodes;
    mutable bool _areasStale = true;

    // The search's scratch, stamped with the search that wrote it so that a search need not clear it.
    struct SearchNode {
        double cost = 0.;
        std::uint32_t stamp = 0;
        std::uint32_t from = 0;
        bool closed = false;
    };
    mutable std::vector<SearchNode> _search;
    mutable std::uint32_t _searchStamp = 0;
};

// The running game's path-finding graphs. It exists once a floor has laid one out.
class PathFinding : public System {
public:
    // Null while there is none.
    static PathFinding* Active() { return Engine::Find<PathFinding>(); }

    std::vector<std::unique_ptr<GridGraph>> Graphs;
};

} // namespace velmora
