// Figures for the late game as a player has it: every item bought to the top, a full floor, the shop open.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace velmora {

// Plays its own game from a copy of the save folder, in a window drawn into memory by GL. Must run while no other
// game does. The soak adds eight hours of game time.
void PrintLateFigures(const std::filesystem::path& save, bool soak, std::ostream& out);

} // namespace velmora
