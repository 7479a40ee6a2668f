// One text of the finale: typed out, skipped by a press once it has run a while, closed by the press after that.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/base/event.hpp"
#include "engine/math/color.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

namespace velmora {

class TutorialTypewriter;
namespace ui {
class Label;
}

// Hook names follow the moments the look plays sound and motion at; none of them carries logic.
struct EndGameStoryPanelEffects {
    Event<> PanelShow;
    Event<> PanelHide;
    Event<> TextPanelStart;
    Event<> TextShownFully;
    Event<> TextSkipped;
};

class EndGameStoryPanel : public Component, public IInitializable {
public:
    using Component::Component;

    // Finds the typewriter and hides the panel.
    void Initialize() override;
    // Starts the showing routine and returns at once.
    void Show();

    bool IsShown() const { return Object().IsActiveSelf(); }
    bool IsTextShown() const { return _isTextShown; }
    // A press now would close the panel.
    bool IsWaitingToClose() const { return static_cast<bool>(_closeClick); }

    float AppearDelay = 0.2f;
    float AllowedSkipTimeDelay = 1.5f;

    EndGameStoryPanelEffects Effects;
    // Raised after the panel has hidden itself.
    Event<> OnStoryClosed;

private:
    Task<> ShowRoutine();
    Task<> ActivateSkipAfterDelay();
    void TryToSkipText();
    void OnTypeWriteEnded();
    void OnStorySkip();
    void Hide();

    TutorialTypewriter* _typewriterRef = nullptr;
    ui::Label* _textRef = nullptr;
    // The style's own colour, which the text takes back once it starts.
    Color _textColor;
    bool _isTextShown = false;
    Subscription _skipClick;
    Subscription _closeClick;
    Subscription _typewriterEnded;
};

} // namespace velmora
