/*
 * Checks who outlives whom when components, listeners, tasks, tweens and whole games end, often
 * from inside their own callbacks. Most tests let small helpers write into a trace or a result
 * variable, advance the game by steps or seconds, and compare what was recorded. An Owner ties
 * listeners, tasks and tweens to its own life, and destroying it in the middle of a callback is
 * the hard case several tests repeat. The last tests start a second game in the same process and
 * sample the easing curves.
 */
#include "core/framework/manager_singleton.hpp"
#include "engine/base/scope_exit.hpp"
#include "engine/data/preferences.hpp"
#include "engine/tasks/worker.hpp"
#include "engine/tween/tween.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using Lifetime = GameTest;
using Trace = std::vector<std::string>;

// Writes each callback into a trace that it holds by reference, so the trace must outlive the
// component. That is why the test that uses it calls Quit while its trace is still in scope.
class Probe : public Component {
public:
    Probe(SceneObject& object, Trace& trace) : Component(object), _trace(trace) {}

    void OnCreate() override { _trace.push_back("create"); }
    void OnEnable() override { _trace.push_back("enable"); }
    void OnStart() override { _trace.push_back("start"); }
    void OnDisable() override { _trace.push_back("disable"); }
    void OnDestroy() override { _trace.push_back("destroy"); }
    void OnQuit() override { _trace.push_back("quit"); }

private:
    void Update() override { _trace.push_back("update"); }

    Trace& _trace;
};

// A negative value throws only after the delay, so the caller chooses whether the failure comes
// inside Start, with 0 seconds, or in a later frame.
Task<int> Double(int value, float seconds) {
    co_await Delay(seconds);
    if (value < 0)
        throw std::runtime_error("negative");
    co_return value * 2;
}

// Writes the result only once Double has returned; a cancelled or failed task leaves it as it was.
// The target must outlive the task.
Task<> Store(int* result, int value, float seconds) {
    *result = co_await Double(value, seconds);
}

Task<> ActMidway(std::function<void()> action, Trace* trace) {
    // Runs when the coroutine's frame is destroyed, whether it finished or was stopped, so the
    // trace shows that its locals were cleaned up.
    const ScopeExit unwound([trace] { trace->push_back("unwound"); });
    co_await NextFrame();
    // The action may destroy the task's owner. The code still runs on to the next await, which is
    // why "acted" is recorded, and the await of zero seconds is the point where it stops.
    action();
    trace->push_back("acted");
    co_await Delay(0.f);
    trace->push_back("went on");
}

Task<> AwaitChild(std::function<void()> action, Trace* trace) {
    co_await ActMidway(action, trace);
    trace->push_back("parent went on");
}

TEST_F(Lifetime, ComponentsHearTheirLifeInOrderAndHandlesEmptyAtOnce) {
    Trace trace;
    SceneObject& parent = Scene::Create("parent");
    const Handle<Probe> probe = parent.AddChild("child").Add<Probe>(trace);
    Step();
    parent.SetActive(false);
    Step();
    parent.SetActive(true);
    // The child and then its parent are destroyed, yet the component hears "destroy" once. The
    // handle is empty at once, while that callback comes before the end of the next step.
    probe->Object().Destroy();
    parent.Destroy();
    EXPECT_FALSE(probe);
    EXPECT_THROW(probe->Object(), std::logic_error);
    Step();
    EXPECT_THAT(trace, ElementsAre("create", "enable", "start", "update", "disable", "enable", "disable", "destroy"));

    trace.clear();
    // No step runs before Quit, so this probe never hears "start", but it is still disabled and
    // destroyed in order.
    Scene::Create().Add<Probe>(trace);
    Quit();
    EXPECT_THAT(trace, ElementsAre("create", "enable", "quit", "disable", "destroy"));
}

