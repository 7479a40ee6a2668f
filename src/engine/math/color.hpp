// An sRGB colour with straight alpha, each channel from 0 to 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// A default colour is opaque white, which White relies on. Nothing here clamps, so sums and
// products can leave the range of 0 to 1.
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    bool operator==(const Color&) const = default;

    static constexpr Color FromRgb(std::uint32_t rgb, float alpha = 1.f) {
        // Red sits in the highest of the three bytes: 0xff8000 gives (1, 0.502, 0). Bits above the
        // lowest 24 are ignored.
        const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xffu) / 255.f; };
        return {channel(16), channel(8), channel(0), alpha};
    }
    // Reads "#rrggbb" and "#rrggbbaa".
    static std::optional<Color> Parse(std::string_view text);

    static constexpr Color White() { return {}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    // Tints channel by channel, alpha included, so white leaves a colour as it is.
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Scales alpha too; WithAlpha changes alpha alone.
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
};

} // namespace velmora
