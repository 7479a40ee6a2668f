/*
 * Checks that display options reach the screen, are announced to their listeners and survive a
 * restart through the save files. The settings tests change options on the managers, save, launch
 * again and compare, or write damaged files before launching. The effect tests launch the game and
 * read the picture's effect levels while frames run, because the CRT glass and the jackpot flash
 * change over time. The flash depends on two inputs, the option and the reboot panel, and is
 * allowed when the option is on and the panel is closed.
 */
#include "core/camera/camera_manager.hpp"
#include "core/display/display_effects.hpp"
#include "core/display/effect_graphics_handlers.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/picture.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using DisplaySettings = GameTest;

// Returns the raw file text, so tests can check the stored form itself; the group "Settings" is
// read from local/Settings.json.
std::string SettingsFile(const TempFolder& data, std::string_view group) {
    return data.Read("local/" + std::string(group) + ".json");
}

// Returns whether the save succeeded. Tests assert on it, since a relaunch after a failed save
// would compare against old files.
bool SaveNow() {
    return Service<LocalDataService>().SaveAllImmediate();
}

TEST_F(DisplaySettings, OptionsAndTheFrameCapSurviveARestartAndAnnounceThemselves) {
    Launch();
    GraphicsManager& graphics = GraphicsManager::Instance();
    VideoManager& video = VideoManager::Instance();
    EXPECT_TRUE(graphics.IsInitialized());
    EXPECT_EQ(graphics.GraphicsData(), GraphicsData{});
    // No known refresh rate here, so the default cap of 0 becomes 60; the record mirrors the screen.
    EXPECT_EQ(Window::Current().TargetFrameRate, 60);
    ASSERT_NE(video.CurrentVideoSettingsData(), nullptr);
    EXPECT_EQ(video.CurrentVideoSettingsData()->ResolutionWidth, 1280);
    EXPECT_EQ(video.CurrentVideoSettingsData()->ResolutionHeight, 720);

    std::vector<std::string> heard;
    // Builds one listener per option. The name is captured by value because the parameter is gone
    // once record returns, while heard outlives the listeners.
    const auto record = [&heard](std::string name) {
        return [&heard, name](bool value) { heard.push_back(name + (value ? " on" : " off")); };
    };
    const Subscription crt = graphics.OnCrtActivenessChanged.Subscribe(record("crt"));
    const Subscription jackpot = graphics.OnJackpotEffectActivenessChanged.Subscribe(record("jackpot"));
    const Subscription fonts = graphics.OnFontScalingActivenessChanged.Subscribe(record("fonts"));
    const Subscription cursor = graphics.OnVisualCursorActivenessChanged.Subscribe(record("cursor"));
    // The CRT option starts on, so the first call is a change and is heard; the repeat is not.
    graphics.SetCrtEffectActiveness(false);
    graphics.SetCrtEffectActiveness(false);
    // Already on by default, so this is silent and only the switch to off below is heard.
    graphics.SetJackpotEffectActiveness(true);
    graphics.SetJackpotEffectActiveness(false);
    graphics.SetFontScalingActiveness(true);
    graphics.SetFontScalingActiveness(true);
    graphics.SetVisualCursorActiveness(false);
    // The test listens to neither this option nor the next one; they are changed so that the
    // restart below has them to restore.
    graphics.SetCoinCollectFeedbackActiveness(false);
    graphics.SetMkMotionReduceValue(false);
    // Only a change of the CRT and jackpot options is news; the font and cursor options are told every time.
    EXPECT_THAT(heard, testing::ElementsAre("crt off", "jackpot off", "fonts on", "fonts on", "cursor off"));

    // This is the manager's live record, edited in place and then handed back to be applied.
    VideoSettingsData& settings = *video.CurrentVideoSettingsData();
    settings.TargetFrameRate = 144;
    settings.WindowMode = FullScreenMode::Windowed;
    video.ApplySettings(&settings);
    EXPECT_EQ(Window::Current().TargetFrameRate, 144);
    // Applying writes into the record as well: the windowed mode asked for has become a
    // full-screen window.
    EXPECT_EQ(settings.WindowMode, FullScreenMode::FullScreenWindow);
    ASSERT_TRUE(SaveNow());

    // Spoils the cap on purpose, so that 144 after the launch can only come from the saved record.
    Window::Current().TargetFrameRate = -1;
    Launch();
    const GraphicsData expected{.IsCrtOn = false,
                                .IsJackpotEffectsOn = false,
                                .IsCoinCollectFeedbackOn = false,
                                .IsMuckoMachineMotionOn = false,
                                .IsFontScalingOn = true,
                                .IsVisualCursorOn = false};
    // The managers are fetched again because the references above belong to the game before the
    // relaunch.
    EXPECT_EQ(GraphicsManager::Instance().GraphicsData(), expected);
    EXPECT_EQ(Window::Current().TargetFrameRate, 144);
    EXPECT_EQ(VideoManager::Instance().CurrentVideoSettingsData()->TargetFrameRate, 144);
    // Graphics keep company with sound and language; the display has a file of its own.
    EXPECT_THAT(SettingsFile(Data, "Settings"), testing::HasSubstr("\"GraphicsManager:0\""));
    EXPECT_THAT(SettingsFile(Data, "VideoSettings"), testing::HasSubstr("\"CoreVideoSettings\""));
}