TEST_F(Lifetime, WorldPositionsFollowMovedAndSwappedParents) {
    SceneObject& parent = Scene::Create().SetLocalPosition({10, 0}).SetLocalScale(2.f);
    SceneObject& child = parent.AddChild().AddChild().SetLocalPosition({1, 1});
    // Through the parent's scale of 2: 10 + 2 * 1 = 12, and 2 * 1 = 2. The object between them has
    // no offset, so the move below must reach a grandchild.
    EXPECT_EQ(child.Position(), (Vec2{12, 2}));
    parent.SetLocalPosition({0, 0});
    EXPECT_EQ(child.Position(), (Vec2{2, 2}));
    // A world position of (4, 6) under a scale of 2 is stored as the local (2, 3). Changing the
    // parent keeps the local values, so the world position becomes (2, 3).
    child.SetPosition({4, 6});
    child.SetParent(Scene::Current().Root());
    EXPECT_EQ(child.Position(), (Vec2{2, 3}));
}

TEST_F(Lifetime, ListenersMayChangeOrDestroyAnythingInMidDispatch) {
    auto event = std::make_unique<Event<int>>();
    auto doomed = std::make_unique<Owner>();
    Owner survivor;
    Trace trace;
    // During the first Invoke this listener adds two others, which must wait for the next one, and
    // destroys its own owner, which silences the owner's second listener. Its captures must stay
    // valid until it returns, since it still writes "first".
    doomed->Listen(*event, [&] {
        survivor.Listen(*event, [&] {
            trace.push_back("late");
            event.reset();
        });
        survivor.Listen(*event, [&] { trace.push_back("after the event's end"); });
        doomed.reset();
        trace.push_back("first");
    });
    doomed->Listen(*event, [&] { trace.push_back("after the owner's end"); });
    event->Invoke(1);
    EXPECT_THAT(trace, ElementsAre("first"));
    // The first survivor destroys the event while it is dispatching, so the second survivor is not
    // called.
    event->Invoke(2);
    EXPECT_THAT(trace, ElementsAre("first", "late"));
}

TEST_F(Lifetime, TasksFinishAtOnceWhenTheyCanAndOtherwiseOnScaledTime) {
    Owner owner;
    int result = 0;
    owner.Start(Store(&result, 1, 0.f));
    EXPECT_EQ(result, 2);

    Time::SetScale(0.5f);
    owner.Start(Store(&result, 2, 1.f));
    // Cancelled at once; otherwise it would finish after the task above and overwrite 4 with 6.
    owner.Start(Store(&result, 3, 1.f)).Cancel();
    // At half speed one scaled second takes two real ones, which is 120 steps: nothing has changed
    // after 119, and the next one finishes the task.
    Step(119);
    EXPECT_EQ(result, 2);
    Step();
    EXPECT_EQ(result, 4);
}

TEST_F(Lifetime, ATaskThatDestroysItsOwnerStopsAtItsNextAwait) {
    Trace trace;
    auto owner = std::make_unique<Owner>();
    owner->Start(AwaitChild([&owner] { owner.reset(); }, &trace));
    Step(3);
    // Neither "went on" nor "parent went on" appears: stopping the child also stops the task that
    // awaits it.
    EXPECT_THAT(trace, ElementsAre("acted", "unwound"));
}

TEST_F(Lifetime, TaskErrorsReachTheAwaiterOrElseTheLog) {
    int result = 0;
    std::vector<Task<>> tasks;
    tasks.push_back(Store(&result, 1, 60.f));
    tasks.push_back(Store(&result, -1, 0.1f));
    EXPECT_THROW(Await(WhenAll(std::move(tasks))), std::runtime_error);
    // The exception is thrown on the worker and must reach the awaiter with its type intact.
    EXPECT_THROW(Await(Engine::Current().Disk().Run([] { throw std::range_error("disk"); })), std::range_error);

    const LogCapture log;
    Owner owner;
    // This one fails inside Start and the next in a later frame. Nobody awaits them, so each goes
    // to the log once and Start itself does not throw.
    owner.Start(Store(&result, -1, 0.f));
    owner.Start(Store(&result, -1, 0.1f));
    Run(1.f);
    EXPECT_EQ(log.Count("negative"), 2);
}

