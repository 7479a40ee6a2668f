/*
 * Checks coin motion on plain data, without a game: first the sweep of a circle against segments,
 * then the steps of a single coin, then the job that runs many coins. A sweep gives the contact's
 * time as a fraction of the distance, together with a normal, or nothing on a miss. The step
 * functions change the CoinSimData passed to them, so a test loops over one coin and reads its
 * state between calls. Random cases use fixed seeds, so a failing trial can be repeated.
 */
#include "economy/coins/physics/coin_simulation.hpp"
#include "engine/math/random.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

constexpr float kFrame = 1.f / 60.f;
// The step length for tests that call SimulateSubStep themselves: 1/120 s, about 0.0083.
constexpr float kH = kFrame / 2.f;

// Bounces off, so that a contact does exactly what the step promises and nothing more.
CoinSimData Still(Vec2 position, Vec2 velocity = {}) {
    // isMoving is set even when the velocity is zero, so that gravity can start a coin from rest.
    return {.position = position, .velocity = velocity, .isMoving = true, .maxBounces = 0};
}

// The sides run bottom, right, top, left, each starting where the one before ended, so the outline
// is closed.
std::vector<LineSegment> Box(const Rect& box) {
    const Vec2 br{box.max.x, box.min.y}, tl{box.min.x, box.max.y};
    return {{box.min, br}, {br, box.max}, {box.max, tl}, {tl, box.min}};
}