TEST_F(DisplaySettings, ASavedRecordIsMendedToTheScreenAndUnreadableOnesGiveTheDefaults) {
    // Each field tests its own repair: a window mode to be replaced, a width of 0, a negative
    // height, and a cap of -1 that has to be kept.
    Data.Write("local/VideoSettings.json",
               R"({"VideoSettings:0":{"CoreVideoSettings":{"TargetDisplayIndex":0,"WindowMode":3,)"
               R"("ResolutionWidth":0,"ResolutionHeight":-4,"TargetFrameRate":-1}}})");
    // Valid JSON of the wrong kind, a string where a record belongs, must give the default options
    // and not stop the launch.
    Data.Write("local/Settings.json", R"({"GraphicsManager:0":{"GraphicsCore":"not a record"}})");
    LogCapture log;
    Launch();
    const VideoSettingsData& video = *VideoManager::Instance().CurrentVideoSettingsData();
    EXPECT_EQ(video.WindowMode, FullScreenMode::FullScreenWindow);
    // The unusable 0 and -4 are replaced by the size of the screen, 1280 by 720.
    EXPECT_EQ(video.ResolutionWidth, 1280);
    EXPECT_EQ(video.ResolutionHeight, 720);
    // -1 hands the pace to the platform.
    EXPECT_EQ(Window::Current().TargetFrameRate, -1);
    EXPECT_EQ(GraphicsManager::Instance().GraphicsData(), GraphicsData{});
    ASSERT_TRUE(SaveNow());
    // The mended values are the ones saved: the mode stored as 3 goes back as 1 and the width of 0
    // as 1280.
    EXPECT_THAT(SettingsFile(Data, "VideoSettings"), testing::HasSubstr("\"WindowMode\":1,\"ResolutionWidth\":1280"));
}

TEST_F(DisplaySettings, ARestoredRecordAnnouncesFontsAndCursorAlwaysAndTheEffectsOnlyWhenTheyChange) {
    LaunchEmpty();
    GraphicsManager& graphics = GraphicsManager::Instance();
    std::vector<std::string> heard;
    const Subscription crt = graphics.OnCrtActivenessChanged.Subscribe([&](bool) { heard.push_back("crt"); });
    const Subscription jackpot =
        graphics.OnJackpotEffectActivenessChanged.Subscribe([&](bool) { heard.push_back("jackpot"); });
    const Subscription fonts =
        graphics.OnFontScalingActivenessChanged.Subscribe([&](bool) { heard.push_back("fonts"); });
    const Subscription cursor =
        graphics.OnVisualCursorActivenessChanged.Subscribe([&](bool) { heard.push_back("cursor"); });
    // Against the defaults, CRT goes from on to off and is told, while jackpot stays on and is
    // silent. Font scaling is not in the text at all and is announced even so.
    graphics.RestoreStateFromJson(R"({"IsCrtOn":false,"IsJackpotEffectsOn":true,"IsVisualCursorOn":true,)"
                                  R"("IsMuckoMachineMotionOn":false})");
    EXPECT_THAT(heard, testing::ElementsAre("crt", "fonts", "cursor"));
    EXPECT_TRUE(graphics.IsVisualCursorOn());
    EXPECT_FALSE(graphics.GraphicsData().IsMuckoMachineMotionOn);
}

