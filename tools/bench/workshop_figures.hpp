// The workshop's flood fill over the whole floor, timed on the processor alone.
#pragma once

#include <iosfwd>

namespace velmora {

class Game;

// Needs a running game with an empty scene; leaves it as empty as it found it.
void PrintWorkshopFigures(Game& game, std::ostream& out);

} // namespace velmora
