#include "engine/base/log.hpp"

#include <fmt/format.h>
#include <vector>

namespace velmora {
namespace {

std::vector<const LogSink::Receiver*> receivers;

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (!receivers.empty())
        return (*receivers.back())(level, message);
    const std::string_view label = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // Unlike fmt::print, this cannot throw when standard error is closed or full.
    std::fputs(fmt::format("{}{}\n", label, message).c_str(), stderr);
}

LogSink::LogSink(Receiver receiver) : _receiver(std::move(receiver)) {
    receivers.push_back(&_receiver);
}

LogSink::~LogSink() {
    std::erase(receivers, &_receiver);
}

} // namespace velmora