TEST(VideoRefreshRate, TheDisplaysRateRoundsHalfToEvenAndNeverFallsBelowOne) {
    const std::vector<std::pair<double, int>> cases{{0., 60},   {-5., 60},  {59.94, 60}, {90., 90}, {120., 120},
                                                    {60.5, 60}, {61.5, 62}, {0.4, 1},    {1.4, 1},  {143.9, 144}};
    for (const auto& [hertz, cap] : cases)
        EXPECT_EQ(VideoManager::RoundRefreshRate(hertz), cap) << hertz;
    // NaN makes every ordered comparison false, so a plain check for rates of zero or less would
    // let it through.
    EXPECT_EQ(VideoManager::RoundRefreshRate(std::nan("")), 60);
}

// Launches the whole game, since the effect components are looked up in its scene. The lookups are
// repeated on each call and dereferenced unchecked, so the component has to be alive at that
// moment.
class DisplayEffects : public GameTest {
protected:
    DisplayEffects() { Launch(); }

    // Takes a pointer to member, so one helper reads whichever effect a test names from the
    // current picture.
    static float Effect(float ScreenEffects::*effect) { return Picture::Current().Effects.*effect; }
    static CrtScreenEffect& Crt() { return *Scene::Current().Root().GetInChildren<CrtScreenEffect>(); }
    static JackpotScreenFlash& Flash() { return *Scene::Current().Root().GetInChildren<JackpotScreenFlash>(); }
};

TEST_F(DisplayEffects, TheCrtGlassFollowsTheOptionAndEasesInAndOut) {
    // One second is enough for the glass to ease in fully; the level reached then serves as the
    // reference for the rest of the test.
    Run(1.f);
    const float strength = Crt().Level();
    EXPECT_GT(strength, 0.2f);
    EXPECT_FLOAT_EQ(Effect(&ScreenEffects::Crt), strength);

    GraphicsManager::Instance().SetCrtEffectActiveness(false);
    // After three frames the level must lie strictly between zero and full, which tells easing
    // from a hard cut.
    Step(3);
    EXPECT_GT(Effect(&ScreenEffects::Crt), 0.f);
    EXPECT_LT(Effect(&ScreenEffects::Crt), strength);
    Run(1.f);
    EXPECT_EQ(Effect(&ScreenEffects::Crt), 0.f);

    auto& handler = *Scene::Current().Root().GetInChildren<CrtEffectGraphicsHandler>();
    int ons = 0;
    const Subscription on = handler.OnActivateCrtEffect.Subscribe([&] { ++ons; });
    GraphicsManager::Instance().SetCrtEffectActiveness(true);
    GraphicsManager::Instance().SetCrtEffectActiveness(true);
    // The second call changed nothing, so the handler raised its event once.
    EXPECT_EQ(ons, 1);
    Run(1.f);
    EXPECT_FLOAT_EQ(Effect(&ScreenEffects::Crt), strength);

    // Once gone, the glass hears the option no more and leaves a flat screen behind.
    Crt().Object().Destroy();
    // The destruction takes effect with the next frame, and the picture has to be flat by then.
    Step();
    EXPECT_EQ(Effect(&ScreenEffects::Crt), 0.f);
    // Switching on alone would be no change and so no announcement; going off first makes both
    // calls reach any listener still attached.
    GraphicsManager::Instance().SetCrtEffectActiveness(false);
    GraphicsManager::Instance().SetCrtEffectActiveness(true);
    Run(1.f);
    EXPECT_EQ(Effect(&ScreenEffects::Crt), 0.f);
}

