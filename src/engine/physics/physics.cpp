/*
 * Finds colliders by place: an entry's slot number sits in each bucket that its bounds touch, and
 * a query gathers the slots from the buckets near it before it tests layer and bounds.
 * OverlapBounds does the shared work; OverlapCircle and OverlapBox run it first, then strike from
 * `found` what the exact shape misses. A query re-places all entries if that has not yet happened
 * this frame, and colliders added after that wait in _unplacedSlots for the next query.
 */
#include "engine/physics/physics.hpp"

#include "engine/math/math.hpp"

namespace velmora {
namespace {

constexpr float kCellSize = 2.f;
// How far an object may move after the frame's sync and still be found.
constexpr float kSlack = 0.5f;

} // namespace

// Whatever lies beyond the grid shares its outermost buckets.
Physics::CellRange Physics::CellsOf(const Rect& area) {
    // The middle of the grid is the world's origin, so it spans -64 to 64: 3 gives 3 / 2 + 32 =
    // 33.5, cell 33, while -100 gives -18 and is held at 0.
    const auto index = [](float at) {
        return std::clamp(FloorToInt(at / kCellSize + kGridSide / 2.f), 0, kGridSide - 1);
    };
    return {{index(area.min.x), index(area.min.y)}, {index(area.max.x), index(area.max.y)}};
}

void Physics::VisitBuckets(const CellRange& cells, auto visit) {
    for (int y = cells.first.y; y <= cells.last.y; ++y)
        for (int x = cells.first.x; x <= cells.last.x; ++x)
            visit(_buckets[static_cast<std::size_t>(y * kGridSide + x)]);
}

void Physics::OverlapCircle(Vec2 center, float radius, LayerMask layers, std::vector<Collider*>& found) {
    OverlapBounds(Rect{center, center}.Grown(radius), layers, found);
    std::erase_if(found, [&](const Collider* collider) {
        return DistanceSquared(collider->ClosestPoint(center), center) > radius * radius;
    });
}

void Physics::OverlapBounds(const Rect& area, LayerMask layers, std::vector<Collider*>& found) {
    if (_syncedFrame != Time::Frame())
        SyncTransforms();
    for (const std::size_t slot : _unplacedSlots)
        if (const Collider* collider = _entries[slot].collider.Get())
            MoveEntry(slot, CellsOf(collider->Bounds()));
    _unplacedSlots.clear();

    _candidates.clear();
    // Only the choice of buckets is widened; the test below uses the collider's present bounds
    // against the area as given.
    VisitBuckets(CellsOf(area.Grown(kSlack)),
                 [this](const auto& bucket) { _candidates.insert(_candidates.end(), bucket.begin(), bucket.end()); });
    // A collider across four cells turns up four times. Sorting brings the copies together for
    // unique, and makes the result follow slot order, not bucket order.
    std::ranges::sort(_candidates);
    _candidates.erase(std::unique(_candidates.begin(), _candidates.end()), _candidates.end());

    found.clear();
    for (const std::size_t slot : _candidates) {
        Collider* collider = _entries[slot].collider.Get();
        if (collider && (collider->Layer() & layers) != 0 && collider->Bounds().Overlaps(area))
            found.push_back(collider);
    }
}

void Physics::OverlapBox(const Rect& box, LayerMask layers, std::vector<Collider*>& found) {
    OverlapBounds(box, layers, found);
    std::erase_if(found, [&box](const Collider* collider) { return !collider->Overlaps(box); });
}

void Physics::SyncTransforms() {
    _syncedFrame = Time::Frame();
    for (std::size_t slot = 0; slot < _entries.size(); ++slot)
        if (const Collider* collider = _entries[slot].collider.Get())
            MoveEntry(slot, CellsOf(collider->Bounds()));
}

void Physics::Add(Collider& collider) {
    if (_freeSlots.empty()) {
        collider._slot = _entries.size();
        _entries.emplace_back();
    } else {
        collider._slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    _entries[collider._slot].collider = collider;
    // A new object is usually placed after it is built, so its buckets wait for the next query.
    if (_syncedFrame == Time::Frame())
        _unplacedSlots.push_back(collider._slot);
}

void Physics::Remove(const Collider& collider) {
    // A default range ends before it starts and so covers no bucket. The slot leaves the grid
    // before it can be handed out again, and a slot still waiting in _unplacedSlots is skipped
    // through its empty handle.
    MoveEntry(collider._slot, {});
    _entries[collider._slot].collider.Reset();
    _freeSlots.push_back(collider._slot);
}

void Physics::MoveEntry(std::size_t slot, const CellRange& cells) {
    CellRange& current = _entries[slot].cells;
    // A collider that stays within its cells costs no bucket work.
    if (current == cells)
        return;
    VisitBuckets(current, [slot](auto& bucket) { std::erase(bucket, slot); });
    VisitBuckets(cells, [slot](auto& bucket) { bucket.push_back(slot); });
    current = cells;
}

} // namespace velmora
