#include "progression/reboot/reboot_manager.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "hud/root/hud_manager.hpp"

namespace velmora {

void RebootManager::RegisterResettableComponent(Handle<IRebootListener> listener) {
    if (std::ranges::count(_resettableComponents, listener) == 0)
        _resettableComponents.push_back(std::move(listener));
}

void RebootManager::UnregisterResettableComponent(const IRebootListener& listener) {
    std::erase(_resettableComponents, &listener);
}

void RebootManager::ResetListeners() {
    for (const Handle<IRebootListener>& listener : RebootWalkOrder(_resettableComponents))
        if (listener)
            listener->OnRebootReset();
    OnRebootTriggered();
}

void RebootManager::OpenRebootPanel(bool) {
    CursorBehavior::Instance().SwitchCursorState(CursorState::OnUI);
    HudManager& hud = HudManager::Instance();
    hud.ChangeHudState(HudState::Disable);
    hud.SetLockMechanism(true);
    _isPanelActive = true;
    OnPanelActivationChanged(true);
    // JOIN RebootPreviewTutorialPanel: once the panel shows the skill tree as a preview, and while the tutorial's
    // RebootPreviewIntroduced is false,
    // TutorialManager::Instance().OpenTutorialPanel<RebootPreviewTutorialPanel>(true).
}

void RebootManager::CloseRebootPanel() {
    _isPanelActive = false;
    OnPanelActivationChanged(false);
}

} // namespace velmora
