#include "core/startup/timing_report.hpp"

#include "core/utility/vlog.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"

#include <fmt/chrono.h>
#include <fstream>

namespace velmora {
namespace {

std::string Rule(char letter) {
    std::string rule(55, letter);
    rule += '\n';
    return rule;
}

std::string Duration(double milliseconds) {
    return fmt::format("{:.2f} ms  ({:.3f} s)\n", milliseconds, milliseconds / 1000.);
}

// Returns the file's path.
std::string Append(const std::string& text) {
    const std::filesystem::path& folder = Engine::Current().Options().DataFolder;
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "InitTimings.txt";
    if (!(std::ofstream(path, std::ios::app) << text << std::flush))
        throw std::runtime_error("Cannot write " + path.string());
    return path;
}

} // namespace

void WriteSceneLoadTiming(std::string_view scene, bool succeeded, double milliseconds) {
    if (!Engine::Current().Options().DebugBuild)
        return;
    const std::string block = fmt::format(
        "\n{}  SceneLoader – Scene load by address\n      Scene   : {}\n      Status  : {}\n      Time    : {}{}",
        Rule('-'), scene, succeeded ? "SUCCESS" : "FAILED", Duration(milliseconds), Rule('='));
    try {
        Log::Info("[SceneLoader] Timing appended → " + Append(block));
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[SceneLoader] Failed to write timing: {}", error.what()));
    }
}

void WriteTimingsToFile(const std::vector<WaveTiming>& timings, double totalMs) {
    const EngineOptions& options = Engine::Current().Options();
    if (!options.DebugBuild)
        return;
    const std::tm now = fmt::localtime(std::chrono::system_clock::to_time_t(Time::Calendar()));
    std::string report = fmt::format("{0}  Game Version: {1}\n   GameSceneProcessor – Initialization Timing Report\n"
                                     "  Generated: {2:%Y-%m-%d %H:%M:%S}\n{0}\n",
                                     Rule('='), options.Version, now);
    for (const WaveTiming& timing : timings)
        report += fmt::format("  {}\n      Time: {}\n", timing.label, Duration(timing.milliseconds));
    report += fmt::format("{}  TOTAL  :  {}{}", Rule('-'), Duration(totalMs), Rule('='));
    try {
        VLog::Log("[GameScene] Timing report saved → " + Append(report));
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("[GameScene] Failed to write timing report: {}", error.what()));
    }
}

} // namespace velmora