TEST(CoinSweep, FaceAndEndPointsGiveTheContactAndItsNormal) {
    const LineSegment floor{{-1.f, 0.f}, {1.f, 0.f}};
    struct Case {
        const char* name;
        Vec2 origin, direction;
        float distance;
        std::optional<float> time;
        Vec2 normal;
    };
    // The radius is 0.2 throughout. Falling from y = 1, the centre stops at 0.2 after 0.8 of a
    // distance of 2, so the time is 0.4. The face still counts at x = 1.15 but not at 1.25, as it
    // reaches to 1.2. Along the line from x = 3, the circle meets the end at 1.2, and 1.8 / 4
    // gives 0.45.
    const Case cases[] = {
        {"straight down onto the face", {0.f, 1.f}, {0.f, -1.f}, 2.f, 0.4f, {0.f, 1.f}},
        {"from below, onto its other side", {0.f, -1.f}, {0.f, 1.f}, 2.f, 0.4f, {0.f, -1.f}},
        {"the face reaches a radius past the end", {1.15f, 1.f}, {0.f, -1.f}, 2.f, 0.4f, {0.f, 1.f}},
        {"beyond that, it misses", {1.25f, 1.f}, {0.f, -1.f}, 2.f, std::nullopt, {}},
        {"too short to reach", {0.f, 1.f}, {0.f, -1.f}, 0.5f, std::nullopt, {}},
        {"along the line onto the end point", {3.f, 0.f}, {-1.f, 0.f}, 4.f, 0.45f, {1.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = SweptCircleVsSegment(c.origin, c.direction, c.distance, 0.2f, floor);
        // An empty time means that a miss is expected. The test has to stop on a mismatch, because
        // the lines below read both optionals.
        ASSERT_EQ(hit.has_value(), c.time.has_value());
        if (!hit)
            continue;
        EXPECT_NEAR(hit->time, *c.time, 1e-5f);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-5f);
    }
    // A point the circle already covers reports the moment it leaves it.
    const auto exit = SweptCircleVsPoint({0.f, 0.f}, {1.f, 0.f}, 1.f, 0.2f, {0.1f, 0.f});
    // The centre starts 0.1 before the point and is clear of it 0.2 beyond, which is 0.3 along a
    // sweep of length 1.
    ASSERT_TRUE(exit);
    EXPECT_NEAR(exit->time, 0.3f, 1e-5f);
    // A segment this short counts as no segment: the circle passes right over it and still gets no
    // contact.
    EXPECT_FALSE(SweptCircleVsSegment({0.f, 1.f}, {0.f, -1.f}, 2.f, 0.2f, {{0.f, 0.f}, {0.00005f, 0.f}}));
}

// The farther floor is listed first, so taking the first hit found would give 1.3 / 3 in place of
// 0.8 / 3.
TEST(CoinSweep, TheEarliestSegmentWinsAndAnOverlapBeingLeftIsNoContact) {
    const std::vector<LineSegment> floors{
        {{-1.f, -0.5f}, {1.f, -0.5f}}, {{-1.f, 0.f}, {1.f, 0.f}}, {{-1.f, 0.f}, {1.f, 0.f}}};
    const auto hit = SweepAgainst(floors, {0.f, 1.f}, {0.f, -1.f}, 3.f, 0.2f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->time, 0.8f / 3.f, 1e-5f);
    // Half sunk into the floor and rising: it must be let go.
    EXPECT_FALSE(SweepAgainst(floors, {0.f, 0.1f}, {0.f, 1.f}, 1.f, 0.2f));
}

// The grid only saves work: over a floor of crossing walls it finds exactly the contact that trying every segment
// finds, ties to the earlier segment included.
TEST(CoinSweep, TheGridFindsWhatTryingEverySegmentFinds) {
    RandomGenerator random(23);
    std::vector<LineSegment> segments;
    for (int index = 0; index < 120; ++index) {
        const Vec2 a{random.Range(-10.f, 10.f), random.Range(-6.f, 6.f)};
        segments.push_back({a, a + Vec2{1.f, 0.f}.Rotated(random.Range(0.f, 360.f)) * random.Range(0.1f, 8.f)});
    }
    // The same wall twice, so that ties happen.
    segments.push_back({{-3.f, -1.f}, {3.f, -1.f}});
    segments.push_back({{-3.f, -1.f}, {3.f, -1.f}});
    SegmentGrid grid;
    // The bounds hold all the sweep origins but not all that a sweep can reach: from x = 10, a
    // distance of 2 ends at 12, past the edge at 11. Segments can stick out too, and the results
    // must still agree there.
    grid.Build(segments, {{-11.f, -7.f}, {11.f, 7.f}}, 1.f);
    int hits = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const Vec2 origin{random.Range(-10.f, 10.f), random.Range(-6.f, 6.f)};
        const Vec2 direction = Vec2{1.f, 0.f}.Rotated(random.Range(0.f, 360.f));
        const float distance = random.Range(0.001f, 2.f), radius = random.Range(0.05f, 0.5f);
        const auto everyOne = SweepAgainst(segments, origin, direction, distance, radius);
        const auto nearOnes = SweepAgainst(segments, origin, direction, distance, radius, &grid);
        ASSERT_EQ(everyOne.has_value(), nearOnes.has_value()) << "trial " << trial;
        if (!everyOne)
            continue;
        ++hits;
        // Compared exactly, with no tolerance: the grid may change which segments are tried, but
        // not the arithmetic on the one that wins.
        EXPECT_EQ(everyOne->time, nearOnes->time);
        EXPECT_EQ(everyOne->normal, nearOnes->normal);
    }
    // Two searches that both miss agree trivially, so a good share of the trials has to end in a
    // contact.
    EXPECT_GT(hits, 500);
}

TEST(CoinStep, LaunchedIntoNothingGravityKeepsItGoingForEver) {
    CoinSimData coin = Still({0.f, 0.f});
    // Ten simulated seconds with no segments and empty bounds. Empty bounds must not hold the
    // coin, or it could not get below -50.
    for (int frame = 0; frame < 600; ++frame)
        SimulateCoin(coin, {}, {}, kFrame);
    EXPECT_TRUE(coin.isMoving);
    EXPECT_LT(coin.position.y, -50.f);
    EXPECT_NEAR(coin.position.x, 0.f, 1e-6f);
    // Never faster than the cap.
    EXPECT_LE(coin.velocity.Length(), coin.maxSpeed * 1.0001f);
}

TEST(CoinStep, WithoutSubStepsACoinNeitherMovesNorStops) {
    // At speed 3 a single frame would carry the coin 0.05 to the right, so any movement would
    // show.
    CoinSimData coin = Still({1.f, 2.f}, {3.f, 0.f});
    coin.subSteps = 0;
    SimulateCoin(coin, {}, {}, kFrame);
    EXPECT_TRUE(coin.isMoving);
    EXPECT_EQ(coin.position, (Vec2{1.f, 2.f}));
}

