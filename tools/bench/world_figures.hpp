// Figures for the floor's tile map and the particles, timed on the processor alone.
#pragma once

#include <iosfwd>

namespace velmora {

class Game;

// Needs a running game with an empty scene; leaves it as empty as it found it.
void PrintWorldFigures(Game& game, std::ostream& out);

} // namespace velmora
