// The page of one of the two endings, and the good ending's last message.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

namespace velmora {

class TutorialTypewriter;
namespace ui {
class Box;
}

// Opens the eyes on the page and, once it has stood long enough, shuts them and hands over to the credits.
class EndingAnimPanel : public Component {
public:
    using Component::Component;

    // Shuts the eyes and enters the credits, once for the page however many ask: its own clock and a last message
    // may both come to an end.
    void Finish();
    bool IsFinished() const { return _finished; }

    // Seconds of real time; a page that carries a last message waits for the message instead.
    float PanelDuration = 3.f;
    bool WaitsForLastMessage = false;

    Event<> OnPanelStart;
    Event<> OnPanelFinished;

private:
    void OnEnable() override;

    Tween _openEyes;
    Tween _timer;
    bool _finished = false;
};

// Types the good ending's last words, lets them stand, fades them out and ends the page.
class GoodEndingLastMessagePanel : public Component {
public:
    GoodEndingLastMessagePanel(SceneObject& object, ui::Box& group, TutorialTypewriter& typewriter);

    float FadeOutDuration = 1.f;
    float FadeOutDelay = 2.5f;

    bool IsFadedOut() const { return _fadedOut; }

private:
    void OnEnable() override;
    Task<> Begin();
    void FadeOut();

    Handle<ui::Box> _group;
    TutorialTypewriter& _typewriter;
    Tween _fade;
    bool _fadedOut = false;
};

} // namespace velmora
