// Keeps one failing callback from taking the frame loop down with it.
#pragma once

#include "engine/base/log.hpp"

#include <exception>
#include <string>
#include <string_view>

namespace velmora {

template <class Action>
void RunGuarded(std::string_view where, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error("Unhandled error in " + std::string(where) + ": " + error.what());
    }
}

} // namespace velmora
