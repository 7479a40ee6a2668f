/*
 * Builds gambler bodies and checks what can be seen and heard of them: their pieces, the way they
 * face, their animation states, faces, effects, auras and sounds. Most tests drive the animator by
 * its parameters, let frames pass and then look at the named pieces under the body. The names are
 * a contract between the animation data, the builder and the code that sets the parameters, so
 * renaming one of them breaks tests here.
 */
#include "characters/body/gambler_body.hpp"
#include "characters/body/gambler_skin_data.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/sound/sound_fixture.hpp"
#include "core/states/game_states.hpp"
#include "engine/animation/animator.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

constexpr std::string_view kParameters[] = {"Walk_X",   "Walk_Y", "Velocity", "Spin",   "Tired",
                                            "Sleeping", "Poop",   "Poked",    "WakeUp", "Cheer"};
constexpr std::string_view kStates[] = {"Idle", "Walk", "Spin", "Tired", "Sleep", "Poop", "Poked", "WakeUp", "Cheer"};
// Bodies that no skin has to offer, so EveryBody adds them by hand. The tests expect an aura on
// these and on no skin.
constexpr std::string_view kSpecials[] = {"whale", "gorvak", "pit_boss", "cheater"};

class BodyTest : public GameTest {
protected:
    // The owner stands away from the world's origin, so a piece placed in world space instead of
    // relative to its owner would show. Each call adds another owner; earlier bodies stay in the
    // scene.
    GamblerBody& Build(std::string_view reference) {
        SceneObject& owner = Scene::Current().Root().AddChild("Gambler");
        owner.SetPosition({3.f, -2.f});
        return BuildGamblerBody(owner, reference);
    }

    // Looks at the piece's own flag, not at its parents'. A piece that does not exist counts as
    // hidden, so a false answer alone does not prove that it was built.
    static bool Shown(const GamblerBody& body, std::string_view piece) {
        const SceneObject* found = body.Object().Find(piece);
        return found && found->IsActiveSelf();
    }
};

std::vector<std::string> EveryBody() {
    std::vector<std::string> bodies;
    for (const GamblerSkinData& skin : GamblerSkins().Skins)
        bodies.push_back(skin.BodyTemplateReference);
    bodies.insert(bodies.end(), std::begin(kSpecials), std::end(kSpecials));
    return bodies;
}

TEST_F(BodyTest, EverySkinAndSpecialBuildsWholeWithTheAnimatorOfTheContract) {
    // Set up before the first body, so that complaints made during building are caught as well.
    LogCapture log;
    for (const std::string& reference : EveryBody()) {
        SCOPED_TRACE(reference);
        GamblerBody& body = Build(reference);
        EXPECT_EQ(body.Reference(), reference);
        EXPECT_EQ(body.Object().Parent()->Name(), "Gambler");
        ASSERT_TRUE(body.BodyRenderer());
        EXPECT_TRUE(body.BodyRenderer()->GetSprite());
        ASSERT_TRUE(body.Sorting());
        body.SetSortingOrder(-37);
        EXPECT_EQ(body.Sorting()->Order, -37);

        // Feet on the owner's origin: the shadow and the feet sit there, the head well above.
        const Vec2 origin = body.Object().Parent()->Position();
        // With the owner at y = -2, the shadow may lie between -2.1 and -1.9, the left foot
        // between -2.2 and -1.8, and the head must be above -1.2.
        EXPECT_NEAR(body.Object().Find("Shadow")->Position().y, origin.y, 0.1f);
        EXPECT_NEAR(body.Object().Find("FootL")->Position().y, origin.y, 0.2f);
        EXPECT_GT(body.Object().Find("Head")->Position().y, origin.y + 0.8f);
        EXPECT_NEAR(body.Object().Find("Head")->Position().x, origin.x, 1e-4f);

        Animator* animator = body.GetAnimator();
        ASSERT_TRUE(animator);
        const GamblerBodyLook& look = *GamblerSkins().FindBody(reference);
        // The parameters are looked up in the animation data that the body's look names, while the
        // states are asked of the running animator.
        const AnimationSet& set = LoadData<AnimationSet>("animations/" + look.Animations);
        for (std::string_view parameter : kParameters)
            EXPECT_TRUE(set.Parameters.contains(std::string(parameter))) << parameter;
        for (std::string_view state : kStates)
            EXPECT_TRUE(animator->HasState(state)) << state;
        EXPECT_EQ(animator->CurrentState(), "Idle");

        // The aura has to be missing on ordinary skins, not merely hidden; the same goes for the
        // cheater's own piece below.
        const bool special = std::ranges::find(kSpecials, reference) != std::end(kSpecials);
        EXPECT_EQ(body.Object().Find("Aura") != nullptr, special);
        // Hidden until the owner shows it, but for the whale, who wears his riches.
        EXPECT_EQ(Shown(body, "Aura"), reference == "whale");
        EXPECT_EQ(body.Object().Find("Snatch") != nullptr, reference == "cheater");
    }
    // A few frames with all the bodies in the scene, so that their animations run before the log
    // is read.
    Step(3);
    // A piece that an animation names and the builder forgot, or a drawing that is missing, is logged.
    EXPECT_THAT(log.Errors, testing::IsEmpty());
}

