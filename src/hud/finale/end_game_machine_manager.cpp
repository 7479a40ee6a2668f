/*
 * Runs the last choice of the game at a machine with reels: spinning leads to the bad ending,
 * walking away to the good one. Closing the intro panel turns the buttons on, and from there the
 * closing of story panels drives each next step. A spin lands the reels one by one while the eyes
 * shut. The first walk-away hands the choice back; the next shuts the TV, then the eyes.
 * _decisionMade, set by either button, keeps a second click from starting another path.
 */
#include "hud/finale/end_game_machine_manager.hpp"

#include "core/camera/camera_manager.hpp"
#include "core/camera/post_process_controller.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "engine/math/random.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/finale/end_game_story_panel.hpp"
#include "progression/achievements/achievements_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

constexpr float kEyeShutWeightSeconds = 0.1f;
// How long one symbol takes to pass the window while the reel spins.
constexpr float kSpinStepSeconds = 0.09f;
constexpr float kLandSeconds = 0.3f;

// Null without a camera manager; ShutEyes then goes on without lids.
PostProcessController* EyeShut() {
    CameraManager* camera = CameraManager::TryInstance();
    return camera ? camera->GetPostProcessController(PostProcessType::EyeShut) : nullptr;
}

void UnlockEndingAchievement() {
    AchievementsManager::Instance().UnlockAchievement(std::string(EndGameMachineManager::kEndingAchievementId));
}

} // namespace

// ---- Reel ----

EndMachineReel::EndMachineReel(SceneObject& object, ui::Box& strip, std::array<ui::Image*, 3> cells)
    : Component(object), _strip(strip), _cells(cells) {}

const Sprite& EndMachineReel::MainSymbol() const {
    return _cells[1]->Art;
}

void EndMachineReel::StartSpinning() {
    // A restart first ends what the last stop began: a landing tween left running would write the
    // strip's position against the spin.
    CancelPendingSound();
    _land.Kill();
    _spin.Kill();
    _spinning = true;
    // One pass moves the strip by exactly one cell. The faces then shift down a cell as the strip
    // jumps back to 0, so the motion looks continuous.
    const float cell = _cells[1]->GetBox().Size().y;
    // Progress seen at the previous call, kept on the heap so that it lives as long as the
    // callback. A drop, say from 0.95 to 0.05, means that a new loop has begun.
    auto last = std::make_shared<float>(0.f);
    _spin = tween::Progress(*this, kSpinStepSeconds,
                            [this, cell, last](float t) {
                                // Each pass brings a new face in at the top, as a strip would.
                                if (t < *last && !BlurSymbols.empty()) {
                                    // Copied from the bottom up; the other way round, the top face
                                    // would end up in all three cells.
                                    _cells[2]->Art = _cells[1]->Art;
                                    _cells[1]->Art = _cells[0]->Art;
                                    _cells[0]->Art =
                                        BlurSymbols[Random::Cosmetic().Range(0, static_cast<int>(BlurSymbols.size()))];
                                }
                                *last = t;
                                _strip->SetPosition({0.f, t * cell});
                            })
                .SetEase(Ease::Linear)
                .SetLoops(Tween::kForever);
}

void EndMachineReel::StopSpinning() {
    _spin.Kill();
    _spinning = false;
    // Faces handed over during the spin appear now. If none were, the last blurred ones stay.
    if (_landing) {
        for (std::size_t index = 0; index < _cells.size(); ++index)
            _cells[index]->Art = (*_landing)[index];
        _landing.reset();
    }
    const float cell = _cells[1]->GetBox().Size().y;
    // Lands a little past its rest and settles back, like a reel meeting its brake.
    _land = tween::Value(*this, cell * 0.35f, 0.f, kLandSeconds, [this](float y) {
                // With a cell 200 high the strip starts 70 away from its rest and returns to 0
                // within kLandSeconds.
                _strip->SetPosition({0.f, y});
            }).SetEase(Ease::OutBack);
    PlaySymbolAppearSound();
}

void EndMachineReel::SetSymbols(Sprite upper, Sprite main, Sprite lower) {
    std::array<Sprite, 3> symbols{std::move(upper), std::move(main), std::move(lower)};
    // A spinning reel shows its faces when it lands, not while they blur past.
    if (_spinning) {
        // Held until StopSpinning; a second call during the same spin replaces the first set.
        _landing = std::move(symbols);
        return;
    }
    for (std::size_t index = 0; index < _cells.size(); ++index)
        _cells[index]->Art = std::move(symbols[index]);
}

void EndMachineReel::PlaySymbolAppearSound() {
    // Replaces a sound still waiting, so that stopping again within the delay plays one, not two.
    CancelPendingSound();
    _soundWait = tween::DelayedCall(*this, SymbolAppearSoundDelay, [this] { OnSymbolAppear(); });
}

