// Answers "what lies here?" from a grid of buckets, so that a query costs what is near it and not what is in the scene.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

class Physics : public System {
public:
    static Physics& Current() { return Engine::Get<Physics>(); }

    // Both replace the content of `found`, in an order that depends only on the game played so far.
    // The pointers last until the end of the frame. A radius of 0 asks about a point.
    void OverlapCircle(Vec2 center, float radius, LayerMask layers, std::vector<Collider*>& found);
    void OverlapBounds(const Rect& area, LayerMask layers, std::vector<Collider*>& found);
    // What the shapes themselves meet, where OverlapBounds goes by their bounds.
    void OverlapBox(const Rect& box, LayerMask layers, std::vector<Collider*>& found);
    // How many colliders the grid put forward to the last query, before any test of layer or shape.
    std::size_t LastCandidateCount() const { return _candidates.size(); }

    // The grid follows movement once a frame. Call this to find an object in the same frame in which it jumped.
    void SyncTransforms();

private:
    friend Collider;

    struct CellRange {
        Vec2Int first{0, 0};
        Vec2Int last{-1, -1};
        bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        Handle<Collider> collider;
        CellRange cells;
    };

    static constexpr int kGridSide = 64;

    static CellRange CellsOf(const Rect& area);
    void VisitBuckets(const CellRange& cells, auto visit);

    void Add(Collider& collider);
    void Remove(const Collider& collider);
    void MoveEntry(std::size_t slot, const CellRange& cells);

    std::vector<Entry> _entries;
    std::vector<std::size_t> _freeSlots;
    std::vector<std::size_t> _unplacedSlots;
    std::vector<std::size_t> _candidates;
    std::array<std::vector<std::size_t>, kGridSide * kGridSide> _buckets;
    std::int64_t _syncedFrame = -1;
};

} // namespace velmora
