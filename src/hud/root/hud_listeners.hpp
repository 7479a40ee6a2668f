// Components that turn the HUD's state and style into events for whatever they sit on.
#pragma once

#include "core/framework/hud_state.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"

#include <functional>
#include <map>

namespace velmora {

class HudStateListener : public Component {
public:
    using Component::Component;

    void OnCreate() override;

    Event<> OnHudDisabled;
    Event<> OnHudEnabled;
};

class MachineHudStyleHandler : public Component {
public:
    using Component::Component;

    void OnCreate() override;
    // A style without a reaction changes nothing.
    MachineHudStyleHandler& On(HudStyle style, std::function<void()> reaction);

private:
    std::map<HudStyle, std::function<void()>> _onHudStyleChanged;
};

} // namespace velmora
