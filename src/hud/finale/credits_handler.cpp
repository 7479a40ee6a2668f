/*
 * Scrolls the credits from top to bottom, lets a held click cut them short, and then moves on to
 * the menu. Initialize has to come first, since the press handlers use the presenter it creates;
 * StartScrolling sets the list moving later. Reaching the bottom and completing the hold both lead
 * to EndCredits, which lets the first of them through and starts the delayed change of state.
 */
#include "hud/finale/credits_handler.hpp"

#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "engine/time.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widgets.hpp"

namespace velmora {
namespace {

InputAction& UiClick() {
    return InputManager::Instance().GetGameInput().UI.Click;
}

Task<> EnterMenuAfterDelay(float seconds) {
    co_await AsyncWaitHelper::WaitForSeconds(seconds);
    StateManager& states = StateManager::Instance();
    // Entered once: only from the credits, which a quit or a second ending may already have left.
    if (states.IsCurrentState<CreditsState>())
        states.ChangeState<MenuState>();
}

} // namespace

CreditsSkipIndicatorView::CreditsSkipIndicatorView(SceneObject& object, ui::Image* fillImage)
    : BaseView(object), _fillImage(fillImage) {}

void CreditsSkipIndicatorView::UpdateDisplay(const CreditsSkipIndicatorData& data) {
    if (!_fillImage)
        return;
    _fillImage->FillAmount = data.FillValue;
    if (data.FillValue > 0.f)
        Show();
    else
        Hide();
}

void CreditsSkipIndicatorPresenter::SetFillValue(float value) {
    Data().FillValue = value;
    GetModel().UpdateData();
}

CreditsHandler::CreditsHandler(SceneObject& object, ui::ScrollView& scrollView,
                               CreditsSkipIndicatorView& skipIndicatorView)
    : Component(object), _creditsScrollView(scrollView), _skipIndicatorView(skipIndicatorView) {}

void CreditsHandler::Initialize() {
    // Created before the subscriptions below, because both press handlers use it without a null
    // check.
    _creditsSkipIndicatorPresenter =
        std::make_unique<CreditsSkipIndicatorPresenter>(CreditsSkipIndicatorData{}, _skipIndicatorView);
    SetNormalizedPosition(1.f);
    OnCreditsStarted();
    InputAction& click = UiClick();
    click.Enable();
    _pressStarted = click.OnStarted.Subscribe([this](const InputContext&) { OnPressStarted(); });
    _pressCanceled = click.OnCanceled.Subscribe([this](const InputContext&) { OnPressCanceled(); });
}

void CreditsHandler::StartScrolling() {
    Start(ScrollAfterDelay());
}

Task<> CreditsHandler::ScrollAfterDelay() {
    co_await AsyncWaitHelper::WaitForSeconds(ScrollStartDelay);
    _isScrolling = true;
}

float CreditsHandler::NormalizedPosition() const {
    if (!_creditsScrollView)
        return 0.f;
    const float range = _creditsScrollView->MaxOffset();
    // An offset of 250 in a range of 1000 gives 1 - 0.25 = 0.75. A list too short to scroll has no
    // range and reads 0, so the credits end on the first scrolling update.
    return range <= 0.f ? 0.f : 1.f - std::clamp(_creditsScrollView->Offset() / range, 0.f, 1.f);
}

void CreditsHandler::SetNormalizedPosition(float position) {
    if (_creditsScrollView)
        _creditsScrollView->ScrollTo((1.f - std::clamp(position, 0.f, 1.f)) * _creditsScrollView->MaxOffset());
}

void CreditsHandler::Update() {
    if (!_isScrolling)
        return;
    const float position = NormalizedPosition();
    if (position > 0.f) {
        // At 0.02 a second the whole list takes about 50 s. The last step may go below 0; the
        // setter clamps it, and the next update sees the bottom and ends the credits.
        SetNormalizedPosition(position - ScrollSpeed * Time::Delta());
        return;
    }
    _isScrolling = false;
    EndCredits();
}

void CreditsHandler::OnPressStarted() {
    // Drops an earlier hold, so each press fills from 0 again.
    _creditsScrollTween.Kill();
    _creditsScrollTween = tween::Value(*this, 0.f, 1.f, SkipInputHoldTime, [this](float fill) {
                              _creditsSkipIndicatorPresenter->SetFillValue(fill);
                          }).OnComplete([this] { Skipped(); });
}

void CreditsHandler::OnPressCanceled() {
    // Killing the tween keeps its completion from running, so a release before SkipInputHoldTime
    // does not skip. The zero below also hides the indicator.
    _creditsScrollTween.Kill();
    _creditsSkipIndicatorPresenter->SetFillValue(0.f);
}

void CreditsHandler::Skipped() {
    // Stops Update from moving the list during the wait for the menu. The filled feedback still
    // plays when the credits had already ended by themselves.
    _isScrolling = false;
    EndCredits();
    _creditsSkipIndicatorPresenter->TriggerFilledFeedback();
}

void CreditsHandler::EndCredits() {
    // Reads the old flag and sets it in one step, so OnCreditsEnded fires once and one menu change
    // is started.
    if (std::exchange(_hasEnded, true))
        return;
    OnCreditsEnded();
    // Not a task of the panel's: leaving the credits releases the panel, and the menu must still follow.
    StateManager::Instance().Start(EnterMenuAfterDelay(DestroyDelay));
}

void CreditsHandler::OnDestroy() {
    // The tween and both subscriptions call back into this object, so they are released with it.
    _creditsScrollTween.Kill();
    _pressStarted.Reset();
    _pressCanceled.Reset();
}

} // namespace velmora
