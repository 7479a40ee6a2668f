#include "core/popups/popup_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/controls.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "menus/settings/settings_popup.hpp"
#include "support/screen_test.hpp"

namespace velmora {
namespace {

int IndexOf(std::string_view code) {
    const auto languages = OfferedLanguages();
    const auto found = std::ranges::find(languages, code, &LanguageOption::Code);
    return found == languages.end() ? -1 : static_cast<int>(found - languages.begin());
}

// The list names languages and the tables name locales; English must show as chosen when the game speaks "en-US".
TEST(SettingsLanguages, TheListMarksTheLanguageThatTheGameSpeaks) {
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        {"en-US", "en"}, {"EN_us", "en"},    {"en", "en"},    {"pt-BR", "pt-BR"},     {"pt-PT", "pt-PT"},
        {"pt", "pt-BR"}, {"es-MX", "es-MX"}, {"es-ES", "es"}, {"zh-Hant", "zh-Hant"}, {"fr-CA", "fr"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(OfferedLanguageIndex(locale), IndexOf(code)) << locale;
    EXPECT_EQ(OfferedLanguageIndex("xx-YY"), -1);
    EXPECT_EQ(OfferedLanguageIndex(""), -1);
    EXPECT_EQ(OfferedLanguages().size(), 23u);
}

TEST(SettingsVideo, ResolutionsKeepTheFastestOfEachSizeAndCapsFollowTheirRates) {
    const std::vector<VideoResolution> available{{1920, 1080, 60}, {1920, 1080, 144}, {1280, 720, 60}, {1280, 1024, 0}};
    EXPECT_EQ(DistinctResolutions(available),
              (std::vector<VideoResolution>{{1280, 720, 60}, {1280, 1024, 0}, {1920, 1080, 144}}));
    EXPECT_EQ(RefreshRateCaps(available), (std::vector<int>{60, 144}));
    EXPECT_TRUE(DistinctResolutions({}).empty());
    EXPECT_TRUE(RefreshRateCaps({{800, 600, 0}}).empty());
}

class SettingsTest : public ScreenTest {
protected:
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
    EXPECT_EQ(language->Index(), IndexOf("en"));
    EXPECT_EQ(language->PressText(), "English");
}

// The sound manager restores its volumes after the settings are built; the sliders must follow it.
TEST_F(SettingsTest, SlidersShowTheRestoredVolumesAndFollowChangesMadeElsewhere) {
    Data.Write("local/Settings.json",
               R"({"SoundManagerData:0":{"SoundPreferences":{"TrackVolumeDictionary":{"Master":0.7,"Music":0.25}}}})");
    Open();
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.master")->Value(), 0.7f);
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.music")->Value(), 0.25f);
    // No volume stored is full volume.
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.ui")->Value(), 1.f);

    int heard = 0;
    const Subscription counting = SoundManager::Instance().OnTrackVolumeChanged.Subscribe([&heard] { ++heard; });
    SoundManager::Instance().SetGroupVolume(SoundTrack::Sfx, 0.35f, true);
    EXPECT_FLOAT_EQ(Find<ui::Slider>("settings.audio.sfx")->Value(), 0.35f);
    // Moving the slider to match did not announce the volume a second time.
    EXPECT_EQ(heard, 1);
}

// Starting over from the settings over the title used to bring the title back twice, which the stack refuses.
TEST_F(SettingsTest, StartingOverFromTheGameTabOpensTheTitleOnce) {
    Open();
    Press("settings.tab.game");
    Press("settings.game.reset");
    LogCapture log;
    Press("dialog.confirm");
    EXPECT_TRUE(RunUntil([] { return Top<MainMenuPopup>(); }, 10.f));
    Run(1.f);
    EXPECT_THAT(log.Errors, testing::IsEmpty());
    EXPECT_EQ(PopupManager::Instance().OpenedPopupBaseBehaviourStack().size(), 1u);
}

TEST_F(SettingsTest, DropdownsMarkTheLastEqualChoiceAndNothingWhenNoneMatches) {
    ui::Canvas& canvas = ui::Canvas::Create("Canvas");
    ui::Dropdown& dropdown = ui::AddDropdown(canvas, "dropdown", {"Settings.Off", "Settings.On"});
    ui::Label& title = ui::AddLabel(canvas, "Settings.Title");
    DropdownView& view = dropdown.Object().Add<DropdownView>(dropdown, title);
    DropdownPresenter presenter(DropdownViewData{"Settings.Title",
                                                 {{1, {"Settings.Off", {}}}, {2, {"Settings.On", {}}}},
                                                 DropdownContentData{3, {}}},
                                view);
    EXPECT_EQ(view.GetDropdownIndex(), -1);
    EXPECT_EQ(dropdown.Index(), -1);
    EXPECT_EQ(dropdown.PressText(), "");

    presenter.GetModel().UpdateData(DropdownViewData{
        "Settings.Title", {{2, {"Settings.Off", {}}}, {2, {"Settings.On", {}}}}, DropdownContentData{2, {}}});
    EXPECT_EQ(dropdown.Index(), 1);
    int changes = 0;
    const Subscription counting = presenter.OnChangesMade.Subscribe([&changes] { ++changes; });
    dropdown.SetIndex(0);
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(presenter.SelectedOption());
    EXPECT_EQ(presenter.SelectedOption()->KeyName.EntryKey, "Settings.Off");
}

} // namespace
} // namespace velmora
