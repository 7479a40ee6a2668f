#include "playtest/state.hpp"

#include "core/states/state_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/render/picture.hpp"

#include <cxxabi.h>
#include <typeinfo>

namespace velmora::playtest {
namespace {

// "GameMainState", as the class is called.
std::string StateName(const IVelmState& state) {
    const char* mangled = typeid(state).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                                std::free);
    const std::string_view name = status == 0 ? demangled.get() : mangled;
    return std::string(name.substr(name.rfind(':') == name.npos ? 0 : name.rfind(':') + 1));
}

} // namespace

// A script may ask at any moment, so nothing here may create a manager or assume that start-up has finished.
void WriteState(JsonWriter& state) {
    const StateManager* states = StateManager::TryInstance();
    const auto current = states ? states->GetCurrentState() : nullptr;
    state.Member("state", current ? StateName(*current) : std::string());
    state.Member("time", Time::Now());
    if (const StateManager* states = StateManager::TryInstance())
        state.Member("state", states->GetCurrentStateName());
    state.Member("pointer_x", Input::Current().GetPointer().Position.x);
    state.Member("pointer_y", Input::Current().GetPointer().Position.y);
    if (const Picture* picture = Engine::Find<Picture>()) {
        state.Member("camera_x", picture->View.Position.x);
        state.Member("camera_y", picture->View.Position.y);
        state.Member("camera_size", picture->View.OrthoSize);
    }
}

} // namespace velmora::playtest
