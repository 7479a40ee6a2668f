#include "hud/finale/end_game_story_panel.hpp"

#include "core/input/input_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// The end-game state keeps the gameplay input on, so its texts listen there rather than on the UI map.
InputAction& GameplayClick() {
    return InputManager::Instance().GetGameInput().Gameplay.Click;
}

} // namespace

void EndGameStoryPanel::Initialize() {
    _typewriterRef = Object().GetInChildren<TutorialTypewriter>();
    _textRef = _typewriterRef ? _typewriterRef->Object().Get<ui::Label>() : nullptr;
    if (_textRef)
        _textColor = _textRef->Style().Fill;
    Object().SetActive(false);
}

void EndGameStoryPanel::Show() {
    Start(ShowRoutine());
}

Task<> EndGameStoryPanel::ShowRoutine() {
    try {
        co_await AsyncWaitHelper::WaitForSeconds(AppearDelay);
        if (_textRef)
            _textRef->SetColor(Color{0.f, 0.f, 0.f, 0.f});
        Object().SetActive(true);
        Effects.PanelShow();

        Effects.TextPanelStart();
        if (_typewriterRef)
            _typewriterEnded = _typewriterRef->OnTextShown.Subscribe([this] { OnTypeWriteEnded(); });
        if (_textRef)
            _textRef->SetColor(_textColor);
        // Laid out first, so that the first letters never show in the wrong place.
        co_await Yield(LoopPhase::LateUpdate);
        Start(ActivateSkipAfterDelay());
        if (_typewriterRef)
            _typewriterRef->Begin();
        else
            OnTypeWriteEnded();
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error in Show: {}", error.what()));
    }
}

Task<> EndGameStoryPanel::ActivateSkipAfterDelay() {
    try {
        co_await AsyncWaitHelper::WaitForSeconds(AllowedSkipTimeDelay);
        if (!_isTextShown)
            _skipClick = GameplayClick().OnPerformed.Subscribe([this](const InputContext&) { TryToSkipText(); });
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error in ActivateSkipAfterDelay: {}", error.what()));
    }
}

void EndGameStoryPanel::TryToSkipText() {
    _skipClick.Reset();
    Effects.TextSkipped();
    if (_typewriterRef)
        _typewriterRef->ShowAll();
}

void EndGameStoryPanel::OnTypeWriteEnded() {
    _typewriterEnded.Reset();
    _isTextShown = true;
    Effects.TextShownFully();
    // One press both skips and would close: a listener added in mid-dispatch hears only the next press.
    _closeClick = GameplayClick().OnPerformed.Subscribe([this](const InputContext&) { OnStorySkip(); });
}

void EndGameStoryPanel::OnStorySkip() {
    _closeClick.Reset();
    _skipClick.Reset();
    Hide();
}

void EndGameStoryPanel::Hide() {
    Object().SetActive(false);
    Effects.PanelHide();
    OnStoryClosed();
}

} // namespace velmora
