// The paintable tiles and the saved records of the floors that the player paints in the workshop.
#pragma once

#include "core/framework/hud_state.hpp"
#include "engine/data/record.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tilemap/tilemap.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DataNode;

// One tile of the palette: built in, or made from the player's own image.
struct RuntimeTileAsset {
    std::string Id;
    std::string DisplayName;
    TileRef Tile;
    // What the palette shows; may differ from what the tile paints (the erase tile shows an eraser).
    Sprite PreviewSprite;

    Sprite GetSprite() const;
    void GenerateId();
};

using RuntimeTileRef = std::shared_ptr<const RuntimeTileAsset>;

// The built-in palette, read from data: {"Id", "DisplayName", "Tiles": [{"Id", "DisplayName", "Sprite", "Preview"}]}.
class RuntimeTileDatabase {
public:
    std::string Id;
    std::string DisplayName;
    std::vector<RuntimeTileRef> Tiles;

    // Null for a null or empty id.
    RuntimeTileRef GetById(std::string_view id) const;
    RuntimeTileRef GetByName(std::string_view name) const;
    RuntimeTileRef GetByTileBase(const TileRef& tile) const;
    void GenerateId();

    void Read(const DataNode& node);
};

struct RuntimeTileCellData {
    int X = 0;
    int Y = 0;
    int Z = 0;
    std::optional<std::string> TileAssetId;
    VELMORA_RECORD(X, Y, Z, TileAssetId)

    Cell Position() const { return {X, Y, Z}; }
};

// One custom floor. A cell has at most one record.
struct RuntimeTilemapData {
    std::string Id;
    std::optional<std::string> Label;
    std::vector<RuntimeTileCellData> Cells;
    VELMORA_RECORD(Id, Label, Cells)

    // With a new id.
    RuntimeTilemapData();

    void SetTile(Cell cell, std::optional<std::string> tileAssetId);
    void RemoveTile(Cell cell);
    std::optional<std::string> GetTileId(Cell cell) const;
    bool HasTile(Cell cell) const;
    void Clear() { Cells.clear(); }

    std::string ToJson() const;
    // Empty or unreadable text gives a new empty floor.
    static RuntimeTilemapData FromJson(std::string_view json);
};

// Holds one floor as an authored asset; only tools use it.
struct RuntimeTilemapDataAsset {
    RuntimeTilemapData Data;

    void LoadFromJson(std::string_view json) { Data = RuntimeTilemapData::FromJson(json); }
    std::string ToJson() const { return Data.ToJson(); }
};

struct RuntimeTilemapEditorData {
    // In the order of creation, which the workshop shows.
    std::vector<RuntimeTilemapData> CustomTilemaps;
    HudStyle ActiveSelectedStyle = HudStyle::Default;
    VELMORA_RECORD(CustomTilemaps, ActiveSelectedStyle)
};

} // namespace velmora
