// The game's own tile classes, and the collection of a map's cells by tile class.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/tilemap/tilemap.hpp"

#include <memory>
#include <vector>

namespace velmora {

class VelmTile : public Tile {
public:
    using Tile::Tile;
};

// Marks a cell of the spawn map as a place for one machine. It draws nothing.
class MachineSpawnTile : public VelmTile {
public:
    MachineSpawnTile() = default;
};

namespace TilemapUtils {

// The cells of the bounds' lowest layer that hold a T, by x and then by y.
template <class T>
std::vector<Cell> GetVelmTilePoints(const Tilemap& tilemap) {
    std::vector<Cell> cells;
    const int layer = tilemap.Bounds().Min.z;
    for (const auto& [cell, tile] : tilemap.Tiles())
        if (cell.z == layer && dynamic_cast<const T*>(tile.get()))
            cells.push_back(cell);
    return cells;
}

template <class T>
std::vector<std::shared_ptr<const T>> GetVelmTiles(const Tilemap& tilemap) {
    std::vector<std::shared_ptr<const T>> tiles;
    for (const Cell& cell : GetVelmTilePoints<T>(tilemap))
        tiles.push_back(std::dynamic_pointer_cast<const T>(tilemap.GetTile(cell)));
    return tiles;
}

} // namespace TilemapUtils
} // namespace velmora
