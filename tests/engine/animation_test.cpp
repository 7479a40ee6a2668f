/*
 * Runs animators over simulated frames and checks their current state, the events they raise and
 * the values they write to the objects they animate. Most sets are parsed from inline JSON; the
 * last test loads the game's own. The fixture's hopper reports into one shared trace, so a test
 * sets parameters or plays a state, lets time pass, then compares the trace or the body's
 * position. The trace keeps growing, which is why tests with several phases empty it in between.
 */
#include "engine/animation/animator.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using Trace = std::vector<std::string>;

AnimationSet ReadSet(std::string_view json) {
    return DataNode::Parse(json, "hopper.json", DataDialect::Content).As<AnimationSet>();
}

// The times let results be worked out by hand. Idle lifts Body.Y from 0 to 1 at 0.5 s and lowers
// it again by 1 s, while Walk holds Body.X at 2. Hop has Down exactly on its end at 0.4 s, so a
// marker on the boundary must come before the finish.
constexpr std::string_view kHopper = R"({
    "Default": "Idle",
    "Parameters": {"Walking": 0, "Hit": 0, "Pace": 1},
    "States": {
        "Idle": {"Length": 1, "Loop": true, "Blend": 0,
                 "Tracks": {"Body.Y": [[0, 0], [0.5, 1, "Linear"], [1, 0, "Linear"]]},
                 "Events": [[0, "Start"], [0.25, "Quarter"], [0.75, "ThreeQuarters"]]},
        "Walk": {"Length": 0.5, "Loop": true, "Blend": 0.2, "SpeedParameter": "Pace",
                 "Tracks": {"Body.X": 2, "Rotation": [[0, 10]]}, "Events": [[0.25, "Step"]]},
        "Hop": {"Length": 0.4, "Next": "Land", "Blend": 0, "Events": [[0.2, "Up"], [0.4, "Down"]]},
        "Land": {"Length": 0.2, "Blend": 0, "Events": [[0.1, "Thud"]]}
    },
    "Transitions": [{"From": "Idle", "To": "Walk", "When": "Walking"},
                    {"From": "Walk", "To": "Idle", "When": "!Walking"},
                    {"From": "Walk", "To": "Hop", "When": "Hit"}]
})";

// A hopper with a body piece, whose animator writes every event and every finish into a trace.
class Animation : public GameTest {
protected:
    // The body rests at (3, 4) and track values are offsets from there: a Body.Y of 1 puts it at y
    // = 5. Here as in the other tests, the pieces exist before the animator that moves them is
    // added.
    Animation() : Set(ReadSet(kHopper)) {
        SceneObject& hopper = Scene::Create("hopper");
        Body = hopper.AddChild("Body").SetLocalPosition({3.f, 4.f});
        Hopper = hopper.Add<Animator>(Set);
        Hopper->Listen(Hopper->OnEvent, [this](std::string_view name) { Events.emplace_back(name); });
        Hopper->Listen(Hopper->OnFinished,
                       [this](std::string_view name) { Events.push_back("finished " + std::string(name)); });
    }

    // One frame of the given length of game time.
    void LongFrame(float seconds) {
        // A step covers 1/60 s, so a frame of 2.6 s needs a scale of 156. Without the reset to 1,
        // later steps would be stretched as well.
        Time::SetScale(seconds * 60.f);
        Step();
        Time::SetScale(1.f);
    }

    AnimationSet Set;
    // Handles, because one test destroys the hopper and then checks that both have turned false.
    Handle<SceneObject> Body;
    Handle<Animator> Hopper;
    Trace Events;
};

TEST_F(Animation, TransitionsFollowTheirParametersAndATriggerWaitsUntilOneUsesIt) {
    EXPECT_EQ(Hopper->CurrentState(), "Idle");
    // No transition out of Idle asks for Hit, so the trigger stays set. Walking then leads to Walk
    // in one step, and the waiting trigger leads on to Hop in the next.
    Hopper->SetTrigger("Hit");
    Run(0.5f);
    EXPECT_EQ(Hopper->CurrentState(), "Idle");

    Hopper->SetBool("Walking", true);
    Step();
    EXPECT_EQ(Hopper->CurrentState(), "Walk");
    Step();
    EXPECT_EQ(Hopper->CurrentState(), "Hop");

    // Hop hands over to Land, which ends there.
    Events.clear();
    // Hop's 0.4 s and Land's 0.2 s both fit in the second. Land has no loop and no Next, so it
    // stays current and counts as finished.
    Run(1.f);
    EXPECT_EQ(Hopper->CurrentState(), "Land");
    EXPECT_TRUE(Hopper->IsFinished());
    EXPECT_THAT(Events, ElementsAre("Up", "Down", "finished Hop", "Thud", "finished Land"));

    // The trigger was spent on the way in, so walking again does not hop.
    Hopper->Play("Walk");
    Step(2);
    EXPECT_EQ(Hopper->CurrentState(), "Walk");
    Hopper->SetBool("Walking", false);
    Step();
    EXPECT_EQ(Hopper->CurrentState(), "Idle");
    EXPECT_FALSE(Hopper->IsFinished());
}

