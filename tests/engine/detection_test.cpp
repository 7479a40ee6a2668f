/*
 * Runs detectors in a stepped physics scene and checks which bodies they hold and which events
 * they raise. A detector looks for colliders at intervals, filters them by layer and component,
 * and reports the difference from its last check through OnDetected and OnLost. Most tests place
 * bodies, step the game and then compare the held list or the recorded events. The later tests
 * cover changes made inside an event, a detector that uses its own collider as its reach, and the
 * cost of a check.
 */
#include "engine/detection/detector.hpp"
#include "engine/physics/physics.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Detection = GameTest;
using Trace = std::vector<std::string>;

constexpr LayerMask kGamblers = 2;
constexpr LayerMask kMachines = 4;

// Has no behaviour of its own; it only gives RequireComponent something to look for.
class Gambler : public Component {
public:
    using Component::Component;
};

// The default radius of 0.5 enters the distances below: a body is in reach while its centre is
// less than the reach plus 0.5 away.
SceneObject& Body(std::string name, Vec2 at, LayerMask layer = kGamblers, float radius = 0.5f) {
    SceneObject& object = Scene::Create(std::move(name));
    object.SetPosition(at).Add<CircleCollider>(radius, Vec2{}, layer);
    return object;
}

// Keeps the events' order, and what the detector held when each came.
struct Recorder {
    // Both listeners capture this, so a recorder must stay where it was built and must not be
    // copied or moved.
    explicit Recorder(Detector& detector) {
        detected = detector.OnDetected.Subscribe([this](SceneObject& object) { trace.push_back("+" + object.Name()); });
        lost = detector.OnLost.Subscribe([this](SceneObject& object) { trace.push_back("-" + object.Name()); });
    }
    // Declared before the subscriptions, so it is destroyed after them and a listener cannot write
    // to a dead trace.
    Trace trace;
    Subscription detected;
    Subscription lost;
};

TEST_F(Detection, ObjectsAreDetectedAsTheyComeInReachAndLostAsTheyLeave) {
    SceneObject& boss = Scene::Create("boss");
    auto& aura = boss.Add<RangeDetector>(3.f);
    Recorder recorder(aura);
    SceneObject& near = Body("near", {2.f, 0.f});
    SceneObject& far = Body("far", {4.f, 0.f});
    // The near body's edge is 1.5 away and the far one's 3.5, so a reach of 3 takes only the
    // first.
    Step();
    EXPECT_THAT(recorder.trace, ElementsAre("+near"));
    EXPECT_THAT(aura.Detected(), ElementsAre(&near));

    // The far one's edge, not its centre, decides: 3.4 away with a radius of 0.5 meets a reach of 3.
    far.SetPosition({3.4f, 0.f});
    // The edge is now 3.1 away, just out of reach.
    near.SetPosition({-3.6f, 0.f});
    Run(0.2f);
    // One check reports what it lost before what it found.
    EXPECT_THAT(recorder.trace, ElementsAre("+near", "-near", "+far"));
    EXPECT_TRUE(aura.IsDetected(far));
    EXPECT_FALSE(aura.IsDetected(near));

    // Moving the detector counts as much as moving the others, and its scale widens the reach.
    boss.SetPosition({-2.f, 0.f}).SetLocalScale(2.f);
    // With the scale at 2 the reach is 6. The far body's edge is 5.4 - 0.5 = 4.9 away and comes
    // in; the near one returns after it, and the list keeps the order of detection.
    Run(0.2f);
    EXPECT_THAT(aura.Detected(), ElementsAre(&far, &near));
    boss.SetLocalScale(1.f);
    // Back at a reach of 3, the far body's 4.9 is too much, while the near one's edge is only 1.1
    // away.
    Run(0.2f);
    EXPECT_THAT(aura.Detected(), ElementsAre(&near));
    EXPECT_THAT(recorder.trace, ElementsAre("+near", "-near", "+far", "+near", "-far"));
}

