// Interpolation, rounding and smoothing.
#pragma once

#include "engine/math/vector.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

constexpr float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

// Not clamped, so that overshooting eases work; exact at both ends.
template <class T>
constexpr T Lerp(T from, T to, float t) {
    return from * (1.f - t) + to * t;
}

// The share of the way from one end to the other, held within 0 and 1. Equal ends give 0 instead
// of dividing by zero.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0.f : Clamp01((value - from) / (to - from));
}

// The tolerance grows with the larger value, so 1000 and 1000.0005 are equal, while the fixed 1e-9
// lets tiny values match near zero.
inline bool Approximately(float a, float b) {
    return std::abs(a - b) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-9f);
}

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
inline double RoundHalfToEven(double value) {
    return std::nearbyint(value);
}

// Drops the fraction, saturates at the type's limits and reads NaN as 0.
template <class Integer>
constexpr Integer SaturatingCast(double value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value)
        return 0;
    // The limits are tested before the cast, which is undefined for values out of range; 3e9 as an
    // int gives 2147483647.
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return value <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

inline int RoundToInt(double value) {
    return SaturatingCast<int>(RoundHalfToEven(value));
}
inline int FloorToInt(double value) {
    return SaturatingCast<int>(std::floor(value));
}
inline int CeilToInt(double value) {
    return SaturatingCast<int>(std::ceil(value));
}

// Wraps into [0, length).
inline float Repeat(float value, float length) {
    // Rounding down, not towards zero, brings negatives in as well: -30 with length 360 gives -30
    // + 360 = 330. The length must not be zero.
    return value - std::floor(value / length) * length;
}

// maxStep must not be negative, as std::clamp needs its bounds in order.
constexpr float MoveTowards(float current, float target, float maxStep) {
    return current + std::clamp(target - current, -maxStep, maxStep);
}

inline Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) {
    const float distance = Distance(current, target);
    // Arriving returns the target itself, which also keeps a distance of zero out of the division.
    return distance <= maxStep ? target : current + (target - current) * (maxStep / distance);
}

// One step of a critically damped spring that arrives in about smoothTime.
template <class T>
T SmoothDamp(T current, T target, T& velocity, float smoothTime, float deltaTime) {
    // The lower bound keeps the stiffness finite when smoothTime is 0.
    const float stiffness = 2.f / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-stiffness * deltaTime);
    const T offset = current - target;
    const T drift = (velocity + offset * stiffness) * deltaTime;
    // The caller keeps velocity between calls. The step solves the spring exactly, so a long frame
    // does not overshoot through instability.
    velocity = (velocity - drift * stiffness) * decay;
    return target + (offset + drift) * decay;
}

} // namespace velmora
