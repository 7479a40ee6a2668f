// The casino's name as it stands on its sign, shared by the loading curtain and the title so that the two match.
#pragma once

#include "engine/ui/build.hpp"

namespace velmora {

// Lays the two lines of the name in the middle of `sign`, `lineSpacing` apart (negative draws them closer).
ui::Layout& AddCasinoSignLettering(ui::Parent sign, float lineSpacing);

} // namespace velmora
