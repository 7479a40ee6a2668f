/*
 * Joins two sources of tiles, the built-in palette and the custom tile loader, and owns the saved
 * state of the painted floors and the HUD style. The constructor sets the palette; the loader
 * exists from Initialize on, so lookups before then see the built-in tiles alone. A save
 * serializes _editorData, and a restore replaces it whole and then sends the style to the HUD.
 * Changes to floors stay in memory until the next capture.
 */
#include "floor/tilemaps/runtime_tilemap_manager.hpp"

#include "core/framework/services_above.hpp"
#include "core/save/local_data_service.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"
#include "floor/ground/tile_manager.hpp"

namespace velmora {

// The tile is found by DisplayName, so renaming it in the data means changing EraseTile with it.
void FloorTilePalette::Validate(const DataNode& node) const {
    node.Require(static_cast<bool>(Database.GetByName(EraseTile)), "names an EraseTile that is not in the palette");
}

RuntimeTilemapManager::RuntimeTilemapManager(SceneObject& object) : ManagerSingleton(object) {
    const auto& palette = LoadData<FloorTilePalette>("floor/tiles");
    // Points into the loaded palette rather than copying it, so that data has to outlive the
    // manager.
    _database = &palette.Database;
    _eraseFillTile = palette.Database.GetByName(palette.EraseTile);
}

// The database is borrowed: the caller keeps it alive for as long as it is set. Null is allowed
// and leaves only the custom tiles to be searched.
void RuntimeTilemapManager::SetPalette(const RuntimeTileDatabase* database, RuntimeTileRef eraseFillTile) {
    _database = database;
    _eraseFillTile = std::move(eraseFillTile);
}

Task<> RuntimeTilemapManager::Initialize() {
    _customTileLoader.emplace();
    // Subscribed before LoadAll, or errors raised during that call would reach nobody.
    _loaderErrors =
        _customTileLoader->OnError.Subscribe([this](const std::string& message) { OnCustomTileError(message); });
    _customTileLoader->LoadAll();
    co_await Service<LocalDataService>().InsertEntity(*this);
}

std::string RuntimeTilemapManager::CapturePayload() {
    OnCapturing();
    return VelmJsonUtility::SerializeToJson(_editorData);
}

void RuntimeTilemapManager::RestoreStateFromJson(std::string_view json) {
    const auto restored = VelmJsonUtility::DeserializeFromJson<RuntimeTilemapEditorData>(json);
    _editorData = {restored.CustomTilemaps, restored.ActiveSelectedStyle};
    // A restored style may match no HudStyle and then has no enum name. This is settled before
    // SetHudStyle, which passes its value straight on to the HUD.
    SaveUtilities::ReplaceUnknownChoice(_editorData.ActiveSelectedStyle,
                                        !EnumName(_editorData.ActiveSelectedStyle).empty(), HudStyle::Default,
                                        "HUD style");
    SetHudStyle(_editorData.ActiveSelectedStyle);
}

RuntimeTileRef RuntimeTilemapManager::FindTileById(std::string_view id) const {
    if (id.empty())
        return nullptr;
    if (_database)
        if (RuntimeTileRef tile = _database->GetById(id))
            return tile;
    return _customTileLoader ? _customTileLoader->FindById(id) : nullptr;
}

RuntimeTileRef RuntimeTilemapManager::FindTileByTileBase(const TileRef& tile) const {
    if (!tile)
        return nullptr;
    if (_database)
        if (RuntimeTileRef found = _database->GetByTileBase(tile))
            return found;
    return _customTileLoader ? _customTileLoader->FindByTileBase(tile) : nullptr;
}

// Ids are not compared, so a custom tile that shares an id with a built-in one is listed here even
// though FindTileById gives the built-in one.
std::vector<RuntimeTileRef> RuntimeTilemapManager::GetMergedTiles() const {
    std::vector<RuntimeTileRef> tiles = _database ? _database->Tiles : std::vector<RuntimeTileRef>();
    for (const RuntimeTileRef& custom : GetCustomTiles())
        if (custom)
            tiles.push_back(custom);
    return tiles;
}

std::vector<RuntimeTileRef> RuntimeTilemapManager::GetCustomTiles() const {
    return _customTileLoader ? _customTileLoader->GetAll() : std::vector<RuntimeTileRef>();
}

RuntimeTileRef RuntimeTilemapManager::RegisterCustomTile(const std::filesystem::path& pngPath,
                                                         std::string_view displayName) {
    if (!_customTileLoader) {
        Log::Error("[RuntimeTilemapManager] RegisterCustomTile called before Initialize().");
        return nullptr;
    }
    return _customTileLoader->RegisterNew(pngPath, displayName);
}

void RuntimeTilemapManager::DeleteCustomTile(const RuntimeTileRef& entry) {
    if (!_customTileLoader) {
        Log::Error("[RuntimeTilemapManager] DeleteCustomTile called before Initialize().");
        return;
    }
    if (!entry)
        return;
    // A copy: the entry may be the loader's last reference to the tile.
    const std::string deletedId = entry->Id;
    _customTileLoader->Delete(*entry);
    // Without an erase tile the cells keep their records but lose the id. With an erase tile "e",
    // cells holding a, b, a become e, b, e when "a" is deleted.
    const std::optional<std::string> replacement =
        _eraseFillTile ? std::optional(_eraseFillTile->Id) : std::optional<std::string>();
    for (RuntimeTilemapData& floor : _editorData.CustomTilemaps)
        for (RuntimeTileCellData& cell : floor.Cells)
            if (cell.TileAssetId == deletedId)
                cell.TileAssetId = replacement;
}

void RuntimeTilemapManager::SetHudStyle(HudStyle hudStyle) {
    _editorData.ActiveSelectedStyle = hudStyle;
    // Before the HUD exists it takes the style from here when it starts.
    if (IHudControl* hud = Provided<IHudControl>::Find())
        hud->ChangeHudStyle(hudStyle);
}

void RuntimeTilemapManager::InsertNewGroundEntry() {
    const auto& floors = _editorData.CustomTilemaps;
    // One past the count, stepped past any name in use: after a delete the count alone would name a floor twice.
    std::size_t number = floors.size() + 1;
    const auto taken = [&floors](const std::string& label) {
        return std::ranges::any_of(floors, [&label](const RuntimeTilemapData& floor) { return floor.Label == label; });
    };
    // With "#1" and "#3" left, the count gives 3, which is taken, so the new floor becomes "#4"
    // and the gap at 2 stays open.
    while (taken(fmt::format("#{}", number)))
        ++number;
    RuntimeTilemapData floor;
    floor.Label = fmt::format("#{}", number);
    _editorData.CustomTilemaps.push_back(std::move(floor));
}

// An unknown id changes nothing. Erasing moves the later floors down, so pointers from
// GetTileMapData must be fetched again.
void RuntimeTilemapManager::DeleteGroundEntry(std::string_view id) {
    auto& floors = _editorData.CustomTilemaps;
    const auto found = std::ranges::find(floors, id, &RuntimeTilemapData::Id);
    if (found != floors.end())
        floors.erase(found);
}

// Assigning in place keeps the floor's position, and with it the order of creation.
void RuntimeTilemapManager::UpdateTilemapData(RuntimeTilemapData data) {
    auto& floors = _editorData.CustomTilemaps;
    const auto found = std::ranges::find(floors, data.Id, &RuntimeTilemapData::Id);
    if (found != floors.end())
        *found = std::move(data);
}

// Null for an unknown id. The pointer looks into the vector: adding, deleting or restoring floors
// can leave it dangling, so use it at once rather than store it.
const RuntimeTilemapData* RuntimeTilemapManager::GetTileMapData(std::string_view id) const {
    const auto& floors = _editorData.CustomTilemaps;
    const auto found = std::ranges::find(floors, id, &RuntimeTilemapData::Id);
    return found == floors.end() ? nullptr : &*found;
}

// The id is handed on without being checked against the floors here.
void RuntimeTilemapManager::SetActiveMap(std::string id) {
    TileManager::Instance().StartSetActiveTileMap(std::move(id));
}

} // namespace velmora