TEST_F(Animation, EachMarkerIsRaisedOnceAPassHoweverLongTheFrame) {
    // Passes begin at 0, 1 and 2 s. The third reaches Quarter at 2.25 s but not ThreeQuarters at
    // 2.75 s, hence eight events.
    Run(2.6f);
    const Trace stepped = std::exchange(Events, {});
    EXPECT_THAT(stepped, ElementsAre("Start", "Quarter", "ThreeQuarters", "Start", "Quarter", "ThreeQuarters", "Start",
                                     "Quarter"));

    // Playing the current state starts it over, Start marker included, so a single frame must give
    // the same eight events as the many short ones.
    Hopper->Play("Idle");
    LongFrame(2.6f);
    EXPECT_EQ(Events, stepped);

    // A long frame runs on through Next into the state after.
    Events.clear();
    Hopper->Play("Hop");
    LongFrame(1.f);
    EXPECT_THAT(Events, ElementsAre("Up", "Down", "finished Hop", "Thud", "finished Land"));
    LongFrame(1.f);
    EXPECT_EQ(Events.size(), 5u);
}

TEST_F(Animation, AListenerMayPlayAnotherStateOrDestroyTheObjectInMidFrame) {
    Hopper->Listen(Hopper->OnEvent, [this](std::string_view name) {
        if (name == "Quarter")
            Hopper->Play("Hop");
    });
    // Quarter comes 0.25 s into the frame, and the rest isn't spent on Hop; otherwise Up, at 0.2
    // s, would already be in the trace.
    LongFrame(2.f);
    EXPECT_THAT(Events, ElementsAre("Start", "Quarter"));
    EXPECT_EQ(Hopper->CurrentState(), "Hop");
    Run(0.3f);
    EXPECT_THAT(Events, ElementsAre("Start", "Quarter", "Up"));

    Hopper->Listen(Hopper->OnEvent, [this](std::string_view name) {
        if (name == "Down")
            Hopper->Object().Destroy();
    });
    // Hop stands near 0.3 s, so Down is soon reached. The destroy there cuts the frame short: no
    // finish of Hop and nothing from Land follows, and the body goes with its parent.
    LongFrame(2.f);
    EXPECT_THAT(Events, ElementsAre("Start", "Quarter", "Up", "Down"));
    EXPECT_FALSE(Hopper);
    EXPECT_FALSE(Body);
    Run(1.f);

    // Destroyed from OnFinished, with time still to spend in the frame; the listeners here outlive the animator.
    SceneObject& other = Scene::Create("other");
    other.AddChild("Body");
    Animator& animator = other.Add<Animator>(Set);
    Trace heard;
    const Subscription events =
        animator.OnEvent.Subscribe([&heard](std::string_view name) { heard.emplace_back(name); });
    const Subscription finishes = animator.OnFinished.Subscribe([&](std::string_view name) {
        heard.push_back("finished " + std::string(name));
        animator.Object().Destroy();
    });
    animator.Play("Hop");
    LongFrame(1.f);
    Run(1.f);
    // Going on through Next after the destroy would have added Land's Thud.
    EXPECT_THAT(heard, ElementsAre("Up", "Down", "finished Hop"));
}

