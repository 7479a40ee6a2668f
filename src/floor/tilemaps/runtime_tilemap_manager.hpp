// Keeps the floors that the player paints, the palette they are painted with and the HUD style the workshop chose.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/hud_state.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "engine/base/event.hpp"
#include "engine/data/data_node.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tilemap/tilemap.hpp"
#include "floor/custom_tiles/custom_tile_loader.hpp"
#include "floor/tilemaps/runtime_tile_data.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// data/floor/tiles.json
struct FloorTilePalette {
    RuntimeTileDatabase Database;
    // The DisplayName of the tile that erasing and the base fill paint.
    std::string EraseTile;
    VELMORA_RECORD(Database, EraseTile)

    void Validate(const DataNode& node) const;
};

class RuntimeTilemapManager : public ManagerSingleton<RuntimeTilemapManager>,
                              public IAsyncInitializable,
                              public IDataEntity {
public:
    explicit RuntimeTilemapManager(SceneObject& object);

    Task<> Initialize() override;

    VelmEntityData GetEntityData() const override { return {"RTM"}; }
    std::string GetDataGroup() const override { return "RTMData"; }
    std::string GetPayloadKey() const override { return "RTM"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    bool SyncToCloud() const override { return false; }

    const RuntimeTileDatabase* Database() const { return _database; }
    const RuntimeTileRef& EraseFillTile() const { return _eraseFillTile; }
    // Tests and tools hand in their own palette.
    void SetPalette(const RuntimeTileDatabase* database, RuntimeTileRef eraseFillTile);

    // The built-in palette wins over a custom tile with the same id.
    RuntimeTileRef FindTileById(std::string_view id) const;
    RuntimeTileRef FindTileByTileBase(const TileRef& tile) const;
    // The built-in tiles, then the custom ones in load order.
    std::vector<RuntimeTileRef> GetMergedTiles() const;
    std::vector<RuntimeTileRef> GetCustomTiles() const;
    int GetMaxTileCap() const { return _customTileLoader ? _customTileLoader->MaxCustomTiles : 128; }
    // Always null: not offered on this platform.
    RuntimeTileRef RegisterCustomTile(const std::filesystem::path& pngPath, std::string_view displayName);
    // Floors that used the tile take the erase tile in its place. Saves nothing.
    void DeleteCustomTile(const RuntimeTileRef& entry);
    // Making tiles from PNG files is not offered on this platform, so the editor hides its two custom-tile windows.
    bool IsCustomTileFeatureAvailable() const { return _customTileFeatureOffered; }
    // Tests and the showcase open those windows all the same; nothing a player does reaches this.
    void OfferCustomTileFeature(bool offered) { _customTileFeatureOffered = offered; }

    void SetHudStyle(HudStyle hudStyle);
    HudStyle GetHudStyle() const { return _editorData.ActiveSelectedStyle; }

    const RuntimeTilemapEditorData& EditorData() const { return _editorData; }
    std::vector<RuntimeTilemapData>& GetCustomTilemaps() { return _editorData.CustomTilemaps; }
    // Labelled from the count at the time: "#1", "#2" ... Saves nothing.
    void InsertNewGroundEntry();
    void DeleteGroundEntry(std::string_view id);
    // Replaces the floor of the same id; a record of an unknown id is ignored.
    void UpdateTilemapData(RuntimeTilemapData data);
    const RuntimeTilemapData* GetTileMapData(std::string_view id) const;
    // Shows the floor, without waiting for it.
    void SetActiveMap(std::string id);

    Event<const std::string&> OnCustomTileError;
    // Raised as each save captures the floors, so that an open editor writes in the floor it holds first.
    Event<> OnCapturing;

private:
    const RuntimeTileDatabase* _database = nullptr;
    RuntimeTileRef _eraseFillTile;
    RuntimeTilemapEditorData _editorData;
    std::optional<CustomTileLoader> _customTileLoader;
    Subscription _loaderErrors;
    bool _customTileFeatureOffered = false;
};

} // namespace velmora
