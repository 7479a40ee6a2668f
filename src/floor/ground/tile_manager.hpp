// Keeps the machine spawn cells with their occupancy, the unlocked floor designs and the floor that is shown.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tilemap/tilemap.hpp"
#include "floor/ground/casino_ground_data.hpp"
#include "floor/ground/tile_map_controller.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Defined with the machines; its value is also the machine's item id.
enum class SlotMachineType;

struct TileManagerData {
    // A design's or a custom floor's id.
    std::optional<std::string> ActiveTileMap;
    // Per kind, the cells its machines stand on in placement order. No list is ever empty.
    OrderedMap<SlotMachineType, std::vector<Cell>> MachineTilePositions;
    // In unlock order, each once.
    std::vector<std::string> UnlockedTileMaps;
    VELMORA_RECORD(ActiveTileMap, MachineTilePositions, UnlockedTileMaps)
};

// data/floor/grounds.json: the designs in list order, and the record of a new game.
struct CasinoGroundCatalog {
    TileManagerData DefaultData;
    std::vector<CasinoGroundData> Grounds;
    VELMORA_RECORD(DefaultData, Grounds)

    void Validate(const DataNode& node) const;
};

// What the floor needs to know of a machine that stands on it.
struct PlacedMachine {
    SlotMachineType Type;
    Vec2 Position;
};

class TileManager : public ManagerSingleton<TileManager>,
                    public IAsyncInitializable,
                    public IDataEntity,
                    public IResettableEntity {
public:
    // The answer that means "no cell": no layout may use it.
    static constexpr Cell kNoCell{0, 0, 0};
    static constexpr std::string_view kCustomFloorAddress = "CustomTileMapController";

    // Takes the designs and the spawn layout from data, and makes the spawn map and the floor's container.
    explicit TileManager(SceneObject& object);

    Task<> Initialize() override;

    VelmEntityData GetEntityData() const override { return {"TileManager"}; }
    std::string GetDataGroup() const override { return "TileSystem"; }
    std::string GetPayloadKey() const override { return "TilePreferences"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void ResetEntity() override;

    // Spawn cells.
    Cell GetCellPosition(Vec2 worldPosition) const;
    Vec2 GetWorldPos(Cell cell) const;
    bool IsItSpawnTile(Cell cell) const { return _machineSpawnTilesStatus.contains(cell); }
    bool IsMachineSpawnTileAvailable(Cell cell) const;
    // In table order: the cells found at start by x and then by y, then any added later.
    std::vector<Cell> GetAvailableSpawnTiles() const;
    void SetMachineSpawnTileOccupied(SlotMachineType machineType, Cell cell, bool isOccupied);
    // Rebuilds occupancy and the saved cells from the machines on the floor, in their order.
    void RefreshMachineSpawnTileStatus();
    void RefreshMachineSpawnTileStatus(std::span<const PlacedMachine> machines);
    // The n-th machine of a kind returns to the n-th saved cell of that kind; kNoCell when nothing is free.
    Cell GetRandomAvailableMachineSpawnTilePos(SlotMachineType machineType, int machineCount);
    // The table cell nearest the point, free or not; ties go to the earlier cell.
    bool TryGetAdjacentSpawnTile(Vec2 worldPosition, Cell& cell) const;
    // Throws when no cell lies at least that many cells away.
    Cell GetNearestSpawnTile(Vec2 worldPosition, float minDistance) const;
    template <class T>
    std::shared_ptr<const T> GetMachineSpawnTileAt(Cell cell) const {
        return std::dynamic_pointer_cast<const T>(_tilemap->GetTile(cell));
    }
    // Of any spawn cell, free or not.
    Vec2 GetRandomCellPosition() const;
    const OrderedMap<Cell, bool>& SpawnTable() const { return _machineSpawnTilesStatus; }

    // Floor designs.
    std::vector<CasinoGroundData> GetAllCasinoGroundData() const;
    std::vector<CasinoGroundData> GetAllUnlockedCasinoGroundData() const;
    bool IsMapUnlocked(std::string_view mapId) const;
    bool IsAllMapsUnlocked() const;
    const CasinoGroundData* GetMapReferenceById(std::string_view mapId) const;
    int GetTileMapPrice(std::string_view mapId) const;
    // Counts a cosmetic unlock the first time only. The next save writes it.
    void UnlockTileMap(const std::string& mapId);
    std::optional<std::string> GetActiveMapID() const { return _tileManagerData.ActiveTileMap; }
    void SetCasinoGrounds(std::vector<CasinoGroundData> definitions) { _casinoGroundDataList = std::move(definitions); }

    // A design's id, a custom floor's, or anything else for the first design. The latest request wins.
    Task<> SetActiveTileMap(std::string id);
    void StartSetActiveTileMap(std::string id) { Start(SetActiveTileMap(std::move(id))); }
    TileMapController* ActiveTileMapController() const { return _activeTileMapInstance.Get(); }

    // The floor the machines and gamblers stand on, and that with its walls, in world units: for the camera's framing.
    Rect GetFloorBounds() const;
    Rect GetGroundBounds() const;
    // The room's plan: its aisles are where gamblers walk and nothing stands.
    const GroundLayout& Layout() const;

    const TileManagerData& Data() const { return _tileManagerData; }
    Tilemap& SpawnTilemap() const { return *_tilemap; }
    SceneObject& TileMapContainer() const { return _tileMapContainer ? *_tileMapContainer : Object(); }

    // A design newly unlocked, for the shop's and the statistics' ears.
    Event<const std::string&> OnTileMapUnlocked;

private:
    void MarkSavedCellsOccupied();
    void ReleaseShownFloor();
    Task<Handle<SceneObject>> InstantiateFloor(std::string address);

    std::vector<CasinoGroundData> _casinoGroundDataList;
    Handle<Tilemap> _tilemap;
    Handle<SceneObject> _tileMapContainer;
    TileManagerData _defaultData;
    OrderedMap<Cell, bool> _machineSpawnTilesStatus;
    TileManagerData _tileManagerData;
    Handle<TileMapController> _activeTileMapInstance;
    Handle<SceneObject> _activeTileMapObject;
    // Counts floor requests, so that one overtaken while it loads drops what it made.
    std::uint64_t _floorRequests = 0;
};

} // namespace velmora
