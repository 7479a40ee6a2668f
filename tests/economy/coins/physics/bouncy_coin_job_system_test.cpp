/*
 * Drives launched coins through the shared simulation inside a test game and checks where they end
 * up. Barrier places box colliders and MakeCoin places coins; the simulation turns the colliders
 * into line segments, which the coins then hit. TickAll moves the coins by a chosen time. The
 * segments are kept between ticks, so a collider added later has no effect until a rebuild. The
 * last test reads tuning from JSON and needs no coin.
 */
#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "economy/coins/physics/coin_floor.hpp"
#include "economy/floor_layers.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/random.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr float kFrame = 1.f / 60.f;

// Taking Instance() in the constructor means the simulation already exists when a test body
// starts.
class CoinMotion : public GameTest {
protected:
    CoinMotion() : Simulation(BouncyCoinJobSystem::Instance()) {}

    // The box is given by its world corners: the object goes to the centre and the collider has no
    // offset, so {-1, -1} to {1, 0} becomes a 2 by 1 box at (0, -0.5).
    static SceneObject& Barrier(const Rect& box, LayerMask layer = kCoinBarrierLayer) {
        SceneObject& object = Scene::Create("Barrier");
        object.SetPosition(box.Center());
        object.Add<BoxCollider>(box.Size(), Vec2{}, layer);
        return object;
    }

    static BouncyCoinFeel& MakeCoin(Vec2 position, const CoinMotionSettings& settings = {}) {
        SceneObject& object = Scene::Create("Coin");
        object.SetPosition(position);
        return object.Add<BouncyCoinFeel>(settings);
    }

    // Ticks as the coin manager does, until every coin lies still; false when the time runs out first.
    bool Settle(const std::vector<Handle<BouncyCoinFeel>>& coins, float maxSeconds) {
        // Time is simulated, so 20 seconds allows about 1200 ticks however fast the test runs.
        for (float time = 0.f; time < maxSeconds; time += kFrame) {
            Simulation.TickAll(kFrame);
            // A handle that has become empty counts as lying still, so a removed coin cannot hold
            // up the wait.
            if (std::ranges::none_of(coins, [](const auto& coin) { return coin && coin->IsMoving(); }))
                return true;
        }
        return false;
    }

    BouncyCoinJobSystem& Simulation;
    LogCapture Log;
};

// Built on GameTest, because the constructor of CoinMotion would create the simulation and the
// null check would fail.
TEST_F(GameTest, TheFirstCoinThrownBringsTheSimulationAlongAndMoves) {
    SceneObject& object = Scene::Create("Coin");
    BouncyCoinFeel& coin = object.Add<BouncyCoinFeel>();
    ASSERT_EQ(BouncyCoinJobSystem::TryInstance(), nullptr);
    coin.Launch({1.f, 0.f});
    BouncyCoinJobSystem* simulation = BouncyCoinJobSystem::TryInstance();
    ASSERT_NE(simulation, nullptr);
    EXPECT_EQ(simulation->RegisteredCount(), 1u);
    Step();
    simulation->TickAll(kFrame);
    EXPECT_GT(coin.Position().x, 0.f);
}

TEST_F(CoinMotion, BoxesOnTheLayersBecomeSegmentsAndLaterOnesWaitForARebuild) {
    Barrier({{-1.f, -1.f}, {1.f, 0.f}});
    Barrier({{5.f, 5.f}, {6.f, 6.f}}, kDefaultLayer);
    // The circle is on the bounce layer, so it is one of the 2 colliders in the log, yet it yields
    // no segments. The box on the default layer is not counted.
    Scene::Create("Round").Add<CircleCollider>(1.f, Vec2{}, kCoinBarrierLayer);
    Simulation.SetBounceLayerMask(kCoinBarrierLayer);
    Step();
    EXPECT_EQ(Simulation.Segments().size(), 4u);
    EXPECT_TRUE(Log.Contains("[BouncyCoinJobSystem] Built 4 line segments from 2 colliders."));
    const LineSegment first = Simulation.Segments()[0];
    EXPECT_EQ(first.a, (Vec2{-1.f, -1.f}));
    EXPECT_EQ(first.b, (Vec2{1.f, -1.f}));

    Barrier({{-10.f, -10.f}, {-9.f, -9.f}});
    Simulation.TickAll(kFrame);
    EXPECT_EQ(Simulation.Segments().size(), 4u);
    Simulation.MarkGeometryDirty();
    Simulation.TickAll(kFrame);
    EXPECT_EQ(Simulation.Segments().size(), 8u);

    // Or on a timer, when one is set.
    Barrier({{-20.f, -20.f}, {-19.f, -19.f}});
    Simulation.SetAutoRebuildInterval(0.5f);
    // 29 ticks make 0.483 s, short of the interval. The 30th reaches 0.5 s, where float rounding
    // may leave the sum slightly under, so a 31st follows before the check.
    for (int frame = 0; frame < 29; ++frame)
        Simulation.TickAll(kFrame);
    EXPECT_EQ(Simulation.Segments().size(), 8u);
    Simulation.TickAll(kFrame);
    Simulation.TickAll(kFrame);
    EXPECT_EQ(Simulation.Segments().size(), 12u);
}

