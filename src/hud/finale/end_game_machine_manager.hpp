// The machine in the cellar that ends the story: shown by its own state, it offers one spin or a walk away, and
// leads to one of the two endings.
#pragma once

#include "core/framework/interactable.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora {

class EndGameStoryPanel;
namespace ui {
class Box;
class Image;
} // namespace ui

// One of the machine's three reels: its upper, main and lower cells, a spin that loops, and a stop that lands.
class EndMachineReel : public Component {
public:
    EndMachineReel(SceneObject& object, ui::Box& strip, std::array<ui::Image*, 3> cells);

    void StartSpinning();
    void StopSpinning();
    // A missing sprite clears its cell.
    void SetSymbols(Sprite upper, Sprite main, Sprite lower);
    // Cancels the sound of an earlier stop that has not played yet.
    void PlaySymbolAppearSound();

    bool IsSpinning() const { return _spinning; }
    const Sprite& MainSymbol() const;

    float SymbolAppearSoundDelay = 0.3f;
    // Random faces that blur past while it spins.
    std::vector<Sprite> BlurSymbols;

    Event<> OnSymbolAppear;

private:
    void CancelPendingSound();

    Handle<ui::Box> _strip;
    std::array<ui::Image*, 3> _cells;
    std::optional<std::array<Sprite, 3>> _landing;
    Tween _spin;
    Tween _land;
    Tween _soundWait;
    bool _spinning = false;
};

// The two world buttons answer the cursor's calls; walking away acts on the press, spinning on its release.
class EndGameMachineButton : public Component, public IInteractable {
public:
    using Component::Component;

    void SetInteractable(bool value);

    void OnHoverEnter() override;
    void OnHoverExit() override;
    void OnClickStarted() override;
    void OnClickReleased() override;
    bool IsInteractable() const override { return _isInteractable; }
    bool CursorShouldChange() const override { return _isInteractable; }

    Event<> OnClickedEvent;
    Event<> OnHoverStart;
    Event<> OnClick;
    Event<> OnHoverEnd;
    Event<bool> OnInteractableChanged;

protected:
    bool _isInteractable = true;
};

class EndGameMachineSpinButton final : public EndGameMachineButton {
public:
    using EndGameMachineButton::EndGameMachineButton;
};

class EndGameMachineWalkAwayButton final : public EndGameMachineButton {
public:
    using EndGameMachineButton::EndGameMachineButton;

    void OnClicked() override { OnClickedEvent(); }
};

// Closes the machine's screen like an old television: the picture shrinks to a line across its middle.
class TvCloseHandler : public Component {
public:
    TvCloseHandler(SceneObject& object, ui::Box& screen);

    // Raises the close's start at once and calls back once the screen is shut.
    void Show(std::function<void()> onClosed);
    // 1 shows the whole picture, 0 none; the upper and lower edges always share one value.
    float ClipUvUp() const { return _clipUvUp; }
    float ClipUvDown() const { return _clipUvDown; }

    float TvCloseDuration = 0.5f;
    Ease TvCloseCurve = Ease::InQuad;

    Event<> OnGoodEndingStart;
    Event<> OnTvShut;

private:
    void SetClip(float value);

    Handle<ui::Box> _screen;
    float _fullHeight = 0.f;
    float _clipUvUp = 1.f;
    float _clipUvDown = 1.f;
    Tween _close;
};

// The moments at which the machine's look plays sound and motion; none of them carries logic.
struct EndGameMachineEffects {
    Event<> EndGameMachineActivated;
    Event<> EndGameMachineDeactivated;
    Event<> SpinClicked;
    Event<> FirstWalkAwayClick;
    Event<> FinalWalkAwayClick;
    Event<> FirstWalkAwayPanelClosed;
    Event<> ShowButtons;
    Event<> BadEndingStarted;
};

// The parts of the template that the manager drives.
struct EndGameMachineParts {
    EndGameMachineSpinButton* SpinButton = nullptr;
    EndGameMachineWalkAwayButton* WalkAwayButton = nullptr;
    std::array<EndMachineReel*, 3> Reels{};
    EndGameStoryPanel* GoodEndingFirstTryPanel = nullptr;
    EndGameStoryPanel* GoodEndingPriorPanel = nullptr;
    EndGameStoryPanel* BadEndingPriorPanel = nullptr;
    EndGameStoryPanel* MachineIntroPanel = nullptr;
    TvCloseHandler* TvClose = nullptr;
};

class EndGameMachineManager : public Component {
public:
    static constexpr std::string_view kEndingAchievementId = "THE_TRUTH_IS_OUT_THERE";

    // Binds the buttons and panels, initializes the panels and leaves both buttons off.
    EndGameMachineManager(SceneObject& object, EndGameMachineParts parts);

    // Starts the finale and returns at once.
    void Show();
    void Hide() { Effects.EndGameMachineDeactivated(); }

    bool IsDecisionMade() const { return _decisionMade; }
    int WalkAwayTryCount() const { return _walkAwayTryCount; }
    const EndGameMachineParts& Parts() const { return _parts; }

    float ButtonShowDelay = 4.f;
    std::vector<Sprite> RandomSymbols;
    // The bad ending always lands on these three.
    std::array<Sprite, 3> SymbolsToShow;
    std::array<float, 3> ReelShowDelays{0.7f, 0.7f, 0.7f};
    Ease BadEndingEyeShutCurve = Ease::InOutSine;
    float BadEndingEyeShutDuration = 5.f;
    float GoodEndingEyeShutDuration = 2.f;
    float GoodEndingEyeShutDelay = 1.f;
    float CreditsShowDelay = 1.f;

    EndGameMachineEffects Effects;

private:
    Task<> ShowRoutine();
    void OnSpinClicked();
    void OnWalkAwayClicked();
    void OnMachineTutorialClosed();
    void OnGoodEndingFirstTryClosed();
    void OnGoodEndingTriggered();
    Task<> OnBadEndingTriggered();
    Task<> EnterBadEndingAfterDelay();
    void BeginBadEyeShut();
    // Closes the player's eyes over `seconds` after `delay`; nothing happens without the eye-shut effect.
    void ShutEyes(float seconds, Ease curve, float delay, std::function<void()> shut);
    void HandleGoodEndingSequence();
    void SetButtonsInteractable(bool interactable);
    Sprite RandomSymbol();

    EndGameMachineParts _parts;
    Tween _blink;
    bool _decisionMade = false;
    int _walkAwayTryCount = 0;
};

} // namespace velmora
