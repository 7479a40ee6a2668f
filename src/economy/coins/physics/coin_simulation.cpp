#include "economy/coins/physics/coin_simulation.hpp"

#include "engine/tasks/worker.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

constexpr float kMinTravel = 0.0001f;
constexpr float kMinSegmentLength = 0.0001f;
constexpr float kParallel = 0.00001f;
// Stopping a little short of the contact keeps the next sweep from starting inside the surface.
constexpr float kSkin = 0.01f;
// A coin wedged in a corner meets both walls in one sub-step; the rest of its time is dropped after this many.
constexpr int kMaxContactsPerSubStep = 4;

float PowerFactor(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

bool Earlier(const std::optional<SweepHit>& candidate, const std::optional<SweepHit>& best) {
    return candidate && (!best || candidate->time < best->time);
}

std::optional<SweepHit> PointHit(Vec2 origin, Vec2 direction, float distance, float radius, Vec2 point) {
    auto hit = SweptCircleVsPoint(origin, direction, distance, radius, point);
    if (hit) {
        const Vec2 away = origin + direction * (hit->time * distance) - point;
        hit->normal = Dot(away, away) > FLT_MIN ? away / std::sqrt(Dot(away, away)) : Vec2{};
    }
    return hit;
}

// The speed at which drag takes away what gravity adds.
float FallSpeedLimit(const CoinSimData& coin) {
    if (coin.gravityScale <= 0.f)
        return 0.f;
    if (coin.drag <= 0.f)
        return 0.f;
    if (coin.drag >= 1.f)
        return std::numeric_limits<float>::infinity();
    return coin.gravityScale / static_cast<float>(-std::log(static_cast<double>(coin.drag)));
}

void Squish(CoinSimData& coin, Vec2 normal, float impactSpeed) {
    const float amount = coin.squishAmount * std::min(1.f, impactSpeed / std::max(coin.squishMaxImpactSpeed, 1e-4f));
    // Flattened against the surface, wider along it.
    const bool flatOnY = std::abs(normal.y) >= std::abs(normal.x);
    const Vec2 squash = flatOnY ? Vec2{1.f + amount, 1.f - amount} : Vec2{1.f - amount, 1.f + amount};
    coin.currentScale = coin.baseScale * squash;
}

// The part of the velocity into the surface goes; while the coin has bounces left, some of it comes back outward.
void Contact(CoinSimData& coin, Vec2 normal) {
    const float inward = Dot(normal, coin.velocity);
    if (inward < 0.f) {
        coin.velocity -= normal * inward;
        const float impact = -inward;
        if (coin.bounceCount < coin.maxBounces && impact >= coin.minBounceVelocity && coin.bounciness > 0.f) {
            const float spent = static_cast<float>(coin.bounceCount) / static_cast<float>(coin.maxBounces);
            const float keep = coin.bounciness * (coin.bouncinessCurve ? coin.bouncinessCurve->Evaluate(spent) : 1.f);
            coin.velocity += normal * (impact * keep);
            ++coin.bounceCount;
            if (coin.squishOnBounce)
                Squish(coin, normal, impact);
        }
    }
    if (normal.y > 0.5f) {
        coin.onGround = true;
        coin.velocity.y = std::max(coin.velocity.y, 0.f);
    }
}

void KeepInside(CoinSimData& coin, const Rect& bounds) {
    const Rect inner{bounds.min + Vec2{coin.radius, coin.radius}, bounds.max - Vec2{coin.radius, coin.radius}};
    if (bounds.IsEmpty() || inner.IsEmpty())
        return;
    if (!std::isfinite(coin.position.x) || !std::isfinite(coin.position.y))
        coin.position = inner.Center();
    if (!std::isfinite(coin.velocity.x) || !std::isfinite(coin.velocity.y))
        coin.velocity = {};
    if (coin.position.x < inner.min.x) {
        coin.position.x = inner.min.x;
        coin.velocity.x = std::max(coin.velocity.x, 0.f);
    } else if (coin.position.x > inner.max.x) {
        coin.position.x = inner.max.x;
        coin.velocity.x = std::min(coin.velocity.x, 0.f);
    }
    if (coin.position.y < inner.min.y) {
        coin.position.y = inner.min.y;
        coin.velocity.y = std::max(coin.velocity.y, 0.f);
        coin.onGround = true;
    } else if (coin.position.y > inner.max.y) {
        coin.position.y = inner.max.y;
        coin.velocity.y = std::min(coin.velocity.y, 0.f);
    }
}

} // namespace

