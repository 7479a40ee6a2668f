// Plays a script against the real game. README.md in this folder lists the commands.
#pragma once

#include "engine/ui/ui.hpp"
#include "playtest/rig.hpp"

#include <iosfwd>
#include <optional>
#include <string>

namespace velmora::playtest {

// Returns what failed, naming the line, or nothing when the script ran through and the game logged no error.
// What the script prints goes to `output`, the game's log to `log`.
std::optional<std::string> Play(std::istream& script, const Options& options, std::ostream& output, std::ostream& log);

// How `fits` and `overlaps` tell what they find, in window pixels as every place of a script is; without places, as
// a list of known faults keeps them, which must not change with every pixel that a screen moves.
std::string Describe(const Ui::Overflow& overflow, bool places = true);
std::string Describe(const Ui::Overlap& overlap, bool places = true);

} // namespace velmora::playtest
