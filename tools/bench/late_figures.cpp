/*
 * Plays a late-game save and prints how long start-up, steps and frames take, how many coins,
 * autosaves and jackpots the timed stretch saw, and how much memory the process holds. LateGame
 * owns a private copy of the save and the game run from it; StartToMenu has to come first, as it
 * creates the game, then OpenShop drives it by mouse clicks to the state being measured. Frames
 * are timed before the long run of undrawn steps, and the optional soak comes last, so that it
 * touches none of the other figures.
 */
#include "bench/late_figures.hpp"

#include "app/build_info.hpp"
#include "app/game.hpp"
#include "app/game_scene_processor.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/base/files.hpp"
#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "hud/root/hud_manager.hpp"
#include "menus/main_menu/main_menu_popup.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <ostream>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One more round is run and thrown away; an odd count leaves a true middle value for the median.
constexpr int kFrameRounds = 31;
// Three autosaves fall in this stretch, and jackpots by the dozen on a full floor.
constexpr int kTimedSteps = 3 * 60 * 60;
constexpr int kSoakHours = 8;
// 216,000 steps, at 60 to the second.
constexpr int kStepsPerHour = 60 * 60 * 60;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Picks from the sorted copy without interpolating. Of 10,800 steps, 0.99 picks index 10,692, with
// 107 values above it; a fraction of 1 would land one past the end, so it is held to the last
// index and gives the maximum. The list must not be empty.
double Percentile(std::vector<double> values, double fraction) {
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

// What the process holds now, or the most that it ever held.
double ResidentMegabytes(std::string_view field) {
    // Linux lists these fields as a name, a colon and a number in kB. The check for the colon
    // stops a field from matching a longer name that begins alike, and std::stod skips the padding
    // and stops at the unit: 524288 kB gives 512.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::stod(line.substr(field.size() + 1)) / 1024.;
    throw std::runtime_error("the process's memory cannot be read");
}

// The total of ordinary and mega jackpots over all machine types since the save began counting, so
// a stretch is measured as the difference of two calls.
std::int64_t Jackpots() {
    const StatsData& stats = StatsManager::Instance().StatsData();
    std::int64_t count = 0;
    for (const auto& [type, hits] : stats.TotalJackpotPerMachine.Value())
        count += hits;
    for (const auto& [type, hits] : stats.TotalMegaJackpotPerMachine.Value())
        count += hits;
    return count;
}

// A mouse click on a control, found by its id as a player finds it by eye.
void Click(Game& game, std::string_view id) {
    // The control must be on screen and pressable already; callers wait for that with StepUntil or
    // a check of the game's state. The point is looked up once, before the pointer moves.
    const std::optional<PressTarget> target = PressTargets::Current().Find(id);
    if (!target || !target->Pressable)
        throw std::runtime_error(fmt::format("the late floor has no {} to press", id));
    Input& input = Input::Current();
    // Each event gets a step of its own to be handled, and the button stays down for four, so the
    // game sees a move, a press and a release in separate frames.
    input.Push(MouseMoveEvent{target->Point});
    game.Step();
    input.Push(MouseButtonEvent{MouseButton::Left, true});
    for (int frame = 0; frame < 4; ++frame)
        game.Step();
    input.Push(MouseButtonEvent{MouseButton::Left, false});
    game.Step();
}

template <class Condition>
void StepUntil(Game& game, std::string_view what, Condition condition) {
    // The condition is tested before the first step, so one that already holds costs nothing.
    // After about 3,600 steps it gives up, and the message names the goal that was not reached.
    for (int frame = 0; !condition(); ++frame) {
        if (frame > 60 * 60)
            throw std::runtime_error(fmt::format("the late game never got to {}", what));
        game.Step();
    }
}

// Owns the temporary save folder and the game that runs in it. The game is absent until
// StartToMenu has been called, and the methods that use it rely on that.
class LateGame {
public:
    // The copy takes the autosaves, so the save folder passed in stays as it was from run to run.
    // The fresh GUID keeps runs from sharing a folder.
    explicit LateGame(const fs::path& save) : _data(fs::temp_directory_path() / ("velmora-bench-late-" + NewGuid())) {
        fs::create_directories(_data);
        fs::copy(save, _data, fs::copy_options::recursive);
    }
    ~LateGame() {
        // Ends the game first. Left to the members' own destruction it would outlive this body,
        // and with it the removal of the folder it saves into.
        _game.reset();
        std::error_code ignored;
        fs::remove_all(_data, ignored);
    }
    // A copy would name the same folder, and the first of the two to go would delete it under the
    // other.
    LateGame(const LateGame&) = delete;
    LateGame& operator=(const LateGame&) = delete;

    // As the player's own loop starts it: real time between frames, and every frame drawn.
    double StartToMenu() {
        // The clock starts before the game is built, so construction counts as start-up and also
        // goes into the first frame's elapsed time.
        const Clock::time_point begun = Clock::now();
        _game.emplace(
            GameOptions{.Core = {.DataFolder = _data, .Seed = 11, .DebugBuild = IsDebugBuild(), .Lockstep = false},
                        .ScreenSize = {1280, 720},
                        .Window = WindowKind::Offscreen});
        Clock::time_point last = begun;
        for (int frame = 0;; ++frame) {
            if (frame > 60 * 60)
                throw std::runtime_error("the late game's menu never opened");
            const Clock::time_point now = Clock::now();
            _game->Step(std::chrono::duration<float>(now - last).count());
            last = now;
            // The popup manager may not exist yet in the early frames, hence the null check.
            const PopupManager* popups = PopupManager::TryInstance();
            const bool menuShown = popups && dynamic_cast<MainMenuPopup*>(popups->GetActivePopup());
            // The menu is looked for before drawing but the time is taken after, so the figure
            // includes the first frame that shows the menu.
            DrawFrame();
            if (menuShown)
                return Milliseconds(Clock::now() - begun);
        }
    }

    // Through the curtain and the menu onto the floor, and the shop opened, by presses.
    void OpenShop() {
        Game& game = *_game;
        StepUntil(game, "the end of start-up",
                  [] { return GameSceneProcessor::CurrentStatus() != GameSceneProcessor::Status::Starting; });
        // The wait above ends on any status other than Starting, failure included, so success is
        // checked apart.
        if (GameSceneProcessor::CurrentStatus() != GameSceneProcessor::Status::Ready)
            throw std::runtime_error("the late game failed to start");
        StepUntil(game, "a pressable play button", [] {
            const auto play = PressTargets::Current().Find("menu.play");
            return play && play->Pressable;
        });
        Click(game, "menu.play");
        StepUntil(game, "the floor", [] { return HudManager::Instance().CurrentState() == HudState::Normal; });
        // Needs the HUD in its normal state, which the wait above ensures. The 60 steps after it
        // give the shop time to open before anything is measured.
        Click(game, "hub.open");
        for (int frame = 0; frame < 60; ++frame)
            game.Step();
    }

    void DrawFrame() {
        Picture::Current().Draw();
        Window::Current().GetRenderer().Finish();
    }

    Game& Running() { return *_game; }
    const fs::path& Data() const { return _data; }

private:
    fs::path _data;
    std::optional<Game> _game;
};

struct FrameTiming {
    double frameMs = 0.;
    double bareMs = 0.;
    int drawCalls = 0;
};

// Each round steps the game, then draws its frame and the same quads again in a bare loop, so that both see the same
// load on the machine.
FrameTiming TimeFrames(LateGame& late) {
    Renderer& renderer = Window::Current().GetRenderer();
    std::vector<double> frames, bare, calls;
    for (int round = 0; round < kFrameRounds + 1; ++round) {
        // The step stays outside both timings; only drawing is measured here.
        late.Running().Step();
        // Keeping is on just for this one frame, so the bare loop repeats exactly the quads of the
        // frame drawn beside it.
        KeepQuads(renderer, true);
        const Clock::time_point begun = Clock::now();
        late.DrawFrame();
        const Clock::time_point drawn = Clock::now();
        KeepQuads(renderer, false);
        if (!DrawKeptQuadsBare(renderer))
            throw std::runtime_error("the late game is not drawn by GL");
        const Clock::time_point bareDrawn = Clock::now();
        // The first round fills the atlas.
        if (round == 0)
            continue;
        frames.push_back(Milliseconds(drawn - begun));
        bare.push_back(Milliseconds(bareDrawn - drawn));
        calls.push_back(renderer.DrawCalls());
    }
    // Medians for the two times, but the highest draw-call count of the rounds.
    return {Percentile(frames, 0.5), Percentile(bare, 0.5), static_cast<int>(Percentile(calls, 1.))};
}

// A missing file gives the smallest possible time instead of throwing, so its first appearance
// counts as a change.
fs::file_time_type SavedAt(const fs::path& data) {
    std::error_code ignored;
    return fs::last_write_time(data / "local/Currency.json", ignored);
}

} // namespace

