/*
 * Carries an ending page from its opening to the credits. Enabling the page opens the player's
 * eyes; it then ends by its own real-time clock or, when it waits for a last message, by that
 * message's fade. Both ways lead into Finish, which shuts the eyes and changes state.
 */
#include "hud/finale/ending_anim_panel.hpp"

#include "core/camera/camera_manager.hpp"
#include "core/camera/post_process_controller.hpp"
#include "core/states/game_states.hpp"
#include "engine/ui/box.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

namespace velmora {
namespace {

// Null without a camera manager, so callers test it and the page still runs without the effect.
PostProcessController* EyeShut() {
    CameraManager* camera = CameraManager::TryInstance();
    return camera ? camera->GetPostProcessController(PostProcessType::EyeShut) : nullptr;
}

bool InAnEnding() {
    const StateManager& states = StateManager::Instance();
    return states.IsCurrentState<GoodEndingState>() || states.IsCurrentState<BadEndingState>();
}

} // namespace

void EndingAnimPanel::OnEnable() {
    // Raised during activation, so listeners must be attached before the page is switched on.
    OnPanelStart();
    if (PostProcessController* eyes = EyeShut())
        eyes->TweenWeight(0.f, 0.1f, Ease::Linear);
    if (!WaitsForLastMessage)
        _timer = tween::DelayedCall(*this, PanelDuration, [this] { Finish(); }).SetUnscaled();
}

void EndingAnimPanel::Finish() {
    // The mark is set before OnPanelFinished is raised, so a listener that calls Finish again
    // returns here.
    if (std::exchange(_finished, true))
        return;
    _timer.Kill();
    OnPanelFinished();
    if (PostProcessController* eyes = EyeShut()) {
        eyes->SetIntensity(1.f, false);
        eyes->SetWeight(1.f, true);
    }
    // A page left behind, by a quit or another state, must not pull the game back into the credits.
    if (InAnEnding())
        StateManager::Instance().ChangeState<CreditsState>();
}

GoodEndingLastMessagePanel::GoodEndingLastMessagePanel(SceneObject& object, ui::Box& group,
                                                       TutorialTypewriter& typewriter)
    : Component(object), _group(group), _typewriter(typewriter) {}

void GoodEndingLastMessagePanel::OnEnable() {
    Start(Begin());
}

Task<> GoodEndingLastMessagePanel::Begin() {
    _group->SetAlpha(1.f);
    // Subscribed before typing begins, so a text that ends at once still starts the fade.
    Listen(_typewriter.OnTextShown, [this] { FadeOut(); });
    co_await Yield(LoopPhase::LateUpdate);
    _typewriter.Begin();
}

void GoodEndingLastMessagePanel::FadeOut() {
    // Should the typing end twice, the fade starts over instead of two running together.
    _fade.Kill();
    _fade = tween::Value(*this, 1.f, 0.f, FadeOutDuration, [this](float alpha) { _group->SetAlpha(alpha); })
                .SetEase(Ease::Linear)
                .SetDelay(FadeOutDelay)
                .OnComplete([this] {
                    _fadedOut = true;
                    // The page it stands on decides, so that its clock and this fade enter the credits once.
                    if (EndingAnimPanel* page = Object().GetInParents<EndingAnimPanel>())
                        page->Finish();
                });
}

} // namespace velmora
