// The facts about a running game that scripts print with `state` and test with `check`.
#pragma once

#include "engine/data/json_writer.hpp"

namespace velmora::playtest {

// Writes one member for each field.
void WriteState(JsonWriter& state);

} // namespace velmora::playtest