TEST_F(Animation, TheNewPoseMeltsInFromTheOldAndLeavesOtherMovesInPlace) {
    Run(0.5f);
    EXPECT_NEAR(Body->LocalPosition().y, 5.f, 0.02f);

    // Walk blends in over 0.2 s. One step in, the body is still near Idle's pose at (3, 5); 0.1 s
    // later it lies between that and (5, 4), because Walk has no Body.Y track and the old offset
    // fades to 0.
    Hopper->SetBool("Walking", true);
    Step();
    const Vec2 start = Body->LocalPosition();
    EXPECT_GT(start.y, 4.9f);
    EXPECT_LT(start.x, 3.1f);
    Run(0.1f);
    const Vec2 midway = Body->LocalPosition();
    EXPECT_GT(midway.x, start.x);
    EXPECT_LT(midway.x, 4.9f);
    EXPECT_GT(midway.y, 4.1f);
    EXPECT_LT(midway.y, start.y);
    Run(0.2f);
    EXPECT_NEAR(Body->LocalPosition().x, 5.f, 1e-4f);
    EXPECT_NEAR(Body->LocalPosition().y, 4.f, 1e-4f);
    EXPECT_NEAR(Hopper->Object().LocalRotation(), 10.f, 1e-4f);

    // Something else moves the body: the animation's offset stays on top of that move.
    Body->SetLocalPosition(Body->LocalPosition() + Vec2{1.f, 0.f});
    Hopper->SetBool("Walking", false);
    // The body stood at x = 6, of which 2 was Walk's offset. Idle doesn't move x, so that 2 is
    // taken off and the outside move of 1 stays on top of the resting 3.
    Run(0.5f);
    EXPECT_NEAR(Body->LocalPosition().x, 4.f, 1e-4f);
    EXPECT_NEAR(Hopper->Object().LocalRotation(), 0.f, 1e-4f);
}

TEST_F(Animation, ChannelsReachTheGroupTheDrawableTheSpriteAndTheActiveFlagOnlyWhenTheyChange) {
    const AnimationSet set = ReadSet(R"({"States": {"Show": {"Length": 1, "Tracks": {
        "Sign.Alpha": [[0, 1], [1, 0, "Linear"]], "Sign.Flash": 0.5, "Lamp.Alpha": 0.25,
        "Lamp.Sprite": [[0, "machines/spark"], [0.5, "machines/glow"]], "Lamp.Active": [[0, 1], [0.75, 0]],
        "Lamp.ScaleX": 2, "Lamp.Scale": 0.5}}}})");
    SceneObject& stand = Scene::Create("stand");
    SpriteRenderer& sign = AddSprite(stand, "Sign", "machines/spark");
    // With a group on the same object, Sign's Alpha and Flash go to the group and the sprite's
    // tint stays at 1. Lamp has no group, so its Alpha lands on the sprite.
    SortingGroup& group = sign.Object().Add<SortingGroup>();
    SpriteRenderer& lamp = AddSprite(stand, "Lamp", "machines/spark");
    lamp.Object().SetLocalScale(3.f);
    stand.Add<Animator>(set);

    Run(0.6f);
    EXPECT_NEAR(group.Tint.a, 0.4f, 0.01f);
    EXPECT_EQ(sign.Tint.a, 1.f);
    EXPECT_EQ(group.Flash, Color::White().WithAlpha(0.5f));
    EXPECT_EQ(lamp.Tint.a, 0.25f);
    EXPECT_EQ(lamp.GetSprite().Address(), "machines/glow");
    // ScaleX and Scale multiply the object's own scale of 3: x is 3 * 2 * 0.5 = 3, y is 3 * 0.5 =
    // 1.5.
    EXPECT_EQ(lamp.Object().LocalScale(), (Vec2{3.f, 1.5f}));
    EXPECT_TRUE(lamp.Object().IsActiveSelf());
    Run(0.3f);
    EXPECT_FALSE(lamp.Object().IsActiveSelf());

    // Once the state has ended, the game may set the pieces itself.
    Run(0.2f);
    // Show ended at 1 s with alpha 0 and Lamp inactive. An animator that kept writing those values
    // would undo what is set here.
    group.Tint.a = 0.8f;
    lamp.Object().SetActive(true);
    lamp.Object().SetLocalScale(1.f);
    Run(0.2f);
    EXPECT_EQ(group.Tint.a, 0.8f);
    EXPECT_TRUE(lamp.Object().IsActiveSelf());
    EXPECT_EQ(lamp.Object().LocalScale(), (Vec2{1.f, 1.f}));
}

TEST_F(Animation, SpeedComesFromTheFieldTheStatesParameterAndTheChosenClock) {
    struct Case {
        float speed;
        float pace;
        float timeScale;
        bool realTime;
        std::size_t steps;
    };
    // Walk raises Step once per pass of 0.5 s. The rate is speed * pace * time scale, with real
    // time leaving out the last factor: 1 * 2 * 1 plays two seconds of Walk for four steps, 0.5 *
    // 2 * 1 plays one second for two.
    for (const Case& test :
         {Case{1.f, 1.f, 1.f, false, 2}, Case{1.f, 2.f, 1.f, false, 4}, Case{0.5f, 2.f, 1.f, false, 2},
          Case{1.f, 1.f, 0.f, false, 0}, Case{1.f, 1.f, 0.f, true, 2}, Case{1.f, 0.f, 1.f, false, 0}}) {
        Hopper->Speed = test.speed;
        Hopper->UseRealTime = test.realTime;
        Hopper->SetFloat("Pace", test.pace);
        Hopper->SetBool("Walking", true);
        Hopper->Play("Walk");
        Events.clear();
        Time::SetScale(test.timeScale);
        Run(1.f);
        Time::SetScale(1.f);
        EXPECT_EQ(Events.size(), test.steps) << test.speed << " " << test.pace << " " << test.timeScale;
    }
}