TEST_F(BodyTest, AnUnknownBodyWarnsAndWearsTheFirstSkin) {
    LogCapture log;
    // An unknown name and an empty one end alike: a whole body in the first skin's look, and a
    // warning rather than an error.
    for (std::string_view reference : {"ghost", ""}) {
        GamblerBody& body = Build(reference);
        EXPECT_EQ(body.Reference(), GamblerSkins().Skins.front().BodyTemplateReference);
        EXPECT_TRUE(body.GetAnimator());
    }
    EXPECT_TRUE(log.Contains("There is no gambler body 'ghost'"));
    EXPECT_THAT(log.Errors, testing::IsEmpty());
}

TEST_F(BodyTest, TheFacingShowsTheBackGoingUpAndMirrorsTheRightSideGoingLeft) {
    GamblerBody& body = Build("lou");
    Animator& animator = *body.GetAnimator();
    const SceneObject& facing = *body.Object().Find("Facing");
    // The right side is drawn once and flipped for the left, so the expected mirror is compared by
    // its sign alone and the size of the scale is left open.
    const struct {
        Vec2 walk;
        BodyFacing expected;
        bool back;
        float mirror;
    } cases[] = {
        {{0.f, 1.f}, BodyFacing::Back, true, 1.f},
        {{1.f, 0.f}, BodyFacing::Right, false, 1.f},
        {{-1.f, 0.f}, BodyFacing::Left, false, -1.f},
        {{0.f, -1.f}, BodyFacing::Front, false, 1.f},
        // Halfway through a damped turn the larger axis wins.
        {{-0.3f, 0.6f}, BodyFacing::Back, true, 1.f},
        {{0.7f, -0.4f}, BodyFacing::Right, false, 1.f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.walk.x << ", " << test.walk.y);
        animator.SetFloat("Walk_X", test.walk.x);
        animator.SetFloat("Walk_Y", test.walk.y);
        // The facing follows the parameters on the next frame, not at the moment they are set.
        Step();
        EXPECT_EQ(body.Facing(), test.expected);
        EXPECT_EQ(Shown(body, "TorsoBack"), test.back);
        EXPECT_EQ(Shown(body, "HeadBack"), test.back);
        EXPECT_EQ(Shown(body, "Torso"), !test.back);
        EXPECT_EQ(Shown(body, "Face"), !test.back);
        EXPECT_EQ(Shown(body, "Features"), !test.back);
        EXPECT_EQ(facing.LocalScale().x > 0.f, test.mirror > 0.f);
    }

    // Asleep at a machine above it, the sleeping face still shows; awake again, it looks back at the machine.
    animator.SetFloat("Walk_X", 0.f);
    // Up is the direction that shows the back, so a front facing during sleep can come from
    // nothing but the sleep itself.
    animator.SetFloat("Walk_Y", 1.f);
    animator.SetBool("Sleeping", true);
    Step(2);
    ASSERT_EQ(animator.CurrentState(), "Sleep");
    EXPECT_EQ(body.Facing(), BodyFacing::Front);
    EXPECT_TRUE(Shown(body, "Face"));
    animator.SetBool("Sleeping", false);
    // The walk parameters still point up, so waking is enough to turn the body round again.
    Step(2);
    EXPECT_EQ(body.Facing(), BodyFacing::Back);
}

