/*
 * Builds a grid over the floor and marks its nodes unwalkable where props and machines cover them.
 * Props are read once, at the first refresh, and stay blocked. Machines are listed anew at each
 * update and compared with the list before, so that only differences reach the grid. Both go
 * through SetArea, which counts the covers of each node, so an area must be freed with the same
 * rectangle that blocked it.
 */
#include "characters/gamblers/floor_walk_graph.hpp"

#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/scene/scene.hpp"
#include "floor/ground/casino_ground_data.hpp"
#include "floor/ground/casino_room.hpp"
#include "floor/ground/tile_manager.hpp"

namespace velmora {
namespace {

// The cabinet's base and its body above it, from the foot: a gambler never stands there, in front or behind.
constexpr Rect kMachineArea{{-1.3f, -0.05f}, {1.3f, 2.3f}};

// Without a tile manager the grid takes the size of a default layout.
Rect FloorRect() {
    if (const TileManager* tiles = TileManager::TryInstance())
        return tiles->Layout().FloorRect();
    return GroundLayout{}.FloorRect();
}

} // namespace

FloorWalkGraph::FloorWalkGraph(SceneObject& object) : ManagerSingleton(object) {
    const Rect floor = FloorRect();
    // Rounded down to whole nodes: a floor 10.3 wide gives 20 nodes of 0.5, and the last 0.3 gets
    // none.
    const Vec2Int size{static_cast<int>(std::floor(floor.Width() / kNodeSize)),
                       static_cast<int>(std::floor(floor.Height() / kNodeSize))};
    auto graph = std::make_unique<GridGraph>(size, kNodeSize, floor.min + Vec2{kNodeSize, kNodeSize} * 0.5f);
    // Taken before the move below: the path finder owns the graph from then on, and this pointer
    // only refers to it.
    _graph = graph.get();
    _cover.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
    // First, so that the walkable-node queries find this one.
    auto& graphs = Engine::Get<PathFinding>().Graphs;
    graphs.insert(graphs.begin(), std::move(graph));
}

void FloorWalkGraph::OnDestroy() {
    ManagerSingleton::OnDestroy();
    // The path finder may be gone already, and the graph with it.
    if (PathFinding* pathFinding = PathFinding::Active())
        std::erase_if(pathFinding->Graphs,
                      [this](const std::unique_ptr<GridGraph>& graph) { return graph.get() == _graph; });
    _graph = nullptr;
}

// A machine whose foot is at (4, 2) covers (2.7, 1.95) to (5.3, 4.3).
Rect FloorWalkGraph::MachineFootprint(Vec2 machineFoot) {
    return {machineFoot + kMachineArea.min, machineFoot + kMachineArea.max};
}

// Answers from the machines of the last refresh; props are not considered.
bool FloorWalkGraph::IsInsideMachine(Vec2 position) const {
    return std::ranges::any_of(_machines,
                               [position](const Blocker& blocker) { return blocker.area.Contains(position); });
}

void FloorWalkGraph::SetArea(const Rect& area, bool blocked) {
    const Vec2Int size = _graph->Size();
    const Vec2Int first = _graph->CellAt(area.min);
    const Vec2Int last = _graph->CellAt(area.max);
    for (int y = std::max(first.y, 0); y <= std::min(last.y, size.y - 1); ++y)
        for (int x = std::max(first.x, 0); x <= std::min(last.x, size.x - 1); ++x) {
            const GraphNode* node = _graph->NodeAt({x, y});
            // The cells at the rim may have their node outside the area, and those stay as they
            // are.
            if (!node || !area.Contains(node->Position))
                continue;
            std::uint8_t& cover =
                _cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)];
            if (blocked) {
                // Only the steps from 0 to 1 and from 1 to 0 touch the grid: under two overlapping
                // areas, freeing one leaves 1 and the node stays blocked.
                if (cover++ == 0)
                    _graph->SetWalkable({x, y}, false);
            } else if (cover > 0 && --cover == 0) {
                _graph->SetWalkable({x, y}, true);
            }
        }
}

void FloorWalkGraph::BlockProps() {
    _propsBlocked = true;
    for (FloorProp* prop : Scene::Current().Root().GetAllInChildren<FloorProp>()) {
        const Rect footprint = prop->Footprint();
        if (footprint.Width() <= 0.f || footprint.Height() <= 0.f)
            continue;
        _props.push_back(footprint);
        SetArea(footprint, true);
    }
}

void FloorWalkGraph::Update() {
    Refresh();
}

void FloorWalkGraph::Refresh() {
    if (!_graph)
        return;
    if (!_propsBlocked)
        BlockProps();
    // A machine that is carried stands nowhere; one that is put down blocks where it lands.
    std::vector<Blocker> now;
    if (const SlotMachinesManager* registry = SlotMachinesManager::TryInstance())
        for (const Handle<SlotMachine>& handle : registry->SpawnedMachines()) {
            const SlotMachine* machine = handle.Get();
            if (machine && !machine->IsDisposed() && machine->CurrentMode() == SlotMachineMode::Default)
                now.push_back({machine, MachineFootprint(machine->Position())});
        }
    // The machine pointer is only compared, so it may belong to a machine that is gone. A moved
    // machine matches nothing and counts as one removed and one added.
    const auto same = [](const Blocker& a, const Blocker& b) {
        return a.machine == b.machine && a.area.min == b.area.min && a.area.max == b.area.max;
    };
    if (std::ranges::equal(now, _machines, same))
        return;
    for (const Blocker& old : _machines)
        if (std::ranges::none_of(now, [&](const Blocker& blocker) { return same(old, blocker); }))
            SetArea(old.area, false);
    for (const Blocker& added : now)
        if (std::ranges::none_of(_machines, [&](const Blocker& blocker) { return same(added, blocker); }))
            SetArea(added.area, true);
    // Last, since both loops above need the old list.
    _machines = std::move(now);
}

} // namespace velmora
