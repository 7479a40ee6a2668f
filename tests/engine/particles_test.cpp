/*
 * Emits particles from presets and checks how many are alive, how long they last and where they
 * are drawn. The main fixture writes its own presets into a temporary assets folder before it
 * launches the game, so the expected counts follow from the numbers there. Bursts come from
 * EmitParticles and EmitScreenParticles, streams from a ParticleEmitter, and both are counted by
 * LiveParticleCount. Further tests check the errors for faulty presets, the drawing order in a
 * real frame, and the presets in the game's own assets.
 */
#include "app/build_info.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/particles/particles.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr std::string_view kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><circle cx="10" )"
                                  R"(cy="10" r="9" fill="#fff"/></svg>)";

// Runs on an assets folder of its own, with presets whose numbers the tests can count on.
class Particles : public GameTest {
protected:
    // The files must be in place before the launch. "heap" makes 1500 particles that live 2
    // seconds, "pair" makes 400 that live 1 second and brings a heap along, and "stream" makes 30
    // a second that live 10.
    Particles() {
        Assets.Write("art/dot.svg", kDot);
        Assets.Write("data/particles/heap.json", R"({"Sprites": ["dot"], "Count": 1500, "Life": [2, 2]})");
        Assets.Write("data/particles/pair.json",
                     R"({"Sprites": ["dot"], "Count": 400, "Life": [1, 1], "With": ["heap"]})");
        Assets.Write("data/particles/stream.json",
                     R"({"Sprites": ["dot"], "Rate": 30, "Life": [10, 10], "With": ["heap"]})");
        Options.Core.AssetsFolder = Assets.Path();
        LaunchEmpty();
    }

    // Parses the text directly, so no such file is needed; the name only appears in the error
    // messages. Sprites and companions are still looked up in the fixture's folder.
    static ParticlePreset Read(std::string_view json) {
        return DataNode::Parse(json, "sparkle.json", DataDialect::Content).As<ParticlePreset>();
    }

    // Inside this fixture the name hides the engine's Assets class.
    TempFolder Assets;
};

TEST_F(Particles, APoolNeverHoldsMoreThanTheCapAndEmptiesAsTheyDie) {
    EmitParticles("pair", {0.f, 0.f});
    // The pair's own 400 and the 1500 of its companion.
    EXPECT_EQ(LiveParticleCount(), 1900u);
    // This burst gets only the room that is left under the cap, and the next one finds the pool
    // full. What does not fit is dropped, and older particles are not pushed out for it.
    EmitScreenParticles("heap", {100.f, 100.f});
    EmitParticles("heap", {0.f, 0.f});
    EXPECT_EQ(LiveParticleCount(), kMaxLiveParticles);

    // The pair's own live one second, the rest two; those over the UI go on while the game is paused.
    Run(1.5f);
    EXPECT_EQ(LiveParticleCount(), kMaxLiveParticles - 400);
    // With time stopped the world's particles do not age, but those over the UI pass their 2
    // seconds and die. What remains is the 1500 of the pair's companion heap.
    Time::SetScale(0.f);
    Run(1.f);
    EXPECT_EQ(LiveParticleCount(), 1500u);
    Time::SetScale(1.f);
    // The world's heap had aged 1.5 seconds before the pause, so one more second takes it past its
    // 2.
    Run(1.f);
    EXPECT_EQ(LiveParticleCount(), 0u);
    // A full burst fits again, so dead particles give their places back.
    EmitParticles("heap", {0.f, 0.f});
    EXPECT_EQ(LiveParticleCount(), 1500u);
}

TEST_F(Particles, AnEmitterStreamsAtItsRateWhileEnabledAndLeavesWhatItMadeBehind) {
    SceneObject& fountain = Scene::Create("fountain");
    ParticleEmitter& emitter = fountain.Add<ParticleEmitter>("stream");
    Run(1.f);
    // The preset also names "heap" under With, but the stream does not set it off, or there would
    // be 1500 more.
    EXPECT_EQ(LiveParticleCount(), 30u);
    emitter.SetEnabled(false);
    // Disabled, the emitter adds nothing, and the 30 it made live 10 seconds and stay.
    Run(1.f);
    EXPECT_EQ(LiveParticleCount(), 30u);
    emitter.SetEnabled(true);
    Run(0.5f);
    // The half second before this added 15, for 45 in all. They belong to the pool and outlast the
    // emitter's object.
    fountain.Destroy();
    Run(1.f);
    EXPECT_EQ(LiveParticleCount(), 45u);
}

TEST_F(Particles, AnUnknownPresetIsLoggedOnceAndEmitsNothing) {
    const LogCapture log;
    for (int burst = 0; burst < 3; ++burst)
        EmitParticles("nothing", {0.f, 0.f});
    // An emitter with the same unknown name must not add a second error to the one left by the
    // three bursts.
    Scene::Create().Add<ParticleEmitter>("nothing");
    Run(0.5f);
    EXPECT_EQ(LiveParticleCount(), 0u);
    EXPECT_EQ(log.Errors.size(), 1u);
    EXPECT_EQ(log.Count("No particles 'nothing'"), 1);
}

