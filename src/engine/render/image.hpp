// Pixels in memory: RGBA with straight alpha, the top row first.
#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

struct Image {
    Vec2Int Size;
    std::vector<std::uint8_t> Pixels;

    Image() = default;
    explicit Image(Vec2Int size, std::uint8_t fill = 0)
        : Size(size), Pixels(static_cast<std::size_t>(size.x) * size.y * 4, fill) {}

    std::uint8_t* At(int x, int y) { return &Pixels[(static_cast<std::size_t>(y) * Size.x + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &Pixels[(static_cast<std::size_t>(y) * Size.x + x) * 4]; }
    Color ColorAt(int x, int y) const;
};

// Nothing for broken bytes, or for an image with a side over the limit, which is refused before it is unpacked.
std::optional<Image> DecodePng(std::string_view bytes, int maxSide = 4096);
// The drawing's own size, from the width and height of its <svg> tag or else from its view box.
std::optional<Vec2> SvgSize(std::string_view text);
// Fits the drawing into the given size, keeping its shape. Nothing for a drawing without a size.
std::optional<Image> RasteriseSvg(std::string_view text, Vec2Int size);
// Throws when the file cannot be written.
void SavePng(const Image& image, const std::filesystem::path& path);

} // namespace velmora
