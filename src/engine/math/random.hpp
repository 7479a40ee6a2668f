// Seeded chance that gives the same draws on every platform.
#pragma once

#include "engine/math/vector.hpp"

#include <cstdint>

namespace velmora {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next();
    // Excludes the top; an empty range gives its bottom.
    int Range(int bottom, int top);
    // Includes both ends.
    float Range(float bottom, float top);
    float Value();
    Vec2 InsideUnitCircle();

private:
    std::uint64_t _state;
};

// The running game's shared generator.
namespace Random {

RandomGenerator& Shared();
// For what only the eye or ear notices, so that a game runs the same with or without picture and sound.
RandomGenerator& Cosmetic();

inline int Range(int bottom, int top) {
    return Shared().Range(bottom, top);
}
inline float Range(float bottom, float top) {
    return Shared().Range(bottom, top);
}
inline float Value() {
    return Shared().Value();
}
inline Vec2 InsideUnitCircle() {
    return Shared().InsideUnitCircle();
}

} // namespace Random
} // namespace velmora
