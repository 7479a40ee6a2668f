#include "app/build_info.hpp"
#include "app/game.hpp"
#include "engine/assets/assets.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/picture.hpp"

#include <atomic>
#include <csignal>
#include <iostream>
#include <random>
#include <thread>

using namespace velmora;

namespace {

using Clock = std::chrono::steady_clock;

// Set by SIGTERM: the loop ends and the game quits as a player does, which saves.
std::atomic<bool> stopAsked{false};

void AskToStop(int) {
    stopAsked = true;
}

bool ReadArguments(int argc, char** argv, EngineOptions& options) {
    for (int index = 1; index < argc; index += 2) {
        const std::string_view name = argv[index];
        if (index + 1 >= argc || (name != "--data-dir" && name != "--assets"))
            return false;
        (name == "--assets" ? options.AssetsFolder : options.DataFolder) = argv[index + 1];
    }
    return true;
}

// The time between frames when the display does not set the pace.
Clock::duration FramePeriod(const Window& window) {
    const double rate = window.TargetFrameRate > 0  ? window.TargetFrameRate
                        : window.RefreshRate() > 0. ? window.RefreshRate()
                                                    : 60.;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1. / rate));
}

void Run(Game& game) {
    Engine& engine = game.GetEngine();
    Window& window = Window::Current();
    Clock::time_point last = Clock::now();
    while (!stopAsked && !engine.IsQuitRequested()) {
        const Clock::time_point begun = Clock::now();
        window.PumpEvents();
        if (stopAsked || engine.IsQuitRequested())
            break;
        game.Step(std::chrono::duration<float>(begun - last).count());
        last = begun;
        if (window.IsMinimised()) {
            // Nothing is seen, so nothing is drawn; the game still keeps time.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        Picture::Current().Draw();
        window.Present();
        // With vsync the swap has already waited; a frame that came back early sleeps the rest of its time.
        std::this_thread::sleep_until(begun + FramePeriod(window) - std::chrono::milliseconds(1));
    }
}

} // namespace

int main(int argc, char** argv) {
    GameOptions options{.Window = WindowKind::Desktop};
    if (!ReadArguments(argc, argv, options.Core)) {
        std::cerr << "usage: velmora [--data-dir DIR] [--assets DIR]\n";
        return 2;
    }
    // A player's game takes its chance and its calendar from the world.
    options.Core.Seed = (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
    options.Core.Calendar = [] { return std::chrono::system_clock::now(); };
    options.Core.DebugBuild = IsDebugBuild();
    options.Core.Lockstep = false;
    std::signal(SIGTERM, AskToStop);
    std::signal(SIGINT, AskToStop);
    try {
        if (options.Core.DataFolder.empty())
            options.Core.DataFolder = DefaultDataFolder("velmora");
        Game game(options);
        // Said once, so that an installed game shows which assets it found.
        std::cerr << "Assets from " << game.GetEngine().GetAssets().PathOf("").string() << '\n';
        Run(game);
    } catch (const std::exception& error) {
        std::cerr << "velmora: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
