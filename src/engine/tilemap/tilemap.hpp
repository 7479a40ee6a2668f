// A sparse grid of tiles, one world unit to a cell, with cell (0, 0) to the upper right of its object.
#pragma once

#include "engine/render/world_drawable.hpp"

#include <map>

namespace velmora {

// Tiles are told apart by identity; a subclass marks cells for the game.
struct Tile {
    explicit Tile(Sprite picture = {}) : Picture(std::move(picture)) {}
    virtual ~Tile() = default;

    Sprite Picture;
};

using TileRef = std::shared_ptr<const Tile>;

class Tilemap : public WorldDrawable {
public:
    explicit Tilemap(SceneObject& object, int order = 0) : WorldDrawable(object, order, SortingLayer::Floor) {}

    TileRef GetTile(Cell cell) const;
    // No tile empties the cell.
    void SetTile(Cell cell, TileRef tile);
    void ClearAllTiles() { _tiles.clear(); }
    // The painted cells, by x and then by y.
    const std::map<Cell, TileRef>& Tiles() const { return _tiles; }

    Cell WorldToCell(Vec2 world) const;
    Vec2 GetCellCenterWorld(Cell cell) const;

    void Draw(Renderer& renderer) const override;

private:
    std::map<Cell, TileRef> _tiles;
};

} // namespace velmora
