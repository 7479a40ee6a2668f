/*
 * Drives the jukebox popup and the world object that opens it, over a three-song playlist written
 * to an assets overlay. Picking a song or switching shuffle changes the stored sound preferences
 * and the music controller's current song, and the popup's slots mark the one that plays; tests
 * compare these with each other. Songs change only as time passes, so tests run the game until the
 * index moves. The preferences outlast both the popup and a relaunch.
 */
#include "core/localization/localization_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/sound_fixture.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "menus/jukebox/jukebox_popup.hpp"
#include "menus/settings/settings_windows.hpp"
#include "menus/world_buttons/world_buttons.hpp"

namespace velmora {
namespace {

// Three short songs and the popup's eight slots, with a real mixer so that songs end and the next one starts.
class Jukebox : public SoundTest {
protected:
    // The playlist is written and its folder set before the launch. The clips are interface
    // sounds, and the second name carries tags to show that names are not read as markup.
    Jukebox() {
        Assets.Write("data/playlist.json", R"({"Songs": [{"Name": "One", "Clip": "effects/ui_click"},
                                                         {"Name": "<b>Two</b>", "Clip": "effects/ui_pop"},
                                                         {"Name": "Three", "Clip": "effects/ui_tab"}]})");
        Options.Core.AssetsFolder = Assets.Path();
        LaunchListening();
        // Songs come to an end only while the playlist runs, so its pause is lifted.
        Sound().GetMusicController().SetPauseForPlaylist(false);
    }

    JukeBoxPopup& Open() {
        PopupManager::Instance().PushPopup<JukeBoxPopup>(true);
        Step(2);
        JukeBoxPopup* popup = PopupManager::Instance().GetPopupBaseBehaviour<JukeBoxPopup>();
        EXPECT_TRUE(popup && popup->IsOpen());
        return *popup;
    }

    // Submits the first control with that id that is active, enabled and interactable, and returns
    // at once, as the press may have changed the scene the list was taken from. A failure here
    // ends only this function; the calling test goes on.
    void Press(std::string_view id) {
        for (ui::Control* control : Scene::Current().Root().GetAllInChildren<ui::Control>())
            if (control->Id() == id && control->IsActiveAndEnabled() && control->IsInteractable()) {
                control->Submit();
                Step(2);
                return;
            }
        FAIL() << id << " is not there to press";
    }

    // The slots that show the playing mark.
    static std::vector<int> Marked(const JukeBoxPopup& popup) {
        // Collects every marked slot instead of stopping at the first, so a mark left behind on an
        // earlier song fails the comparison.
        std::vector<int> marked;
        for (const auto& slot : popup.MusicButtons())
            if (slot->Data().IsSelected)
                marked.push_back(slot->Data().MusicIndex);
        return marked;
    }

    // Until a song other than `index` starts.
    bool RunUntilSongOtherThan(int index) {
        return RunUntil([this, index] { return Sound().GetMusicController().GetCurrentIndex() != index; }, 20.f);
    }

    AssetsOverlay Assets;
};

TEST_F(Jukebox, TheSongsFillTheFirstSlotsByNameAsWrittenAndTheRestHide) {
    JukeBoxPopup& popup = Open();
    ASSERT_EQ(popup.MusicButtons().size(), std::size_t{JukeBoxPopup::kSlotCount});
    for (int slot = 0; slot < JukeBoxPopup::kSlotCount; ++slot) {
        const MusicButtonPresenter& presenter = *popup.MusicButtons()[static_cast<std::size_t>(slot)];
        SCOPED_TRACE(slot);
        // Slots without a song keep their own index as well; with three songs, those from index 3
        // on are inactive.
        EXPECT_EQ(presenter.Data().MusicIndex, slot);
        EXPECT_EQ(presenter.Data().IsActive, slot < 3);
        EXPECT_EQ(presenter.View().Object().IsActiveSelf(), slot < 3);
        if (slot >= 3) {
            EXPECT_EQ(presenter.Data().MusicName, "Empty Slot");
        }
    }
    // A name is shown as it is written, never read as markup.
    EXPECT_EQ(popup.MusicButtons()[1]->View().ButtonRef().GetLabel().Text(), "<b>Two</b>");
}

