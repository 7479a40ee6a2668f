/*
 * Runs one popup's life: built and hidden by Initialize, shown by Open, covered and uncovered by
 * LoseFocus and ReGainFocus, and hidden again by a close that may wait. Being open and being
 * visible are separate: a popup that loses focus is deactivated by default but keeps _isOpen.
 * Opening and closing go through the virtual hook and the events before the add-ons, which switch
 * outside state such as input, camera, sound and the game clock.
 */
#include "core/popups/popup_base_behaviour.hpp"

#include "core/framework/services_above.hpp"
#include "engine/base/names.hpp"

#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "engine/time.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

// Above the HUD, below the dialogs and the curtain.
constexpr int kPopupCanvasOrder = 100;

std::string ClassName(const PopupBaseBehaviour& popup) {
    const std::string name = RuntimeTypeName(typeid(popup));
    // Without a colon rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    return name.substr(name.rfind(':') + 1);
}

} // namespace

void PopupInputPauseAddOn::OnPopupOpened() {
    InputManager::Instance().SetGameInputEnabled(false);
}

void PopupInputPauseAddOn::OnPopupClosed() {
    InputManager::Instance().SetGameInputEnabled(true);
}

void PopupPanZoomLockAddOn::OnPopupOpened() {
    VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance();
    if (!camera)
        return;
    // Saved so that closing does not turn on a pan or zoom that was already off.
    _wasPanActive = camera->EnablePan;
    _wasZoomActive = camera->EnableZoom;
    camera->EnablePan = false;
    camera->EnableZoom = false;
}

void PopupPanZoomLockAddOn::OnPopupClosed() {
    VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance();
    if (!camera)
        return;
    camera->EnablePan = _wasPanActive;
    camera->EnableZoom = _wasZoomActive;
}

void PopupPauseSfxAudioGroup::OnPopupOpened() {
    SoundManager::Instance().MuteGroup(SoundTrack::Sfx);
}

void PopupPauseSfxAudioGroup::OnPopupClosed() {
    const IRebootPanelStatus* reboot = Provided<IRebootPanelStatus>::Find();
    if (!reboot || !reboot->IsPanelActive())
        SoundManager::Instance().UnmuteGroup(SoundTrack::Sfx);
}

void PopupClockHoldAddOn::OnPopupOpened() {
    // A popup reopened while it still holds the clock would otherwise save the scale 0 that it set
    // itself, and Release would leave the game stopped.
    if (std::exchange(_isHolding, true))
        return;
    _scale = Time::Scale();
    Time::SetScale(0.f);
    _stackEmptied = PopupManager::Instance().OnNoActivePopupRemaining.Subscribe([this] { Release(); });
}

void PopupClockHoldAddOn::OnPopupClosed() {
    const auto& stack = PopupManager::Instance().OpenedPopupBaseBehaviourStack();
    // Push closes a covered popup while it is still on the stack, so it is found here and keeps
    // the hold. CloseActivePopup takes it off first, so it lets go.
    if (std::ranges::none_of(stack, [this](const auto& popup) { return popup.Get() == &_popup; }))
        Release();
}

void PopupClockHoldAddOn::Release() {
    if (!std::exchange(_isHolding, false))
        return;
    _stackEmptied.Reset();
    Time::SetScale(_scale);
}

PopupBaseBehaviour::PopupBaseBehaviour(SceneObject& object)
    : Component(object), _canvas(object.Add<ui::Canvas>(kPopupCanvasOrder)) {}

void PopupBaseBehaviour::Initialize() {
    OnInit();
    // The popup is not open yet, so this hides it without OnClose, OnAfterClose or the add-ons;
    // OnBeforeClose does fire.
    Close();
    _selectables.clear();
    // Collected after OnInit, which builds the widgets; controls added later are not covered by
    // the focus changes.
    for (ui::Control* control : Object().GetAllInChildren<ui::Control>())
        _selectables.emplace_back(*control);
}

void PopupBaseBehaviour::SetActivation(bool isActive) {
    Object().SetActive(isActive);
    _canvas.SetEnabled(isActive);
}

void PopupBaseBehaviour::Open() {
    VLog::Log(ClassName(*this) + " is just opened!");
    _isOpen = true;
    SetActivation(true);
    Events.OnOpen();
    OnOpen();
    for (const auto& addOn : _popupAddOns)
        addOn->OnPopupOpened();
    if (_popInFrame) {
        ui::PlayThemeSound("open");
        _popIn.Kill();
        _popInFrame->Object().SetLocalScale(0.85f);
        // Unscaled, as a PopupClockHoldAddOn may just have set the time scale to 0.
        _popIn = tween::Scale(_popInFrame->Object(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
    }
}

void PopupBaseBehaviour::Close() {
    Events.OnBeforeClose();
    Start(CloseWhenReady());
}

Task<> PopupBaseBehaviour::CloseWhenReady() {
    co_await AsyncWaitHelper::WaitUntil([this] { return _isReadyToBeClosed; });
    SetActivation(false);
    // A second Close made while the first still waits ends here, so one closing is reported once.
    if (!_isOpen)
        co_return;
    VLog::Log(ClassName(*this) + " is just closed!");
    _isOpen = false;
    OnClose();
    Events.OnAfterClose();
    for (const auto& addOn : _popupAddOns)
        addOn->OnPopupClosed();
}

void PopupBaseBehaviour::LoseFocus() {
    VLog::Log(ClassName(*this) + " lost the focus!");
    OnLoseFocus();
    Events.OnLoseFocus();
    // A control may have been destroyed since Initialize, so each handle is tested.
    for (const Handle<ui::Control>& control : _selectables)
        if (control)
            control->Focusable = false;
}

void PopupBaseBehaviour::ReGainFocus() {
    VLog::Log(ClassName(*this) + " regained the focus!");
    OnRegainFocus();
    Events.OnReGainFocus();
    for (const Handle<ui::Control>& control : _selectables)
        if (control)
            control->Focusable = true;
}

} // namespace velmora