TEST_F(Animation, StartsPartWayWithoutTheMarkersBefore) {
    Hopper->Play("Idle", 0.5f);
    // No frame has run since Play, so Play itself has to apply the pose.
    EXPECT_NEAR(Body->LocalPosition().y, 5.f, 1e-4f);
    Run(0.4f);
    EXPECT_THAT(Events, ElementsAre("ThreeQuarters"));
    // Already on, so it goes on from where it was.
    Hopper->Switch("Idle");
    // At 0.9 s Body.Y is down to 0.2 on its way from 1 to 0. A restart would have put the body
    // back at 4.
    EXPECT_NEAR(Body->LocalPosition().y, 4.2f, 1e-3f);
}

TEST_F(Animation, AMistakeInASetIsNamed) {
    // Places the given state beside a valid Idle, so that the mistake under test is the one in
    // Hop.
    const auto withState = [](std::string_view state) {
        return R"({"Parameters": {"Walking": 0}, "States": {"Idle": {"Length": 1}, "Hop": )" + std::string(state) +
               "}}";
    };
    const std::pair<std::string, const char*> cases[] = {
        {withState(R"({"Tracks": {"Body.Wobble": 1}})"), "States.Hop.Tracks.Body.Wobble: 'Wobble' is not a channel"},
        {withState(R"({"Next": "Lnad"})"), "States.Hop.Next: 'Lnad' is not a state"},
        {withState(R"({"Lenght": 2})"), "States.Hop.Lenght: is not a known field"},
        {withState(R"({"Length": 0.5, "Tracks": {"X": [[0, 1], [0.6, 2]]}})"), "[1][0]: lies outside the state"},
        {withState(R"({"Tracks": {"X": [[0.5, 1], [0.2, 2]]}})"), "comes before the key ahead of it"},
        {withState(R"({"Tracks": {"X": [[0, 1, "Wobbly"]]}})"), "'Wobbly' is not a"},
        {withState(R"({"Tracks": {"Active": [[0, 2]]}})"), "expected 0 or 1"},
        {withState(R"({"Tracks": {"Sprite": [[0, "nowhere"]]}})"), "[0][1]: no Sprite has the address 'nowhere'"},
        {withState(R"({"Events": [[2, "Late"]]})"), "States.Hop.Events[0][0]: lies outside the state"},
        {withState(R"({"SpeedParameter": "Pace"})"), "States.Hop.SpeedParameter: is not a parameter"},
        {withState(R"({"Loop": true, "Next": "Idle"})"), "a looping state has no Next"},
        {R"({"Default": "Run", "States": {"Idle": {}}})", "Default: 'Run' is not a state"},
        {R"({"States": {"Idle": {}}, "Transitions": [{"To": "Idle", "When": "!Walking"}]})",
         "Transitions[0].When: 'Walking' is not a parameter"},
        {R"({"States": {"Idle": {}}, "Transitions": [{"To": "Run", "When": "Walking"}]})", "'Run' is not a state"},
    };
    for (const auto& [json, message] : cases)
        EXPECT_THAT([&json] { ReadSet(json); }, ThrowsMessage<DataError>(HasSubstr(message))) << json;
}

TEST_F(Animation, TheGamesSetsLoadAndFindTheirPieces) {
    for (const std::string& file : Assets::Current().List("data/animations")) {
        const std::string name = std::filesystem::path(file).stem();
        const AnimationSet& set = LoadData<AnimationSet>("animations/" + name);
        SceneObject& object = Scene::Create(name);
        // An empty target stands for the animator's own object, as with a Rotation track that
        // names no piece, so it needs no child.
        for (const std::string& target : set.Targets)
            if (!target.empty())
                object.AddChild(target);
        // A set whose pieces are all found logs nothing, which the test's log would fail on.
        Animator& animator = object.Add<Animator>(name);
        for (const AnimationState& state : set.States)
            animator.Play(state.Name);
        Run(1.f);
    }
}

} // namespace
} // namespace velmora
