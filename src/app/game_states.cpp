/*
 * Switches input, HUD, hover circle, camera and music as the game enters and leaves its states.
 * Enter takes controls away and OnExit mostly gives them back as fixed values; the tutorial's HUD
 * state and the Mucko machine's pan and zoom are saved and restored instead. The hover and camera
 * helpers do nothing while their target is missing, so a state can be entered without them. Panels
 * come through LoadPanel with a callback, so a state may be left before its panel has arrived, and
 * work that needs the panel belongs in the callback.
 */
#include "core/states/game_states.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "core/assets/asset_load_service.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/display/video_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "floor/workshop/workshop_hub_panel.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/finale/credits_handler.hpp"
#include "hud/finale/end_game_machine_manager.hpp"
#include "hud/finale/ending_anim_panel.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

void SetGameInput(bool isEnabled) {
    InputManager::Instance().SetGameInputEnabled(isEnabled);
}

void Hud(HudState state) {
    HudManager::Instance().ChangeHudState(state);
}

void HudLock(bool isLocked) {
    HudManager::Instance().SetLockMechanism(isLocked);
}

void ClearDescriptions() {
    HudManager::Instance().Descriptions().ClearAllDescriptions();
}

// The cursor builds its hover circle in start-up wave 4; before that there is nothing to switch.
HoverPresenter* Hover() {
    return CursorBehavior::Instance().GetHoverPresenter();
}

void SetHover(bool isActive) {
    if (HoverPresenter* hover = Hover())
        hover->SetActiveness(isActive);
}

void HoverRadiusZero() {
    if (HoverPresenter* hover = Hover())
        hover->SetRadiusMultiplier(0.f);
}

void PanZoom(bool isEnabled) {
    if (VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance()) {
        camera->EnablePan = isEnabled;
        camera->EnableZoom = isEnabled;
    }
}

void CameraReset() {
    if (VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance())
        camera->ResetPanAndZoomToDefault();
}

void PlaylistPaused(bool isPaused) {
    SoundManager::Instance().GetMusicController().SetPauseForPlaylist(isPaused);
}

} // namespace

// Game input goes off here and is not given back on leaving: it stays off until a state such as
// GameMainState turns it on. The endings, the credits and the data reset work the same way.
void MenuState::Enter() {
    SetGameInput(false);
    Run(OpenMainMenu());
}

Task<> MenuState::OpenMainMenu() {
    // This state can be entered before start-up wave 4 has registered the popups, or before their
    // manager exists at all, so the menu waits for both.
    co_await AsyncWaitHelper::WaitUntil([] {
        const PopupManager* popups = PopupManager::TryInstance();
        return popups && popups->IsInitialized();
    });
    VideoManager::Instance().ApplyFpsCapIfMatchDisplay();
    PopupManager::Instance().PushPopup<MainMenuPopup>(true);
}

void GameMainState::Enter() {
    SetGameInput(true);
    // A scene without popups, as in some tests, has no choice to offer.
    PopupManager* popups = PopupManager::TryInstance();
    // The popups are tested first, so a scene without them never asks the difficulty manager.
    if (popups && GameDifficultyManager::Instance().IsFirstTimePlaying())
        popups->PushPopup<GameModeSelectionPopup>(true);
}

void TutorialState::Enter() {
    Run(TakeOver());
}

Task<> TutorialState::TakeOver() {
    // Without this wait, a tutorial begun before the cursor is ready would find no circle to hide,
    // and the circle would show once it was built.
    co_await AsyncWaitHelper::WaitUntil([] { return Hover() != nullptr; });
    SetHover(false);
    ClearDescriptions();
    // Must be read before the HUD is disabled, or OnExit would restore Disable.
    _previousHudState = HudManager::Instance().CurrentState();
    Hud(HudState::Disable);
    GameInput& input = InputManager::Instance().GetGameInput();
    // Swaps one set of actions for the other instead of using SetGameInput, so the tutorial's own
    // actions work while those of the floor do not.
    input.Gameplay.Disable();
    input.Tutorial.Enable();
    PanZoom(false);
}