void PrintLateFigures(const fs::path& save, bool soak, std::ostream& out) {
    // Its destructor ends the game and removes the copied save on the way out, after an exception
    // too.
    LateGame late(save);
    const double startup = late.StartToMenu();
    late.OpenShop();
    Game& game = late.Running();
    const int coinsAtStart = CoinsManager::Instance().CoinCount();

    const FrameTiming frames = TimeFrames(late);

    // Without drawing, as fast as the steps go. The autosaves are counted by the file they rewrite.
    std::vector<double> steps;
    steps.reserve(kTimedSteps);
    const std::int64_t jackpotsBefore = Jackpots();
    fs::file_time_type savedAt = SavedAt(late.Data());
    int autosaves = 0;
    std::int64_t coinsSeen = 0;
    Clock::duration total{};
    for (int step = 0; step < kTimedSteps; ++step) {
        // Only the step lies between the two clock readings; the coin count and the file check
        // below are left out of the figures.
        const Clock::time_point begun = Clock::now();
        game.Step();
        const Clock::duration took = Clock::now() - begun;
        total += took;
        steps.push_back(Milliseconds(took));
        coinsSeen += CoinsManager::Instance().CoinCount();
        // Asks the file system once in 60 steps rather than at each one. Any change of the write
        // time counts as one autosave, so saves must lie further apart than that to be told apart.
        if (step % 60 == 0) {
            if (const fs::file_time_type now = SavedAt(late.Data()); now != savedAt) {
                savedAt = now;
                ++autosaves;
            }
        }
    }
    const double median = Percentile(steps, 0.5);
    // Game time over clock time gives the speed: 180 game seconds stepped through in 9 real ones
    // would print 20. The peak memory printed last is read before the soak, so it covers start-up,
    // drawing and the timed steps alone.
    const double gameSeconds = kTimedSteps * Game::kFixedStep;
    out << "late_realtime_x " << gameSeconds / std::chrono::duration<double>(total).count() << '\n'
        << "late_step_ms_median " << median << '\n'
        << "late_step_ms_p99 " << Percentile(steps, 0.99) << '\n'
        << "late_step_ms_max " << Percentile(steps, 1.) << '\n'
        << "late_p99_over_median " << Percentile(steps, 0.99) / median << '\n'
        << "late_timed_autosaves " << autosaves << '\n'
        << "late_timed_jackpots " << Jackpots() - jackpotsBefore << '\n'
        << "late_coins_at_start " << coinsAtStart << '\n'
        << "late_coins_mean " << static_cast<double>(coinsSeen) / kTimedSteps << '\n'
        << "late_frame_ms " << frames.frameMs << '\n'
        << "late_bare_ms " << frames.bareMs << '\n'
        << "late_frame_vs_bare " << frames.frameMs / frames.bareMs << '\n'
        << "late_draw_calls " << frames.drawCalls << '\n'
        << "startup_ms " << startup << '\n'
        << "rss_mb " << ResidentMegabytes("VmHWM") << '\n';

    if (!soak)
        return;
    // An hour in, the pools and caches have grown to what the floor needs; what grows after that is a leak. A frame
    // is drawn every game minute, so that the picture's caches take part.
    double afterFirstHour = 0.;
    for (int hour = 0; hour < kSoakHours; ++hour) {
        for (int step = 0; step < kStepsPerHour; ++step) {
            game.Step();
            if (step % 3600 == 0)
                late.DrawFrame();
        }
        // Taken at the end of the first hour, so the growth printed below is that of the seven
        // hours that follow.
        if (hour == 0)
            afterFirstHour = ResidentMegabytes("VmRSS");
    }
    out << "soak_rss_mb_hour1 " << afterFirstHour << '\n'
        << "soak_rss_mb_hour8 " << ResidentMegabytes("VmRSS") << '\n'
        << "soak_growth_mb " << ResidentMegabytes("VmRSS") - afterFirstHour << '\n';
}

} // namespace velmora