TEST_F(Detection, LayersAndRequiredComponentsFilterWhatIsDetected) {
    SceneObject& gambler = Body("gambler", {1.f, 0.f});
    gambler.Add<Gambler>();
    SceneObject& bystander = Body("bystander", {0.f, 1.f});
    SceneObject& machine = Body("machine", {-1.f, 0.f}, kMachines);
    // The machine has the component too, so only its layer can keep it out of the case that wants
    // gamblers on kGamblers.
    machine.Add<Gambler>();

    struct Case {
        LayerMask layers;
        bool needGambler;
        std::vector<SceneObject*> expected;
    };
    const std::vector<Case> cases{
        {kAllLayers, false, {&gambler, &bystander, &machine}},
        {kGamblers, false, {&gambler, &bystander}},
        {kGamblers, true, {&gambler}},
        {kMachines, true, {&machine}},
        {kMachines, false, {&machine}},
    };
    for (const Case& test : cases) {
        // The detector's own body sits on a layer that several of the cases search, so leaving
        // itself out cannot be the work of the mask.
        SceneObject& gorvak = Body("gorvak", {}, kGamblers);
        auto& aura = gorvak.Add<RangeDetector>(2.f);
        aura.SetLayers(test.layers);
        if (test.needGambler)
            aura.RequireComponent<Gambler>();
        Step();
        // Its own collider is never among what it finds.
        EXPECT_THAT(aura.Detected(), testing::UnorderedElementsAreArray(test.expected))
            << "layers " << test.layers << ", gambler " << test.needGambler;
        // It has to be gone before the next case, whose detector would otherwise find this body as
        // well.
        gorvak.Destroy();
        Step();
    }
}

TEST_F(Detection, ChecksComeAtTheIntervalAndNotEveryFrame) {
    auto& aura = Scene::Create("boss").Add<RangeDetector>(2.f);
    aura.SetInterval(0.25f);
    // The first check comes with the first step and does not wait for an interval to pass.
    Step();
    EXPECT_EQ(aura.Checks(), 1);
    SceneObject& gambler = Body("gambler", {1.f, 0.f});
    // The gambler arrives just after a check, and 0.2 seconds is short of the 0.25 interval; the
    // 0.1 that follows carries it past.
    Run(0.2f);
    EXPECT_FALSE(aura.IsDetected(gambler)) << "found before its turn";
    Run(0.1f);
    EXPECT_TRUE(aura.IsDetected(gambler));
    Run(2.f);
    // 0.2 + 0.1 + 2 seconds have run since the first check, which gives about 1 + 9.2 checks. The
    // tolerance allows for intervals that end between two frames.
    EXPECT_NEAR(static_cast<double>(aura.Checks()), 1 + 2.3 / 0.25, 1.5);
    // A refresh asked for finds at once.
    gambler.SetPosition({5.f, 0.f});
    // No step has run since the move, so physics must be told of the new position before the
    // refresh asks it.
    Physics::Current().SyncTransforms();
    aura.Refresh();
    EXPECT_THAT(aura.Detected(), IsEmpty());
}

TEST_F(Detection, ADestroyedObjectDropsOutWithoutAnEventAndWithoutADanglingEntry) {
    auto& aura = Scene::Create("boss").Add<RangeDetector>(2.f);
    Recorder recorder(aura);
    SceneObject& doomed = Body("doomed", {1.f, 0.f});
    SceneObject& other = Body("other", {-1.f, 0.f});
    Step();
    doomed.Destroy();
    EXPECT_THAT(aura.Detected(), ElementsAre(&other)) << "at once, before the next check";
    Run(0.5f);
    // A new object, perhaps at the freed address, is a new detection.
    SceneObject& newcomer = Body("newcomer", {1.f, 0.f});
    Run(0.2f);
    EXPECT_THAT(aura.Detected(), ElementsAre(&other, &newcomer));
    // There is no "-doomed": an object that is destroyed leaves the list silently, unlike one that
    // walks out of reach.
    EXPECT_THAT(recorder.trace, ElementsAre("+doomed", "+other", "+newcomer"));
}