TEST_F(Jukebox, APickedSongPlaysAtOnceAndKeepsTheOnlyMarkWhileItRepeats) {
    // Set before the popup opens, so the first mark has to come from the stored choice.
    Sound().SetMusicPreference(2);
    JukeBoxPopup& popup = Open();
    EXPECT_EQ(Marked(popup), std::vector<int>{2});

    Press("jukebox.song.0");
    EXPECT_EQ(Sound().CurrentSoundPreferences().ActiveMusicIndex, 0);
    EXPECT_EQ(Sound().GetMusicController().GetCurrentIndex(), 0);
    EXPECT_EQ(Marked(popup), std::vector<int>{0});

    int starts = 0;
    // Subscribed after the press has been handled, so two starts mean that the song ended and
    // began again. The index stays 0, which shows that it is the same song and not the next.
    const auto token = Sound().GetMusicController().OnPlaylistChangedMusic.Subscribe([&starts] { ++starts; });
    Run(2.f);
    EXPECT_GE(starts, 2) << "the chosen song should have come round again";
    EXPECT_EQ(Sound().GetMusicController().GetCurrentIndex(), 0);
    EXPECT_EQ(Marked(popup), std::vector<int>{0});
}

TEST_F(Jukebox, ShuffleShowsAtOnceAndTheMarkThenFollowsEachSongAsItStarts) {
    JukeBoxPopup& popup = Open();
    EXPECT_FALSE(popup.Shuffle().IsOn);
    Press("jukebox.shuffle");
    EXPECT_TRUE(popup.Shuffle().IsOn);
    EXPECT_TRUE(Sound().GetShufflePreference());
    // Which song shuffle plays is not fixed, so only the number of marks is checked here; the loop
    // below compares the mark with the index read at that moment.
    EXPECT_EQ(Marked(popup).size(), 1u);

    for (int song = 0; song < 3; ++song) {
        // Read again in each round, because the song to wait out is the one playing now.
        const int playing = Sound().GetMusicController().GetCurrentIndex();
        ASSERT_TRUE(RunUntilSongOtherThan(playing));
        const int next = Sound().GetMusicController().GetCurrentIndex();
        EXPECT_EQ(Marked(popup), std::vector<int>{next});
        // Each start under shuffle is also kept as the choice, so that switching it off stays on this song.
        EXPECT_EQ(Sound().CurrentSoundPreferences().ActiveMusicIndex, next);
    }

    Press("jukebox.close");
    EXPECT_FALSE(popup.IsOpen());
    // Switched off behind the closed popup, so the next opening must read the stored setting and
    // not its own last state.
    Sound().SetShufflePreference(false);
    EXPECT_FALSE(Open().Shuffle().IsOn);
}

// The first of the popup's parts of that kind that passes `is`.
template <class T, class Is>
const T& Part(const JukeBoxPopup& popup, Is is) {
    for (const T* found : popup.Object().GetAllInChildren<T>())
        if (is(*found))
            return *found;
    // A reference has to be returned, so a part that is not found ends the test with an exception.
    throw std::runtime_error("not on the jukebox");
}

const ui::Image& Picture(const JukeBoxPopup& popup, std::string_view name) {
    return Part<ui::Image>(popup, [name](const ui::Image& image) { return image.Object().Name() == name; });
}