TEST_F(BodyTest, TurningWhileWalkingLeavesEveryPieceAtItsRestWhenItStops) {
    GamblerBody& body = Build("duck");
    Animator& animator = *body.GetAnimator();
    const char* pieces[] = {"FootL", "FootR", "HandL", "HandR", "Face", "Features", "Rig", "Head"};
    std::map<std::string, Vec2> rest;
    // Rest positions are taken before any frame has run, local to each piece's parent, so the
    // owner's place does not matter.
    for (const char* piece : pieces)
        rest[piece] = body.Object().Find(piece)->LocalPosition();

    animator.SetFloat("Velocity", 1.f);
    // Besides quarter turns, the list ends with a straight flip from right to left, which mirrors
    // the body without passing front or back.
    const Vec2 turns[] = {{1.f, 0.f}, {0.f, 1.f}, {-1.f, 0.f}, {0.f, -1.f}, {1.f, 0.f}, {-1.f, 0.f}};
    for (const Vec2 turn : turns) {
        animator.SetFloat("Walk_X", turn.x);
        animator.SetFloat("Walk_Y", turn.y);
        // Each turn comes while the walk is still playing, so pieces are caught away from their
        // rest; an offset taken over at a turn would add up over the six.
        Run(0.37f);
        EXPECT_EQ(animator.CurrentState(), "Walk");
    }
    animator.SetFloat("Walk_X", 0.f);
    animator.SetFloat("Walk_Y", -1.f);
    animator.SetFloat("Velocity", 0.f);
    // Time for the walk to end and the pieces to settle before they are measured.
    Run(4.f);
    ASSERT_EQ(animator.CurrentState(), "Idle");
    // Idle breathes a little; a piece that drifted with each turn would be a whole step away.
    for (const char* piece : pieces) {
        SCOPED_TRACE(piece);
        const Vec2 at = body.Object().Find(piece)->LocalPosition();
        // Sideways the limit is much tighter than up and down, where the breathing needs its room.
        EXPECT_NEAR(at.x, rest[piece].x, 0.005f);
        EXPECT_NEAR(at.y, rest[piece].y, 0.03f);
    }
}

TEST_F(BodyTest, TheParametersLeadToTheNamedStatesAndBack) {
    GamblerBody& body = Build("queen");
    Animator& animator = *body.GetAnimator();
    // The switches Tired and Sleeping are set here as numbers, 1 for on and 0 for off; other tests
    // set them as booleans.
    const auto set = [&](std::string_view name, float value) { animator.SetFloat(name, value); };
    const auto trigger = [&](std::string_view name) { animator.SetTrigger(name); };
    const struct {
        std::function<void()> act;
        std::string_view now;
        // After the moment has played out.
        std::string_view after;
    } steps[] = {
        {[&] { set("Velocity", 1.f); }, "Walk", "Walk"},
        {[&] { set("Velocity", 0.f); }, "Idle", "Idle"},
        {[&] { trigger("Spin"); }, "Spin", "Idle"},
        {[&] { set("Tired", 1.f); }, "Tired", "Tired"},
        {[&] { set("Sleeping", 1.f); }, "Sleep", "Sleep"},
        // A poke while asleep startles, and the gambler sleeps on until it is woken.
        {[&] { trigger("Poked"); }, "Poked", "Sleep"},
        {[&] { set("Sleeping", 0.f), set("Tired", 0.f), trigger("WakeUp"); }, "WakeUp", "Idle"},
        {[&] { trigger("Poop"); }, "Poop", "Idle"},
        {[&] { trigger("Cheer"); }, "Cheer", "Idle"},
        // A trigger cuts a walk short, and the walk goes on after it.
        {[&] { set("Velocity", 1.f), trigger("Cheer"); }, "Cheer", "Walk"},
    };
    // The steps form one chain, each starting where the last one ended, so their order matters.
    // The poke returns to Sleep because Sleeping is still on from the step before it.
    for (const auto& step : steps) {
        step.act();
        Step();
        EXPECT_EQ(animator.CurrentState(), step.now);
        // Long enough for a one-time moment such as Spin to play out; a state held by a parameter
        // must still be there afterwards.
        Run(2.5f);
        EXPECT_EQ(animator.CurrentState(), step.after) << "after " << step.now;
    }
}

