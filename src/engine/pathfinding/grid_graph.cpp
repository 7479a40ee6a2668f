/*
 * Answers questions about a rectangular grid: the node nearest a point, whether two cells connect,
 * and the cheapest way between them by A*. SetWalkable just marks the areas stale, and the next
 * query that depends on them floods the grid anew in RefreshAreas. FindPath consults the areas
 * first, so once its search starts, a way exists and the walk back from the goal needs no failure
 * case. Const queries write to the mutable areas and search scratch, so calls on one graph must
 * not overlap across threads.
 */
#include "engine/pathfinding/grid_graph.hpp"

#include <queue>

namespace velmora {
namespace {

constexpr double kDiagonalCost = std::numbers::sqrt2;

// Straight steps come before diagonal ones, so that of two equal ways the one that goes straight first wins.
constexpr std::array<Vec2Int, 8> kSteps{
    Vec2Int{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1},
};

// Must never exceed the true cost, or FindPath could return a longer way. From (0, 0) to (5, 2) it
// gives 7 for four moves, and for eight 5 + 0.414 * 2 = 5.83, which is two diagonals and three
// straight steps.
double Heuristic(Vec2Int from, Vec2Int to, GridMoves moves) {
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    if (moves == GridMoves::Four)
        return dx + dy;
    // Octile: as many diagonal steps as the shorter side, then straight ones.
    return std::max(dx, dy) + (kDiagonalCost - 1.) * std::min(dx, dy);
}

} // namespace

// A negative size counts as 0 and gives an empty graph.
GridGraph::GridGraph(Vec2Int size, float nodeSize, Vec2 origin)
    : _size{std::max(size.x, 0), std::max(size.y, 0)}, _nodeSize(nodeSize), _origin(origin) {
    // Nodes are stored row by row, the order that IndexOf computes: in a grid 10 wide, cell (3, 2)
    // is node 23. The list is never resized afterwards, which keeps node addresses valid.
    _nodes.reserve(static_cast<std::size_t>(_size.x) * static_cast<std::size_t>(_size.y));
    for (int y = 0; y < _size.y; ++y)
        for (int x = 0; x < _size.x; ++x)
            _nodes.push_back({{x, y}, origin + Vec2Int{x, y}.ToVec2() * nodeSize});
}

void GridGraph::SetWalkable(Vec2Int cell, bool walkable) {
    if (!Contains(cell) || _nodes[IndexOf(cell)].Walkable == walkable)
        return;
    // The flag and the stale mark are set before the event, so a listener that queries the graph
    // sees the new state. A cell outside the grid or already in that state raises no event.
    _nodes[IndexOf(cell)].Walkable = walkable;
    _areasStale = true;
    OnCellChanged(cell);
}

// Cells outside count as blocked, which spares FindPath a bounds check at the edges.
bool GridGraph::IsWalkable(Vec2Int cell) const {
    return Contains(cell) && _nodes[IndexOf(cell)].Walkable;
}

std::span<const GraphNode> GridGraph::Nodes() const {
    RefreshAreas();
    return _nodes;
}

const GraphNode* GridGraph::NodeAt(Vec2Int cell) const {
    if (!Contains(cell))
        return nullptr;
    // The Area behind the returned pointer is current until the next change, and is renewed by the
    // next query that refreshes.
    RefreshAreas();
    return &_nodes[IndexOf(cell)];
}

Vec2Int GridGraph::CellAt(Vec2 position) const {
    const Vec2 local = (position - _origin) / _nodeSize;
    // Floor after adding a half rounds to the nearest node on both sides of zero: -0.7 gives -1,
    // where a bare cast of it would give 0.
    return {static_cast<int>(std::floor(local.x + .5f)), static_cast<int>(std::floor(local.y + .5f))};
}

const GraphNode* GridGraph::GetNearest(Vec2 position, bool walkableOnly) const {
    if (_nodes.empty())
        return nullptr;
    RefreshAreas();
    const Vec2Int raw = CellAt(position);
    const Vec2Int center{std::clamp(raw.x, 0, _size.x - 1), std::clamp(raw.y, 0, _size.y - 1)};
    if (!walkableOnly)
        return &_nodes[IndexOf(center)];

    // Every node of ring r lies at least r - offset node sizes away, so the search stops once that passes the best.
    const Vec2 local = (position - _origin) / _nodeSize;
    // How far the position lies from the centre node along the worse axis, in node sizes: at most
    // about a half inside the grid, more when the position is outside.
    const float offset =
        std::max(std::abs(local.x - static_cast<float>(center.x)), std::abs(local.y - static_cast<float>(center.y)));
    // The distance to the farthest edge, so the rings cover the whole grid if need be and null
    // means that no node is walkable.
    const int lastRing = std::max({center.x, _size.x - 1 - center.x, center.y, _size.y - 1 - center.y});
    const GraphNode* nearest = nullptr;
    float nearestDistance = 0.f;
    const auto consider = [&](Vec2Int cell) {
        if (!Contains(cell))
            return;
        const GraphNode& node = _nodes[IndexOf(cell)];
        const float distance = DistanceSquared(node.Position, position);
        // The strict comparison keeps the first of several equally near nodes.
        if (node.Walkable && (!nearest || distance < nearestDistance)) {
            nearest = &node;
            nearestDistance = distance;
        }
    };
    for (int ring = 0; ring <= lastRing; ++ring) {
        const float bound = (static_cast<float>(ring) - offset) * _nodeSize;
        // The sign is tested before squaring: with an offset of 3, ring 1 has a bound of -2, whose
        // square would wrongly look like a distance of 2.
        if (nearest && bound > 0.f && bound * bound > nearestDistance)
            break;
        if (ring == 0) {
            consider(center);
            continue;
        }
        for (int x = center.x - ring; x <= center.x + ring; ++x) {
            consider({x, center.y - ring});
            consider({x, center.y + ring});
        }
        // Leaves out the corners, which the rows above have already considered.
        for (int y = center.y - ring + 1; y < center.y + ring; ++y) {
            consider({center.x - ring, y});
            consider({center.x + ring, y});
        }
    }
    return nearest;
}

bool GridGraph::IsPathPossible(const GraphNode& from, const GraphNode& to) const {
    RefreshAreas();
    // Two blocked nodes share area 0, so equal areas alone would not prove a way.
    return from.Walkable && to.Walkable && from.Area == to.Area;
}

bool GridGraph::IsPathPossible(Vec2Int from, Vec2Int to) const {
    const GraphNode* start = NodeAt(from);
    const GraphNode* goal = NodeAt(to);
    return start && goal && IsPathPossible(*start, *goal);
}

std::vector<Vec2Int> GridGraph::FindPath(Vec2Int from, Vec2Int to, GridMoves moves) const {
    // The areas rule out a goal that cannot be reached without searching the whole of the start's area.
    if (!IsPathPossible(from, to))
        return {};
    // One cell, not an empty path, since empty means that there is no way.
    if (from == to)
        return {from};

    if (_search.size() != _nodes.size())
        _search.assign(_nodes.size(), {});
    // When the counter wraps to 0, old stamps could match again, so all are cleared and counting
    // restarts at 1; 0 marks an entry that no search has written.
    if (++_searchStamp == 0) {
        for (SearchNode& node : _search)
            node.stamp = 0;
        _searchStamp = 1;
    }

    struct Open {
        double estimate;
        double remaining;
        std::uint32_t index;
        // The queue pops its greatest; ties go to the node nearer the goal, then to the lower index.
        bool operator<(const Open& other) const {
            if (estimate != other.estimate)
                return estimate > other.estimate;
            if (remaining != other.remaining)
                return remaining > other.remaining;
            return index > other.index;
        }
    };
    std::priority_queue<Open> open;
    const auto reach = [&](Vec2Int cell, double cost, std::uint32_t previous) {
        const auto index = static_cast<std::uint32_t>(IndexOf(cell));
        SearchNode& node = _search[index];
        // An entry with an older stamp counts as unvisited. A cheaper way to an open cell pushes a
        // second queue entry instead of altering the first.
        if (node.stamp == _searchStamp && (node.closed || node.cost <= cost))
            return;
        node = {cost, _searchStamp, previous, false};
        const double remaining = Heuristic(cell, to, moves);
        open.push({cost + remaining, remaining, index});
    };

    const auto goal = static_cast<std::uint32_t>(IndexOf(to));
    reach(from, 0., static_cast<std::uint32_t>(IndexOf(from)));
    // Relies on the four straight steps standing first in kSteps, as RefreshAreas does.
    const std::size_t stepCount = moves == GridMoves::Eight ? 8 : 4;
    while (!open.empty()) {
        const std::uint32_t index = open.top().index;
        open.pop();
        SearchNode& current = _search[index];
        // A leftover entry of a cell that was already settled by a cheaper one.
        if (current.closed)
            continue;
        current.closed = true;
        // Stops when the goal is popped, not when it is first reached, as a cheaper way may still
        // turn up in between.
        if (index == goal)
            break;
        const Vec2Int cell = _nodes[index].Cell;
        for (std::size_t i = 0; i < stepCount; ++i) {
            const Vec2Int step = kSteps[i];
            const Vec2Int next = cell + step;
            if (!IsWalkable(next))
                continue;
            const bool diagonal = step.x != 0 && step.y != 0;
            // Going from (2, 2) to (3, 3) needs both (3, 2) and (2, 3) free.
            if (diagonal && (!IsWalkable({cell.x + step.x, cell.y}) || !IsWalkable({cell.x, cell.y + step.y})))
                continue;
            reach(next, current.cost + (diagonal ? kDiagonalCost : 1.), index);
        }
    }

    std::vector<Vec2Int> path;
    // Follows the predecessors back to the start, so the cells come out in reverse.
    for (std::uint32_t index = goal;; index = _search[index].from) {
        path.push_back(_nodes[index].Cell);
        if (_nodes[index].Cell == from)
            break;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Takes neighbouring cells as adjacent and does not check it. (0, 0), (1, 0), (2, 1) measures 1 +
// 1.41 = 2.41; an empty path or a single cell measures 0.
float GridGraph::PathLength(std::span<const Vec2Int> path) {
    double length = 0.;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2Int step = path[i] - path[i - 1];
        length += step.x != 0 && step.y != 0 ? kDiagonalCost : 1.;
    }
    return static_cast<float>(length);
}

void GridGraph::RefreshAreas() const {
    // Clears the mark as it tests it, so many changes in a row cost one flood at the next query.
    if (!std::exchange(_areasStale, false))
        return;
    for (GraphNode& node : _nodes)
        node.Area = 0;
    int area = 0;
    std::vector<std::size_t> open;
    for (std::size_t start = 0; start < _nodes.size(); ++start) {
        if (!_nodes[start].Walkable || _nodes[start].Area != 0)
            continue;
        // Areas count from 1, because 0 stands for blocked and, during the flood, for not yet
        // visited.
        _nodes[start].Area = ++area;
        open.push_back(start);
        while (!open.empty()) {
            const Vec2Int cell = _nodes[open.back()].Cell;
            open.pop_back();
            for (std::size_t i = 0; i < 4; ++i) {
                const Vec2Int next = cell + kSteps[i];
                if (!Contains(next))
                    continue;
                const std::size_t index = IndexOf(next);
                if (_nodes[index].Walkable && _nodes[index].Area == 0) {
                    // Marked when pushed, not when popped, so no node enters the list twice.
                    _nodes[index].Area = area;
                    open.push_back(index);
                }
            }
        }
    }
}

} // namespace velmora