TEST_F(CoinMotion, ALaunchIsCappedAndTheCoinStopsOnTheFloorAtItsOwnScale) {
    Barrier({{-10.f, -2.f}, {10.f, -1.f}});
    Step();
    BouncyCoinFeel& coin = MakeCoin({0.f, 0.f}, {.Drag = 0.1f, .GroundFriction = 0.01f});
    coin.Object().SetLocalScale(0.5f);
    Step();
    // The speed asked for is 30, and the cap brings it to 20 with the direction kept: both parts
    // are multiplied by two thirds, giving 12 and 16.
    coin.Launch({18.f, 24.f});
    EXPECT_NEAR(coin.Velocity().x, 12.f, 1e-4f);
    EXPECT_NEAR(coin.Velocity().y, 16.f, 1e-4f);
    EXPECT_TRUE(coin.IsMoving());
    ASSERT_TRUE(Settle({coin}, 20.f));
    // The floor's top is at y = -1 and the coin rests one radius above it; the tolerance leaves
    // room for a small gap at the contact.
    EXPECT_NEAR(coin.Position().y, -1.f + coin.Settings().Radius, 0.011f * coin.Settings().Radius);
    EXPECT_EQ(coin.Object().LocalScale(), (Vec2{0.5f, 0.5f}));
    EXPECT_GT(coin.BounceCount(), 0);
    EXPECT_LE(coin.BounceCount(), coin.Settings().MaxBounces);
}

TEST_F(CoinMotion, CoinsThatLeaveAreDroppedAndOneTakenBackAtOnceKeepsMoving) {
    Step();
    BouncyCoinFeel& gone = MakeCoin({0.f, 0.f});
    BouncyCoinFeel& pooled = MakeCoin({5.f, 0.f});
    Step();
    gone.Launch({1.f, 0.f});
    pooled.Launch({1.f, 0.f});
    EXPECT_EQ(Simulation.RegisteredCount(), 2u);
    gone.Object().Destroy();
    // A pooled coin put away and sprayed again in the same frame.
    pooled.Object().SetActive(false);
    pooled.Object().SetActive(true);
    pooled.Launch({1.f, 0.f});
    Step();
    const Vec2 before = pooled.Position();
    Simulation.TickAll(kFrame);
    EXPECT_EQ(Simulation.RegisteredCount(), 1u);
    EXPECT_NE(pooled.Position(), before);
    EXPECT_TRUE(Log.Errors.empty());
}

TEST_F(CoinMotion, ASpraySlidesAndSettlesInFrontOfItsMachine) {
    // The floor's own walls and the machines of two rows, tuned as the game is.
    const Rect floor{{-18.f, -12.f}, {19.f, 10.f}};
    PrepareCoinFloor(Simulation, floor);
    for (const float y : {0.f, -4.f})
        for (const float x : {-7.f, -4.f, 4.f}) {
            SceneObject& machine = Scene::Create("Machine");
            machine.SetPosition({x, y});
            AddMachineCoinBarrier(machine);
        }
    Step();
    // Forty is ten boxes of four sides: six machines and four walls round the floor.
    EXPECT_EQ(Simulation.Segments().size(), 40u);

    RandomGenerator random(5);
    const Vec2 feet{-4.f, 0.f};
    std::vector<Handle<BouncyCoinFeel>> coins;
    for (int index = 0; index < 60; ++index) {
        BouncyCoinFeel& coin = MakeCoin(feet + Vec2{random.Range(-0.25f, 0.25f), -0.1f}, CoinFloor().Motion);
        coins.emplace_back(coin);
        coin.Launch(Vec2{0.f, -1.f}.Rotated(random.Range(-45.f, 45.f)) * random.Range(4.f, 6.f));
    }
    ASSERT_TRUE(Settle(coins, 4.f));
    for (const auto& coin : coins) {
        const Vec2 at = coin->Position();
        // The neighbouring machines stand at x = -7 and x = 4, so the spray stays nearer to its
        // own machine than to either of them.
        EXPECT_LE(std::abs(at.x - feet.x), 1.6f);
        EXPECT_LT(at.y, feet.y);
        // Short of the next row's machines.
        EXPECT_GT(at.y, -2.5f);
    }
}

TEST_F(CoinMotion, ABadTuningIsNamedByItsField) {
    // The settings read are thrown away; what matters is whether As throws and whether the message
    // contains the field's name.
    const auto read = [](std::string_view json) {
        return DataNode::Parse(json, "motion.json", DataDialect::Content).As<CoinFloorSettings>();
    };
    // Leaving out the other fields is accepted, so each failure below comes from the one entry it
    // sets.
    EXPECT_NO_THROW(read(R"({"Motion": {"Drag": 0.5}})"));
    EXPECT_THAT([&] { read(R"({"Motion": {"Drag": 0}})"); }, ThrowsMessage<std::exception>(HasSubstr("Drag")));
    EXPECT_THAT([&] { read(R"({"Motion": {"SubSteps": 0}})"); }, ThrowsMessage<std::exception>(HasSubstr("SubSteps")));
    EXPECT_THAT([&] { read(R"({"Motion": {"Bounce": 1}})"); }, ThrowsMessage<std::exception>(HasSubstr("Bounce")));
    EXPECT_NO_THROW(CoinFloor());
}

} // namespace
} // namespace velmora
