/*
 * Checks authored floor designs and room layouts, and turns them into lists of cells paired with
 * tile names. The Validate methods enforce what the laying and building code relies on, such as
 * straight runners and a back wall with at least one piece. LayDesign and LayRunners touch no
 * tilemap: they return names, which the caller looks up in a palette, and their results are meant
 * for different layers so that runners lie over the design.
 */
#include "floor/ground/casino_ground_data.hpp"

#include "engine/data/data_node.hpp"
#include "engine/math/random.hpp"

#include <map>

namespace velmora {

// The base and the eight border names come first, set or not, so Validate finds a missing one as
// an empty string.
std::vector<std::string> FloorDesignLook::TileNames() const {
    std::vector<std::string> names{Base, EdgeN, EdgeE, EdgeS, EdgeW, CornerNE, CornerNW, CornerSE, CornerSW};
    for (const WeightedTile& variant : Variants)
        names.push_back(variant.Tile);
    return names;
}

void CasinoGroundData::Validate(const DataNode& node) const {
    node.Require(!Id.empty(), "needs an Id");
    node.Require(Price >= 0, "needs a Price of 0 or more");
    node.Require(!CasinoGroundTemplate.empty(), "needs a CasinoGroundTemplate");
    for (const std::string& name : Look.TileNames())
        node.Require(!name.empty(), "needs every edge, corner and the base in its Look");
    // Written as two comparisons that must hold, so a share that is not a number is refused as
    // well.
    node.Require(Look.VariantShare >= 0.f && Look.VariantShare <= 1.f, "needs a VariantShare from 0 to 1");
}

std::vector<Cell> GroundLayout::SpawnCells() const {
    std::vector<Cell> cells;
    for (const MachineRow& row : MachineRows)
        for (const int x : row.Columns)
            cells.push_back({x, row.Y, 0});
    return cells;
}

// Foot pixels count down from the sprite's top, pivots up from its bottom. A foot at (20, 72) on a
// sprite of 40 by 80 gives (0.5, 0.1). A sprite without a size would divide by zero, so it falls
// through to the centre.
Vec2 GroundLayout::PivotOf(const Sprite& sprite) const {
    const Vec2 size = sprite.Size();
    for (const PropPiece& piece : Pieces)
        if (piece.Sprite == sprite.Address() && size.x > 0.f && size.y > 0.f)
            return {piece.Foot.x / size.x, 1.f - piece.Foot.y / size.y};
    return {0.5f, 0.5f};
}

void GroundLayout::Validate(const DataNode& node) const {
    node.Require(FloorSize.x >= 3 && FloorSize.y >= 3, "needs a floor of 3 by 3 cells or more");
    // BuildWalls picks its pieces by column modulo this list's size, so an empty list would divide
    // by zero.
    node.Require(!BackWall.empty(), "needs at least one BackWall piece");
    for (const GarlandLine& garland : Garlands)
        node.Require(garland.Pieces >= 1, "strings a garland of no pieces");
    const CellBounds floor = FloorCells();
    for (const RunnerLine& line : Runners) {
        node.Require(line.From.x == line.To.x || line.From.y == line.To.y, "lays a runner that is not straight");
        // Testing the two ends is enough, since a straight line between two cells of a rectangle
        // stays inside it.
        node.Require(floor.Contains({line.From.x, line.From.y, 0}) && floor.Contains({line.To.x, line.To.y, 0}),
                     "lays a runner outside the floor");
    }
    std::vector<Cell> seen;
    for (const Cell& cell : SpawnCells()) {
        node.Require(cell != Cell{0, 0, 0}, "puts a machine on the cell (0, 0, 0), which means no cell");
        node.Require(floor.Contains(cell), "puts a machine outside the floor");
        node.Require(std::ranges::find(seen, cell) == seen.end(), "lists a machine cell twice");
        seen.push_back(cell);
    }
}

// Returns each covered cell once, in the map's cell order. Runners from (0, 2) to (4, 2) and from
// (2, 0) to (2, 4) give nine cells: four ends, four straight pieces and a crossing at (2, 2). A
// crossing wins over an end, so a runner that stops on another one still joins it.
std::vector<std::pair<Cell, std::string>> LayRunners(const std::vector<RunnerLine>& runners, int layer) {
    // Per cell, whether a runner passes along a column or along a row, and where each one ends.
    std::map<Cell, std::pair<bool, bool>> passes;
    std::map<Cell, std::string> ends;
    for (const RunnerLine& line : runners) {
        const bool vertical = line.From.x == line.To.x;
        // Sorting the ends lets a runner be authored in either direction.
        const Vec2Int low{std::min(line.From.x, line.To.x), std::min(line.From.y, line.To.y)};
        const Vec2Int high{std::max(line.From.x, line.To.x), std::max(line.From.y, line.To.y)};
        for (int x = low.x; x <= high.x; ++x)
            for (int y = low.y; y <= high.y; ++y)
                (vertical ? passes[{x, y, layer}].first : passes[{x, y, layer}].second) = true;
        // A runner of one cell has no two ends to tell apart. It counts as vertical and is laid as
        // a plain "runner_vertical".
        if (low == high)
            continue;
        ends[{low.x, low.y, layer}] = vertical ? "runner_end_s" : "runner_end_w";
        ends[{high.x, high.y, layer}] = vertical ? "runner_end_n" : "runner_end_e";
    }
    std::vector<std::pair<Cell, std::string>> cells;
    for (const auto& [cell, along] : passes) {
        const auto end = ends.find(cell);
        if (along.first && along.second)
            cells.emplace_back(cell, "runner_cross");
        else if (end != ends.end())
            cells.emplace_back(cell, end->second);
        else
            cells.emplace_back(cell, along.first ? "runner_vertical" : "runner_horizontal");
    }
    return cells;
}

std::vector<std::pair<Cell, std::string>> LayDesign(const FloorDesignLook& look, const CellBounds& floor) {
    std::vector<std::pair<Cell, std::string>> cells;
    if (floor.IsEmpty())
        return cells;
    // Negative weights count as zero, here and in the running sum below. The two must agree, or
    // picks would miss the variants' ranges.
    float totalWeight = 0.f;
    for (const WeightedTile& variant : look.Variants)
        totalWeight += std::max(variant.Weight, 0.f);
    RandomGenerator random(look.Seed);
    const Cell max = floor.Max();
    // Columns are the outer loop, so columns added in the east draw their numbers after all the
    // earlier ones. A change in height shifts the draws from the second column on.
    for (int x = floor.Min.x; x < max.x; ++x)
        for (int y = floor.Min.y; y < max.y; ++y) {
            // Max is exclusive, so the last column is max.x - 1. Corners are tested before edges
            // because a corner cell lies on two edges at once.
            const bool west = x == floor.Min.x, east = x == max.x - 1;
            const bool south = y == floor.Min.y, north = y == max.y - 1;
            // Drawn for every cell, border or not, so that a wider room keeps the inner field's pattern in place.
            const float strew = random.Value();
            const float pick = random.Value() * totalWeight;
            const std::string* name = &look.Base;
            if (north && west)
                name = &look.CornerNW;
            else if (north && east)
                name = &look.CornerNE;
            else if (south && west)
                name = &look.CornerSW;
            else if (south && east)
                name = &look.CornerSE;
            else if (north)
                name = &look.EdgeN;
            else if (south)
                name = &look.EdgeS;
            else if (west)
                name = &look.EdgeW;
            else if (east)
                name = &look.EdgeE;
            else if (totalWeight > 0.f && strew < look.VariantShare) {
                // Each variant owns a stretch as long as its weight. With weights 1 and 3, a pick
                // of 0.6 takes the first and 2.5 the second, as 2.5 is not below 1 but is below 4.
                // A variant of weight zero adds no stretch and is never taken.
                float reach = 0.f;
                for (const WeightedTile& variant : look.Variants) {
                    reach += std::max(variant.Weight, 0.f);
                    if (pick < reach) {
                        name = &variant.Tile;
                        break;
                    }
                }
            }
            cells.emplace_back(Cell{x, y, floor.Min.z}, *name);
        }
    return cells;
}

} // namespace velmora
