/*
 * Formats timing blocks and appends them to one text file in the data folder, in debug builds
 * only. Both writers build their whole block first and hand it to Append, which checks that an
 * existing file begins like one of these blocks before adding to it. Errors thrown by Append are
 * logged by the writers, so a failed report does not stop start-up.
 */
#include "core/startup/timing_report.hpp"

#include "core/utility/vlog.hpp"
#include "engine/base/log.hpp"
#include "engine/engine.hpp"

#include <fmt/chrono.h>
#include <fstream>

namespace velmora {
namespace {

// 55 letters and a line break, 56 characters in all.
std::string Rule(char letter) {
    std::string rule(55, letter);
    rule += '\n';
    return rule;
}

// 1500 gives "1500.00 ms  (1.500 s)". The line break at the end lets a rule follow directly.
std::string Duration(double milliseconds) {
    return fmt::format("{:.2f} ms  ({:.3f} s)\n", milliseconds, milliseconds / 1000.);
}

// Every block that the game writes begins with one of its rules.
bool IsTimingReport(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // One character more than a rule, because a scene-load block has a line break before its rule.
    std::string start(Rule('=').size() + 1, '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    // Cut to what was really read, so a short file is not compared with padding. An empty file
    // counts as the game's.
    start.resize(static_cast<std::size_t>(file.gcount()));
    return start.empty() || start.starts_with(Rule('=')) || start.starts_with('\n' + Rule('-'));
}

// Returns the file's path, or nothing when a file of that name is not the game's: the data folder may be the
// player's, and what it holds is never added to.
std::optional<std::string> Append(const std::string& text) {
    const std::filesystem::path& folder = Engine::Current().Options().DataFolder;
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "InitTimings.txt";
    // With an error code, exists reports trouble as false instead of throwing.
    std::error_code missing;
    if (std::filesystem::exists(path, missing) && !IsTimingReport(path)) {
        Log::Warning(fmt::format("{} is not a timing report of the game, so it is left as it is", path.string()));
        return std::nullopt;
    }
    // Flushed inside the condition, so a write that fails only when the buffer is emptied is
    // noticed too.
    if (!(std::ofstream(path, std::ios::app) << text << std::flush))
        throw std::runtime_error("Cannot write " + path.string());
    return path.string();
}

} // namespace

void WriteSceneLoadTiming(std::string_view scene, bool succeeded, double milliseconds) {
    if (!Engine::Current().Options().DebugBuild)
        return;
    // The opening line break and dashed rule must keep matching IsTimingReport, since this block
    // may be the first in the file.
    const std::string block = fmt::format(
        "\n{}  SceneLoader – Scene load by address\n      Scene   : {}\n      Status  : {}\n      Time    : {}{}",
        Rule('-'), scene, succeeded ? "SUCCESS" : "FAILED", Duration(milliseconds), Rule('='));
    try {
        if (const auto path = Append(block))
            Log::Info("[SceneLoader] Timing appended → " + *path);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("[SceneLoader] Failed to write timing: {}", error.what()));
    }
}

void WriteTimingsToFile(const std::vector<WaveTiming>& timings, double totalMs) {
    const EngineOptions& options = Engine::Current().Options();
    if (!options.DebugBuild)
        return;
    const std::tm now = fmt::localtime(std::chrono::system_clock::to_time_t(Time::Calendar()));
    // The same holds for the rule of equals signs that opens this report.
    std::string report = fmt::format("{0}  Game Version: {1}\n   GameSceneProcessor – Initialization Timing Report\n"
                                     "  Generated: {2:%Y-%m-%d %H:%M:%S}\n{0}\n",
                                     Rule('='), options.Version, now);
    for (const WaveTiming& timing : timings)
        report += fmt::format("  {}\n      Time: {}\n", timing.label, Duration(timing.milliseconds));
    report += fmt::format("{}  TOTAL  :  {}{}", Rule('-'), Duration(totalMs), Rule('='));
    try {
        if (const auto path = Append(report))
            VLog::Log("[GameScene] Timing report saved → " + *path);
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("[GameScene] Failed to write timing report: {}", error.what()));
    }
}

} // namespace velmora