TEST_F(BodyTest, TheMomentsShowTheirFacesAndEffects) {
    GamblerBody& body = Build("lou");
    Animator& animator = *body.GetAnimator();
    // The face is told by the address of its sprite, so the test also notices a face swapped for
    // another.
    const auto face = [&] { return body.Object().Find("Face")->Get<SpriteRenderer>()->GetSprite().Address(); };
    // Poop appears twice because its face and effect change on the way: strain with sweat early,
    // then the thrilled face with the stink.
    const struct {
        std::string_view state;
        float at;
        std::string_view face;
        std::string_view effect;
    } cases[] = {
        {"Sleep", 0.5f, "characters/face_asleep", "Snore"},     {"Tired", 0.3f, "characters/face_tired", "Sweat"},
        {"Poop", 0.3f, "characters/face_strain", "Sweat"},      {"Poop", 0.65f, "characters/face_thrilled", "Stink"},
        {"Poked", 0.3f, "characters/face_shocked", "Bolt"},     {"WakeUp", 0.3f, "characters/face_awake", "WakeRing"},
        {"Cheer", 0.4f, "characters/face_thrilled", "Twinkle"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.state << " at " << test.at);
        // The switches are made to agree with the state about to be played: Sleeping is on just
        // for Sleep, and Tired just for Tired.
        animator.SetBool("Sleeping", test.state == "Sleep");
        animator.SetBool("Tired", test.state == "Tired");
        // No frame passes between this call and the checks, so Play itself has to put the body
        // into the pose of that moment.
        animator.Play(test.state, test.at);
        EXPECT_EQ(face(), test.face);
        EXPECT_TRUE(Shown(body, test.effect));
    }
    animator.SetBool("Sleeping", false);
    animator.SetBool("Tired", false);
    // Going back to Idle must also clean up: the face returns to awake, and no effect may be left
    // showing from the moments before.
    animator.Play("Idle", 0.1f);
    EXPECT_EQ(face(), "characters/face_awake");
    for (const char* effect : {"Snore", "Sweat", "Stink", "Bolt", "WakeRing", "Twinkle", "Puff"})
        EXPECT_FALSE(Shown(body, effect)) << effect;
}

TEST_F(BodyTest, AShownAuraTurnsAndBreathesAroundItsOwnSize) {
    GamblerBody& body = Build("pit_boss");
    SceneObject& aura = *body.Object().Find("Aura");
    // The size is taken from the body's data as built, since the breathing is measured relative to
    // it.
    const float size = aura.LocalScale().x;
    Run(1.f);
    EXPECT_EQ(aura.LocalRotation(), 0.f) << "a hidden aura is left alone";
    aura.SetActive(true);
    Run(1.f);
    EXPECT_GT(aura.LocalRotation(), 5.f);
    float smallest = size, largest = size;
    // The extremes are gathered over 240 frames, as a single frame may fall anywhere in a breath.
    // An aura of size 2 would have to swing between about 1.94 and 2.06.
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        smallest = std::min(smallest, aura.LocalScale().x);
        largest = std::max(largest, aura.LocalScale().x);
    }
    EXPECT_NEAR(smallest, size * 0.97f, 0.01f);
    EXPECT_NEAR(largest, size * 1.03f, 0.01f);
}

