/*
 * Prefixes, colours and forwards messages to the engine's log, provided IsLogEnabled agrees. The
 * switch and the prefix live in LogSettings, held by the engine; readers look it up with Find and
 * use defaults when it is absent, while the two setters go through Get.
 */
#include "core/utility/vlog.hpp"

#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/render/picture.hpp"

namespace velmora {
namespace {

constexpr std::string_view kDefaultPrefix = "VelmoraLog";

struct LogSettings : System {
    std::string prefix{kDefaultPrefix};
    bool enabled = true;
};

void WriteLine(LogLevel level, std::string_view message, VLog::HexColor hexColor) {
    if (!VLog::IsLogEnabled())
        return;
    const LogSettings* settings = Engine::Find<LogSettings>();
    const std::string line = fmt::format("{} - {}", settings ? settings->prefix : kDefaultPrefix, message);
    // The colour tag wraps prefix and message alike.
    Log::Write(level, hexColor ? fmt::format("<color={}>{}</color>", *hexColor, line) : line);
}

} // namespace

void VLog::Log(std::string_view message, HexColor hexColor) {
    WriteLine(LogLevel::Info, message, hexColor);
}

void VLog::LogWarning(std::string_view message, HexColor hexColor) {
    WriteLine(LogLevel::Warning, message, hexColor);
}

void VLog::LogError(std::string_view message, HexColor hexColor) {
    WriteLine(LogLevel::Error, message, hexColor);
}

void VLog::LogException(const std::exception& exception) {
    // Bypasses WriteLine, so the text carries neither prefix nor colour.
    if (IsLogEnabled())
        velmora::Log::Error(exception.what());
}

// The direction is not normalised: {2, 0} with length 500 draws 1000 units.
void VLog::DrawRay(Vec2 origin, Vec2 direction, Color color, float seconds, float length) {
    if (IsLogEnabled() && Engine::IsRunning())
        Picture::Current().DrawDebugLine(origin, origin + direction * length, color, seconds);
}

bool VLog::IsLogEnabled() {
    const LogSettings* settings = Engine::Find<LogSettings>();
    // Without a running engine only the switch counts; with one, a debug build is needed too.
    // IsRunning has to be tested before Current is used.
    return (!settings || settings->enabled) && (!Engine::IsRunning() || Engine::Current().Options().DebugBuild);
}

void VLog::SetLogEnabled(bool enabled) {
    Engine::Get<LogSettings>().enabled = enabled;
}

void VLog::SetPrefix(std::string_view prefix) {
    Engine::Get<LogSettings>().prefix = prefix;
}

} // namespace velmora
