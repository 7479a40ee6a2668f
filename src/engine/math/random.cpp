/*
 * Each draw advances one 64-bit state by a fixed step and scrambles a copy of it, so the seed and
 * the number of draws settle all that follows.
 */
#include "engine/math/random.hpp"

#include "engine/math/math.hpp"

namespace velmora {

std::uint64_t RandomGenerator::Next() {
    std::uint64_t bits = _state += 0x9e3779b97f4a7c15u;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9u;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebu;
    return bits ^ (bits >> 31);
}

int RandomGenerator::Range(int bottom, int top) {
    // An empty range takes no draw, so the sequence does not advance.
    if (top <= bottom)
        return bottom;
    // Widened first, because the span of two ints can overflow an int.
    const auto span = static_cast<std::uint64_t>(std::int64_t{top} - bottom);
    return static_cast<int>(bottom + static_cast<std::int64_t>(Next() % span));
}

float RandomGenerator::Range(float bottom, float top) {
    return bottom == top ? bottom : Lerp(bottom, top, Value());
}

float RandomGenerator::Value() {
    constexpr int kBits = 24;
    // A float holds 24 bits exactly, and dividing by the largest such number lets the result reach
    // 1.
    return static_cast<float>(Next() >> (64 - kBits)) / static_cast<float>((1 << kBits) - 1);
}

Vec2 RandomGenerator::InsideUnitCircle() {
    // The root spreads points evenly by area: the inner half of the radius holds a quarter of
    // them.
    const float radius = std::sqrt(Value());
    return Vec2{radius, 0.f}.Rotated(Range(0.f, 360.f));
}

} // namespace velmora
