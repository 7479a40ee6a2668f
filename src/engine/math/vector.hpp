// Points, cells and rectangles of the 2D world, in which y points up.
#pragma once

#include <algorithm>
#include <cmath>
#include <compare>
#include <cstddef>
#include <functional>
#include <numbers>

namespace velmora {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegreesToRadians = kPi / 180.f;

// Comparison is exact, so computed values that differ by rounding are unequal. Products and
// quotients of two vectors work component by component.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    bool operator==(const Vec2&) const = default;

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(Vec2 other) const { return {x * other.x, y * other.y}; }
    constexpr Vec2 operator/(Vec2 other) const { return {x / other.x, y / other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr Vec2& operator*=(float factor) { return *this = *this * factor; }

    // Enough for comparing lengths, without the cost of a root.
    constexpr float LengthSquared() const { return x * x + y * y; }
    float Length() const { return std::sqrt(LengthSquared()); }

    // A vector too short to have a direction gives zero.
    Vec2 Normalized() const {
        const float length = Length();
        return length > 1e-5f ? *this / length : Vec2{};
    }

    // Counter-clockwise.
    Vec2 Rotated(float degrees) const {
        const float sine = std::sin(degrees * kDegreesToRadians);
        const float cosine = std::cos(degrees * kDegreesToRadians);
        // A quarter turn takes (1, 0) to (0, 1), up to rounding.
        return {x * cosine - y * sine, x * sine + y * cosine};
    }
};

constexpr Vec2 operator*(float factor, Vec2 vector) {
    return vector * factor;
}
constexpr float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}
constexpr float DistanceSquared(Vec2 a, Vec2 b) {
    return (a - b).LengthSquared();
}
constexpr Vec2 Min(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
constexpr Vec2 Max(Vec2 a, Vec2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct Vec2Int {
    int x = 0;
    int y = 0;

    // Orders by x, then y, so it can serve as a key in sorted containers.
    auto operator<=>(const Vec2Int&) const = default;

    constexpr Vec2Int operator+(Vec2Int other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2Int operator-(Vec2Int other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 ToVec2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

// One cell of a tile map's grid.
struct Cell {
    int x = 0;
    int y = 0;
    int z = 0;

    auto operator<=>(const Cell&) const = default;

    constexpr Cell operator+(Cell other) const { return {x + other.x, y + other.y, z + other.z}; }
};

// Expects min to be no greater than max on both axes. Nothing enforces this, and a rectangle with
// crossed corners counts as empty.
struct Rect {
    Vec2 min;
    Vec2 max;

    bool operator==(const Rect&) const = default;

    static constexpr Rect FromSize(Vec2 corner, Vec2 size) { return {corner, corner + size}; }
    // The size is the full width and height: a centre of (5, 5) and a size of (4, 2) reach from
    // (3, 4) to (7, 6).
    static constexpr Rect FromCenter(Vec2 center, Vec2 size) { return {center - size / 2.f, center + size / 2.f}; }

    constexpr Vec2 Size() const { return max - min; }
    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vec2 Center() const { return (min + max) / 2.f; }
    // No width or no height is enough to be empty, although Contains still accepts points on such
    // a line.
    constexpr bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    // All four edges belong to the rectangle, so a point on the border of two neighbours lies in
    // both.
    constexpr bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Two opposite corners suffice, because the sides run along the axes.
    constexpr bool Contains(const Rect& other) const { return Contains(other.min) && Contains(other.max); }
    constexpr bool Overlaps(const Rect& other) const {
        // Touching edges count as an overlap, even though the Intersection of such rectangles is
        // empty.
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    constexpr Vec2 Clamp(Vec2 point) const { return Min(Max(point, min), max); }
    // A negative margin shrinks the rectangle; beyond half its size the corners cross.
    constexpr Rect Grown(float margin) const { return {min - Vec2{margin, margin}, max + Vec2{margin, margin}}; }
    constexpr Rect Moved(Vec2 offset) const { return {min + offset, max + offset}; }
    // Rectangles that are apart give crossed corners, which IsEmpty detects: 0 to 1 and 2 to 3
    // along x yield min 2 and max 1.
    constexpr Rect Intersection(const Rect& other) const { return {Max(min, other.min), Min(max, other.max)}; }
};

// An affine map, kept as the images of the two axes and of the origin.
struct Transform {
    Vec2 right{1.f, 0.f};
    Vec2 up{0.f, 1.f};
    Vec2 origin;

    static Transform From(Vec2 position, float degrees, Vec2 scale) {
        // Without rotation the sine and cosine are skipped.
        const Vec2 axis = degrees == 0.f ? Vec2{1.f, 0.f} : Vec2{1.f, 0.f}.Rotated(degrees);
        // The up axis is the right axis turned by a quarter, each stretched by its own scale: 90
        // degrees with scale (2, 3) gives right (0, 2) and up (-3, 0), up to rounding.
        return {axis * scale.x, Vec2{-axis.y, axis.x} * scale.y, position};
    }

    // Leaves out the origin, as directions and sizes do not move with the map; Apply adds it for
    // points.
    constexpr Vec2 ApplyToVector(Vec2 vector) const { return right * vector.x + up * vector.y; }
    constexpr Vec2 Apply(Vec2 point) const { return origin + ApplyToVector(point); }
    // The inner map acts first: applying the product to a point equals applying inner and then
    // this one.
    constexpr Transform operator*(const Transform& inner) const {
        return {ApplyToVector(inner.right), ApplyToVector(inner.up), Apply(inner.origin)};
    }

    // A map that is scaled to nothing has no inverse; it gives one that sends every point to the origin.
    constexpr Transform Inverse() const {
        // The factor by which the map scales areas, negative when it mirrors. It is zero when the
        // two axes lie on one line.
        const float determinant = right.x * up.y - up.x * right.y;
        if (determinant == 0.f)
            return {{}, {}, {}};
        Transform inverse{Vec2{up.y, -right.y} / determinant, Vec2{-up.x, right.x} / determinant, {}};
        // The inverse axes must be set before this line uses them. The old origin has to return to
        // zero: with scale 2 and origin (10, 0) the inverse origin is (-5, 0), so (12, 0) comes
        // back as 6 - 5 = 1.
        inverse.origin = -inverse.ApplyToVector(origin);
        return inverse;
    }
};

} // namespace velmora

// Lets Cell be a key in unordered containers. Equal cells hash alike because the same three fields
// decide both.
template <>
struct std::hash<velmora::Cell> {
    std::size_t operator()(const velmora::Cell& cell) const noexcept {
        // Going through unsigned keeps a negative coordinate from filling the upper half of a
        // 64-bit size_t: -1 becomes 4294967295.
        const auto bits = [](int value) { return static_cast<std::size_t>(static_cast<unsigned>(value)); };
        // Each axis has its own factor, so swapped coordinates such as (1, 2) and (2, 1) hash
        // differently.
        return bits(cell.x) * 73856093u ^ bits(cell.y) * 19349663u ^ bits(cell.z) * 83492791u;
    }
};
