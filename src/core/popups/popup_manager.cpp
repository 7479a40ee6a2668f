/*
 * Opens and closes registered popups by type, keeping the opened ones on a stack so that closing
 * one leads back to the one below. Initialize must run first, since Push looks popups up in the
 * dictionary that it fills. Push and CloseActivePopup also switch the HUD: a popup with
 * PopupHudStateChangeAddOn disables it, and it can return once the stack is empty. Both containers
 * hold handles that can outlive their popup, so destroyed ones are skipped or dropped.
 */
#include "core/popups/popup_manager.hpp"

#include "core/framework/services_above.hpp"
#include "core/states/game_states.hpp"
#include "core/utility/vlog.hpp"

namespace velmora {

PopupManager::PopupManager(SceneObject& object)
    : ManagerSingleton(object), _popupParent(object.AddChild("PopupParent")) {}

void PopupManager::Initialize() {
    _popupBaseBehaviourDictionary.clear();
    const std::vector<PopupBaseBehaviour*> popups = Object().GetAllInChildren<PopupBaseBehaviour>();
    VLog::Log(fmt::format("[PopupManager] Found {} popups to register", popups.size()));
    for (PopupBaseBehaviour* popup : popups) {
        VLog::Log("[PopupManager] Registering popup: " + RuntimeTypeName(typeid(*popup)));
        RegisterPopup(*popup);
        popup->Close();
    }
    VLog::Log("[PopupManager] All popups are registered; activating the popup manager");
    Object().SetActive(true);
    _isInitialized = true;
    VLog::Log("[PopupManager] Initialization complete!");
}

void PopupManager::RegisterPopup(PopupBaseBehaviour& popup) {
    popup.Initialize();
    // typeid on the reference gives the popup's most derived type, so a second popup of the same
    // class replaces the first.
    _popupBaseBehaviourDictionary[typeid(popup)] = popup;
}

void PopupManager::DeRegisterPopup(const PopupBaseBehaviour& popup) {
    _popupBaseBehaviourDictionary.erase(typeid(popup));
}

void PopupManager::ClearPopupDictionary() {
    // Walks a copy, as an OnDeInit that calls DeRegisterPopup would erase from the map during the
    // loop.
    const auto popups = _popupBaseBehaviourDictionary;
    for (const auto& [type, popup] : popups)
        if (popup)
            popup->DeInitialize();
    _popupBaseBehaviourDictionary.clear();
    _openedPopupBaseBehaviourStack.clear();
}

PopupBaseBehaviour* PopupManager::GetActivePopup() const {
    // A destroyed popup is no longer shown, so it does not count.
    for (auto entry = _openedPopupBaseBehaviourStack.rbegin(); entry != _openedPopupBaseBehaviourStack.rend(); ++entry)
        if (*entry)
            return entry->Get();
    return nullptr;
}

PopupBaseBehaviour* PopupManager::Push(std::type_index type, bool closeExistingPopup) {
    const auto found = _popupBaseBehaviourDictionary.find(type);
    if (found == _popupBaseBehaviourDictionary.end() || !found->second) {
        VLog::LogError(fmt::format("Popup Base Behaviour Type {} not registered currently!", RuntimeTypeName(type)));
        return nullptr;
    }
    PopupBaseBehaviour& popup = *found->second;
    PopupBaseBehaviour* top = GetActivePopup();
    // Compared with the top alone: with A and B stacked, pushing A again gives A, B, A.
    if (top == &popup) {
        VLog::LogError(fmt::format("{} is already open.", RuntimeTypeName(typeid(popup))));
        return nullptr;
    }
    if (top) {
        if (closeExistingPopup)
            top->Close();
        else
            top->LoseFocus();
    }
    // On the stack before Open, so that code run by the opening already gets this popup from
    // GetActivePopup.
    _openedPopupBaseBehaviourStack.emplace_back(popup);
    popup.Open();
    OnPopupOpened(popup);
    if (popup.HasAddOn<PopupHudStateChangeAddOn>())
        if (IHudControl* hud = Provided<IHudControl>::Find())
            hud->ChangeHudState(HudState::Disable);
    return &popup;
}

void PopupManager::CloseAllPopups() {
    // Drops handles whose popup is destroyed, so that the last entry, which CloseActivePopup will
    // close, is a live one.
    std::erase_if(_openedPopupBaseBehaviourStack, std::logical_not());
    if (_openedPopupBaseBehaviourStack.empty())
        return;
    const auto below = std::span(_openedPopupBaseBehaviourStack).first(_openedPopupBaseBehaviourStack.size() - 1);
    for (const Handle<PopupBaseBehaviour>& popup : below)
        if (popup->IsOpen())
            popup->Close();
    // With one entry left, CloseActivePopup finds nothing below to show again and goes on to the
    // empty-stack steps.
    _openedPopupBaseBehaviourStack.erase(_openedPopupBaseBehaviourStack.begin(),
                                         _openedPopupBaseBehaviourStack.end() - 1);
    CloseActivePopup();
}

void PopupManager::CloseActivePopup() {
    std::erase_if(_openedPopupBaseBehaviourStack, std::logical_not());
    if (_openedPopupBaseBehaviourStack.empty())
        return;
    const Handle<PopupBaseBehaviour> closing = _openedPopupBaseBehaviourStack.back();
    // Removed before Close, because PopupClockHoldAddOn releases the clock when its popup is no
    // longer on the stack.
    _openedPopupBaseBehaviourStack.pop_back();
    closing->Close();
    // A popup that was merely hidden regains focus; one that Push closed is opened anew, with its
    // events and add-ons.
    if (PopupBaseBehaviour* below = GetActivePopup())
        below->IsOpen() ? below->ReGainFocus() : below->Open();
    if (!_openedPopupBaseBehaviourStack.empty())
        return;
    // A provider that is absent counts as inactive, so it does not keep the HUD from coming back.
    const ITutorialStatus* tutorial = Provided<ITutorialStatus>::Find();
    const IRebootPanelStatus* reboot = Provided<IRebootPanelStatus>::Find();
    const StateManager* states = StateManager::TryInstance();
    const bool tutorialActive = tutorial && tutorial->IsThereActiveTutorial();
    const bool rebootPanelOpen = reboot && reboot->IsPanelActive();
    const bool inMuckoMachine = states && states->IsCurrentState<MuckoMachineState>();
    if (!tutorialActive && !rebootPanelOpen && !inMuckoMachine)
        if (IHudControl* hud = Provided<IHudControl>::Find())
            hud->ChangeHudState(HudState::Normal);
    // Sent even when the HUD is left as it is; a PopupClockHoldAddOn that still holds the clock
    // lets go here.
    OnNoActivePopupRemaining();
}

} // namespace velmora
