/*
 * Shows or hides a floor, tints its tilemap with a fading flash on arrival, and paints a custom
 * floor's saved cells onto it.
 */
#include "floor/ground/tile_map_controller.hpp"

#include "engine/ui/theme.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"

namespace velmora {
namespace {

constexpr float kArrivalFlash = 0.55f;
constexpr float kArrivalSeconds = 0.45f;

} // namespace

TileMapController::TileMapController(SceneObject& object, Tilemap* tilemap) : Component(object), _tilemap(tilemap) {
    if (!_tilemap)
        GatherReferences();
}

void TileMapController::GatherReferences() {
    _tilemap = Object().GetInChildren<Tilemap>();
}

void TileMapController::SetActivation(bool isActive) {
    // Listeners are called before the object's active state changes, so they still see the old
    // one.
    isActive ? OnActivated() : OnDeactivated();
    Object().SetActive(isActive);
    if (!isActive || !_tilemap)
        return;
    // A new floor washes in from the lamps' warm light, so that a floor bought or chosen is seen to change.
    _arrival.Kill();
    const Color warm = ui::Theme::Current().GetColor("cream").WithAlpha(kArrivalFlash);
    _tilemap->Flash = warm;
    // With this easing the flash fades fastest at first: halfway through, its alpha has dropped
    // from 0.55 to about 0.14. The step runs on later frames, so it checks each time that the map
    // still exists.
    _arrival = tween::Value(*this, warm, warm.WithAlpha(0.f), kArrivalSeconds, [this](Color flash) {
                   if (_tilemap)
                       _tilemap->Flash = flash;
               }).SetEase(Ease::OutQuad);
}

void TileMapController::ApplyCustomData(const RuntimeTilemapData& data) {
    if (!_tilemap)
        return;
    const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    // Cells whose asset is unknown or has no tile are left out, so this list can be shorter than
    // the record's.
    std::vector<std::pair<Cell, TileRef>> painted;
    painted.reserve(data.Cells.size());
    for (const RuntimeTileCellData& cell : data.Cells) {
        const RuntimeTileRef asset = tiles.FindTileById(cell.TileAssetId.value_or(""));
        if (asset && asset->Tile)
            painted.emplace_back(cell.Position(), asset->Tile);
    }
    _tilemap->SetTiles(painted);
    _tilemap->RefreshAllTiles();
}

} // namespace velmora