std::optional<SweepHit> SweptCircleVsPoint(Vec2 origin, Vec2 direction, float distance, float radius, Vec2 point) {
    const Vec2 m = origin - point;
    const float a = distance * distance;
    const float b = 2.f * distance * Dot(direction, m);
    const float c = Dot(m, m) - radius * radius;
    const float disc = b * b - 4.f * a * c;
    if (disc < 0.f || a <= 0.f)
        return std::nullopt;
    const float root = std::sqrt(disc);
    const float first = (-b - root) / (2.f * a);
    if (first >= 0.f && first <= 1.f)
        return SweepHit{first, {}};
    const float second = (-b + root) / (2.f * a);
    if (second >= 0.f && second <= 1.f)
        return SweepHit{second, {}};
    return std::nullopt;
}

std::optional<SweepHit> SweptCircleVsSegment(Vec2 origin, Vec2 direction, float distance, float radius,
                                             const LineSegment& segment) {
    const Vec2 edge = segment.b - segment.a;
    const float lengthSquared = Dot(edge, edge);
    if (lengthSquared < kMinSegmentLength * kMinSegmentLength)
        return std::nullopt;
    // Most segments are met by no coin: one whose path stays more than a radius to one side of the line can touch
    // neither the face nor the ends. Tested without a root or a division, with a margin for rounding.
    const Vec2 end = origin + direction * distance;
    const float startSide = edge.x * (origin.y - segment.a.y) - edge.y * (origin.x - segment.a.x);
    const float endSide = edge.x * (end.y - segment.a.y) - edge.y * (end.x - segment.a.x);
    const float reach = 1.002f * radius * radius * lengthSquared;
    if ((startSide > 0.f) == (endSide > 0.f) && startSide * startSide > reach && endSide * endSide > reach)
        return std::nullopt;
    const float length = std::sqrt(lengthSquared);
    const Vec2 u = edge / length;

    std::optional<SweepHit> face;
    // How fast the distance from the segment's line changes per unit travelled.
    const float denom = direction.y * u.x - direction.x * u.y;
    if (std::abs(denom) > kParallel) {
        const float dist = u.x * (origin.y - segment.a.y) - u.y * (origin.x - segment.a.x);
        const float tA = (radius - dist) / (denom * distance);
        const float tB = (-radius - dist) / (denom * distance);
        const Vec2 left{-u.y, u.x};
        std::optional<SweepHit> candidate;
        if (tA <= tB && tA >= 0.f && tA <= 1.f)
            candidate = SweepHit{tA, left};
        else if (tB >= 0.f && tB <= 1.f)
            candidate = SweepHit{tB, -left};
        else if (tA >= 0.f)
            candidate = SweepHit{tA, left};
        if (candidate && candidate->time <= 1.f) {
            const Vec2 centre = origin + direction * (candidate->time * distance);
            const float along = Dot(u, centre - segment.a);
            if (along >= -radius && along <= length + radius)
                face = candidate;
        }
    }

    std::optional<SweepHit> best = face;
    if (const auto atA = PointHit(origin, direction, distance, radius, segment.a); Earlier(atA, best))
        best = atA;
    if (const auto atB = PointHit(origin, direction, distance, radius, segment.b); Earlier(atB, best))
        best = atB;
    return best;
}

int SegmentGrid::Column(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - _area.min.x) / _cellSize)), 0, _columns - 1);
}

