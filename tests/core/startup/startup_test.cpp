/*
 * Launches the whole game and checks its start from the outside: the log, the timing report, the
 * labels on screen and the saved files. A good start goes through its waves in order and opens
 * saving at the end. A start that fails on a broken data file has to tell the player, keep saving
 * closed and still let the game be quit.
 */
#include "app/build_info.hpp"
#include "app/game_scene_processor.hpp"
#include "app/scenes.hpp"
#include "core/framework/service_locator.hpp"
#include "core/save/local_data_service.hpp"
#include "core/startup/loading_curtain.hpp"
#include "engine/ui/widgets.hpp"
#include "support/screen_test.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

using Startup = ScreenTest;
using testing::HasSubstr;

// Counts matches that do not overlap, moving on by the length of the part each time. The part must
// not be empty, or the search would stay in one place and not end.
int Occurrences(const std::string& text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(Startup, RunsTheWavesInOrderAndAppendsOneReportForEachLaunch) {
    // Created before the launch so that it catches the lines of the first wave.
    LogCapture log;
    Launch();
    ASSERT_EQ(GameSceneProcessor::CurrentStatus(), GameSceneProcessor::Status::Ready);
    EXPECT_TRUE(Service<LocalDataService>().IsSavingAllowed());
    std::vector<std::size_t> waves;
    for (const std::string_view wave :
         {"Wave 1: Core infrastructure", "Wave 2: Sync managers", "Wave 3: Parallel async initialization",
          "Wave 4: UI + Prestige managers", "Wave 6: SoundManager", "[GameScene] Initialization complete!"}) {
        // Takes the first line that mentions each wave and keeps its position. Sorted positions
        // then prove the order, whatever other lines lie between them.
        const auto found =
            std::ranges::find_if(log.Lines, [wave](const std::string& line) { return line.find(wave) != line.npos; });
        ASSERT_NE(found, log.Lines.end()) << wave;
        waves.push_back(static_cast<std::size_t>(found - log.Lines.begin()));
    }
    EXPECT_TRUE(std::ranges::is_sorted(waves));

    // The second launch uses the same data folder, so a report that was overwritten instead of
    // appended would show each heading once.
    Launch();
    const std::string report = Data.Read("InitTimings.txt");
    EXPECT_EQ(Occurrences(report, "SceneLoader – "), 2);
    EXPECT_EQ(Occurrences(report, "   GameSceneProcessor – Initialization Timing Report\n"), 2);
    EXPECT_EQ(Occurrences(report, "      Status  : SUCCESS\n"), 2);
    EXPECT_THAT(report, HasSubstr("\n  Wave 5 – Hide loading screen\n      Time: "));
    EXPECT_THAT(report, HasSubstr("\n" + std::string(55, '-') + "\n  TOTAL  :  "));
    EXPECT_THAT(report, HasSubstr(fmt::format("  Game Version: {}\n", GameVersion())));
}

TEST_F(Startup, APlayersBuildWritesNoTimingReport) {
    // Must be set before Launch, which decides from it whether timings are written.
    Options.Core.DebugBuild = false;
    LogCapture log;
    Launch();
    EXPECT_FALSE(fs::exists(Data.Path() / "InitTimings.txt"));
    EXPECT_TRUE(log.Contains("Scene loaded successfully! Load time: "));
    EXPECT_FALSE(log.Contains("Timing"));
}

bool ShowsText(std::string_view part) {
    // Labels that are inactive or disabled do not count, so a match means the text is switched on
    // and not merely present in the scene.
    for (const ui::Label* label : Scene::Current().Root().GetAllInChildren<ui::Label>())
        if (label->IsActiveAndEnabled() && label->Text().find(part) != std::string::npos)
            return true;
    return false;
}

// The files are read while the scene is built, in the first wave before the curtain exists, and in a later wave.
TEST_F(Startup, AFailedStartUpTellsThePlayerWhichFileAndKeepsSavingClosedSoThatGoodSavesSurvive) {
    const struct {
        std::string_view file;
        std::string_view logged;
    } cases[] = {
        {"data/floor/layout.json", "Failed to load scene after "},
        {"data/camera.json", "Failed to initialize GameSceneProcessor: \n"},
        {"data/economy/upgrades.json", "Failed to initialize GameSceneProcessor: \n"},
    };
    for (const auto& [file, logged] : cases) {
        SCOPED_TRACE(file);
        // A complete run on the good assets comes first and leaves a settings file, which is the
        // save that the broken start must not change.
        Launch();
        Quit();
        const std::string settings = Data.Read("local/Settings.json");
        ASSERT_FALSE(settings.empty());

        const AssetsOverlay assets;
        // The JSON breaks off after the key, so reading the file fails while the file itself
        // exists.
        assets.Write(file, "{\"broken\": ");
        Options.Core.AssetsFolder = assets.Path();
        LogCapture log;
        // A scene that cannot be built never starts up, so Launch would wait for good.
        LaunchEmpty();
        BuildBootScene();
        Run(2.f);
        EXPECT_NE(GameSceneProcessor::CurrentStatus(), GameSceneProcessor::Status::Ready);
        EXPECT_TRUE(log.Contains(logged));
        EXPECT_TRUE(ShowsText("The casino could not open"));
        EXPECT_TRUE(ShowsText(file));
        EXPECT_FALSE(ShowsText("Shuffling the decks"));
        auto& store = Service<LocalDataService>();
        EXPECT_FALSE(store.IsSavingAllowed());
        // An explicit save must report failure as well, and not just the flag that says saving is
        // closed.
        EXPECT_FALSE(Await(store.SaveAll()));

        Press(LoadingCurtain::kQuitId);
        EXPECT_TRUE(Engine::Current().IsQuitRequested());
        Quit();
        // Compared after quitting, so a save made on the way out would be noticed too.
        EXPECT_EQ(Data.Read("local/Settings.json"), settings);
        // Goes back to the usual assets, because the next case begins with a launch that has to
        // succeed.
        Options.Core.AssetsFolder.clear();
    }
}

} // namespace
} // namespace velmora