TEST_F(DisplayEffects, AJackpotFlashesOverTheFloorsBloomAndFadesUnlessTheOptionOrTheRebootPanelHoldsItOff) {
    Step();
    // The floor has a bloom of its own, so the flash is measured against this level and must
    // return to it, not to zero.
    const float bloom = Effect(&ScreenEffects::Bloom);
    Flash().Play(false);
    Run(0.2f);
    EXPECT_GT(Effect(&ScreenEffects::Bloom), bloom + 0.2f);
    Run(2.f);
    EXPECT_FLOAT_EQ(Effect(&ScreenEffects::Bloom), bloom);
    // A mega jackpot adds the surge of the tokens it mines.
    Flash().Play(true);
    Run(0.2f);
    EXPECT_GT(Effect(&ScreenEffects::Bloom), bloom + 0.2f);
    EXPECT_GT(Effect(&ScreenEffects::Surge), 0.1f);
    Run(2.f);
    EXPECT_FALSE(Flash().IsPlaying());
    EXPECT_FLOAT_EQ(Effect(&ScreenEffects::Bloom), bloom);
    EXPECT_EQ(Effect(&ScreenEffects::Surge), 0.f);

    // Switching the option off mid-flash puts the light out at once.
    Flash().Play(true);
    Run(0.2f);
    GraphicsManager::Instance().SetJackpotEffectActiveness(false);
    // No frame runs between the switch and this check, so the light has to go out within the call
    // itself.
    EXPECT_FLOAT_EQ(Effect(&ScreenEffects::Bloom), bloom);
    EXPECT_EQ(Effect(&ScreenEffects::Surge), 0.f);
    // With the option off, even a mega jackpot must leave the picture as it was.
    Flash().Play(true);
    Run(0.2f);
    EXPECT_FLOAT_EQ(Effect(&ScreenEffects::Bloom), bloom);

    auto& handler = *Scene::Current().Root().GetInChildren<JackpotEffectGraphicsHandler>();
    std::vector<std::string> heard;
    const Subscription on = handler.OnActive.Subscribe([&] { heard.push_back("on"); });
    const Subscription off = handler.OnDeactive.Subscribe([&] { heard.push_back("off"); });
    // The option is still off, so closing the panel reports off. Switching the option on reports
    // on, opening the panel off, and closing it on again, which gives the four entries below.
    handler.OnRebootPanelActivationChanged(false);
    GraphicsManager::Instance().SetJackpotEffectActiveness(true);
    handler.OnRebootPanelActivationChanged(true);
    EXPECT_FALSE(Flash().IsAllowed());
    handler.OnRebootPanelActivationChanged(false);
    EXPECT_TRUE(Flash().IsAllowed());
    EXPECT_THAT(heard, testing::ElementsAre("off", "on", "off", "on"));
}

// Entering the reboot opens the skill tree before the state's change is announced, and the option can be switched
// from the pause menu over it: neither may light the flash behind the tree.
TEST_F(DisplayEffects, TheFlashStaysOffWhileTheSkillTreeIsOpenWhateverTheOptionOrTheStateDo) {
    EnterFloor();
    Step();
    // Without this the later checks for a forbidden flash could pass for the wrong reason.
    ASSERT_TRUE(Flash().IsAllowed());
    RebootManager& reboot = RebootManager::Instance();
    GraphicsManager& graphics = GraphicsManager::Instance();
    StateManager::Instance().ChangeState<RebootState>();
    // The panel opens some frames after the state change; the flash is checked as soon as it is
    // active.
    ASSERT_TRUE(RunUntil([&reboot] { return reboot.IsPanelActive(); }, 5.f));
    EXPECT_FALSE(Flash().IsAllowed()) << "entering the reboot";
    // Off and then on again, so that the second call is a real change and is announced while the
    // tree is open.
    graphics.SetJackpotEffectActiveness(false);
    EXPECT_FALSE(Flash().IsAllowed());
    graphics.SetJackpotEffectActiveness(true);
    EXPECT_FALSE(Flash().IsAllowed()) << "the option switched on while the tree is open";
    reboot.CloseRebootPanel();
    StateManager::Instance().ChangeState<GameMainState>();
    ASSERT_TRUE(Flash().IsAllowed());

    // The skill tree's preview, from the floor: closing it brings back what the option says.
    const struct {
        bool option;
        bool allowedOnClose;
    } closings[] = {{true, true}, {false, false}};
    // The second round opens with the option on, left by the first, and turns it off under the
    // open tree. Closing must therefore use the option as it stands then, not as it was at
    // opening.
    for (const auto& closing : closings) {
        reboot.OpenRebootPanel(true);
        ASSERT_TRUE(RunUntil([&reboot] { return reboot.IsPanelActive(); }, 5.f));
        graphics.SetJackpotEffectActiveness(closing.option);
        EXPECT_FALSE(Flash().IsAllowed()) << closing.option;
        reboot.CloseRebootPanel();
        // Closing from the floor may take some frames, so the result is read once the panel is no
        // longer active.
        ASSERT_TRUE(RunUntil([&reboot] { return !reboot.IsPanelActive(); }, 5.f));
        EXPECT_EQ(Flash().IsAllowed(), closing.allowedOnClose) << closing.option;
    }
}

} // namespace
} // namespace velmora