// In every language the title keeps beside the machine and inside the frame, and the shuffle's words keep right of its
// light, shrinking where they must, with shuffle off and on.
TEST_F(Jukebox, TheTitleAndTheShuffleWordsKeepToTheirPlacesInEveryLanguage) {
    JukeBoxPopup& popup = Open();
    const ui::Image& machine = Picture(popup, "Machine");
    // The frame and the light are measured once, before the languages change, and serve as fixed
    // borders. The boxes of the title and the words are measured again in each round.
    const Rect frame = ui::Box::Of(*machine.Object().Parent()).CanvasBounds();
    const Rect light = Picture(popup, "Light").GetBox().CanvasBounds();
    const ui::Label& words =
        Part<ui::Button>(popup, [](const ui::Button& button) { return button.Id() == "jukebox.shuffle"; }).GetLabel();
    for (const LanguageOption& language : OfferedLanguages())
        for (const bool on : {false, true}) {
            SCOPED_TRACE(fmt::format("{} with shuffle {}", language.Code, on ? "on" : "off"));
            LocalizationManager::Instance().SetLocale(std::string(language.Code));
            // The button toggles, so it is pressed only when the state differs from the wanted
            // one. From the second language on, shuffle is still on from the round before.
            if (popup.Shuffle().IsOn != on)
                Press("jukebox.shuffle");
            // Brings the layout up to date with the new texts before any size is read.
            Ui::Current().RefreshLayout();
            // The title is found by its text in the current language, so both the text and the
            // label are looked up anew each time.
            const std::string heading = LocalizedEntryData{"Jukebox.Title"}.Text();
            const ui::Label& title =
                Part<ui::Label>(popup, [&heading](const ui::Label& label) { return label.Text() == heading; });
            const Rect titleBox = title.GetBox().CanvasBounds();
            // The laid text may exceed its box by half a unit at most. The title must stand clear
            // of the machine, while the words may touch the light's edge.
            EXPECT_LE(title.LaidSize().x, titleBox.Width() + 0.5f);
            EXPECT_GT(titleBox.min.x, machine.GetBox().CanvasBounds().max.x);
            EXPECT_LT(titleBox.max.x, frame.max.x);
            const Rect wordsBox = words.GetBox().CanvasBounds();
            EXPECT_GE(wordsBox.min.x, light.max.x);
            EXPECT_LE(words.LaidSize().x, wordsBox.Width() + 0.5f);
        }
}

TEST_F(Jukebox, TheMarksKeepFollowingSongsAfterThePopupHasClosed) {
    Open();
    Press("jukebox.shuffle");
    Press("jukebox.close");
    // The current index is read before the run begins, as the argument, so this waits for the next
    // song to start with the popup already closed.
    ASSERT_TRUE(RunUntilSongOtherThan(Sound().GetMusicController().GetCurrentIndex()));
    // The stored choice must still follow the shuffled song when no popup is open to show it.
    EXPECT_EQ(Sound().CurrentSoundPreferences().ActiveMusicIndex, Sound().GetMusicController().GetCurrentIndex());
}

TEST_F(Jukebox, TheChosenSongAndShuffleComeBackAfterARestart) {
    Open();
    Press("jukebox.song.1");
    Press("jukebox.close");
    // Nothing in the test sets the song again after this launch, so index 1 has to be restored by
    // the game, both as the choice and as the song that plays.
    Launch();
    EXPECT_EQ(Sound().CurrentSoundPreferences().ActiveMusicIndex, 1);
    EXPECT_EQ(Sound().GetMusicController().GetCurrentIndex(), 1);
    EXPECT_EQ(Marked(Open()), std::vector<int>{1});

    Press("jukebox.shuffle");
    Launch();
    EXPECT_TRUE(Sound().GetShufflePreference());
}

TEST_F(Jukebox, TheWorldJukeboxOpensThePopupFromTheMenuWithoutHoverWhileGameInputIsOff) {
    ASSERT_TRUE(StateManager::Instance().IsCurrentState<MenuState>());
    // The button sits on a bare scene object and its handlers are called directly, so no pointer
    // has to find it.
    SceneObject& object = Scene::Current().Root().AddChild("Jukebox");
    JukeBoxButton& button = object.Add<JukeBoxButton>();
    int hovers = 0;
    int clicks = 0;
    const auto hover = button._onHoverEnter.Subscribe([&hovers] { ++hovers; });
    const auto click = button._onClick.Subscribe([&clicks] { ++clicks; });
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_TRUE(button.CursorShouldChange());
    // The button is interactable and changes the cursor in this state, yet entering it raises no
    // hover event; the click still goes through and opens the popup.
    button.OnHoverEnter();
    EXPECT_EQ(hovers, 0);
    button.OnClicked();
    Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(dynamic_cast<JukeBoxPopup*>(PopupManager::Instance().GetActivePopup()));
}

} // namespace
} // namespace velmora
