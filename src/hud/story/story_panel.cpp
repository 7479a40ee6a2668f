/*
 * Runs a page as a chain of coroutines and one-shot click subscriptions, where each stage arms the
 * next. ShowRoutine leads to ShowTextPanel, then BeginTyping, then ActivateSkipAfterDelay, while
 * OnTypeWriteEnded arms the close that hands the page back to StoryManager. _step is updated along
 * the way, so outside code can tell what a press would do. The listener at the end turns state
 * changes into story entry and exit events.
 */
#include "hud/story/story_panel.hpp"

#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

#include <fmt/format.h>

namespace velmora {

StoryPanelController::StoryPanelController(SceneObject& object, StoryPanelType type, bool showGlitchEffectOnAppear)
    : Component(object), _panelType(type), _showGlitchEffectOnAppear(showGlitchEffectOnAppear) {}

void StoryPanelController::Initialize() {
    _typewriterRef = Object().GetInChildren<TutorialTypewriter>();
    Object().SetActive(false);
}

InputAction& StoryPanelController::UiClick() {
    return InputManager::Instance().GetGameInput().UI.Click;
}

void StoryPanelController::Show() {
    _step = Step::Appearing;
    Start(ShowRoutine());
}

Task<> StoryPanelController::ShowRoutine() {
    try {
        co_await AsyncWaitHelper::WaitForSeconds(AppearDelay);
        // The text is made transparent before the object goes active, so it cannot flash up ahead
        // of the first press.
        if (TextRef)
            TextRef->GetBox().SetAlpha(0.f);
        Object().SetActive(true);
        _step = Step::Shown;
        Effects.PanelShow();
        // The story state switches the floor's input off; the page listens to the UI map instead.
        UiClick().Enable();
        co_await AsyncWaitHelper::WaitForSeconds(InitialDelayForTextInput);
        _step = Step::WaitingToBegin;
        // Armed after the input delay, so a press made while the page is still appearing does not
        // start the text.
        _showTextHandler = UiClick().OnPerformed.Subscribe([this] { ShowTextPanel(); });
        Effects.AwaitingFirstPress();
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error in Show: {}", error.what()));
    }
}

void StoryPanelController::ShowTextPanel() {
    // Dropping the subscription first makes this a one-time step; a second press cannot start the
    // typing again.
    _showTextHandler.Reset();
    _step = Step::Typing;
    Effects.TextPanelStart();
    if (_typewriterRef)
        _typewriterEnded = _typewriterRef->OnTextShown.Subscribe([this] { OnTypeWriteEnded(); });
    Start(BeginTyping());
}

Task<> StoryPanelController::BeginTyping() {
    // Laid out before it types, so that the first letters never show in the wrong place.
    Ui::Current().RefreshLayout();
    if (TextRef)
        TextRef->GetBox().SetAlpha(1.f);
    co_await Yield(LoopPhase::LateUpdate);
    if (_typewriterRef)
        _typewriterRef->Begin();
    else
        OnTypeWriteEnded();
    Start(ActivateSkipAfterDelay());
}

Task<> StoryPanelController::ActivateSkipAfterDelay() {
    try {
        co_await AsyncWaitHelper::WaitForSeconds(AllowedSkipTimeDelay);
        // A short text may be complete before the delay ends. Arming the skip then would move
        // _step back from Complete to Skippable.
        if (_isTextShown)
            co_return;
        _step = Step::Skippable;
        _skipHandler = UiClick().OnPerformed.Subscribe([this] { TryToSkipText(); });
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error in ActivateSkipAfterDelay: {}", error.what()));
    }
}

// Leaves _step at Skippable; it becomes Complete when OnTypeWriteEnded runs.
void StoryPanelController::TryToSkipText() {
    _skipHandler.Reset();
    Effects.TextSkipped();
    if (_typewriterRef)
        _typewriterRef->ShowAll();
}

void StoryPanelController::OnTypeWriteEnded() {
    _typewriterEnded.Reset();
    _isTextShown = true;
    // A skip still armed takes the next press first, and the close hears that same press after it.
    _step = Step::Complete;
    Effects.TextShownFully();
    _closeHandler = UiClick().OnPerformed.Subscribe([this] { OnStorySkip(); });
}

void StoryPanelController::OnStorySkip() {
    _closeHandler.Reset();
    StoryManager::Instance().DisposeStoryPanel(_panelType);
}

void StoryPanelController::Hide() {
    // Waits are cancelled first, because a ShowRoutine still in its appear delay would switch the
    // object back on after the hide.
    CancelTasks();
    _step = Step::Hidden;
    Object().SetActive(false);
    Effects.PanelHide();
}

StoryPanelListener::StoryPanelListener(SceneObject& object) : Component(object) {
    Listen(StateManager::Instance().OnStateChanged, [this](IVelmState& state) { OnStateChanged(state); });
}

// The ending and credits states leave _isActive as it was, so going from StoryState through
// CreditsState to another state raises OnExitedStory once, at the last change.
void StoryPanelListener::OnStateChanged(IVelmState& state) {
    if (dynamic_cast<StoryState*>(&state) || dynamic_cast<EndGameMachineState*>(&state)) {
        _isActive = true;
        OnEnteredStory();
        return;
    }
    // The endings and the credits are still the story's.
    if (dynamic_cast<BadEndingState*>(&state) || dynamic_cast<GoodEndingState*>(&state) ||
        dynamic_cast<CreditsState*>(&state))
        return;
    // The exchange clears the flag as it reads it, so changes between states outside the story
    // raise nothing.
    if (std::exchange(_isActive, false))
        OnExitedStory();
}

} // namespace velmora
