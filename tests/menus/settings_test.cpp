/*
 * Covers the settings popup from the plain functions behind its lists up to the controls on its
 * tabs. The first tests compare languages and video modes as values, without a game. The fixture's
 * Open then launches to the title and presses its way into the settings, where a test changes a
 * value through its manager and reads the control, or presses the control and reads the manager.
 * The last test builds one dropdown with its presenter on an empty canvas.
 */
#include "characters/cursor/cursor_behavior.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/display/video_manager.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/controls.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "menus/settings/settings_popup.hpp"
#include "support/screen_test.hpp"

namespace velmora {
namespace {

// Gives -1 for a code that is not offered, which is also what OfferedLanguageIndex gives for a
// miss. The codes in the cases below therefore have to be offered ones, or two misses would
// compare as equal.
int IndexOf(std::string_view code) {
    const auto languages = OfferedLanguages();
    const auto found = std::ranges::find(languages, code, &LanguageOption::Code);
    return found == languages.end() ? -1 : static_cast<int>(found - languages.begin());
}

// The list names languages and the tables name locales; English must show as chosen when the game speaks "en-US".
TEST(SettingsLanguages, TheListMarksTheLanguageThatTheGameSpeaks) {
    // Case and the choice between "_" and "-" do not matter. A region with its own entry keeps it,
    // as "es-MX" does; others fall back to the plain language, "fr-CA" to "fr". A bare "pt" has no
    // entry of its own and goes to "pt-BR".
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {"en-US", "en"}, {"EN_us", "en"},    {"en", "en"},    {"pt-BR", "pt-BR"},     {"pt-PT", "pt-PT"},
        {"pt", "pt-BR"}, {"es-MX", "es-MX"}, {"es-ES", "es"}, {"zh-Hant", "zh-Hant"}, {"fr-CA", "fr"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(OfferedLanguageIndex(locale), IndexOf(code)) << locale;
    EXPECT_EQ(OfferedLanguageIndex("xx-YY"), -1);
    EXPECT_EQ(OfferedLanguageIndex(""), -1);
    // Pins the length of the list, so adding or removing a language means changing this number
    // too.
    EXPECT_EQ(OfferedLanguages().size(), 23u);
}

TEST(SettingsVideo, ResolutionsKeepTheFastestOfEachSizeAndCapsFollowTheirRates) {
    // 1920 by 1080 comes at 60 and 144 and is kept once, at 144. The result runs by width and then
    // height, so 1280 by 720 stands before 1280 by 1024.
    const std::vector<VideoResolution> available{{1920, 1080, 60}, {1920, 1080, 144}, {1280, 720, 60}, {1280, 1024, 0}};
    EXPECT_EQ(DistinctResolutions(available),
              (std::vector<VideoResolution>{{1280, 720, 60}, {1280, 1024, 0}, {1920, 1080, 144}}));
    // The rate of 60 occurs at two sizes and is listed once. A rate of 0 gives no cap, although
    // its size stays among the resolutions.
    EXPECT_EQ(RefreshRateCaps(available), (std::vector<int>{60, 144}));
    EXPECT_TRUE(DistinctResolutions({}).empty());
    EXPECT_TRUE(RefreshRateCaps({{800, 600, 0}}).empty());
}

class SettingsTest : public ScreenTest {
protected:
    // Also a control hidden on its tab, as the pad's sensitivity is without a pad.
    static const ui::Control* Shown(std::string_view id) {
        for (const ui::Control* control : Scene::Current().Root().GetAllInChildren<ui::Control>())
            if (control->Id() == id)
                return control;
        return nullptr;
    }

    void Open() {
        Launch();
        ASSERT_TRUE(RunUntil([] { return Top<MainMenuPopup>(); }, 10.f));
        Press("menu.settings");
        ASSERT_TRUE(Top<SettingsPopup>());
    }
};

TEST_F(SettingsTest, EnglishShowsAsChosenOnTheGameTab) {
    Open();
    Press("settings.tab.game");
    const ui::Dropdown* language = Find<ui::Dropdown>("settings.game.language");
    ASSERT_TRUE(language);
    // Compared through IndexOf and not with a fixed number, so the list can be reordered without
    // touching this test.
    EXPECT_EQ(language->Index(), IndexOf("en"));
    EXPECT_EQ(language->PressText(), "English");
}

// The sound manager restores its volumes after the settings are built; the sliders must follow it.
TEST_F(SettingsTest, SlidersShowTheRestoredVolumesAndFollowChangesMadeElsewhere) {
    // Written before Open launches the game. The UI track is left out on purpose, for the check of
    // a volume that was never stored.
    Data.Write("local/Settings.json",
               R"({"SoundManagerData:0":{"SoundPreferences":{"TrackVolumeDictionary":{"Master":0.7,"Music":0.25}}}})");
    Open();
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.master")->Value(), 0.7f);
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.music")->Value(), 0.25f);
    // No volume stored is full volume.
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.ui")->Value(), 1.f);

    int heard = 0;
    // The subscription counts every announcement. A slider that moved to match and then reported
    // its new value as the player's change would make it two.
    const Subscription counting = SoundManager::Instance().OnTrackVolumeChanged.Subscribe([&heard] { ++heard; });
    SoundManager::Instance().SetGroupVolume(SoundTrack::Sfx, 0.35f, true);
    // No step is run in between: the slider has to follow within the call that sets the volume.
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.sfx")->Value(), 0.35f);
    // Moving the slider to match did not announce the volume a second time.
    EXPECT_EQ(heard, 1);
}

// Starting over from the settings over the title used to bring the title back twice, which the stack refuses.
TEST_F(SettingsTest, StartingOverFromTheGameTabOpensTheTitleOnce) {
    Open();
    Press("settings.tab.game");
    Press("settings.game.reset");
    // The capture starts before the confirmation, so a refused second opening of the title would
    // be caught.
    LogCapture log;
    Press("dialog.confirm");
    EXPECT_TRUE(RunUntil([] { return Top<MainMenuPopup>(); }, 10.f));
    // The title is already up; one more second gives a late second opening the time to happen.
    Run(1.f);
    EXPECT_THAT(log.Errors, testing::IsEmpty());
    EXPECT_EQ(PopupManager::Instance().OpenedPopupBaseBehaviourStack().size(), 1u);
}

// Each control shows what is stored whenever its tab is shown: picked from another tab, or the popup opened again on
// it, after the value was changed somewhere other than this control.
TEST_F(SettingsTest, EveryControlShowsWhatIsStoredWhenItsTabIsShown) {
    // Copies the current record, lets the caller change one field and applies the whole record, so
    // the other video settings stay as they were.
    const auto video = [](auto change) {
        VideoSettingsData record = *VideoManager::Instance().CurrentVideoSettingsData();
        change(record);
        VideoManager::Instance().ApplySettings(&record);
    };
    // The return type is written out because a lambda would otherwise drop the reference and
    // return the manager by value.
    const auto graphics = []() -> GraphicsManager& { return GraphicsManager::Instance(); };
    struct Case {
        const char* Tab;
        const char* Control;
        // Stores one value, then the other.
        std::function<void(bool)> Store;
        const char* ShowsFirst;
        const char* ShowsSecond;
    };
    // Each pair of texts is what the control reads for the two stored values, so they must differ
    // or a control that never refreshed would pass. A frame rate of -1 reads "Unlimited", and the
    // locale "en-US" reads "English". The stores that capture by reference rely on the two helpers
    // above outliving this list.
    const std::vector<Case> cases{
        {"audio", "settings.audio.machines",
         [](bool first) { SoundManager::Instance().SetMachineAudioEnabled(!first); }, "off", "on"},
        {"audio", "settings.audio.master",
         [](bool first) { SoundManager::Instance().SetGroupVolume(SoundTrack::Master, first ? 0.35f : 1.f, true); },
         "0.35", "1"},
        {"audio", "settings.audio.music",
         [](bool first) { SoundManager::Instance().SetGroupVolume(SoundTrack::Music, first ? 0.2f : 0.6f, true); },
         "0.2", "0.6"},
        {"audio", "settings.audio.sfx",
         [](bool first) { SoundManager::Instance().SetGroupVolume(SoundTrack::Sfx, first ? 0.1f : 0.8f, true); }, "0.1",
         "0.8"},
        {"audio", "settings.audio.ui",
         [](bool first) { SoundManager::Instance().SetGroupVolume(SoundTrack::UI, first ? 0.45f : 0.8f, true); },
         "0.45", "0.8"},
        {"graphics", "settings.graphics.cursor", [&](bool first) { graphics().SetVisualCursorActiveness(first); }, "On",
         "Off"},
        {"graphics", "settings.graphics.font_scaling", [&](bool first) { graphics().SetFontScalingActiveness(first); },
         "On", "Off"},
        {"graphics", "settings.graphics.mucko_motion", [&](bool first) { graphics().SetMkMotionReduceValue(!first); },
         "Off", "On"},
        {"graphics", "settings.graphics.collect",
         [&](bool first) { graphics().SetCoinCollectFeedbackActiveness(!first); }, "Off", "On"},
        {"graphics", "settings.graphics.crt", [&](bool first) { graphics().SetCrtEffectActiveness(!first); }, "Off",
         "On"},
        {"graphics", "settings.graphics.jackpot", [&](bool first) { graphics().SetJackpotEffectActiveness(!first); },
         "Off", "On"},
        {"video", "settings.video.fps",
         [&](bool first) { video([first](VideoSettingsData& record) { record.TargetFrameRate = first ? 60 : -1; }); },
         "60 FPS", "Unlimited"},
        {"video", "settings.video.vsync",
         [&](bool first) { video([first](VideoSettingsData& record) { record.IsVsyncActive = first; }); }, "On", "Off"},
        {"game", "settings.game.haptics",
         [](bool first) { CursorBehavior::Instance().SetHapticFeedbackEnabled(!first); }, "off", "on"},
        {"game", "settings.game.hide_maxed",
         [](bool first) { UpgradesManager::Instance().SetPreferenceForHidingMaxUpgrades(first); }, "on", "off"},
        {"game", "settings.game.sensitivity",
         [](bool first) { CursorBehavior::Instance().SetGamepadCursorSpeed(first ? 0.65f : 0.1f); }, "0.65", "0.1"},
        {"game", "settings.game.language",
         [](bool first) { LocalizationManager::Instance().SetLocale(first ? "de" : "en-US"); }, "Deutsch", "English"},
    };
    Open();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Control);
        const std::string tab = fmt::format("settings.tab.{}", test.Tab);
        // Leaves the tab under test first, so that pressing it below really shows it anew. The
        // audio tab is left for the game tab, the others for audio.
        Press(tab == "settings.tab.audio" ? "settings.tab.game" : "settings.tab.audio");
        test.Store(true);
        Press(tab);
        // Uses Shown and not Find, because the sensitivity control is hidden when no pad is
        // connected and still has to carry the right text.
        ASSERT_TRUE(Shown(test.Control));
        EXPECT_EQ(Shown(test.Control)->PressText(), test.ShowsFirst) << "picked from another tab";
        Press("settings.close");
        // Stored while the popup is closed. It opens again on the tab it was left on, so no press
        // of a tab can refresh the control this time.
        test.Store(false);
        Press("menu.settings");
        ASSERT_TRUE(Top<SettingsPopup>());
        EXPECT_EQ(Shown(test.Control)->PressText(), test.ShowsSecond) << "opened again on its tab";
    }
}

// Starting over turns the hide-maxed switch off with the rest of the upgrades and keeps the cursor's preferences;
// the game tab shows both as they are, and setting the switch to what is stored saves nothing.
TEST_F(SettingsTest, TheGameTabShowsWhatAResetLeft) {
    Open();
    Press("settings.tab.game");
    // Both switches are moved away from the state they start in: hiding goes on and haptics go
    // off. The two asserts make sure of that, or the checks after the reset would prove nothing.
    Press("settings.game.hide_maxed");
    Press("settings.game.haptics");
    ASSERT_TRUE(UpgradesManager::Instance().IsHidingMaxedOnes());
    ASSERT_FALSE(CursorBehavior::Instance().CurrentCursorPreferenceData().HapticFeedbackEnabled);
    EXPECT_EQ(Find("settings.game.hide_maxed")->PressText(), "on");
    Press("settings.game.reset");
    Press("dialog.confirm");
    ASSERT_TRUE(RunUntil([] { return Top<MainMenuPopup>(); }, 10.f));
    EXPECT_FALSE(UpgradesManager::Instance().IsHidingMaxedOnes());
    EXPECT_FALSE(CursorBehavior::Instance().CurrentCursorPreferenceData().HapticFeedbackEnabled);
    // Counting starts after the reset, so only an update caused by opening the settings is seen.
    int updates = 0;
    const Subscription counting = UpgradesManager::Instance().OnUpgradesUpdated.Subscribe([&updates] { ++updates; });
    Press("menu.settings");
    ASSERT_TRUE(Top<SettingsPopup>());
    // The popup was last on the game tab and comes back to it after the reset, so its switches can
    // be read without pressing a tab.
    EXPECT_EQ(Top<SettingsPopup>()->ActiveTab(), SettingsTabType::Game);
    EXPECT_EQ(Find("settings.game.hide_maxed")->PressText(), "off");
    EXPECT_EQ(Find("settings.game.haptics")->PressText(), "off");
    EXPECT_EQ(updates, 0) << "showing the stored value is no change of the preference";
}

TEST_F(SettingsTest, DropdownsMarkTheLastEqualChoiceAndNothingWhenNoneMatches) {
    ui::Canvas& canvas = ui::Canvas::Create("Canvas");
    ui::Dropdown& dropdown = ui::AddDropdown(canvas, "dropdown", {"Settings.Off", "Settings.On"});
    ui::Label& title = ui::AddLabel(canvas, "Settings.Title");
    DropdownView& view = dropdown.Object().Add<DropdownView>(dropdown, title);
    // The chosen value 3 equals neither 1 nor 2, so nothing is marked: the index is -1 and the
    // text is empty.
    DropdownPresenter presenter(DropdownViewData{"Settings.Title",
                                                 {{1, {"Settings.Off", {}}}, {2, {"Settings.On", {}}}},
                                                 DropdownContentData{3, {}}},
                                view);
    EXPECT_EQ(view.GetDropdownIndex(), -1);
    EXPECT_EQ(dropdown.Index(), -1);
    EXPECT_EQ(dropdown.PressText(), "");

    // Both options now carry the value 2, which is also the chosen one; the later of the two wins,
    // index 1.
    presenter.GetModel().UpdateData(DropdownViewData{
        "Settings.Title", {{2, {"Settings.Off", {}}}, {2, {"Settings.On", {}}}}, DropdownContentData{2, {}}});
    EXPECT_EQ(dropdown.Index(), 1);
    int changes = 0;
    const Subscription counting = presenter.OnChangesMade.Subscribe([&changes] { ++changes; });
    // Both options have the same value, yet picking the first still counts as a change. The
    // presenter goes by the position picked, so the selected option is the one named
    // "Settings.Off".
    dropdown.SetIndex(0);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(presenter.SelectedOption());
    EXPECT_EQ(presenter.SelectedOption()->KeyName.EntryKey, "Settings.Off");
}

} // namespace
} // namespace velmora
