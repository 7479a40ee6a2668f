#include "floor/ground/tile_map_controller.hpp"

#include "floor/tilemaps/runtime_tilemap_manager.hpp"

namespace velmora {

TileMapController::TileMapController(SceneObject& object, Tilemap* tilemap) : Component(object), _tilemap(tilemap) {
    if (!_tilemap)
        GatherReferences();
}

void TileMapController::GatherReferences() {
    _tilemap = Object().GetInChildren<Tilemap>();
}

void TileMapController::SetActivation(bool isActive) {
    isActive ? OnActivated() : OnDeactivated();
    Object().SetActive(isActive);
}

void TileMapController::ApplyCustomData(const RuntimeTilemapData& data) {
    if (!_tilemap)
        return;
    const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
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
