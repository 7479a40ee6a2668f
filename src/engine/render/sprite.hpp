// A picture that can be drawn: a cheap value that knows its size without touching the GPU.
#pragma once

#include "engine/math/vector.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DataNode;
struct Image;
struct SpriteSource;

inline constexpr float kPixelsPerUnit = 100.f;

class Sprite {
public:
    // Draws nothing.
    Sprite() = default;
    // "coins/gold" is art/coins/gold.svg or .png. An unknown address logs an error and draws nothing, as does "".
    Sprite(std::string_view address);
    Sprite(const std::string& address) : Sprite(std::string_view(address)) {}
    Sprite(const char* address) : Sprite(std::string_view(address)) {}

    // For glyphs and the player's own tiles.
    static Sprite FromImage(Image image);
    static bool Exists(std::string_view address);

    explicit operator bool() const { return _source != nullptr; }
    bool operator==(const Sprite&) const = default;

    // In art pixels.
    Vec2 Size() const;
    Vec2 WorldSize() const { return Size() / kPixelsPerUnit; }
    std::string_view Address() const;
    // Where the drawing is solid, at least half opaque, as strips of a coarse grid laid over it, from (0, 0) at its
    // top left to (1, 1) at its bottom right: its soft shadows and glows and the empty corners of a round drawing lie
    // outside. Worked out on first use, which reads and rasterises the art.
    const std::vector<Rect>& SolidArea() const;
    const std::shared_ptr<const SpriteSource>& Source() const { return _source; }

    void Read(const DataNode& node);

private:
    std::shared_ptr<const SpriteSource> _source;
};

} // namespace velmora