int SegmentGrid::Row(float y) const {
    return std::clamp(static_cast<int>(std::floor((y - _area.min.y) / _cellSize)), 0, _rows - 1);
}

void SegmentGrid::Build(std::span<const LineSegment> segments, const Rect& area, float cellSize) {
    _area = area;
    _cellSize = cellSize;
    _columns = area.IsEmpty() ? 0 : std::max(1, static_cast<int>(std::ceil(area.Width() / cellSize)));
    _rows = area.IsEmpty() ? 0 : std::max(1, static_cast<int>(std::ceil(area.Height() / cellSize)));
    _bounds.clear();
    for (const LineSegment& segment : segments)
        _bounds.push_back({Min(segment.a, segment.b), Max(segment.a, segment.b)});
    const std::size_t cellCount = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _starts.assign(cellCount + 1, 0);
    _indices.clear();
    if (cellCount == 0)
        return;

    // Counted first, then filled, so that every cell's list is one run of a single array.
    const auto forCells = [this](const Rect& box, auto visit) {
        for (int y = Row(box.min.y); y <= Row(box.max.y); ++y)
            for (int x = Column(box.min.x); x <= Column(box.max.x); ++x)
                visit(static_cast<std::size_t>(y) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(x));
    };
    for (const Rect& box : _bounds)
        forCells(box, [this](std::size_t cell) { ++_starts[cell + 1]; });
    for (std::size_t cell = 0; cell < cellCount; ++cell)
        _starts[cell + 1] += _starts[cell];
    _indices.resize(_starts[cellCount]);
    std::vector<std::uint32_t> filled(_starts.begin(), _starts.end() - 1);
    for (std::uint32_t index = 0; index < _bounds.size(); ++index)
        forCells(_bounds[index], [&](std::size_t cell) { _indices[filled[cell]++] = index; });
}

bool SegmentGrid::Near(const Rect& box, std::span<std::uint32_t> found, std::size_t& count) const {
    count = 0;
    if (IsEmpty())
        return true;
    for (int y = Row(box.min.y); y <= Row(box.max.y); ++y)
        for (int x = Column(box.min.x); x <= Column(box.max.x); ++x) {
            const std::size_t cell =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(x);
            for (std::uint32_t at = _starts[cell]; at < _starts[cell + 1]; ++at) {
                const std::uint32_t index = _indices[at];
                if (!_bounds[index].Overlaps(box))
                    continue;
                if (count == found.size())
                    return false;
                found[count++] = index;
            }
        }
    return true;
}

std::optional<SweepHit> SweepAgainst(std::span<const LineSegment> segments, Vec2 origin, Vec2 direction, float distance,
                                     float radius, const SegmentGrid* grid) {
    std::optional<SweepHit> best;
    float bestTime = 1.f;
    std::uint32_t bestIndex = 0;
    const auto consider = [&](std::uint32_t index) {
        const auto hit = SweptCircleVsSegment(origin, direction, distance, radius, segments[index]);
        // A coin that overlaps a segment and moves out of it is leaving, not landing: counting that as a contact
        // would hold it there for good.
        if (!hit || Dot(hit->normal, direction) >= 0.f)
            return;
        // The grid gives the segments in any order, and some twice: the index keeps the tie to the earlier one.
        if (hit->time < bestTime || (best && hit->time == bestTime && index < bestIndex)) {
            best = hit;
            bestTime = hit->time;
            bestIndex = index;
        }
    };
    if (grid && !grid->IsEmpty()) {
        // The face reaches a radius past each end, so a contact can lie up to radius x sqrt 2 from the segment.
        const Vec2 end = origin + direction * distance;
        const Vec2 reach{1.5f * radius, 1.5f * radius};
        const Rect box{Min(origin, end) - reach, Max(origin, end) + reach};
        std::array<std::uint32_t, 96> near{};
        std::size_t count = 0;
        if (grid->Near(box, near, count)) {
            for (std::size_t at = 0; at < count; ++at)
                consider(near[at]);
            return best;
        }
    }
    for (std::uint32_t index = 0; index < segments.size(); ++index)
        consider(index);
    return best;
}

