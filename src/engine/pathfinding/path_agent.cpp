#include "engine/pathfinding/path_agent.hpp"

namespace velmora {

PathAgent::PathAgent(SceneObject& object, GridGraph& graph) : Component(object), _graph(graph) {
    // Only a flag: the path is checked once in the next update, however many cells changed this frame.
    Listen(graph.OnCellChanged, [this] { _graphChanged = true; });
}

void PathAgent::SetDestination(Vec2 destination) {
    _destination = destination;
    _hasDestination = true;
    _needsPlan = true;
    _path.clear();
    _next = 0;
}

void PathAgent::Stop() {
    _hasDestination = false;
    _needsPlan = false;
    _path.clear();
    _next = 0;
}

std::span<const Vec2Int> PathAgent::RemainingPath() const {
    return std::span<const Vec2Int>(_path).subspan(std::min(_next, _path.size()));
}

void PathAgent::Update() {
    if (!_hasDestination)
        return;
    if (!_graph) {
        Stop();
        OnUnreachable();
        return;
    }
    if (std::exchange(_graphChanged, false) && !_needsPlan && IsPathBlocked())
        _needsPlan = true;
    if (_needsPlan)
        Plan();
    if (!_hasDestination)
        return;

    const GridGraph& graph = *_graph.Get();
    float travel = Speed * Time::Delta();
    Vec2 position = Position();
    while (_next < _path.size()) {
        const Vec2 target = graph.NodeAt(_path[_next])->Position;
        const float distance = Distance(position, target);
        if (distance > travel) {
            position += (target - position) * (travel / distance);
            break;
        }
        position = target;
        travel -= distance;
        ++_next;
    }
    Object().SetPosition(position);
    if (_next >= _path.size()) {
        Stop();
        OnArrived();
    }
}

void PathAgent::Plan() {
    _needsPlan = false;
    const GridGraph& graph = *_graph.Get();
    // An agent that a machine was dropped on walks off to the closest free cell first.
    const GraphNode* start = graph.GetNearest(Position(), true);
    const Vec2Int goal = graph.CellAt(_destination);
    ++_searchCount;
    _path = start ? graph.FindPath(start->Cell, goal, Moves) : std::vector<Vec2Int>{};
    _next = 0;
    if (_path.empty()) {
        Stop();
        OnUnreachable();
    }
}

bool PathAgent::IsPathBlocked() const {
    const GridGraph& graph = *_graph.Get();
    const std::span<const Vec2Int> remaining = RemainingPath();
    if (remaining.empty())
        return false;
    // The cell being left matters too: a diagonal step out of it may now cut a corner.
    Vec2Int previous = _next > 0 ? _path[_next - 1] : graph.CellAt(Position());
    for (const Vec2Int cell : remaining) {
        if (!graph.IsWalkable(cell))
            return true;
        const Vec2Int step = cell - previous;
        if (step.x != 0 && step.y != 0 &&
            (!graph.IsWalkable({previous.x + step.x, previous.y}) ||
             !graph.IsWalkable({previous.x, previous.y + step.y})))
            return true;
        previous = cell;
    }
    return false;
}

} // namespace velmora