void EndMachineReel::CancelPendingSound() {
    _soundWait.Kill();
}

// ---- Buttons ----

void EndGameMachineButton::SetInteractable(bool value) {
    // This flag gates all four pointer handlers below, so a button turned off between press and
    // release does not raise OnClickedEvent.
    _isInteractable = value;
    OnInteractableChanged(value);
}

void EndGameMachineButton::OnHoverEnter() {
    if (_isInteractable)
        OnHoverStart();
}

void EndGameMachineButton::OnHoverExit() {
    if (_isInteractable)
        OnHoverEnd();
}

void EndGameMachineButton::OnClickStarted() {
    if (_isInteractable)
        OnClick();
}

void EndGameMachineButton::OnClickReleased() {
    // The manager acts on this event, so a choice is made on release, not on press.
    if (_isInteractable)
        OnClickedEvent();
}

// ---- TV ----

TvCloseHandler::TvCloseHandler(SceneObject& object, ui::Box& screen) : Component(object), _screen(screen) {}

void TvCloseHandler::Show(std::function<void()> onClosed) {
    OnGoodEndingStart();
    // Taken before the clip starts changing the size, as the height that SetClip scales from.
    _fullHeight = _screen->Size().y;
    _close.Kill();
    _close = tween::Value(*this, _clipUvUp, 0.f, TvCloseDuration, [this](float value) { SetClip(value); })
                 .SetEase(TvCloseCurve)
                 .OnComplete([this, onClosed = std::move(onClosed)] {
                     OnTvShut();
                     if (onClosed)
                         onClosed();
                 });
}

void TvCloseHandler::SetClip(float value) {
    _clipUvUp = value;
    _clipUvDown = value;
    const Vec2 size = _screen->Size();
    // Scales the full height, not the current one, so the steps do not compound: 0.5 of 400 is 200
    // however many calls came before. The width is left alone.
    _screen->SetSize({size.x, _fullHeight * value});
}

// ---- Manager ----

EndGameMachineManager::EndGameMachineManager(SceneObject& object, EndGameMachineParts parts)
    : Component(object), _parts(parts) {
    // The buttons and story panels are used right here without checks, so the parts must hold all
    // of them.
    Listen(_parts.SpinButton->OnClickedEvent, [this] { OnSpinClicked(); });
    Listen(_parts.WalkAwayButton->OnClickedEvent, [this] { OnWalkAwayClicked(); });
    Listen(_parts.GoodEndingFirstTryPanel->OnStoryClosed, [this] { OnGoodEndingFirstTryClosed(); });
    Listen(_parts.GoodEndingPriorPanel->OnStoryClosed, [this] { OnGoodEndingTriggered(); });
    Listen(_parts.BadEndingPriorPanel->OnStoryClosed, [this] { Start(OnBadEndingTriggered()); });
    Listen(_parts.MachineIntroPanel->OnStoryClosed, [this] { OnMachineTutorialClosed(); });
    for (EndGameStoryPanel* panel : {_parts.BadEndingPriorPanel, _parts.GoodEndingFirstTryPanel,
                                     _parts.GoodEndingPriorPanel, _parts.MachineIntroPanel})
        panel->Initialize();
    // Off until the intro panel closes.
    SetButtonsInteractable(false);
}

void EndGameMachineManager::Show() {
    Start(ShowRoutine());
}

Task<> EndGameMachineManager::ShowRoutine() {
    try {
        Effects.EndGameMachineActivated();
        SoundManager::Instance().GetMusicController().SetPauseForPlaylist(true);
        co_await AsyncWaitHelper::WaitForSeconds(ButtonShowDelay);
        Effects.ShowButtons();
        // Closing this panel is what makes the buttons usable, through OnMachineTutorialClosed.
        _parts.MachineIntroPanel->Show();
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error in EndGameMachineManager.Show: {}", error.what()));
    }
}

void EndGameMachineManager::OnMachineTutorialClosed() {
    SetButtonsInteractable(true);
}

void EndGameMachineManager::OnSpinClicked() {
    if (_decisionMade)
        return;
    SetButtonsInteractable(false);
    // Nothing on this path clears the flag again, so a spin is final.
    _decisionMade = true;
    Effects.SpinClicked();
    for (EndMachineReel* reel : _parts.Reels)
        reel->StartSpinning();
    // The reels keep spinning behind the story until it closes, which starts OnBadEndingTriggered.
    _parts.BadEndingPriorPanel->Show();
}

