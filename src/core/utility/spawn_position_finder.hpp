// Finds a place inside a box-shaped area where an object of a given size overlaps nothing.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"

#include <optional>
#include <vector>

namespace velmora {

struct SpawnSearch {
    // What counts as occupied.
    LayerMask Layers = kAllLayers;
    Vec2 ItemSize{1.f, 1.f};
    // Kept from the area's edges, and around the item.
    float ItemPadding = 1.f;
    float GridStep = 0.5f;
    int MaxSearchRadius = 50;
    // Jitter added to each grid point of the ring scan, on each axis.
    float Randomness = 0.f;
    // Rings of grid points outward from the centre, in place of random attempts.
    bool SearchFromCenter = false;
    int MaxRandomAttempts = 50;
};

// The search area is the world box of a box collider, which stays upright; it never counts as occupying itself.
class SpawnPositionFinder {
public:
    explicit SpawnPositionFinder(SpawnSearch search);

    // Always a position: when nothing is free, a random one inside the padded area that is not tested.
    Vec2 FindFreePosition(const BoxCollider& searchArea);

private:
    struct Area {
        Vec2 center;
        Vec2 half;
    };

    Vec2 FindFromCenter(const Area& area, const BoxCollider& searchArea);
    Vec2 FindRandom(const Area& area, const BoxCollider& searchArea);
    std::optional<Vec2> TryScanRing(const Area& area, int ring, const BoxCollider& searchArea);
    std::optional<Vec2> TryGridPoint(const Area& area, int gx, int gy, const BoxCollider& searchArea);
    bool IsPositionFree(Vec2 point, const BoxCollider& searchArea);
    static Vec2 RandomFallback(const Area& area);

    SpawnSearch _search;
    Vec2 _itemHalfExtents;
    // Reused by every test, so that a search allocates nothing once it has warmed up.
    std::vector<Collider*> _overlapBuffer;
};

} // namespace velmora
