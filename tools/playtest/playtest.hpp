// Plays a script against the real game. README.md in this folder lists the commands.
#pragma once

#include "playtest/rig.hpp"

#include <iosfwd>

namespace velmora::playtest {

// Returns what failed, naming the line, or nothing when the script ran through and the game logged no error.
// What the script prints goes to `output`, the game's log to `log`.
std::optional<std::string> Play(std::istream& script, const Options& options, std::ostream& output, std::ostream& log);

} // namespace velmora::playtest
