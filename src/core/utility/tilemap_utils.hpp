// Finds the painted cells of one tile class on a tile map, such as the floor's machine spawn cells.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/tilemap/tilemap.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace velmora::TilemapUtils {

// Visits the bounds' lowest layer by x, then by y.
template <class T, class Visit>
void ForEachVelmTile(const Tilemap& tilemap, Visit visit) {
    const CellBounds& bounds = tilemap.Bounds();
    for (int x = 0; x < bounds.Size.x; ++x)
        for (int y = 0; y < bounds.Size.y; ++y) {
            const Cell cell{bounds.Min.x + x, bounds.Min.y + y, bounds.Min.z};
            if (auto tile = std::dynamic_pointer_cast<const T>(tilemap.GetTile(cell)))
                visit(cell, std::move(tile));
        }
}

template <class T>
std::vector<Cell> GetVelmTilePoints(const Tilemap& tilemap) {
    std::vector<Cell> cells;
    ForEachVelmTile<T>(tilemap, [&cells](Cell cell, const auto&) { cells.push_back(cell); });
    return cells;
}

template <class T>
std::vector<std::shared_ptr<const T>> GetVelmTiles(const Tilemap& tilemap) {
    std::vector<std::shared_ptr<const T>> tiles;
    ForEachVelmTile<T>(tilemap, [&tiles](Cell, auto tile) { tiles.push_back(std::move(tile)); });
    return tiles;
}

} // namespace velmora::TilemapUtils
