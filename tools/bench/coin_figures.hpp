// Figures for the coin simulation, timed on the processor alone.
#pragma once

#include <iosfwd>

namespace velmora {

class Game;

// Needs a running game with an empty scene; leaves it as empty as it found it.
void PrintCoinFigures(Game& game, std::ostream& out);

} // namespace velmora
