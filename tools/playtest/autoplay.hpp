// Plays a whole game from an empty folder to the credits by presses alone, choosing as a player who buys what pays
// best, and prints a timeline of what happened.
#pragma once

#include "economy/difficulty/game_difficulty_manager.hpp"
#include "playtest/rig.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::playtest {

// "normal", "dopamine" or "click".
std::optional<GameDifficultyType> AutoplayMode(std::string_view name);

// Returns why the game could not be finished (stuck, or an error in the game's log), or nothing once the credits
// have rolled. The timeline goes to `output`, the game's log to `log`.
std::optional<std::string> Autoplay(GameDifficultyType mode, const Options& options, std::ostream& output,
                                    std::ostream& log);

} // namespace velmora::playtest
