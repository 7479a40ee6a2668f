// The Mucko machine's return to player: what a spin hands back for each Poop staked, measured over seeded spins.
#pragma once

#include <iosfwd>

namespace velmora {

// Needs a running engine with the game's assets.
void PrintMuckoFigures(std::ostream& out);

} // namespace velmora
