// The floor's characters at two sizes: the step time with four times the machines and gamblers over the base.
#pragma once

#include <iosfwd>

namespace velmora {

// Runs a game of its own, so it must come after any other game of the process has ended.
void PrintFloorFigures(std::ostream& out);

} // namespace velmora
