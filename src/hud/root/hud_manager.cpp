#include "hud/root/hud_manager.hpp"

#include "core/popups/popup_manager.hpp"
#include "menus/pause/pause_popup.hpp"

namespace velmora {

struct HudManager::Widgets {
    explicit Widgets(SceneObject& root)
        : descriptions(root.AddChild().Add<DescriptionHubView>()),
          screenClicks(root.AddChild().Add<ScreenClickListener>()) {}

    DescriptionHubPresenter descriptions;
    ScreenClickListener& screenClicks;
    SideHubPresenter sideHub;
};

HudManager::HudManager(SceneObject& object) : ManagerSingleton(object) {}
HudManager::~HudManager() = default;

void HudManager::Initialize() {
    Built();
    ChangeHudState(HudState::Disable);
}

HudManager::Widgets& HudManager::Built() {
    if (!_widgets)
        _widgets = std::make_unique<Widgets>(Object());
    return *_widgets;
}

void HudManager::ChangeHudState(HudState newState) {
    if (_isLockedOnState || newState == _currentState)
        return;
    _currentState = newState;
    OnHudStateChanged(newState);
}

void HudManager::OpenSidePanel() {
    SideHub().OpenPanel();
}
void HudManager::OpenPauseMenu() {
    PopupManager::Instance().PushPopup<PausePopup>(true);
}
void HudManager::ShowPassiveIncome(const PassiveIncomeData&) {}
DescriptionHubPresenter& HudManager::Descriptions() {
    return Built().descriptions;
}
SideHubPresenter& HudManager::SideHub() {
    return Built().sideHub;
}
ScreenClickListener& HudManager::ScreenClicks() {
    return Built().screenClicks;
}
void HudManager::OnRebootReset() {}
void HudManager::ResetEntity() {}

} // namespace velmora