// Two bodies are in reach, so a check that went on after the first event would report the second
// from a detector that is already gone or disabled. The test does not rely on which body comes
// first and reads the name from the trace.
TEST_F(Detection, ADetectorMayBeDestroyedOrDisabledFromInsideItsOwnEvent) {
    for (const bool destroy : {true, false}) {
        SceneObject& boss = Scene::Create("boss");
        auto& aura = boss.Add<RangeDetector>(2.f);
        Body("a", {1.f, 0.f});
        Body("b", {-1.f, 0.f});
        Trace trace;
        const Subscription detected = aura.OnDetected.Subscribe([&](SceneObject& object) {
            trace.push_back("+" + object.Name());
            destroy ? boss.Destroy() : aura.SetEnabled(false);
        });
        const Subscription lost =
            aura.OnLost.Subscribe([&](SceneObject& object) { trace.push_back("-" + object.Name()); });
        // After boss.Destroy() the aura reference may dangle, so from here on the detector is
        // reached only through this handle.
        const Handle<RangeDetector> held(aura);
        Step(3);
        // The check stops after the first event; going quiet loses what was found.
        ASSERT_EQ(trace.size(), 2u) << (destroy ? "destroyed" : "disabled");
        EXPECT_EQ(trace[0][0], '+');
        // The one body that was announced is also reported lost, whether the detector was
        // destroyed or disabled.
        EXPECT_EQ(trace[1], "-" + trace[0].substr(1));
        EXPECT_EQ(!held, destroy);
        if (held) {
            EXPECT_THAT(held->Detected(), IsEmpty());
        }
        // The bodies, and the boss in the disabled round, would otherwise still be there in the
        // next round.
        Scene::Current().Root().DestroyChildren();
        Step();
    }
}

TEST_F(Detection, DisablingLosesEverythingAndEnablingFindsItAgain) {
    auto& aura = Scene::Create("boss").Add<RangeDetector>(2.f);
    Recorder recorder(aura);
    Body("a", {1.f, 0.f});
    Step();
    aura.SetEnabled(false);
    EXPECT_THAT(aura.Detected(), IsEmpty());
    // Time passes with the body still in reach, and the trace below shows that a disabled detector
    // reports nothing.
    Run(0.5f);
    aura.SetEnabled(true);
    Step();
    EXPECT_THAT(recorder.trace, ElementsAre("+a", "-a", "+a"));
}

TEST_F(Detection, AColliderDetectorFindsWhatMeetsItsOwnShape) {
    struct Case {
        bool box;
        Vec2 other;
        bool expected;
    };
    // A box of 2 by 2 reaches its corner at (1, 1); a circle of radius 1 does not.
    const std::vector<Case> cases{
        {true, {1.3f, 1.3f}, true},
        {false, {1.3f, 1.3f}, false},
        {false, {1.4f, 0.f}, true},
        {true, {1.6f, 0.f}, false},
    };
    for (const Case& test : cases) {
        SceneObject& table = Scene::Create("table");
        if (test.box)
            table.Add<BoxCollider>(Vec2{2.f, 2.f});
        else
            table.Add<CircleCollider>(1.f);
        auto& touch = table.Add<ColliderDetector>();
        SceneObject& other = Body("other", test.other);
        Step();
        EXPECT_EQ(touch.IsDetected(other), test.expected)
            << (test.box ? "box" : "circle") << " at " << test.other.x << ", " << test.other.y;
        Scene::Current().Root().DestroyChildren();
        Step();
    }
}

TEST_F(Detection, TheCostOfACheckDoesNotGrowWithCollidersFarAway) {
    auto& aura = Scene::Create("boss").Add<RangeDetector>(3.f);
    for (int i = 0; i < 4; ++i)
        Body("near", {static_cast<float>(i) - 1.5f, 1.f});
    Step();
    // Candidates are what the search looked at before the exact test, so there may be more of them
    // than detected objects.
    const std::size_t alone = aura.LastCandidates();
    ASSERT_EQ(aura.Detected().size(), 4u);
    ASSERT_GE(alone, 4u);

    // The crowd fills a grid of 40 columns and 50 rows that starts at (20, 20), far outside the
    // reach of 3.
    for (int i = 0; i < 2000; ++i)
        Body("far", {20.f + static_cast<float>(i % 40), 20.f + static_cast<float>(i / 40) * 0.5f});
    Run(0.2f);
    EXPECT_EQ(aura.Detected().size(), 4u);
    // Exact equality: not one of the 2000 was even considered.
    EXPECT_EQ(aura.LastCandidates(), alone);
}

} // namespace
} // namespace velmora
