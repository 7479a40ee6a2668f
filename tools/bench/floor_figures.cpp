/*
 * Times the simulation step of a populated casino floor, first at a base size and then with four
 * times the machines and gamblers, and prints both times with their ratio. WriteSave prepares a
 * data folder that a new Game starts from; TimeFloor then measures the running floor, is called
 * again once the extra items are spawned, and reads its counts from the game's singleton managers.
 * The base must be timed before the floor grows, since both timings use the same game.
 */
#include "bench/floor_figures.hpp"

#include "app/game.hpp"
#include "app/game_scene_processor.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/base/files.hpp"
#include "engine/pathfinding/path_agent.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Nine rounds of 60 steps give 540 timed steps for each floor size, after 600 untimed ones.
constexpr int kRounds = 9;
constexpr int kFramesPerRound = 60;
constexpr int kWarmUpFrames = 600;

// A quarter of the floor's machines, every kind among them, and gamblers to match.
const std::vector<std::pair<int, int>> kBaseMachines{{1, 3}, {2, 2}, {3, 2}, {5, 1}, {6, 1}, {7, 1}};
// What is spawned on top of the base. The base has 10 machines and these add 30, which makes the
// 40 of the fourfold floor; change one list and the other must follow, or the 4x figures are
// misnamed.
const std::vector<std::pair<int, int>> kMoreMachines{{1, 7}, {2, 6}, {3, 5}, {5, 5}, {6, 4}, {7, 3}};
constexpr int kBaseGamblers = 8;

// Takes its own copy, so the caller's order is kept. The list must not be empty; with nine rounds
// the result is the fifth smallest, which a single slow round hardly moves.
double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The stream is a temporary, so the file is flushed and closed before the call returns and the
// game can read it at once.
void Write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A floor with the base machines and gamblers, every kind open to them, and the rules already chosen.
void WriteSave(const fs::path& data) {
    // Joins the pairs into JSON members, \"1\":3,\"2\":2 and so on, with a comma before each but
    // the first.
    std::string stacks;
    for (const auto& [id, count] : kBaseMachines)
        stacks += fmt::format("{}\"{}\":{}", stacks.empty() ? "" : ",", id, count);
    // Doubled braces are literal ones to fmt; the single pair in the middle takes the stacks.
    Write(data / "local/MachinesData.json",
          fmt::format(R"({{"SlotMachinesManager:0":{{"MachinesCore":{{"MachineStacks":{{{}}}}}}}}})", stacks));
    Write(data / "local/HelperData.json",
          fmt::format(R"({{"HelperManager:0":{{"Core":{{"GamblerStacks":[{{"key":4,"value":{}}}],"Skins":[],)"
                      R"("UnlockedGamblerSkins":["lou","tourist","chef","nana","duck"]}}}}}})",
                      kBaseGamblers));
    Write(data / "local/UpgradeProgress.json",
          R"({"UpgradesManager:0":{"Core":{"UpgradeLevels":[{"key":802,"value":1},{"key":803,"value":1},)"
          R"({"key":804,"value":1},{"key":805,"value":1},{"key":806,"value":1}],"HideMaxedUpgrades":false}}})");
    Write(data / "local/Tutorial.json",
          R"({"TutorialManager:0":{"TutorialCore":{"WelcomeTutorialCompleted":true,"PanningIntroduced":true,)"
          R"("ZoomingIntroduced":true}}})");
    Write(data / "local/Difficulty.json",
          R"({"GameDifficultyManager:0":{"CoreDifficultyData":{"GameDifficulty":1,"IsPreferenceSet":true}}})");
}

// A running total over the gamblers now on the floor, skipping handles that no longer point at
// one. TimeFloor subtracts two readings to get the searches of its own stretch.
int SearchCount() {
    int searches = 0;
    for (const Handle<GamblerCharacter>& gambler : GamblerManager::Instance().SpawnedGamblers())
        if (gambler)
            searches += gambler->Agent().SearchCount();
    return searches;
}