Task<> EndGameMachineManager::OnBadEndingTriggered() {
    try {
        Effects.BadEndingStarted();
        for (std::size_t index = 0; index < _parts.Reels.size(); ++index) {
            Sprite upper = RandomSymbol();
            Sprite lower = RandomSymbol();
            // The reels are still spinning, so these faces wait for each landing. The middle one
            // is fixed by SymbolsToShow, while its neighbors are random.
            _parts.Reels[index]->SetSymbols(std::move(upper), SymbolsToShow[index], std::move(lower));
        }
        // Started before the waits below, so the eyes close while the reels land. The blink's
        // duration, not the last reel, decides when the ending follows.
        BeginBadEyeShut();
        for (std::size_t index = 0; index < _parts.Reels.size(); ++index) {
            // Each delay counts from the previous stop: delays of 1, 0.5 and 0.5 s would stop the
            // reels at 1, 1.5 and 2 s. There must be an entry for each reel here and in
            // SymbolsToShow.
            co_await AsyncWaitHelper::WaitForSeconds(ReelShowDelays[index]);
            _parts.Reels[index]->StopSpinning();
        }
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error in OnBadEndingTriggered: {}", error.what()));
    }
}

void EndGameMachineManager::ShutEyes(float seconds, Ease curve, float delay, std::function<void()> shut) {
    PostProcessController* eyes = EyeShut();
    _blink.Kill();
    // Without the lids the ending still follows in its time: the buttons are off by now, and the screen would hold.
    if (!eyes || !eyes->VolumeRef()) {
        // Waits as long as the blink would: a delay of 1 s and 2 s of closing call shut after 3 s.
        _blink = tween::DelayedCall(*this, delay + seconds, std::move(shut));
        return;
    }
    // The lids start open, so that the weight's quick fade shows nothing until the blink begins to close.
    eyes->SetIntensity(0.f, true);
    eyes->TweenWeight(1.f, kEyeShutWeightSeconds, Ease::Linear);
    // A handle, since the controller may go while the blink still runs; the steps then do nothing,
    // and shut still follows on completion.
    Handle<PostProcessController> lids(*eyes);
    _blink = tween::Value(*this, 0.f, 1.f, seconds,
                          [lids](float amount) {
                              if (lids)
                                  lids->SetIntensity(amount, true);
                          })
                 .SetEase(curve)
                 .SetDelay(delay)
                 .OnComplete(std::move(shut));
}

void EndGameMachineManager::BeginBadEyeShut() {
    // The achievement comes as soon as the eyes are shut; the state changes only CreditsShowDelay
    // later.
    ShutEyes(BadEndingEyeShutDuration, BadEndingEyeShutCurve, 0.f, [this] {
        UnlockEndingAchievement();
        Start(EnterBadEndingAfterDelay());
    });
}

Task<> EndGameMachineManager::EnterBadEndingAfterDelay() {
    co_await AsyncWaitHelper::WaitForSeconds(CreditsShowDelay);
    StateManager::Instance().ChangeState<BadEndingState>();
}

void EndGameMachineManager::OnWalkAwayClicked() {
    if (_decisionMade)
        return;
    // Read before the increment, so 0 means the first attempt. That one leads back to the choice,
    // while later ones go on to the good ending.
    const int tries = _walkAwayTryCount;
    _decisionMade = true;
    ++_walkAwayTryCount;
    SetButtonsInteractable(false);
    if (tries == 0) {
        Effects.FirstWalkAwayClick();
        _parts.GoodEndingFirstTryPanel->Show();
    } else {
        _parts.GoodEndingPriorPanel->Show();
        Effects.FinalWalkAwayClick();
    }
}

void EndGameMachineManager::OnGoodEndingFirstTryClosed() {
    // Reopens the choice, and spinning is possible again too. The try count is kept, so the next
    // walk-away takes the final branch.
    _decisionMade = false;
    Effects.FirstWalkAwayPanelClosed();
    SetButtonsInteractable(true);
}

void EndGameMachineManager::OnGoodEndingTriggered() {
    // The eyes begin to shut only after the TV has finished closing.
    _parts.TvClose->Show([this] { HandleGoodEndingSequence(); });
}

void EndGameMachineManager::HandleGoodEndingSequence() {
    // The callback captures nothing, so it touches no member of the manager after the change of
    // state. The achievement is unlocked only if that change did not throw.
    ShutEyes(GoodEndingEyeShutDuration, Ease::OutQuad, GoodEndingEyeShutDelay, [] {
        try {
            StateManager::Instance().ChangeState<GoodEndingState>();
            UnlockEndingAchievement();
        } catch (const std::exception& error) {
            VLog::LogError(fmt::format("Error in HandleGoodEndingSequence: {}", error.what()));
        }
    });
}

void EndGameMachineManager::SetButtonsInteractable(bool interactable) {
    _parts.SpinButton->SetInteractable(interactable);
    _parts.WalkAwayButton->SetInteractable(interactable);
}

Sprite EndGameMachineManager::RandomSymbol() {
    // Without symbols the cell gets an empty sprite, and no index is drawn from an empty list.
    if (RandomSymbols.empty())
        return {};
    return RandomSymbols[Random::Cosmetic().Range(0, static_cast<int>(RandomSymbols.size()))];
}

} // namespace velmora
