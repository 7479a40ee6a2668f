/*
 * Tries points in a box until one has room for the item. FindFreePosition shrinks the collider's
 * bounds to the range allowed for the item's centre, then hands that either to a ring scan outward
 * from the middle or to repeated random draws. Both ask IsPositionFree about each point and end in
 * RandomFallback, so the caller gets no sign of whether the position was tested. The tests share
 * one overlap buffer, so a finder runs one search at a time.
 */
#include "core/utility/spawn_position_finder.hpp"

#include "engine/math/math.hpp"
#include "engine/math/random.hpp"
#include "engine/physics/physics.hpp"

namespace velmora {

SpawnPositionFinder::SpawnPositionFinder(SpawnSearch search)
    : _search(search), _itemHalfExtents(search.ItemSize * 0.5f + Vec2{search.ItemPadding, search.ItemPadding}) {
    // Range is later given minus and plus this value; a negative one would swap its ends, so it
    // becomes no jitter.
    _search.Randomness = std::max(_search.Randomness, 0.f);
    _overlapBuffer.reserve(32);
}

Vec2 SpawnPositionFinder::FindFreePosition(const BoxCollider& searchArea) {
    const Rect bounds = searchArea.Bounds();
    const Area area{bounds.Center(), Max(bounds.Size() * 0.5f - Vec2{_search.ItemPadding, _search.ItemPadding}, {})};
    // Max has turned a negative half into exactly 0, so this also catches a box too small for its
    // padding: width 1.5 with padding 1 gives -0.25, then 0.
    if (bounds.Width() <= 0.f || bounds.Height() <= 0.f || area.half.x == 0.f || area.half.y == 0.f)
        return RandomFallback(area);
    return _search.SearchFromCenter ? FindFromCenter(area, searchArea) : FindRandom(area, searchArea);
}

Vec2 SpawnPositionFinder::FindFromCenter(const Area& area, const BoxCollider& searchArea) {
    if (IsPositionFree(area.center, searchArea))
        return area.center;
    // Enough rings to reach the farther edge: halves of 4 and 2 with a step of 0.5 give 8, unless
    // MaxSearchRadius is lower.
    const int lastRing =
        std::min(_search.MaxSearchRadius, CeilToInt(std::max(area.half.x, area.half.y) / _search.GridStep));
    for (int ring = 1; ring <= lastRing; ++ring)
        if (const std::optional<Vec2> found = TryScanRing(area, ring, searchArea))
            return *found;
    return RandomFallback(area);
}

Vec2 SpawnPositionFinder::FindRandom(const Area& area, const BoxCollider& searchArea) {
    for (int attempt = 0; attempt < _search.MaxRandomAttempts; ++attempt) {
        const float x = Random::Range(area.center.x - area.half.x, area.center.x + area.half.x);
        const float y = Random::Range(area.center.y - area.half.y, area.center.y + area.half.y);
        if (IsPositionFree({x, y}, searchArea))
            return {x, y};
    }
    return RandomFallback(area);
}

std::optional<Vec2> SpawnPositionFinder::TryScanRing(const Area& area, int ring, const BoxCollider& searchArea) {
    for (int gx = -ring; gx <= ring; ++gx)
        for (const int gy : {-ring, ring})
            if (const std::optional<Vec2> found = TryGridPoint(area, gx, gy, searchArea))
                return found;
    // The corners belong to the loop above, so no grid point is visited twice: ring 1 has 6 points
    // there and 2 here.
    for (int gy = -ring + 1; gy <= ring - 1; ++gy)
        for (const int gx : {-ring, ring})
            if (const std::optional<Vec2> found = TryGridPoint(area, gx, gy, searchArea))
                return found;
    return std::nullopt;
}

std::optional<Vec2> SpawnPositionFinder::TryGridPoint(const Area& area, int gx, int gy, const BoxCollider& searchArea) {
    Vec2 offset{_search.GridStep * static_cast<float>(gx), _search.GridStep * static_cast<float>(gy)};
    if (_search.Randomness > 0.f) {
        offset.x += Random::Range(-_search.Randomness, _search.Randomness);
        offset.y += Random::Range(-_search.Randomness, _search.Randomness);
    }
    // Clamped after the jitter, so neither jitter nor a ring wider than the short side leads out
    // of the area.
    const Vec2 point{std::clamp(area.center.x + offset.x, area.center.x - area.half.x, area.center.x + area.half.x),
                     std::clamp(area.center.y + offset.y, area.center.y - area.half.y, area.center.y + area.half.y)};
    return IsPositionFree(point, searchArea) ? std::optional(point) : std::nullopt;
}

// An item of size 1 with padding 1 is tested as a 3 by 3 box; no hits at all count as free.
bool SpawnPositionFinder::IsPositionFree(Vec2 point, const BoxCollider& searchArea) {
    Physics::Current().OverlapBox(Rect::FromCenter(point, _itemHalfExtents * 2.f), _search.Layers, _overlapBuffer);
    return std::ranges::all_of(_overlapBuffer, [&searchArea](const Collider* found) { return found == &searchArea; });
}

Vec2 SpawnPositionFinder::RandomFallback(const Area& area) {
    const float x = Random::Range(area.center.x - area.half.x, area.center.x + area.half.x);
    const float y = Random::Range(area.center.y - area.half.y, area.center.y + area.half.y);
    return {x, y};
}

} // namespace velmora
