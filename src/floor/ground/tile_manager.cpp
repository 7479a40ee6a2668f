/*
 * Tracks which spawn cells are taken and which floor design is shown, and keeps both in one saved
 * record. The constructor loads the designs and marks the layout's cells on an undrawn tilemap;
 * Initialize turns these marks into the occupancy table. Machine placement then reads and updates
 * that table together with the record's lists of cells by kind, so the two must change together.
 * Restoring or resetting replaces the record, marks its cells and starts loading its floor. Floor
 * loading is asynchronous, and a request counter decides which result may stay.
 */
#include "floor/ground/tile_manager.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/utility/list_utility.hpp"
#include "core/utility/transform_utility.hpp"
// Read here, so that the kinds' names are known wherever the record is read.
#include "economy/machines/slot_machines_manager.hpp" // spawn tiles hold the machines
#include "economy/machines/slot_types.hpp"            // spawn tiles are kept by machine kind
#include "economy/stats/stats_manager.hpp"            // an unlocked floor counts as a cosmetic
#include "floor/ground/velm_tile.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"

namespace velmora {
namespace {

// How far the walls reach past the floor's edges, in world units.
constexpr float kBackWallHeight = 2.4f;
constexpr float kSideWallReach = 0.3f;
constexpr float kFrontEdgeDepth = 0.4f;

float CellDistanceSquared(Cell a, Cell b) {
    const auto dx = static_cast<float>(a.x - b.x);
    const auto dy = static_cast<float>(a.y - b.y);
    const auto dz = static_cast<float>(a.z - b.z);
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Checks the designs before the record, since the record's ids are looked up among them. The
// nested loop compares each pair once.
void CasinoGroundCatalog::Validate(const DataNode& node) const {
    node.Require(!Grounds.empty(), "needs at least one design");
    for (std::size_t index = 0; index < Grounds.size(); ++index)
        for (std::size_t other = index + 1; other < Grounds.size(); ++other)
            node.Require(Grounds[index].Id != Grounds[other].Id, "repeats the design id " + Grounds[index].Id);
    const auto known = [this](const std::string& id) {
        return std::ranges::any_of(Grounds, [&id](const CasinoGroundData& ground) { return ground.Id == id; });
    };
    // A missing starting design fails here just as an unknown one does.
    node.Require(DefaultData.ActiveTileMap && known(*DefaultData.ActiveTileMap),
                 "starts on a design that is not listed");
    for (const std::string& id : DefaultData.UnlockedTileMaps)
        node.Require(known(id), "unlocks a design that is not listed: " + id);
}

TileManager::TileManager(SceneObject& object) : ManagerSingleton(object) {
    const auto& catalog = LoadData<CasinoGroundCatalog>("floor/grounds");
    _casinoGroundDataList = catalog.Grounds;
    _defaultData = catalog.DefaultData;
    _tileManagerData = _defaultData;

    // The spawn map draws nothing: its tiles only mark where machines may stand.
    Tilemap& spawnMap = Object().AddChild("MachineSpawnTiles").Add<Tilemap>();
    // One marker tile is shared by all spawn cells, as it holds nothing that differs from cell to
    // cell.
    const auto marker = std::make_shared<MachineSpawnTile>();
    std::vector<std::pair<Cell, TileRef>> cells;
    for (const Cell& cell : LoadData<GroundLayout>("floor/layout").SpawnCells())
        cells.emplace_back(cell, marker);
    spawnMap.SetTiles(cells);
    _tilemap = spawnMap;
    _tileMapContainer = Object().AddChild("FloorContainer");
}

Task<> TileManager::Initialize() {
    // Filling the table before saved cells are marked keeps the layout's cells at its front, in
    // map order. Cells already listed keep their occupancy.
    for (const Cell& cell : TilemapUtils::GetVelmTilePoints<MachineSpawnTile>(*_tilemap))
        if (!_machineSpawnTilesStatus.contains(cell))
            _machineSpawnTilesStatus[cell] = false;
    // Leftover floors must go before a restore starts a new one, or the clearing could take the
    // new floor too.
    TransformUtility::ClearChildrenOfType<TileMapController>(TileMapContainer());
    co_await Service<LocalDataService>().InsertEntity(*this);
    DataResetManager::Instance().Register(*this);
}

std::string TileManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_tileManagerData);
}

void TileManager::RestoreStateFromJson(std::string_view json) {
    _tileManagerData = VelmJsonUtility::DeserializeFromJson(json, _defaultData);
    // The custom floors were restored before this, in the same wave.
    if (std::optional<std::string>& active = _tileManagerData.ActiveTileMap) {
        const RuntimeTilemapManager* floors = RuntimeTilemapManager::TryInstance();
        // An id stays if it names a design or a custom floor. Without a custom floor manager the
        // designs alone count, so a custom id gives way to the default.
        SaveUtilities::ReplaceUnknownChoice(*active,
                                            GetMapReferenceById(*active) || (floors && floors->GetTileMapData(*active)),
                                            _defaultData.ActiveTileMap.value_or(""), "floor");
    }
    MarkSavedCellsOccupied();
    // Starts the load without waiting for it, so the floor may appear after this method has
    // returned.
    StartSetActiveTileMap(_tileManagerData.ActiveTileMap.value_or(""));
}

void TileManager::ResetEntity() {
    // A copy of the default, never the default itself, so that the next reset starts from the same record.
    _tileManagerData = TileManagerData(_defaultData);
    MarkSavedCellsOccupied();
    StartSetActiveTileMap(_tileManagerData.ActiveTileMap.value_or(""));
}

// A saved cell that the layout lacks is added to the table here, and from then on counts as a
// spawn tile.
void TileManager::MarkSavedCellsOccupied() {
    for (const auto& [type, cells] : _tileManagerData.MachineTilePositions)
        for (const Cell& cell : cells)
            _machineSpawnTilesStatus[cell] = true;
}

Cell TileManager::GetCellPosition(Vec2 worldPosition) const {
    return _tilemap->WorldToCell(worldPosition);
}

Vec2 TileManager::GetWorldPos(Cell cell) const {
    return _tilemap->GetCellCenterWorld(cell);
}

// A cell outside the table is not available, the same answer as for an occupied one.
bool TileManager::IsMachineSpawnTileAvailable(Cell cell) const {
    const bool* occupied = _machineSpawnTilesStatus.Find(cell);
    return occupied && !*occupied;
}

std::vector<Cell> TileManager::GetAvailableSpawnTiles() const {
    std::vector<Cell> free;
    for (const auto& [cell, occupied] : _machineSpawnTilesStatus)
        if (!occupied)
            free.push_back(cell);
    return free;
}

// Updates the record and the table in one step. An unknown cell joins the table first, so callers
// that want spawn cells alone must check before calling.
void TileManager::SetMachineSpawnTileOccupied(SlotMachineType machineType, Cell cell, bool isOccupied) {
    if (!_machineSpawnTilesStatus.contains(cell))
        _machineSpawnTilesStatus[cell] = false;
    auto& positions = _tileManagerData.MachineTilePositions;
    if (isOccupied) {
        std::vector<Cell>& cells = positions[machineType];
        // Marking the same cell twice must not list it twice, because a place in this list stands
        // for one machine of the kind.
        if (std::ranges::find(cells, cell) == cells.end())
            cells.push_back(cell);
    } else if (std::vector<Cell>* cells = positions.Find(machineType)) {
        // Erasing keeps the order of the rest: with cells A, B, C, freeing A makes B the answer
        // for machine count 0.
        if (const auto found = std::ranges::find(*cells, cell); found != cells->end())
            cells->erase(found);
        // The kind's entry goes with its last cell, which keeps empty lists out of the save.
        if (cells->empty())
            positions.erase(machineType);
    }
    _machineSpawnTilesStatus[cell] = isOccupied;
}

// Machines whose handle no longer points to anything are skipped. With no machine manager the list
// is empty, and the rebuild frees every cell.
void TileManager::RefreshMachineSpawnTileStatus() {
    std::vector<PlacedMachine> machines;
    if (const SlotMachinesManager* registry = SlotMachinesManager::TryInstance())
        for (const Handle<SlotMachine>& machine : registry->SpawnedMachines())
            if (machine)
                machines.push_back({static_cast<SlotMachineType>(machine->GetMachineBaseID()), machine->Position()});
    RefreshMachineSpawnTileStatus(machines);
}

void TileManager::RefreshMachineSpawnTileStatus(std::span<const PlacedMachine> machines) {
    // Entries are set to free and not removed, so the table keeps its cells and their order.
    for (auto& entry : _machineSpawnTilesStatus)
        entry.second = false;
    _tileManagerData.MachineTilePositions.clear();
    for (const PlacedMachine& machine : machines) {
        const Cell cell = GetCellPosition(machine.Position);
        // A machine standing off the spawn cells is left out of the record; without this check its
        // cell would be added to the table.
        if (IsItSpawnTile(cell))
            SetMachineSpawnTileOccupied(machine.Type, cell, true);
    }
}

// Picks a cell in three steps: the saved one for this count, else the most central free one for a
// kind's first machine, else a random free one. It reserves nothing; the caller marks the cell.
Cell TileManager::GetRandomAvailableMachineSpawnTilePos(SlotMachineType machineType, int machineCount) {
    // Saved cells are already marked occupied, so they must be answered before the free list is
    // consulted. With two saved cells, counts 0 and 1 return them and count 2 goes on below.
    if (const std::vector<Cell>* saved = _tileManagerData.MachineTilePositions.Find(machineType))
        if (machineCount >= 0 && machineCount < std::ssize(*saved))
            return (*saved)[static_cast<std::size_t>(machineCount)];
    const std::vector<Cell> free = GetAvailableSpawnTiles();
    if (free.empty())
        return kNoCell;
    if (machineCount == 0) {
        // The centroid of every cell, free or not, so that it stays put as the floor fills.
        float sumX = 0.f, sumY = 0.f, sumZ = 0.f;
        for (const Cell& cell : _machineSpawnTilesStatus | std::views::keys) {
            sumX += static_cast<float>(cell.x);
            sumY += static_cast<float>(cell.y);
            sumZ += static_cast<float>(cell.z);
        }
        // At least one cell is free here, so the count cannot be zero. Cells at x 1, 2 and 6 in
        // one row give a centre of 3; if 2 and 6 are free, 2 wins.
        const auto count = static_cast<float>(_machineSpawnTilesStatus.size());
        const float cx = sumX / count, cy = sumY / count, cz = sumZ / count;
        const auto distance = [&](const Cell& cell) {
            const float dx = static_cast<float>(cell.x) - cx;
            const float dy = static_cast<float>(cell.y) - cy;
            const float dz = static_cast<float>(cell.z) - cz;
            return dx * dx + dy * dy + dz * dz;
        };
        Cell best = free.front();
        for (const Cell& cell : free)
            if (distance(cell) < distance(best))
                best = cell;
        return best;
    }
    return free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
}

// Measures in world units between cell centres and the point. An empty table gives false and
// leaves kNoCell in the output.
bool TileManager::TryGetAdjacentSpawnTile(Vec2 worldPosition, Cell& cell) const {
    cell = kNoCell;
    float best = std::numeric_limits<float>::infinity();
    for (const Cell& candidate : _machineSpawnTilesStatus | std::views::keys) {
        const float distance = Distance(GetWorldPos(candidate), worldPosition);
        if (distance < best) {
            best = distance;
            cell = candidate;
        }
    }
    return !_machineSpawnTilesStatus.empty();
}

// Measures in cells from the cell under the point, unlike the search above. With a minimum of 2
// and cells 1, 2 and 3 away, the one at 2 is returned; a minimum of 0 lets the point's own cell
// win.
Cell TileManager::GetNearestSpawnTile(Vec2 worldPosition, float minDistance) const {
    const Cell origin = GetCellPosition(worldPosition);
    std::optional<Cell> nearest;
    float best = std::numeric_limits<float>::infinity();
    for (const Cell& cell : _machineSpawnTilesStatus | std::views::keys) {
        // The root is needed because minDistance is in cells, not squared cells.
        const float distance = std::sqrt(CellDistanceSquared(cell, origin));
        if (distance >= minDistance && distance < best) {
            best = distance;
            nearest = cell;
        }
    }
    if (!nearest)
        throw std::logic_error("TileManager: no spawn cell lies that far away");
    return *nearest;
}

Vec2 TileManager::GetRandomCellPosition() const {
    std::vector<Cell> cells;
    for (const Cell& cell : _machineSpawnTilesStatus | std::views::keys)
        cells.push_back(cell);
    return GetWorldPos(ListUtility::PickRandomElement(cells));
}

// Sorts a copy, so the member list keeps its order, whose first design is the fallback. Designs
// with equal Index stay in list order.
std::vector<CasinoGroundData> TileManager::GetAllCasinoGroundData() const {
    std::vector<CasinoGroundData> grounds = _casinoGroundDataList;
    std::ranges::stable_sort(grounds, {}, &CasinoGroundData::Index);
    return grounds;
}

// Keeps list order and does not sort by Index. Unlocked ids that name no design do not appear.
std::vector<CasinoGroundData> TileManager::GetAllUnlockedCasinoGroundData() const {
    std::vector<CasinoGroundData> grounds;
    for (const CasinoGroundData& ground : _casinoGroundDataList)
        if (IsMapUnlocked(ground.Id))
            grounds.push_back(ground);
    return grounds;
}

bool TileManager::IsMapUnlocked(std::string_view mapId) const {
    return std::ranges::find(_tileManagerData.UnlockedTileMaps, mapId) != _tileManagerData.UnlockedTileMaps.end();
}

// True for an empty design list as well.
bool TileManager::IsAllMapsUnlocked() const {
    return std::ranges::all_of(_casinoGroundDataList,
                               [this](const CasinoGroundData& ground) { return IsMapUnlocked(ground.Id); });
}

// The pointer leads into the member list, so it must not be kept across SetCasinoGrounds.
const CasinoGroundData* TileManager::GetMapReferenceById(std::string_view mapId) const {
    const auto found = std::ranges::find(_casinoGroundDataList, mapId, &CasinoGroundData::Id);
    return found == _casinoGroundDataList.end() ? nullptr : &*found;
}

// An unknown id costs 0, so a price of 0 does not prove that the design exists.
int TileManager::GetTileMapPrice(std::string_view mapId) const {
    const CasinoGroundData* ground = GetMapReferenceById(mapId);
    return ground ? ground->Price : 0;
}

// The id is recorded before the event is raised, so listeners that ask already find the map
// unlocked. It is not checked against the designs.
void TileManager::UnlockTileMap(const std::string& mapId) {
    if (IsMapUnlocked(mapId))
        return;
    _tileManagerData.UnlockedTileMaps.push_back(mapId);
    StatsManager::Instance().IncrementCosmeticUnlockCount(1);
    OnTileMapUnlocked(mapId);
}

// Deactivation comes first, so that its listeners run while the floor object still exists. With no
// floor shown this does nothing.
void TileManager::ReleaseShownFloor() {
    if (_activeTileMapInstance)
        _activeTileMapInstance->SetActivation(false);
    _activeTileMapInstance.Reset();
    if (_activeTileMapObject)
        Service<AssetLoadService>().ReleaseInstance(*_activeTileMapObject);
    _activeTileMapObject.Reset();
}

// Takes the address by value, so that the coroutine owns it while it is suspended.
Task<Handle<SceneObject>> TileManager::InstantiateFloor(std::string address) {
    co_return co_await Service<AssetLoadService>().InstantiateByReferenceAsync(std::move(address), TileMapContainer());
}

Task<> TileManager::SetActiveTileMap(std::string id) {
    // Each request takes a number before it first waits. If request 5 is still loading when 6
    // starts, 5 resumes, sees 6 and releases its own floor.
    const std::uint64_t request = ++_floorRequests;
    ReleaseShownFloor();
    const CasinoGroundData* design = GetMapReferenceById(id);
    // Designs take precedence: custom floors are searched only when no design has this id.
    const RuntimeTilemapData* custom = design ? nullptr : RuntimeTilemapManager::Instance().GetTileMapData(id);
    if (!design && !custom) {
        if (_casinoGroundDataList.empty()) {
            VLog::LogError("TileManager: No fallback casino ground data found.");
            co_return;
        }
        design = &_casinoGroundDataList.front();
    }
    // Recorded before the load, so a save made meanwhile holds the new choice. On the fallback
    // path this is the first design's id, not the one asked for.
    _tileManagerData.ActiveTileMap = design ? design->Id : id;
    const std::string address = design ? std::string(design->CasinoGroundTemplate) : std::string(kCustomFloorAddress);
    // The record may go while the floor loads; keep what is needed of it.
    const std::optional<RuntimeTilemapData> customCopy = custom ? std::optional(*custom) : std::nullopt;
    Handle<SceneObject> floor = co_await InstantiateFloor(address);
    if (!floor)
        co_return;
    if (request != _floorRequests) {
        // A later request has taken over; what this one made must not stay.
        Service<AssetLoadService>().ReleaseInstance(*floor);
        co_return;
    }
    _activeTileMapObject = floor;
    _activeTileMapInstance = floor->Get<TileMapController>();
    // The controller may sit on the floor's root or on a child.
    if (!_activeTileMapInstance)
        _activeTileMapInstance = floor->GetInChildren<TileMapController>();
    if (_activeTileMapInstance) {
        // Custom cells are painted before activation, so the floor is complete when it is shown.
        if (customCopy)
            _activeTileMapInstance->ApplyCustomData(*customCopy);
        _activeTileMapInstance->SetActivation(true);
    }
}

const GroundLayout& TileManager::Layout() const {
    return LoadData<GroundLayout>("floor/layout");
}

Rect TileManager::GetFloorBounds() const {
    return Layout().FloorRect();
}

// Widens the floor by the wall sizes. A floor from (0, 0) to (10, 6) gives (-0.3, -0.4) to (10.3,
// 8.4).
Rect TileManager::GetGroundBounds() const {
    const Rect floor = GetFloorBounds();
    return {{floor.min.x - kSideWallReach, floor.min.y - kFrontEdgeDepth},
            {floor.max.x + kSideWallReach, floor.max.y + kBackWallHeight}};
}

} // namespace velmora
