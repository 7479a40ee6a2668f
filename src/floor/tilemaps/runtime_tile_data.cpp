/*
 * Looks up palette tiles, builds the palette from a data node, and keeps one floor as a flat list
 * of cell records. Each lookup is a linear search that ends at the first match. Read uses the same
 * lookups to refuse repeated ids and names while it fills the list. Floors hold tile ids rather
 * than tiles, so an id has to be resolved against a palette before it can be painted.
 */
#include "floor/tilemaps/runtime_tile_data.hpp"

#include "core/save/data_entity.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/files.hpp"

namespace velmora {
namespace {

// Skips null entries, so the matchers may dereference what they are given.
template <class List, class Match>
RuntimeTileRef FirstMatch(const List& tiles, Match match) {
    for (const RuntimeTileRef& tile : tiles)
        if (tile && match(*tile))
            return tile;
    return nullptr;
}

} // namespace

Sprite RuntimeTileAsset::GetSprite() const {
    if (PreviewSprite)
        return PreviewSprite;
    return Tile ? Tile->Picture : Sprite();
}

// Cells saved with the old id no longer find the tile after this.
void RuntimeTileAsset::GenerateId() {
    Id = NewGuid();
}

RuntimeTileRef RuntimeTileDatabase::GetById(std::string_view id) const {
    if (id.empty())
        return nullptr;
    return FirstMatch(Tiles, [id](const RuntimeTileAsset& tile) { return tile.Id == id; });
}

RuntimeTileRef RuntimeTileDatabase::GetByName(std::string_view name) const {
    return FirstMatch(Tiles, [name](const RuntimeTileAsset& tile) { return tile.DisplayName == name; });
}

// Compares the references, not the pictures: two tiles made from one sprite stay distinct.
RuntimeTileRef RuntimeTileDatabase::GetByTileBase(const TileRef& tile) const {
    if (!tile)
        return nullptr;
    return FirstMatch(Tiles, [&tile](const RuntimeTileAsset& asset) { return asset.Tile == tile; });
}

void RuntimeTileDatabase::GenerateId() {
    Id = NewGuid();
}

void RuntimeTileDatabase::Read(const DataNode& node) {
    struct Entry {
        std::string Id;
        std::string DisplayName;
        SpriteRef Sprite;
        SpriteRef Preview;
        VELMORA_RECORD(Id, DisplayName, Sprite, Preview)
    };
    Id = node.Get<std::string>("Id", {});
    DisplayName = node.Get<std::string>("DisplayName", {});
    // Emptied before the loop because the repeat checks look in Tiles: a second Read of the same
    // data would otherwise refuse its first entry.
    Tiles.clear();
    for (const DataNode& item : node["Tiles"].Items()) {
        const auto entry = item.As<Entry>();
        item.Require(!entry.Id.empty() && !entry.Sprite.empty(), "needs an Id and a Sprite");
        item.Require(!GetById(entry.Id), "repeats the id " + entry.Id);
        // An empty name counts as a name here, so at most one tile can go without.
        item.Require(!GetByName(entry.DisplayName), "repeats the name " + entry.DisplayName);
        auto tile = std::make_shared<RuntimeTileAsset>();
        tile->Id = entry.Id;
        tile->DisplayName = entry.DisplayName;
        tile->Tile = std::make_shared<Tile>(Sprite(entry.Sprite));
        if (!entry.Preview.empty())
            tile->PreviewSprite = Sprite(entry.Preview);
        Tiles.push_back(std::move(tile));
    }
}

RuntimeTilemapData::RuntimeTilemapData() : Id(NewGuid()) {}

// Overwrites the record in place or appends one, which keeps a cell to a single record. A null id
// is stored too: after SetTile({2, 3, 0}, std::nullopt), HasTile is true while GetTileId gives
// nullopt.
void RuntimeTilemapData::SetTile(Cell cell, std::optional<std::string> tileAssetId) {
    for (RuntimeTileCellData& record : Cells)
        if (record.Position() == cell) {
            record.TileAssetId = std::move(tileAssetId);
            return;
        }
    Cells.push_back({cell.x, cell.y, cell.z, std::move(tileAssetId)});
}

void RuntimeTilemapData::RemoveTile(Cell cell) {
    std::erase_if(Cells, [cell](const RuntimeTileCellData& record) { return record.Position() == cell; });
}

std::optional<std::string> RuntimeTilemapData::GetTileId(Cell cell) const {
    for (const RuntimeTileCellData& record : Cells)
        if (record.Position() == cell)
            return record.TileAssetId;
    return std::nullopt;
}

bool RuntimeTilemapData::HasTile(Cell cell) const {
    return std::ranges::any_of(Cells, [cell](const RuntimeTileCellData& record) { return record.Position() == cell; });
}

std::string RuntimeTilemapData::ToJson() const {
    return VelmJsonUtility::SerializeToJson(*this);
}

RuntimeTilemapData RuntimeTilemapData::FromJson(std::string_view json) {
    return VelmJsonUtility::DeserializeFromJson<RuntimeTilemapData>(json);
}

} // namespace velmora
