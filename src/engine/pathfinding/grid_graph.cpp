#include "engine/pathfinding/grid_graph.hpp"

namespace velmora {

GridGraph::GridGraph(Vec2Int size, float nodeSize, Vec2 origin)
    : _size{std::max(size.x, 0), std::max(size.y, 0)}, _nodeSize(nodeSize), _origin(origin) {
    _nodes.reserve(static_cast<std::size_t>(_size.x) * static_cast<std::size_t>(_size.y));
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x)
            _nodes.push_back({{x, y}, origin + Vec2Int{x, y}.ToVec2() * nodeSize});
}

void GridGraph::SetWalkable(Vec2Int cell, bool walkable) {
    if (const GraphNode* node = NodeAt(cell); node && node->Walkable != walkable) {
        const_cast<GraphNode*>(node)->Walkable = walkable;
        _areasStale = true;
    }
}

std::span<const GraphNode> GridGraph::Nodes() const {
    RefreshAreas();
    return _nodes;
}

const GraphNode* GridGraph::NodeAt(Vec2Int cell) const {
    if (cell.x < 0 || cell.y < 0 || cell.x >= _size.x || cell.y >= _size.y)
        return nullptr;
    RefreshAreas();
    return &_nodes[static_cast<std::size_t>(cell.y * _size.x + cell.x)];
}

const GraphNode* GridGraph::GetNearest(Vec2 position, bool walkableOnly) const {
    RefreshAreas();
    const GraphNode* nearest = nullptr;
    float nearestDistance = 0.f;
    for (const GraphNode& node : _nodes) {
        const float distance = DistanceSquared(node.Position, position);
        if ((!walkableOnly || node.Walkable) && (!nearest || distance < nearestDistance)) {
            nearest = &node;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool GridGraph::IsPathPossible(const GraphNode& from, const GraphNode& to) const {
    RefreshAreas();
    return from.Walkable && to.Walkable && from.Area == to.Area;
}

void GridGraph::RefreshAreas() const {
    if (!std::exchange(_areasStale, false))
        return;
    for (GraphNode& node : _nodes)
        node.Area = 0;
    int area = 0;
    std::vector<std::size_t> open;
    for (std::size_t start = 0; start < _nodes.size(); ++start) {
        if (!_nodes[start].Walkable || _nodes[start].Area != 0)
            continue;
        _nodes[start].Area = ++area;
        open.push_back(start);
        while (!open.empty()) {
            const Vec2Int cell = _nodes[open.back()].Cell;
            open.pop_back();
            for (const Vec2Int step : {Vec2Int{1, 0}, Vec2Int{-1, 0}, Vec2Int{0, 1}, Vec2Int{0, -1}}) {
                const Vec2Int next = cell + step;
                if (next.x < 0 || next.y < 0 || next.x >= _size.x || next.y >= _size.y)
                    continue;
                const std::size_t index = static_cast<std::size_t>(next.y * _size.x + next.x);
                if (_nodes[index].Walkable && _nodes[index].Area == 0) {
                    _nodes[index].Area = area;
                    open.push_back(index);
                }
            }
        }
    }
}

} // namespace velmora