namespace {

// What stays the same over the sub-steps of one frame, worked out once.
struct StepFactors {
    float drag = 1.f;
    float friction = 1.f;
    bool canRestInTheAir = false;
};

StepFactors FactorsFor(const CoinSimData& coin, float h) {
    return {PowerFactor(coin.drag, h), PowerFactor(coin.groundFriction, h), FallSpeedLimit(coin) < coin.stopThreshold};
}

void SubStep(CoinSimData& coin, std::span<const LineSegment> segments, const Rect& bounds, float h,
             const SegmentGrid* grid, const StepFactors& factors) {
    coin.velocity.y -= coin.gravityScale * h;
    if (Dot(coin.velocity, coin.velocity) > coin.maxSpeed * coin.maxSpeed)
        coin.velocity = coin.velocity.Normalized() * coin.maxSpeed;

    // Each contact spends part of the sub-step; what is left is swept again along the new velocity, so that a coin
    // sliding off one surface cannot pass through the next.
    bool touched = false;
    float timeLeft = h;
    for (int contact = 0; contact < kMaxContactsPerSubStep && timeLeft > 0.f; ++contact) {
        const float speed = coin.velocity.Length();
        const float travel = speed * timeLeft;
        if (travel <= kMinTravel)
            break;
        const Vec2 direction = coin.velocity / speed;
        const auto hit = segments.empty() ? std::nullopt
                                          : SweepAgainst(segments, coin.position, direction, travel, coin.radius, grid);
        if (!hit) {
            coin.position += coin.velocity * timeLeft;
            break;
        }
        touched = true;
        float move = travel * hit->time - kSkin * coin.radius;
        if (!(move > 0.f))
            move = 0.f;
        coin.position += direction * move;
        Contact(coin, hit->normal);
        timeLeft *= 1.f - hit->time;
    }
    KeepInside(coin, bounds);

    if (!touched)
        coin.velocity *= factors.drag;
    const bool grounded = coin.onGround;
    if (grounded)
        coin.velocity.x *= factors.friction;
    coin.onGround = false;

    if (coin.squishOnBounce)
        coin.currentScale += (coin.baseScale - coin.currentScale) * (coin.squishRecoverySpeed * h);
    // Slow at the top of a bounce is not at rest: the coin stops on the ground, or where gravity can no longer make
    // it faster than the threshold against the drag.
    const bool resting = grounded || factors.canRestInTheAir;
    if (resting && Dot(coin.velocity, coin.velocity) < coin.stopThreshold * coin.stopThreshold) {
        coin.isMoving = false;
        coin.velocity = {};
        if (coin.squishOnBounce)
            coin.currentScale = coin.baseScale;
    }
}

} // namespace

void SimulateSubStep(CoinSimData& coin, std::span<const LineSegment> segments, const Rect& bounds, float h,
                     const SegmentGrid* grid) {
    SubStep(coin, segments, bounds, h, grid, FactorsFor(coin, h));
}

void SimulateCoin(CoinSimData& coin, std::span<const LineSegment> segments, const Rect& bounds, float deltaTime,
                  const SegmentGrid* grid) {
    if (!coin.isMoving || coin.subSteps <= 0)
        return;
    const float h = deltaTime / static_cast<float>(coin.subSteps);
    const StepFactors factors = FactorsFor(coin, h);
    for (int step = 0; step < coin.subSteps && coin.isMoving; ++step)
        SubStep(coin, segments, bounds, h, grid, factors);
}

void CoinSimulationJob::Run() const {
    ParallelFor(coins.size(), kBatchSize, [this](std::size_t first, std::size_t end) {
        for (std::size_t index = first; index < end; ++index)
            Execute(index);
    });
}

} // namespace velmora