struct FloorTiming {
    double stepMicros = 0.;
    double searchesPerGamblerSecond = 0.;
};

// Steps the floor until it has settled, then times whole rounds and divides by their frames, so
// the clock is read only twice per 60 steps.
FloorTiming TimeFloor(Game& game) {
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        game.Step();
    std::vector<double> rounds;
    const int searchesBefore = SearchCount();
    const int spinsBefore = StatsManager::Instance().GetTotalSpins();
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point begun = Clock::now();
        for (int frame = 0; frame < kFramesPerRound; ++frame)
            game.Step();
        rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begun).count() / kFramesPerRound);
    }
    // Game time, not time on the clock, so the search rate does not depend on how fast the machine
    // runs. If the 540 steps make 9 seconds, 576 searches by 32 gamblers give a rate of 2.
    const double seconds = kRounds * kFramesPerRound * Game::kFixedStep;
    const auto gamblers = static_cast<double>(GamblerManager::Instance().SpawnedGamblers().size());
    // A floor whose gamblers stand still would time nothing worth a figure.
    if (StatsManager::Instance().GetTotalSpins() == spinsBefore)
        throw std::runtime_error("the bench floor's gamblers played no machine");
    return {Median(rounds), (SearchCount() - searchesBefore) / (gamblers * seconds)};
}

} // namespace

void PrintFloorFigures(std::ostream& out) {
    const fs::path data = fs::temp_directory_path() / ("velmora-bench-floor-" + NewGuid());
    WriteSave(data);
    {
        // The inner block ends the game before its data folder is removed below.
        Game game({.Core = {.DataFolder = data}, .ScreenSize = {1280, 720}, .Window = WindowKind::Offscreen});
        for (int frame = 0; GameSceneProcessor::CurrentStatus() == GameSceneProcessor::Status::Starting; ++frame) {
            // Start-up gets about 3,600 steps, so a floor that never gets ready ends the bench
            // with an error instead of hanging it.
            if (frame > 60 * 60)
                throw std::runtime_error("the floor's start-up did not finish");
            game.Step();
        }
        StateManager::Instance().ChangeState<GameMainState>();
        // Payouts are credited rather than thrown, so that the coins' own figures stay out of this one.
        CoinsManager::Instance().SetMaxCoinsOnScreen(1);
        const FloorTiming base = TimeFloor(game);
        // Read before the spawning below, which changes the count.
        const std::size_t baseMachines = SlotMachinesManager::Instance().SpawnedMachines().size();
        for (const auto& [id, count] : kMoreMachines)
            (void)ItemsManager::Instance().SpawnItemByID(id, count);
        (void)ItemsManager::Instance().SpawnItemByID(static_cast<int>(GamblerType::DefaultGambler), 3 * kBaseGamblers);
        // Warms up again inside TimeFloor, so the newcomers have 600 steps to spread out before
        // they are timed. With 24 added to the first 8 there are 32 gamblers. A scaling figure of
        // 4 means the step time grew in line with the floor; more means it grew faster.
        const FloorTiming full = TimeFloor(game);
        out << "floor_step_us_base " << base.stepMicros << '\n'
            << "floor_step_us_4x " << full.stepMicros << '\n'
            << "floor_scaling_4x " << full.stepMicros / base.stepMicros << '\n'
            << "floor_machines_base " << baseMachines << '\n'
            << "floor_machines_4x " << SlotMachinesManager::Instance().SpawnedMachines().size() << '\n'
            << "floor_gamblers_4x " << GamblerManager::Instance().SpawnedGamblers().size() << '\n'
            << "floor_path_searches_per_gambler_second " << full.searchesPerGamblerSecond << '\n';
    }
    // The error code keeps a failed removal from throwing once the figures are printed.
    std::error_code ignored;
    fs::remove_all(data, ignored);
}

} // namespace velmora
