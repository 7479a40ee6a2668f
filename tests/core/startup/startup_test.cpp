#include "app/build_info.hpp"
#include "core/framework/service_locator.hpp"
#include "core/save/local_data_service.hpp"
#include "core/startup/game_scene_processor.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {
namespace fs = std::filesystem;

using Startup = GameTest;
using testing::HasSubstr;

int Occurrences(const std::string& text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(Startup, RunsTheWavesInOrderAndAppendsOneReportForEachLaunch) {
    LogCapture log;
    Launch();
    ASSERT_EQ(GameSceneProcessor::CurrentStatus(), GameSceneProcessor::Status::Ready);
    EXPECT_TRUE(Service<LocalDataService>().IsSavingAllowed());
    std::vector<std::size_t> waves;
    for (const std::string_view wave :
         {"Wave 1: Core infrastructure", "Wave 2: Sync managers", "Wave 3: Parallel async initialization",
          "Wave 4: UI + Prestige managers", "Wave 6: SoundManager", "[GameScene] Initialization complete!"}) {
        const auto found =
            std::ranges::find_if(log.Lines, [wave](const std::string& line) { return line.find(wave) != line.npos; });
        ASSERT_NE(found, log.Lines.end()) << wave;
        waves.push_back(static_cast<std::size_t>(found - log.Lines.begin()));
    }
    EXPECT_TRUE(std::ranges::is_sorted(waves));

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
    Options.Core.DebugBuild = false;
    LogCapture log;
    Launch();
    EXPECT_FALSE(fs::exists(Data.Path() / "InitTimings.txt"));
    EXPECT_TRUE(log.Contains("Scene loaded successfully! Load time: "));
    EXPECT_FALSE(log.Contains("Timing"));
}

TEST_F(Startup, AFailedStartUpLogsItAndKeepsSavingClosedSoThatGoodSavesSurvive) {
    Launch();
    Quit();
    const std::string settings = Data.Read("local/Settings.json");
    ASSERT_FALSE(settings.empty());

    const AssetsOverlay assets;
    assets.Write("data/camera.json", "{\"broken\": ");
    Options.Core.AssetsFolder = assets.Path();
    LogCapture log;
    Launch();
    EXPECT_EQ(GameSceneProcessor::CurrentStatus(), GameSceneProcessor::Status::Failed);
    EXPECT_TRUE(log.Contains("Failed to initialize GameSceneProcessor: \n"));
    auto& store = Service<LocalDataService>();
    EXPECT_FALSE(store.IsSavingAllowed());
    EXPECT_FALSE(Await(store.SaveAll()));
    Quit();
    EXPECT_EQ(Data.Read("local/Settings.json"), settings);
}

} // namespace
} // namespace velmora