TEST_F(BodyTest, TheWhalesRingLiesStillAtItsFeetWhileTheBossAuraSendsRingsOutToWhereItReaches) {
    // The whale's riches are drawn lying flat on the carpet: turned, they would tilt.
    GamblerBody& whale = Build("whale");
    const SceneObject& ring = *whale.Object().Find("Aura");
    // The whale's aura is shown from the start, so its zero rotation means that it lies still, not
    // that it is hidden.
    Run(2.f);
    EXPECT_EQ(ring.LocalRotation(), 0.f);
    EXPECT_EQ(ring.Find("AuraPing"), nullptr);

    // The boss's aura acts on the machines inside it: a ring starts at his feet, grows to the rim and fades there.
    GamblerBody& boss = Build("pit_boss");
    SceneObject& aura = *boss.Object().Find("Aura");
    aura.SetActive(true);
    const SceneObject* ping = aura.Find("AuraPing");
    ASSERT_NE(ping, nullptr);
    const auto& drawn = *ping->Get<SpriteRenderer>();
    const float period = GamblerSkins().FindBody("pit_boss")->AuraPingSeconds;
    float smallest = 1.f, largest = 0.f, faintest = 1.f;
    int restarts = 0;
    float last = 0.f;
    // Two and a half periods at 60 frames a second; a period of 2 seconds would make 300 frames.
    for (int frame = 0; frame < static_cast<int>(period * 60.f * 2.5f); ++frame) {
        Step();
        const float scale = ping->LocalScale().x;
        // The scale grows within a ring, so a drop means that a new one has begun. Since last
        // starts at 0, the first frame is not counted.
        restarts += scale < last ? 1 : 0;
        last = scale;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        faintest = std::min(faintest, drawn.Tint.a);
    }
    EXPECT_LT(smallest, 0.3f);
    EXPECT_GT(largest, 0.95f);
    EXPECT_LT(faintest, 0.05f);
    // New rings begin after one and after two periods, and the run stops halfway through the
    // third.
    EXPECT_EQ(restarts, 2);
}

TEST_F(BodyTest, EverySoundThatTheBodiesPlayIsKnown) {
    int sounds = 0;
    for (const std::string& file : Assets::Current().List("data/animations")) {
        const std::string name = std::filesystem::path(file).stem().string();
        // Other animations in the folder are passed over; the file's name decides.
        if (!name.starts_with("gambler") && !name.starts_with("special"))
            continue;
        for (const AnimationState& state : LoadData<AnimationSet>("animations/" + name).States)
            for (const auto& [time, event] : state.Events) {
                SCOPED_TRACE(name + " " + state.Name);
                // An assertion rather than an expectation, because the next line cuts off these
                // six characters: from "sound:step" it looks up "step".
                ASSERT_TRUE(event.starts_with("sound:")) << event;
                EXPECT_TRUE(AudioEvents::Current().Find(event.substr(6))) << event;
                ++sounds;
            }
    }
    // Guards against passing with nothing checked, for example if the name filter no longer
    // matched a file.
    EXPECT_GE(sounds, 5);
}

class BodySoundTest : public SoundTest {};

TEST_F(BodySoundTest, APokePlaysItsSoundFromTheBodysOwnDataUnlessSilenced) {
    LaunchListening();
    StateManager::Instance().ChangeState<GameMainState>();
    Step();
    // Popups may be queued or stacked, so they are closed until none is active.
    while (PopupManager::Instance().GetActivePopup())
        PopupManager::Instance().CloseActivePopup();
    // The floor's music and its first machine's arrival would drown the body out.
    Sound().MuteGroup(SoundTrack::Music);
    SceneObject& owner = Scene::Current().Root().AddChild("Gambler");
    GamblerBody& body = BuildGamblerBody(owner, "lou");
    Run(3.f);
    // Silence is checked first; without it the sound heard after the poke could come from
    // something else on the floor.
    EXPECT_EQ(Listen(0.3f).Both(), 0.) << "an idle body is quiet";

    body.GetAnimator()->SetTrigger("Poked");
    EXPECT_GT(Listen(0.3f).Both(), 0.);

    // Lets the first poke's sound fade, so that it is not heard in the last listening.
    Run(1.f);
    // Just the body's audio object is switched off. The animator still gets its trigger, so the
    // silence has to come from that switch.
    body.Audio()->SetActive(false);
    body.GetAnimator()->SetTrigger("Poked");
    EXPECT_EQ(Listen(0.3f).Both(), 0.);
}

} // namespace
} // namespace velmora
