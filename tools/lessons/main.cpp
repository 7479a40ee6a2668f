// Opens every tutorial panel over a new casino floor in the real game and saves a picture of each, without a display.
#include "app/game.hpp"
#include "app/game_scene_processor.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/base/files.hpp"
#include "engine/render/picture.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"

#include <fmt/format.h>
#include <fstream>
#include <iostream>

using namespace velmora;

namespace {

namespace fs = std::filesystem;

// Wide 16:9, wider 20:9 and 4:3 screens. Each one gets a game of its own, so with the default list
// every panel is opened three times.
constexpr std::array<Vec2Int, 3> kSizes{{{1280, 720}, {2400, 1080}, {1024, 768}}};
// 1800 steps bound a single wait, so a condition that never comes true ends in an error and not in
// an endless loop.
constexpr int kMostFrames = 60 * 30;

// The condition is tested before each step, so one that already holds costs no frame, and once
// more at the end so that the last step counts too.
bool StepUntil(Game& game, const std::function<bool()>& condition) {
    for (int frame = 0; frame < kMostFrames; ++frame) {
        if (condition())
            return true;
        game.Step();
    }
    return condition();
}

void Step(Game& game, int frames) {
    for (int frame = 0; frame < frames; ++frame)
        game.Step();
}

// Onto the floor as a player who has chosen the house rules, with the HUD up.
void EnterFloor(Game& game) {
    if (!StepUntil(game, [] { return GameSceneProcessor::CurrentStatus() == GameSceneProcessor::Status::Ready; }))
        throw std::runtime_error("start-up did not finish");
    Step(game, 60);
    GameDifficultyManager::Instance().SetGameModePreferenceSetForFirstTime(true);
    PopupManager::Instance().CloseActivePopup();
    StateManager::Instance().ChangeState<GameMainState>();
    HudManager::Instance().ChangeHudState(HudState::Normal);
    Step(game, 90);
}

void Shoot(Game& game, const fs::path& folder, std::string_view name, Vec2Int size) {
    TutorialManager& tutorials = TutorialManager::Instance();
    tutorials.Open(name, true);
    // The name is compared as well, so another panel that happens to be active does not pass for
    // the one asked for. The pointer is tested before IsArmed because there may be no active panel
    // yet.
    if (!StepUntil(game, [&] {
            const TutorialPanelBase* panel = tutorials.ActivePanel();
            return tutorials.ActivePanelName() == name && panel && panel->IsArmed();
        }))
        throw std::runtime_error(fmt::format("{} never became ready to dismiss", name));
    // Past the prompt's fade and any pan or zoom lesson's typing.
    Step(game, 5 * 60);
    // The size is part of the name, as in WelcomeTutorialPanel-1280x720.png, because all sizes
    // save into the same folder and would otherwise overwrite each other.
    const fs::path file = folder / fmt::format("{}-{}x{}.png", name, size.x, size.y);
    Picture::Current().SaveScreenshot(file);
    std::cout << file.string() << '\n';
    tutorials.Close(name);
    HudManager::Instance().ChangeHudState(HudState::Normal);
    Step(game, 10);
}

// A new GUID in the folder name gives each size an empty data folder, so nothing saved during one
// run carries over to the next.
void RunSize(const fs::path& folder, Vec2Int size, std::string_view locale, const std::vector<std::string>& names) {
    const fs::path data = fs::temp_directory_path() / ("velmora-lessons-" + NewGuid());
    if (!locale.empty()) {
        fs::create_directories(data / "local");
        // The doubled braces are escapes for fmt: "de" gives
        // {"Localization:0":{"LocalizationCoreData":{"LocaleCode":"de"}}}. The stream is a
        // temporary, so the file is written and closed before the game below is built.
        std::ofstream(data / "local" / "Settings.json", std::ios::binary)
            << fmt::format(R"({{"Localization:0":{{"LocalizationCoreData":{{"LocaleCode":"{}"}}}}}})", locale);
    }
    {
        // The inner block destroys the game before its data folder is removed.
        Game game({.Core = {.DataFolder = data}, .ScreenSize = size, .Window = WindowKind::Offscreen});
        EnterFloor(game);
        for (const std::string& name : names)
            Shoot(game, folder, name, size);
    }
    // With an error code remove_all does not throw on a file system error, so a folder that cannot
    // be deleted does not fail the run.
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: velmora-lessons FOLDER [--locale CODE] [PANEL...]\n";
        return 1;
    }
    const fs::path folder = argv[1];
    std::vector<std::string> names(argv + 2, argv + argc);
    std::string locale;
    // The option counts only straight after the folder and with a code behind it. Both words are
    // then erased, so "--locale de ZoomingTutorialPanel" leaves one panel name.
    if (names.size() >= 2 && names[0] == "--locale") {
        locale = names[1];
        names.erase(names.begin(), names.begin() + 2);
    }
    if (names.empty())
        names = {"WelcomeTutorialPanel",
                 "UpgradesTabTutorialPanel",
                 "InfoTabTutorialPanel",
                 "ItemsTabTutorialPanel",
                 "RebootTabTutorialPanel",
                 "MaxRamCapacityTutorialPanel",
                 "RebootPreviewTutorialPanel",
                 "MuckoBoardTutorialPanel",
                 "MuckoMachineTutorialPanel",
                 "CustomizeTutorialPanel",
                 "BoosterIntroductionTutorialPanel",
                 "BoosterHubIntroTutorialPanel",
                 "TiredOfClickingTutorialPanel",
                 "PanningTutorialPanel",
                 "ZoomingTutorialPanel"};
    // The first panel that fails ends the whole run with exit code 1; pictures saved before it
    // stay in the folder.
    try {
        fs::create_directories(folder);
        for (const Vec2Int size : kSizes)
            RunSize(folder, size, locale, names);
    } catch (const std::exception& error) {
        std::cerr << "velmora-lessons: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
