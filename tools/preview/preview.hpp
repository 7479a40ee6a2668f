// Turns the game's SVG art into pictures that a person can review, and finds what the rasteriser would ignore.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/render/image.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::preview {

// The size that the root element asks for: its width and height, else its view box.
std::optional<Vec2Int> NaturalSize(std::string_view svg);

// What the game's rasteriser would drop or draw wrongly: text, filters, masks, clips, style sheets, classes, and
// gradients referred to but never defined. Empty when the drawing is safe.
std::vector<std::string> Problems(std::string_view svg);

struct SheetLayout {
    int TileHeight = 256;
    int MaxWidth = 2048;
    int Gap = 24;
};

// Lays the pictures out in rows, left to right, on a dark plum ground, each on a slightly lighter card that shows its
// bounds.
Image Sheet(const std::vector<Image>& tiles, const SheetLayout& layout = {});

// The size that a picture of the given natural size takes on a sheet: scaled to the tile height, never wider than
// the sheet.
Vec2Int TileSize(Vec2Int natural, const SheetLayout& layout);

} // namespace velmora::preview
