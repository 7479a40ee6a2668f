/*
 * Sets up and drives a whole game inside a test, with temporary data folders, a linked mirror of
 * the assets and a log recorder to support it. The fixture holds at most one game, and each launch
 * quits the old one before building the next on the same data folder. Run and RunUntil turn
 * seconds into counts of fixed steps, so test durations do not depend on the machine's speed.
 */
#include "support/test_game.hpp"

#include "app/build_info.hpp"
#include "app/game_scene_processor.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/base/files.hpp"
#include "engine/math/math.hpp"
#include "hud/root/hud_manager.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"

#include <fstream>

namespace velmora {
namespace fs = std::filesystem;

TempFolder::TempFolder() : _path(fs::temp_directory_path() / ("velmora-test-" + NewGuid())) {
    fs::create_directories(_path);
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

void TempFolder::Write(std::string_view relativePath, std::string_view text) const {
    const fs::path path = _path / relativePath;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed and complete when this statement ends.
    std::ofstream(path, std::ios::binary) << text;
}

std::string TempFolder::Read(std::string_view relativePath) const {
    return ReadFile(_path / relativePath).value_or("");
}

AssetsOverlay::AssetsOverlay() {
    const fs::path source = DefaultAssetsFolder();
    // A folder is visited before its contents, so the parent of each link already exists. Folders
    // are real and only files are links, which lets Write add files without touching the source.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        const fs::path target = Path() / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target);
        else
            fs::create_symlink(entry.path(), target);
    }
}

void AssetsOverlay::Write(std::string_view relativePath, std::string_view text) const {
    const fs::path path = Path() / relativePath;
    fs::create_directories(path.parent_path());
    // Never through the link, which would change the game's own file.
    fs::remove(path);
    std::ofstream(path, std::ios::binary) << text;
}

// The lists are declared before the sink, so they exist before it can call back and outlive it.
LogCapture::LogCapture()
    : _sink([this](LogLevel level, std::string_view message) {
          Lines.emplace_back(message);
          if (level == LogLevel::Warning)
              Warnings.emplace_back(message);
          if (level == LogLevel::Error)
              Errors.emplace_back(message);
      }) {}

// Counts lines, not occurrences: a line that holds the text twice counts once.
int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(
        std::ranges::count_if(Lines, [text](const std::string& line) { return line.find(text) != line.npos; }));
}

GameTest::GameTest() {
    Options.Core.DataFolder = Data.Path();
    Options.Boot = false;
    LaunchEmpty();
}

void GameTest::Launch() {
    LaunchEmpty();
    // Runs between construction and Boot, when the new game exists but has not started up.
    if (BeforeBoot)
        BeforeBoot();
    _game->Boot();
    if (!RunUntil([] { return GameSceneProcessor::CurrentStatus() != GameSceneProcessor::Status::Starting; }))
        throw std::runtime_error("Start-up did not finish");
}

void GameTest::LaunchOnTheFloor() {
    Data.Write("local/Difficulty.json",
               R"({"GameDifficultyManager:0":{"CoreDifficultyData":{"GameDifficulty":1,"IsPreferenceSet":true}}})");
    Data.Write("local/Tutorial.json", R"({"TutorialManager:0":{"TutorialCore":{"WelcomeTutorialCompleted":true}}})");
    Launch();
    PopupManager::Instance().CloseActivePopup();
    StateManager::Instance().ChangeState<GameMainState>();
    HudManager::Instance().ChangeHudState(HudState::Normal);
    Run(0.5f);
}

void GameTest::EnterFloor() {
    StateManager::Instance().ChangeState<GameMainState>();
    PopupManager* popups = PopupManager::TryInstance();
    // Only the mode selection is closed; another active popup stays open.
    if (popups && dynamic_cast<GameModeSelectionPopup*>(popups->GetActivePopup()))
        popups->CloseActivePopup();
}

void GameTest::LaunchEmpty() {
    Quit();
    _game.emplace(Options);
}

void GameTest::UseSave(std::string_view name) {
    // Quitting saves, so it must come before the copy or it could write over the copied files. No
    // game runs afterwards, so launch one before stepping.
    Quit();
    fs::copy(SourceFolder() / "tests/saves" / name, Data.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void GameTest::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame)
        _game->Step();
}

void GameTest::Run(float seconds) {
    Step(RoundToInt(seconds / Game::kFixedStep));
}

// The condition is tested before the first step and again after the last, so one that already
// holds costs no frames.
bool GameTest::RunUntil(const std::function<bool()>& condition, float maxSeconds) {
    for (int frames = RoundToInt(maxSeconds / Game::kFixedStep); !condition(); --frames) {
        if (frames == 0)
            return false;
        Step();
    }
    return true;
}

} // namespace velmora