void TutorialState::OnExit() {
    Hud(_previousHudState);
    GameInput& input = InputManager::Instance().GetGameInput();
    input.Gameplay.Enable();
    input.Tutorial.Disable();
    PanZoom(true);
    SetHover(true);
}

void StoryState::Enter() {
    Hud(HudState::Disable);
    PlaylistPaused(true);
    SetGameInput(false);
    SetHover(false);
    ClearDescriptions();
    PanZoom(false);
}

// Returns to fixed values, not to those found on entry: a HUD that was disabled before the story
// comes out as Normal.
void StoryState::OnExit() {
    PanZoom(true);
    SetHover(true);
    Hud(HudState::Normal);
    PlaylistPaused(false);
    SetGameInput(true);
}

void MuckoMachineState::Enter() {
    Hud(HudState::Disable);
    MuckoMachineManager::Instance().ActivateMuckoMachine();
    SetHover(false);
    TutorialManager& tutorial = TutorialManager::Instance();
    // Merely entering marks this tutorial completed, before the player has done anything at the
    // machine.
    tutorial.SetMuckoMachineTutorialCompleted();
    tutorial.DismissTutorialPanel<MuckoMachineTutorialPanel>();
    if (const VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance()) {
        // Saved before PanZoom clears both. With pan off and zoom on at entry, leaving gives back
        // off and on, where PanZoom(true) would switch on both.
        _wasPanActive = camera->EnablePan;
        _wasZoomActive = camera->EnableZoom;
    }
    PanZoom(false);
}

void MuckoMachineState::OnExit() {
    MuckoMachineManager::Instance().DeactivateMuckoMachine();
    Hud(HudState::Normal);
    SetHover(true);
    if (VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance()) {
        camera->EnablePan = _wasPanActive;
        camera->EnableZoom = _wasZoomActive;
    }
    TutorialManager& tutorial = TutorialManager::Instance();
    // The customize tutorial opens on the way out only if all three hold: enough cosmetic
    // currency, where the exact amount suffices, the Poop window open in the side hub, and the
    // tutorial not yet completed.
    if (CurrencyManager::Instance().GetCurrencyAmount(CoinType::Cosmetic) >= kCustomizeTutorialCosmetics &&
        HudManager::Instance().SideHub().CurrentOpenWindow() == WindowType::Poop &&
        !tutorial.Data().CustomizeTutorialCompleted)
        tutorial.OpenTutorialPanel<CustomizeTutorialPanel>(false);
}

void WorkshopState::Enter() {
    SetGameInput(true);
    Hud(HudState::Disable);
    // The lock goes on after the HUD is told to disable, and OnExit takes it off before asking for
    // Normal, so both changes are made while unlocked. Keep that order.
    HudLock(true);
    SoundManager::Instance().MuteGroup(SoundTrack::Sfx);
    HoverRadiusZero();
    SetHover(false);
    LoadPanel<WorkshopHubPanel>(std::string(kPanelAddress), [](WorkshopHubPanel& hub) {
        // The panel does not cover the whole screen: the HUD must be gone, not fading out behind it.
        HudManager::Instance().FinishFade();
        // The parent comes first, so that the scale of 1 is relative to the popup layer, and
        // Initialize comes before Open.
        hub.Object().SetParent(PopupManager::Instance().GetPopupParent());
        hub.Object().SetLocalScale(1.f);
        hub.Initialize();
        hub.Open();
    });
}

void WorkshopState::OnExit() {
    // There is no panel if the state is left before loading has finished; the rest must still be
    // undone.
    if (WorkshopHubPanel* hub = Panel<WorkshopHubPanel>())
        hub->Dispose();
    HudLock(false);
    SoundManager::Instance().UnmuteGroup(SoundTrack::Sfx);
    SetHover(true);
    Hud(HudState::Normal);
}

