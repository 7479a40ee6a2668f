#include "engine/tilemap/tilemap.hpp"

#include "engine/math/math.hpp"
#include "engine/render/renderer.hpp"

#include <climits>
#include <limits>

namespace velmora {
namespace {

// Drawing order: the lowest layer first, then the top row first, then from the left.
bool DrawsBefore(const Cell& a, const Cell& b) {
    if (a.z != b.z)
        return a.z < b.z;
    if (a.y != b.y)
        return a.y > b.y;
    return a.x < b.x;
}

Rect BoxAround(const Transform& transform, const Rect& rect) {
    const Vec2 corners[] = {transform.Apply(rect.min), transform.Apply({rect.max.x, rect.min.y}),
                            transform.Apply(rect.max), transform.Apply({rect.min.x, rect.max.y})};
    Rect box{corners[0], corners[0]};
    for (const Vec2 corner : corners) {
        box.min = Min(box.min, corner);
        box.max = Max(box.max, corner);
    }
    return box;
}

} // namespace

TileRef Tilemap::GetTile(Cell cell) const {
    const auto found = _tiles.find(cell);
    return found == _tiles.end() ? nullptr : found->second;
}

void Tilemap::SetTile(Cell cell, TileRef tile) {
    if (tile) {
        Grow(cell);
        _tiles.insert_or_assign(cell, std::move(tile));
    } else {
        _tiles.erase(cell);
    }
    _drawOrderStale = true;
}

void Tilemap::SetTiles(std::span<const std::pair<Cell, TileRef>> tiles) {
    for (const auto& [cell, tile] : tiles) {
        if (tile) {
            Grow(cell);
            _tiles.insert_or_assign(cell, tile);
        } else {
            _tiles.erase(cell);
        }
    }
    _drawOrderStale = true;
}

void Tilemap::ClearAllTiles() {
    _tiles.clear();
    _bounds = {};
    _drawOrderStale = true;
}

void Tilemap::CompressBounds() {
    _bounds = {};
    for (const Cell& cell : _tiles | std::views::keys)
        Grow(cell);
}

void Tilemap::Grow(Cell cell) {
    if (_bounds.IsEmpty()) {
        _bounds = {cell, {1, 1, 1}};
        return;
    }
    const Cell max = _bounds.Max();
    const Cell low{std::min(_bounds.Min.x, cell.x), std::min(_bounds.Min.y, cell.y), std::min(_bounds.Min.z, cell.z)};
    const Cell high{std::max(max.x, cell.x + 1), std::max(max.y, cell.y + 1), std::max(max.z, cell.z + 1)};
    _bounds = {low, {high.x - low.x, high.y - low.y, high.z - low.z}};
}

Cell Tilemap::WorldToCell(Vec2 world) const {
    const Vec2 local = Object().WorldTransform().Inverse().Apply(world);
    return {FloorToInt(local.x), FloorToInt(local.y), 0};
}

Vec2 Tilemap::GetCellCenterWorld(Cell cell) const {
    return Object().WorldTransform().Apply({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
}

std::vector<Cell> Tilemap::CellsAlong(Vec2 fromWorld, Vec2 toWorld) const {
    const Transform toLocal = Object().WorldTransform().Inverse();
    const Vec2 from = toLocal.Apply(fromWorld);
    const Vec2 to = toLocal.Apply(toWorld);
    Cell cell{FloorToInt(from.x), FloorToInt(from.y), 0};
    const Cell last{FloorToInt(to.x), FloorToInt(to.y), 0};
    const Vec2 way = to - from;
    const int stepX = way.x > 0.f ? 1 : -1;
    const int stepY = way.y > 0.f ? 1 : -1;
    // As shares of the line: where it crosses into the next column and the next row, and how far apart columns and
    // rows lie along it.
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const auto firstCrossing = [](int cellStart, int step, float start, float length) {
        return length == 0.f ? kNever : (static_cast<float>(step > 0 ? cellStart + 1 : cellStart) - start) / length;
    };
    float nextX = firstCrossing(cell.x, stepX, from.x, way.x);
    float nextY = firstCrossing(cell.y, stepY, from.y, way.y);
    const float acrossX = way.x == 0.f ? kNever : 1.f / std::abs(way.x);
    const float acrossY = way.y == 0.f ? kNever : 1.f / std::abs(way.y);

    std::vector<Cell> cells{cell};
    cells.reserve(static_cast<std::size_t>(std::abs(last.x - cell.x) + std::abs(last.y - cell.y)) + 1);
    // Each step closes in on the last cell along one axis, so that rounding can neither overshoot it nor run on.
    while (cell != last) {
        const bool alongX = cell.y == last.y || (cell.x != last.x && nextX < nextY);
        if (alongX) {
            cell.x += stepX;
            nextX += acrossX;
        } else {
            cell.y += stepY;
            nextY += acrossY;
        }
        cells.push_back(cell);
    }
    return cells;
}

void Tilemap::RebuildDrawOrder() const {
    _drawOrderStale = false;
    _drawOrder.clear();
    _drawOrder.reserve(_tiles.size());
    _overhang = 0.f;
    for (const auto& [cell, tile] : _tiles) {
        const Vec2 size = tile->Picture.Size();
        const float height = size.x > 0.f ? size.y / size.x : 0.f;
        _drawOrder.push_back({cell, tile.get(), height});
        _overhang = std::max(_overhang, height - 1.f);
    }
    std::ranges::sort(_drawOrder, DrawsBefore, &DrawEntry::cell);
}

template <class Visit>
void Tilemap::ForEachToDraw(const Rect& localArea, Visit visit) const {
    if (_drawOrderStale)
        RebuildDrawOrder();
    if (_drawOrder.empty() || localArea.IsEmpty())
        return;
    // Only the rows and columns in view are searched, so that the size of the map costs next to nothing.
    const int left = FloorToInt(localArea.min.x);
    const int right = FloorToInt(localArea.max.x);
    const int bottom = std::max(FloorToInt(localArea.min.y - _overhang), _bounds.Min.y);
    const int top = std::min(FloorToInt(localArea.max.y), _bounds.Max().y - 1);
    const auto end = _drawOrder.end();
    for (auto layer = _drawOrder.begin(); layer != end;) {
        const int z = layer->cell.z;
        for (int y = top; y >= bottom; --y) {
            auto entry = std::lower_bound(layer, end, Cell{left, y, z},
                                          [](const DrawEntry& a, const Cell& b) { return DrawsBefore(a.cell, b); });
            for (; entry != end && entry->cell.z == z && entry->cell.y == y && entry->cell.x <= right; ++entry)
                if (entry->height > 0.f && static_cast<float>(y) + entry->height > localArea.min.y)
                    visit(*entry);
        }
        layer = std::upper_bound(layer, end, Cell{INT_MAX, INT_MIN, z},
                                 [](const Cell& a, const DrawEntry& b) { return DrawsBefore(a, b.cell); });
    }
}

std::vector<Cell> Tilemap::CellsToDraw(const Rect& worldArea) const {
    std::vector<Cell> cells;
    ForEachToDraw(BoxAround(Object().WorldTransform().Inverse(), worldArea),
                  [&cells](const DrawEntry& entry) { cells.push_back(entry.cell); });
    return cells;
}

void Tilemap::Draw(Renderer& renderer) const {
    // The renderer works in art pixels with y down; the cells are in units with y up.
    const Renderer::State& state = renderer.GetState();
    const Transform artToLocal{{1.f / kPixelsPerUnit, 0.f}, {0.f, -1.f / kPixelsPerUnit}, {}};
    const Rect area = BoxAround(artToLocal * state.ToScreen.Inverse(), state.Clip);
    // Each picture is sampled a little inside its edges, so that the clear gutter around it in the atlas does not
    // filter into the floor as a dark seam. Three quarters of a pixel is half a texel at the coarsest rendition.
    const float inset = std::min(0.75f / std::max(kPixelsPerUnit * renderer.PixelScale(), 1.f), 0.1f);
    ForEachToDraw(area, [&renderer, inset](const DrawEntry& entry) {
        const float left = static_cast<float>(entry.cell.x) * kPixelsPerUnit;
        const float base = -static_cast<float>(entry.cell.y) * kPixelsPerUnit;
        const Rect part{{inset, inset / entry.height}, {1.f - inset, 1.f - inset / entry.height}};
        renderer.Draw(entry.tile->Picture,
                      {{left, base - entry.height * kPixelsPerUnit}, {left + kPixelsPerUnit, base}}, {}, part);
    });
}

} // namespace velmora
