// A sparse grid of tiles, one world unit to a cell, with cell (0, 0) to the upper right of its object.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/world_drawable.hpp"
#include "engine/scene/scene_object.hpp"

#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace velmora {

// Tiles are told apart by identity; a subclass marks cells for the game.
struct Tile {
    explicit Tile(Sprite picture = {}) : Picture(std::move(picture)) {}
    virtual ~Tile() = default;

    Sprite Picture;
};

using TileRef = std::shared_ptr<const Tile>;

// A box of cells: Min and the cells up to, not including, Min + Size.
struct CellBounds {
    Cell Min;
    Cell Size;

    bool operator==(const CellBounds&) const = default;

    Cell Max() const { return Min + Size; }
    bool IsEmpty() const { return Size.x <= 0 || Size.y <= 0 || Size.z <= 0; }
    bool Contains(Cell cell) const {
        const Cell max = Max();
        return cell.x >= Min.x && cell.x < max.x && cell.y >= Min.y && cell.y < max.y && cell.z >= Min.z &&
               cell.z < max.z;
    }
};

// Each tile's picture spans its cell's width and stands on its bottom edge, keeping its shape, so that a tall one
// reaches into the rows above. Rows further up are drawn first, and of the layers the lowest z first.
class Tilemap : public WorldDrawable {
public:
    explicit Tilemap(SceneObject& object, int order = 0) : WorldDrawable(object, order, SortingLayer::Floor) {}

    TileRef GetTile(Cell cell) const;
    // No tile empties the cell.
    void SetTile(Cell cell, TileRef tile);
    // Paints many cells at the cost of one.
    void SetTiles(std::span<const std::pair<Cell, TileRef>> tiles);
    void ClearAllTiles();
    // The painted cells, by x and then by y.
    const std::map<Cell, TileRef>& Tiles() const { return _tiles; }

    // Grows to take in every painted cell, but emptying a cell leaves it as it was until it is compressed.
    const CellBounds& Bounds() const { return _bounds; }
    // Shrinks the bounds to the painted cells.
    void CompressBounds();
    // Reads every tile's picture again, for tiles whose pictures were changed in place.
    void RefreshAllTiles() { _drawOrderStale = true; }

    Cell WorldToCell(Vec2 world) const;
    Vec2 GetCellCenterWorld(Cell cell) const;
    // Every cell that the straight line between two world points passes through, in order from the first, each
    // sharing a side with the one before it: a line through a corner takes one of the two cells beside it.
    std::vector<Cell> CellsAlong(Vec2 fromWorld, Vec2 toWorld) const;

    // The painted cells whose pictures may show within a box of the world, in the order in which they are drawn.
    std::vector<Cell> CellsToDraw(const Rect& worldArea) const;

    void Draw(Renderer& renderer) const override;

private:
    struct DrawEntry {
        Cell cell;
        const Tile* tile;
        // Of the picture, in cells.
        float height;
    };

    void Grow(Cell cell);
    void RebuildDrawOrder() const;
    // Visits, in drawing order, the cells whose pictures may reach into a box of the object's own space.
    template <class Visit>
    void ForEachToDraw(const Rect& localArea, Visit visit) const;

    std::map<Cell, TileRef> _tiles;
    CellBounds _bounds;
    // Sorted by z, then by y from the top down, then by x: built again after the tiles change.
    mutable std::vector<DrawEntry> _drawOrder;
    // How far the tallest picture reaches above its cell.
    mutable float _overhang = 0.f;
    mutable bool _drawOrderStale = false;
};

} // namespace velmora
