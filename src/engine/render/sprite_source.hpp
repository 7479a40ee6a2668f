// What stands behind a Sprite. Only renderers need this.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/render/image.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Where one rendition of a sprite lies in a texture.
struct TextureSlot {
    Rect Texels;
    // The atlas's epoch at the time; a slot of any other epoch is stale.
    std::uint32_t Epoch = 0;
};

struct SpriteSource {
    // A drawing is rasterised at a quarter, a half, once, twice or four times the window's scale.
    static constexpr int kLevelCount = 5;
    static constexpr int kNativeLevel = 2;

    std::string Address;
    Vec2 Size;
    // Empty for a bitmap.
    std::filesystem::path SvgFile;
    Image Bitmap;
    // Sprite::SolidArea, once asked for.
    mutable std::optional<std::vector<Rect>> Solid;
    // The renderer's cache, kept here because it is read for every sprite of every frame.
    mutable std::array<TextureSlot, kLevelCount> Slots;

    bool IsDrawing() const { return !SvgFile.empty(); }
};

} // namespace velmora
