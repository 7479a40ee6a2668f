// The step that moves sliding coins: a circle swept against the floor's line segments, with no rigid bodies.
#pragma once

#include "engine/math/curve.hpp"
#include "engine/math/vector.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora {

struct LineSegment {
    Vec2 a;
    Vec2 b;
};

// One coin as the worker threads see it: everything the step reads, copied out of the scene and back.
struct CoinSimData {
    Vec2 position;
    Vec2 velocity;
    Vec2 baseScale{1.f, 1.f};
    Vec2 currentScale{1.f, 1.f};
    int bounceCount = 0;
    bool isMoving = false;
    bool onGround = false;
    float radius = 0.2f;
    float gravityScale = 18.f;
    float drag = 0.85f;
    float groundFriction = 0.6f;
    float stopThreshold = 0.08f;
    float maxSpeed = 20.f;
    float bounciness = 0.5f;
    int maxBounces = 5;
    float minBounceVelocity = 0.5f;
    bool squishOnBounce = true;
    float squishAmount = 0.35f;
    float squishMaxImpactSpeed = 8.f;
    float squishRecoverySpeed = 14.f;
    int subSteps = 2;
    // Shared by all coins of a kind; scales the bounciness by bounces made over maxBounces.
    const Curve* bouncinessCurve = nullptr;
};

struct SweepHit {
    // A fraction of the distance swept, in [0, 1].
    float time = 1.f;
    // From the surface toward the coin.
    Vec2 normal;
};

// The circle moves from origin along the unit direction for the distance. One that already overlaps the point
// reports the time at which it leaves it.
std::optional<SweepHit> SweptCircleVsPoint(Vec2 origin, Vec2 direction, float distance, float radius, Vec2 point);
// The face reaches one radius past each end, so a coin rolling off an edge still meets it.
std::optional<SweepHit> SweptCircleVsSegment(Vec2 origin, Vec2 direction, float distance, float radius,
                                             const LineSegment& segment);

// The segments sorted into the cells of a grid, so that a sweep meets the few near it instead of all of them.
class SegmentGrid {
public:
    void Build(std::span<const LineSegment> segments, const Rect& area, float cellSize);
    bool IsEmpty() const { return _columns == 0; }

    // The indices of the segments whose bounds meet the box, in no order and some more than once. False when there
    // are more than `found` holds.
    bool Near(const Rect& box, std::span<std::uint32_t> found, std::size_t& count) const;

private:
    int Column(float x) const;
    int Row(float y) const;

    Rect _area;
    float _cellSize = 1.f;
    int _columns = 0;
    int _rows = 0;
    // Cell c holds _indices[_starts[c]] up to _indices[_starts[c + 1]].
    std::vector<std::uint32_t> _starts;
    std::vector<std::uint32_t> _indices;
    std::vector<Rect> _bounds;
};

// The earliest contact that the coin moves into; ties go to the earlier segment. With a grid built over the same
// segments, only those near the sweep are tried, with the same result.
std::optional<SweepHit> SweepAgainst(std::span<const LineSegment> segments, Vec2 origin, Vec2 direction, float distance,
                                     float radius, const SegmentGrid* grid = nullptr);

// The coin is kept inside `bounds` (its edge, not only its centre), so that nothing it meets or misses can carry it
// off the floor. An empty rectangle keeps nothing.
void SimulateSubStep(CoinSimData& coin, std::span<const LineSegment> segments, const Rect& bounds, float h,
                     const SegmentGrid* grid = nullptr);
// One frame of one coin, in up to subSteps sub-steps; a coin that stops skips the rest.
void SimulateCoin(CoinSimData& coin, std::span<const LineSegment> segments, const Rect& bounds, float deltaTime,
                  const SegmentGrid* grid = nullptr);

// The frame's step over every moving coin, run on the worker threads and finished before it returns. Each index
// writes only its own element, and all read the same segments, so nothing is locked.
struct CoinSimulationJob {
    std::span<CoinSimData> coins;
    std::span<const LineSegment> segments;
    Rect bounds;
    float deltaTime = 0.f;

    const SegmentGrid* grid = nullptr;

    static constexpr std::size_t kBatchSize = 32;

    void Execute(std::size_t index) const { SimulateCoin(coins[index], segments, bounds, deltaTime, grid); }
    void Run() const;
};

} // namespace velmora
