// One page of the story: it appears, waits for a press to type its text, lets a later press show the rest, and
// closes through the story manager on the press after that.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "hud/story/story_manager.hpp"

namespace velmora {

class IVelmState;
class InputAction;
class TutorialTypewriter;
namespace ui {
class Label;
}

// What a panel's look does at each step; it carries sound and motion, never logic.
struct StoryPanelEffects {
    Event<> PanelShow;
    // The first press would now begin the text.
    Event<> AwaitingFirstPress;
    Event<> PanelHide;
    Event<> TextPanelStart;
    Event<> TextShownFully;
    Event<> TextSkipped;
};

class StoryPanelController : public Component, public IInitializable {
public:
    // Where the panel stands; a script reads it to know what a press would do.
    enum class Step { Hidden, Appearing, Shown, WaitingToBegin, Typing, Skippable, Complete };

    StoryPanelController(SceneObject& object, StoryPanelType type, bool showGlitchEffectOnAppear);

    // Finds the typewriter and leaves the panel hidden.
    void Initialize() override;
    // Returns at once; the panel shows after its appear delay.
    void Show();
    void Hide();

    StoryPanelType PanelType() const { return _panelType; }
    bool ShowGlitchEffectOnAppear() const { return _showGlitchEffectOnAppear; }
    Step CurrentStep() const { return _step; }
    bool IsTextShown() const { return _isTextShown; }

    float AppearDelay = 0.2f;
    float InitialDelayForTextInput = 0.5f;
    float AllowedSkipTimeDelay = 1.5f;
    // The text the typewriter reveals; the template sets it.
    ui::Label* TextRef = nullptr;

    StoryPanelEffects Effects;

private:
    Task<> ShowRoutine();
    void ShowTextPanel();
    Task<> BeginTyping();
    Task<> ActivateSkipAfterDelay();
    void TryToSkipText();
    void OnTypeWriteEnded();
    void OnStorySkip();
    static InputAction& UiClick();

    StoryPanelType _panelType;
    bool _showGlitchEffectOnAppear;
    TutorialTypewriter* _typewriterRef = nullptr;
    bool _isTextShown = false;
    Step _step = Step::Hidden;
    Subscription _showTextHandler;
    Subscription _skipHandler;
    Subscription _closeHandler;
    Subscription _typewriterEnded;
};

// A target that always takes the cursor's clicks, so that a press on a panel never reaches what lies below it.
class StorySkipListener : public Component, public IInteractable {
public:
    using Component::Component;

    void OnClicked() override { OnClick(); }
    bool IsInteractable() const override { return true; }
    bool CursorShouldChange() const override { return false; }

    Event<> OnClick;
};

// Says when the game goes into the story, and when it comes back out of it; the endings and credits count as in.
class StoryPanelListener : public Component {
public:
    explicit StoryPanelListener(SceneObject& object);

    bool IsActive() const { return _isActive; }

    Event<> OnEnteredStory;
    Event<> OnExitedStory;

private:
    void OnStateChanged(IVelmState& state);

    bool _isActive = false;
};

} // namespace velmora