TEST_F(Lifetime, ATweenDiesWithItsOwnerEvenFromItsOwnCallback) {
    auto owner = std::make_unique<Owner>();
    float value = 0.f;
    // Destroys the tween's owner from inside the tween's own setter. The linear tween then stops
    // at the first value from 0.5 up, and OnComplete must not run.
    const auto set = [&](float next) {
        if ((value = next) >= 0.5f)
            owner.reset();
    };
    tween::Value(*owner, 0.f, 1.f, 1.f, set).SetEase(Ease::Linear).OnComplete([] { FAIL(); });
    Run(2.f);
    EXPECT_NEAR(value, 0.5f, 0.02f);
}

TEST_F(Lifetime, SequencesChainFromWhereTheLastStepEndedAndLoop) {
    SceneObject& object = Scene::Create();
    int laps = 0;
    Tween sequence = Sequence(object)
                         .Append(tween::LocalMove(object, {4, 0}, 1.f))
                         .Join(tween::PunchScale(object, {1, 1}, 0.5f))
                         .Append(tween::LocalMove(object, {4, 8}, 1.f).SetEase(Ease::Linear))
                         .AppendCallback([&laps] { ++laps; })
                         .SetLoops(2);
    // The first second moves to (4, 0), with the punch alongside it. Half of the next move, from
    // there to (4, 8), ends at (4, 4), and the scale is back at 1.
    Run(1.5f);
    EXPECT_NEAR(Distance(object.Position(), {4, 4}), 0.f, 1e-3f);
    EXPECT_NEAR(object.LocalScale().x, 1.f, 1e-4f);
    Run(1.f);
    EXPECT_EQ(laps, 1);
    // A lap lasts 2 seconds, so 2.5 are inside the second one. Completing jumps to its end and
    // still runs its callback.
    sequence.Complete();
    EXPECT_EQ(laps, 2);
    EXPECT_EQ(object.Position(), (Vec2{4, 8}));
    EXPECT_FALSE(sequence.IsActive());
}

class Tally : public ManagerSingleton<Tally> {
public:
    using ManagerSingleton::ManagerSingleton;

    int Count = 0;
};

TEST_F(Lifetime, ASecondGameInTheSameProcessStartsFreshOnTheSameFolder) {
    LaunchEmpty();
    Tally::Instance().Count = 3;
    const Handle<Tally> first = &Tally::Instance();
    Trace trace;
    // The listener and the event belong to the test and not to a game, so they must still work
    // after the second launch.
    Owner listener;
    Event<int> event;
    const Handle<SceneObject> object = &Scene::Create("kept");
    listener.Listen(event, [&trace](int value) { trace.push_back(std::to_string(value)); });
    Engine::Current().GetPreferences().SetString("carried", "over");
    // Saved before the relaunch because the second game reads its preferences back from the same
    // folder.
    Engine::Current().GetPreferences().Save();
    Owner owner;
    int result = 0;
    owner.Start(Store(&result, 1, 5.f));

    LaunchEmpty();
    EXPECT_FALSE(first);
    EXPECT_FALSE(object);
    EXPECT_EQ(Tally::Instance().Count, 0);
    EXPECT_NE(&Tally::Instance(), first.Get());
    EXPECT_EQ(Engine::Current().GetPreferences().GetString("carried"), "over");
    event.Invoke(1);
    EXPECT_THAT(trace, ElementsAre("1"));
    // Longer than the 5 seconds the old task was waiting for, so a task that survived would have
    // written 2 by now.
    Run(6.f);
    EXPECT_EQ(result, 0) << "a task died with its game";
}

TEST(Easing, EveryEaseIsContinuousFromZeroToOne) {
    // Neighbouring samples are 0.001 apart and may differ by 0.02 at most, so a steep ease passes
    // but a jump does not.
    for (const Ease ease : EnumValues<Ease>())
        for (int step = 0; step < 1000; ++step)
            ASSERT_NEAR(ApplyEase(ease, step / 1000.f), ApplyEase(ease, (step + 1) / 1000.f), 0.02f) << EnumName(ease);
}

} // namespace
} // namespace velmora
