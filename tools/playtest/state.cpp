#include "playtest/state.hpp"

#include "engine/input/input.hpp"

namespace velmora::playtest {

// A script may ask at any moment, so nothing here may create a manager or assume that start-up has finished.
void WriteState(JsonWriter& state) {
    state.Member("time", Time::Now());
    state.Member("pointer_x", Input::Current().GetPointer().Position.x);
    state.Member("pointer_y", Input::Current().GetPointer().Position.y);
}

} // namespace velmora::playtest