TEST_F(Particles, AMistakeInAPresetIsNamed) {
    // The expected texts are only parts of the messages, so some leave out the file name. An index
    // such as [1] points at the faulty entry of a list, and the two fades fail together because
    // 0.7 + 0.5 is more than the whole life.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Sprites": []})", "sparkle.json: Sprites: needs at least one sprite"},
        {R"({"Sprites": ["dot", "nowhere"]})", "Sprites[1]: no Sprite has the address 'nowhere'"},
        {R"({"Sprites": [""]})", "Sprites: needs sprites that exist"},
        {R"({"Sprites": ["dot"], "Colors": []})", "Colors: needs at least one colour"},
        {R"({"Sprites": ["dot"], "Life": [0, 1]})", "Life: needs a range above 0"},
        {R"({"Sprites": ["dot"], "Size": [0.5, 0.2]})", "Size: needs a range above 0, the smaller first"},
        {R"({"Sprites": ["dot"], "Angle": [90, 0]})", "Angle: needs the smaller end first"},
        {R"({"Sprites": ["dot"], "Count": -1})", "Count: needs a Count of 0 or more"},
        {R"({"Sprites": ["dot"], "FadeIn": 0.7, "FadeOut": 0.5})",
         "FadeOut: with FadeIn, covers more than the whole life"},
        {R"({"Sprites": ["dot"], "With": ["heap", "hep"]})", "With[1]: no particles are named 'hep'"},
        {R"({"Sprites": ["dot"], "Colour": "#ffffff"})", "Colour: is not a known field"},
        {R"({"Sprites": ["dot"], "Colors": ["gold"]})", "Colors[0]: expected a colour"},
    };
    for (const auto& [json, message] : cases)
        EXPECT_THAT([json] { Read(json); }, ThrowsMessage<DataError>(HasSubstr(message))) << json;
}

// A real frame: the world's particles lie under the UI and the screen's over it.
class ParticleFrame : public Particles {
protected:
    // The base class has already launched a game without a window. This adds the files that
    // drawing needs, changes the options and launches again so that they take effect.
    ParticleFrame() {
        // The fixture's folder replaces the game's assets, so the shaders have to be copied into
        // it.
        std::filesystem::copy(SourceFolder() / "assets/shaders", Assets.Path() / "shaders");
        // One particle that does not move, keeps its size and does not fade out, so that the
        // middle pixel can be compared exactly.
        Assets.Write("data/particles/blot.json", R"({"Sprites": ["dot"], "Colors": ["#00ff00"], "Count": 1,
                                                    "Life": [5, 5], "Speed": [0, 0], "Size": [1, 1], "FadeOut": 0})");
        Options.Window = WindowKind::Offscreen;
        Options.ScreenSize = {192, 108};
        LaunchEmpty();
        Picture::Current().Background = Color::Black();
    }

    // The colour at the middle of the frame, or nothing where GL cannot start.
    std::optional<Color> Middle() {
        try {
            // A capture draws a new frame, so each call shows the listeners and particles of that
            // moment.
            const Image frame = Picture::Current().Capture();
            return frame.ColorAt(frame.Size.x / 2, frame.Size.y / 2);
        } catch (const std::runtime_error& error) {
            std::cerr << error.what() << '\n';
            return std::nullopt;
        }
    }
};

TEST_F(ParticleFrame, TheWorldsLieUnderTheUiAndTheScreensOverIt) {
    // The world's origin lies in the middle of the frame, the same place as (96, 54) on the 192 by
    // 108 screen used further down.
    EmitParticles("blot", {0.f, 0.f});
    Step();
    const auto world = Middle();
    if (!world)
        GTEST_SKIP() << "GL cannot start here";
    EXPECT_EQ(*world, Color::FromRgb(0x00ff00));

    const Subscription ui = Picture::Current().OnDrawUi.Subscribe([](Renderer& renderer) {
        renderer.Fill({{0.f, 0.f}, {192.f, 108.f}}, Paint(Color::FromRgb(0xff0000)));
    });
    // The green particle lives 5 seconds and is still there, so red in the middle means that the
    // UI covers it.
    EXPECT_EQ(Middle(), Color::FromRgb(0xff0000));
    EmitScreenParticles("blot", {96.f, 54.f});
    Step();
    EXPECT_EQ(Middle(), Color::FromRgb(0x00ff00));
}

using GamePresets = GameTest;

// Runs on the game's own assets and not on the presets above, so a new preset file is tested as
// soon as it is in the folder.
TEST_F(GamePresets, EveryPresetLoadsWithItsSpritesAndCompanions) {
    const std::vector<std::string> files = Assets::Current().List("data/particles");
    // An empty listing would let the loop pass without testing anything.
    EXPECT_GE(files.size(), 4u);
    for (const std::string& file : files) {
        const std::string name = std::filesystem::path(file).stem();
        const ParticlePreset& preset = LoadData<ParticlePreset>("particles/" + name);
        // A preset has to emit something, either as a burst through Count or as a stream through
        // Rate.
        EXPECT_GT(preset.Count + preset.Rate, 0.f) << name;
        EmitParticles(name, {0.f, 0.f});
        EmitScreenParticles(name, {640.f, 360.f});
    }
    EXPECT_GT(LiveParticleCount(), 0u);
    // Long enough for the particles of each preset to die, so one that lives longer than 10
    // seconds would fail here.
    Run(10.f);
    EXPECT_EQ(LiveParticleCount(), 0u);
}

} // namespace
} // namespace velmora