void RebootState::Enter() {
    CameraReset();
    SetGameInput(true);
    RebootManager& reboot = RebootManager::Instance();
    reboot.OpenRebootPanel(false);
    HoverRadiusZero();
    SetHover(false);
    StatsManager& stats = StatsManager::Instance();
    stats.IncrementTotalRebootCount(1);
    // Unlike the other panel states, this one leaves the camera free, so OnExit has no pan or zoom
    // to give back.
    PanZoom(true);
    stats.SaveRebootTime();
    // The listeners are told last, when the reboot has been counted and its time saved. Each
    // handle is tested at its own turn, so a listener destroyed by an earlier one is skipped.
    for (const Handle<IRebootListener>& listener : RebootWalkOrder(reboot.ResettableComponents()))
        if (listener)
            listener->OnEnteredReboot();
}

void RebootState::OnExit() {
    CameraReset();
    HudLock(false);
    SetHover(true);
    Hud(HudState::Normal);
}

void EndGameMachineState::Enter() {
    Hud(HudState::Disable);
    SetHover(false);
    ClearDescriptions();
    // The shop led here, and the finale ends in the menu: it must not be waiting open when the player is back on the
    // floor after the credits.
    if (HudManager& hud = HudManager::Instance(); hud.IsInitialized() && hud.SideHub().IsOpen())
        hud.SideHub().ClosePanel();
    // The call may return before the machine exists, so showing it waits for the callback while
    // the camera is reset at once.
    LoadPanel<EndGameMachineManager>(std::string(kPanelAddress),
                                     [](EndGameMachineManager& machine) { machine.Show(); });
    CameraReset();
    PanZoom(false);
}

void EndGameMachineState::OnExit() {
    PanZoom(true);
    SetHover(true);
    Hud(HudState::Normal);
    // Left before the machine arrived, there is nobody to tell.
    if (const EndGameMachineManager* machine = Panel<EndGameMachineManager>())
        machine->Effects.EndGameMachineDeactivated();
}

void GoodEndingState::Enter() {
    SetGameInput(false);
    Hud(HudState::Disable);
    SetHover(false);
    ClearDescriptions();
    CameraReset();
    PanZoom(false);
    // The callback is empty because this state does nothing more with the panel once it has
    // arrived.
    LoadPanel<EndingAnimPanel>(std::string(kPanelAddress), [](EndingAnimPanel&) {});
}

void GoodEndingState::OnExit() {
    PanZoom(true);
    SetHover(true);
    Hud(HudState::Normal);
}

void BadEndingState::Enter() {
    SetGameInput(false);
    Hud(HudState::Disable);
    SetHover(false);
    ClearDescriptions();
    LoadPanel<EndingAnimPanel>(std::string(kPanelAddress), [](EndingAnimPanel&) {});
    CameraReset();
    PanZoom(false);
}

void BadEndingState::OnExit() {
    PanZoom(true);
    SetHover(true);
    Hud(HudState::Normal);
}

void CreditsState::Enter() {
    SetGameInput(false);
    Hud(HudState::Disable);
    SetHover(false);
    ClearDescriptions();
    LoadPanel<CreditsHandler>(std::string(kPanelAddress), [](CreditsHandler& credits) {
        credits.Initialize();
        // Cleared in the callback and not in Enter, so that eyes shut by an earlier scene stay
        // shut until the credits are there.
        if (PostProcessController* eyes = CameraManager::Instance().GetPostProcessController(PostProcessType::EyeShut))
            eyes->SetWeight(0.f, true);
    });
}

// Enter leaves pan and zoom alone, so there is nothing to give back here.
void CreditsState::OnExit() {
    SetHover(true);
    Hud(HudState::Normal);
}

void DataResetState::Enter() {
    SetGameInput(false);
    // A reset from a popup opened over the menu must not bring the menu back before the menu state does.
    if (PopupManager* popups = PopupManager::TryInstance())
        popups->CloseAllPopups();
    Service<LocalDataService>().ResetProgress();
}

// Only the hover circle is switched on; HUD and input are left to the next state.
void DataResetState::OnExit() {
    SetHover(true);
}

} // namespace velmora
