/*
 * Both components subscribe to the HudManager in OnCreate and pass its changes on, one as two
 * plain events, the other through a table of reactions.
 */
#include "hud/root/hud_listeners.hpp"

#include "hud/root/hud_manager.hpp"

namespace velmora {

void HudStateListener::OnCreate() {
    Listen(HudManager::Instance().OnHudStateChanged, [this](HudState state) {
        if (state == HudState::Normal)
            OnHudEnabled();
        else if (state == HudState::Disable)
            OnHudDisabled();
    });
}

void MachineHudStyleHandler::OnCreate() {
    Listen(HudManager::Instance().OnHudStyleChanged, [this](HudStyle style) {
        if (const auto reaction = _onHudStyleChanged.find(style); reaction != _onHudStyleChanged.end())
            reaction->second();
    });
}

MachineHudStyleHandler& MachineHudStyleHandler::On(HudStyle style, std::function<void()> reaction) {
    // A second reaction for the same style replaces the first.
    _onHudStyleChanged[style] = std::move(reaction);
    return *this;
}

} // namespace velmora