TEST(CoinStep, AFallingCoinComesToLieOnTheFloorAndTheFloorSlowsItsSlide) {
    const std::vector<LineSegment> floor{{{-10.f, 0.f}, {10.f, 0.f}}};
    CoinSimData coin = Still({0.f, 1.f}, {1.f, 0.f});
    bool landed = false;
    for (int step = 0; step < 2000 && coin.isMoving; ++step) {
        // Kept for the friction check: a sub-step on the floor multiplies the sideways speed by
        // 0.6 to the power 1/120, about 0.9957, so a full second of sliding leaves 60% of it.
        const float before = coin.velocity.x;
        SimulateSubStep(coin, floor, {}, kH);
        ASSERT_GE(coin.position.y - coin.radius, 0.f);
        // Gravity leaves every free sub-step with a downward speed; only a contact takes it all.
        if (coin.velocity.y == 0.f && coin.isMoving) {
            // The sub-step that stops the coin is kept out by isMoving, since it clears the
            // sideways speed as well and would not match the friction formula.
            landed = true;
            EXPECT_LE(coin.position.y - coin.radius, 0.01f * coin.radius + 1e-5f);
            // No drag in a sub-step with a contact: only the floor's friction.
            EXPECT_NEAR(coin.velocity.x, before * std::pow(0.6f, kH), 1e-6f);
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_FALSE(coin.isMoving);
    EXPECT_EQ(coin.velocity, Vec2{});
}

TEST(CoinStep, AWallTakesTheSidewaysSpeedAndIsNoGround) {
    const std::vector<LineSegment> wall{{{1.f, -10.f}, {1.f, 10.f}}};
    CoinSimData coin = Still({0.75f, 0.f}, {10.f, 2.f});
    // Without gravity the vertical speed can be compared exactly with its starting value.
    // Unhindered, the coin would go from x = 0.75 to about 0.833 in this sub-step.
    coin.gravityScale = 0.f;
    SimulateSubStep(coin, wall, {}, kH);
    EXPECT_EQ(coin.velocity.x, 0.f);
    // The vertical speed is kept: no drag in a contact, no friction off the ground.
    EXPECT_FLOAT_EQ(coin.velocity.y, 2.f);
    EXPECT_LE(coin.position.x, 1.f - coin.radius);
}

TEST(CoinStep, AHardLandingBouncesAFewTimesWithASquashThenSettles) {
    const std::vector<LineSegment> floor{{{-10.f, 0.f}, {10.f, 0.f}}};
    CoinSimData coin{.position = {0.f, 0.5f}, .velocity = {0.f, -8.f}, .isMoving = true};
    const Curve falling({{0.f, 1.f}, {1.f, 0.f}});
    // The coin holds a plain pointer to the curve, so the curve has to outlive the simulation
    // loop.
    coin.bouncinessCurve = &falling;
    float lowestScale = 1.f;
    int rises = 0;
    bool rising = false;
    for (int step = 0; step < 4000 && coin.isMoving; ++step) {
        SimulateSubStep(coin, floor, {}, kH);
        lowestScale = std::min(lowestScale, coin.currentScale.y);
        // Counts changes from not rising to rising, so a bounce that climbs for many sub-steps
        // adds one.
        rises += !rising && coin.velocity.y > 0.f;
        rising = coin.velocity.y > 0.f;
    }
    EXPECT_FALSE(coin.isMoving);
    EXPECT_GE(rises, 2);
    EXPECT_LE(coin.bounceCount, coin.maxBounces);
    EXPECT_LT(lowestScale, 0.9f);
    // The squash must be fully undone by the time the coin stops, or it would lie there deformed.
    EXPECT_EQ(coin.currentScale, coin.baseScale);
}

// Whatever the push and however long the frame, a coin neither passes a wall nor leaves the floor, and it comes to
// rest: a coin that falls for ever holds a place under the on-screen cap.
TEST(CoinStep, CoinsStayOnTheFloorWhateverThePushOrFrameTime) {
    // The outer walls' inner faces are at 2.95 and 4.95, which is 0.05 inside this rectangle, so a
    // coin held by a wall is also within the bounds.
    const Rect floor{{-5.f, -3.f}, {5.f, 3.f}};
    std::vector<LineSegment> segments;
    for (const Rect& wall :
         {Rect{{-6.f, -4.f}, {6.f, -2.95f}}, Rect{{-6.f, 2.95f}, {6.f, 4.f}}, Rect{{-6.f, -3.f}, {-4.95f, 3.f}},
          Rect{{4.95f, -3.f}, {6.f, 3.f}}, Rect{{-1.f, -0.5f}, {1.f, 0.5f}}, Rect{{2.f, -2.5f}, {2.3f, 1.f}}})
        for (const LineSegment& side : Box(wall))
            segments.push_back(side);
    RandomGenerator random(11);
    for (int trial = 0; trial < 400; ++trial) {
        CoinSimData coin{.position = {random.Range(-4.5f, 4.5f), random.Range(-2.5f, 2.5f)}, .isMoving = true};
        // Skips starts in or close to the two inner obstacles, since a coin that begins inside a
        // wall tests something else. The middle box is widened by 0.3 on each side.
        if (Rect{{-1.3f, -0.8f}, {1.3f, 0.8f}}.Contains(coin.position) || std::abs(coin.position.x - 2.15f) < 0.5f)
            continue;
        coin.gravityScale = random.Range(0.f, 40.f);
        coin.subSteps = static_cast<int>(random.Range(1, 4));
        coin.velocity = Vec2{1.f, 0.f}.Rotated(random.Range(0.f, 360.f)) * random.Range(1.f, 20.f);
        // At speed 20, a third of a second covers 6.7 units, while the narrow bar is 0.3 wide.
        // Looking at end positions alone would miss it.
        const float frame = random.Range(1.f / 240.f, 1.f / 3.f);
        int frames = 0;
        // Even with the shortest frame, 1/240 s, the limit allows 12.5 simulated seconds to come
        // to rest.
        for (; frames < 3000 && coin.isMoving; ++frames) {
            SimulateCoin(coin, segments, floor, frame);
            ASSERT_TRUE(floor.Contains(coin.position)) << "trial " << trial << " frame " << frames;
        }
        EXPECT_FALSE(coin.isMoving) << "trial " << trial;
    }
}

TEST(CoinStep, TheSameCoinsGiveTheSameResultOnAnyNumberOfThreads) {
    const Rect floor{{-5.f, -3.f}, {5.f, 3.f}};
    const std::vector<LineSegment> segments = Box({{-1.f, -0.5f}, {1.f, 0.5f}});
    const auto run = [&](std::size_t count) {
        // Seeded anew in each run, so coin 0 gets the same first draws whether there is one coin
        // or 300. The comparison with the single coin depends on that.
        RandomGenerator random(3);
        std::vector<CoinSimData> coins(count);
        for (CoinSimData& coin : coins)
            coin = {.position = {random.Range(-4.f, 4.f), random.Range(0.6f, 2.5f)},
                    .velocity = Vec2{0.f, -1.f}.Rotated(random.Range(-45.f, 45.f)) * 5.f,
                    .isMoving = true};
        for (int frame = 0; frame < 120; ++frame)
            CoinSimulationJob{.coins = coins, .segments = segments, .bounds = floor, .deltaTime = kFrame}.Run();
        // The job works on the vector's own elements, so after 120 frames it holds the final
        // states.
        return coins;
    };
    const std::vector<CoinSimData> parallel = run(300);
    const std::vector<CoinSimData> again = run(300);
    // One coin alone runs on one thread: the same numbers, since no coin reads another.
    const std::vector<CoinSimData> first = run(1);
    // Exact equality is intended: a result that depended on how the threads were scheduled could
    // differ in the last bits, which a tolerance would hide.
    for (std::size_t index = 0; index < parallel.size(); ++index) {
        EXPECT_EQ(parallel[index].position, again[index].position);
        EXPECT_EQ(parallel[index].velocity, again[index].velocity);
    }
    EXPECT_EQ(parallel[0].position, first[0].position);
}

} // namespace
} // namespace velmora
