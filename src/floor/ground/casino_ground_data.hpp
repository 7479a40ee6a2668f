// The authored floor designs that the skins shop sells, and the room that every design is laid into.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/tilemap/tilemap.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

enum class CosmeticRarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };

struct WeightedTile {
    // A palette tile's DisplayName.
    std::string Tile;
    float Weight = 1.f;
    VELMORA_RECORD(Tile, Weight)
};

// How a design fills the room: its base tile, variants strewn over the field and a border of edges and corners.
struct FloorDesignLook {
    std::string Base;
    std::vector<WeightedTile> Variants;
    // Of the inner cells, the share that takes a variant.
    float VariantShare = 0.1f;
    // The same seed strews the same field, so a design looks alike on every start.
    std::uint64_t Seed = 1;
    std::string EdgeN;
    std::string EdgeE;
    std::string EdgeS;
    std::string EdgeW;
    std::string CornerNE;
    std::string CornerNW;
    std::string CornerSE;
    std::string CornerSW;
    VELMORA_RECORD(Base, Variants, VariantShare, Seed, EdgeN, EdgeE, EdgeS, EdgeW, CornerNE, CornerNW, CornerSE,
                   CornerSW)

    // Every tile name that the design paints.
    std::vector<std::string> TileNames() const;
};

struct CasinoGroundData {
    // Fixed once authored: saves name designs by it.
    std::string Id;
    int Index = -1;
    TemplateRef CasinoGroundTemplate;
    // In cosmetic tokens.
    int Price = 0;
    LocalizedEntryData NameData;
    LocalizedEntryData DescriptionData;
    CosmeticRarity Rarity = CosmeticRarity::Common;
    SpriteRef Preview;
    FloorDesignLook Look;
    VELMORA_RECORD(Id, Index, CasinoGroundTemplate, Price, NameData, DescriptionData, Rarity, Preview, Look)

    // Authoring only: the id must never change once a player may have saved it.
    void SetId(std::string id) { Id = std::move(id); }
    void Validate(const DataNode& node) const;
};

// A standing piece: the sprite's pixel that rests on the floor.
struct PropPiece {
    SpriteRef Sprite;
    Vec2 Foot;
    VELMORA_RECORD(Sprite, Foot)
};

enum class PropPlacementKind { Standing = 0, Flat = 1, OnWall = 2 };

struct PropPlacement {
    SpriteRef Sprite;
    // World point under the piece's foot; for a flat or wall piece, its centre.
    Vec2 At;
    PropPlacementKind Kind = PropPlacementKind::Standing;
    bool FlipX = false;
    VELMORA_RECORD(Sprite, At, Kind, FlipX)
};

// A bar counter: its ends and pieces in a row, the front of each on one line.
struct BarPlacement {
    // The left end of the row's front.
    Vec2 At;
    std::vector<SpriteRef> Pieces;
    int Stools = 0;
    VELMORA_RECORD(At, Pieces, Stools)
};

// Posts a cell apart with ropes hung between them.
struct RopeLine {
    Vec2 At;
    int Posts = 2;
    VELMORA_RECORD(At, Posts)
};

// A garland strung along the back wall: its pieces hung end to end, the first one's hook (its listed foot) at At.
struct GarlandLine {
    SpriteRef Piece;
    Vec2 At;
    int Pieces = 1;
    VELMORA_RECORD(Piece, At, Pieces)
};

// A carpet runner along an aisle, from one cell to another in a row or a column. Where two cross, a crossing.
struct RunnerLine {
    Vec2Int From;
    Vec2Int To;
    VELMORA_RECORD(From, To)
};

struct MachineRow {
    // The row's cells; machines stand on their centres and face down.
    int Y = 0;
    std::vector<int> Columns;
    VELMORA_RECORD(Y, Columns)
};

// data/floor/layout.json: the room in floor cells, one world unit each.
struct GroundLayout {
    Vec2Int FloorMin{-18, -11};
    Vec2Int FloorSize{36, 22};
    // Dims every floor design alike, so that the floor stays quieter than what stands on it.
    Color FloorTint = Color::White();
    std::vector<MachineRow> MachineRows;
    // Spaces that gamblers walk through, which no prop may cover.
    std::vector<Rect> Aisles;
    // Laid over every authored design, so that the walkways read at a glance.
    std::vector<RunnerLine> Runners;
    // Cycled along the back wall, one piece a column.
    std::vector<SpriteRef> BackWall;
    std::vector<PropPiece> Pieces;
    std::vector<PropPlacement> Props;
    std::vector<BarPlacement> Bars;
    std::vector<RopeLine> Ropes;
    std::vector<GarlandLine> Garlands;
    VELMORA_RECORD(FloorMin, FloorSize, FloorTint, MachineRows, Aisles, Runners, BackWall, Pieces, Props, Bars, Ropes,
                   Garlands)

    CellBounds FloorCells() const { return {{FloorMin.x, FloorMin.y, 0}, {FloorSize.x, FloorSize.y, 1}}; }
    // The floor, in world units.
    Rect FloorRect() const { return Rect::FromSize(FloorMin.ToVec2(), FloorSize.ToVec2()); }
    std::vector<Cell> SpawnCells() const;
    // The foot pixel of a standing piece, or its centre when it is not listed.
    Vec2 PivotOf(const Sprite& sprite) const;

    void Validate(const DataNode& node) const;
};

// The runners' tiles, on the layer above the design.
std::vector<std::pair<Cell, std::string>> LayRunners(const std::vector<RunnerLine>& runners, int layer);

// Paints the design into the room: edges and corners on the border, the base with strewn variants inside.
std::vector<std::pair<Cell, std::string>> LayDesign(const FloorDesignLook& look, const CellBounds& floor);

} // namespace velmora
