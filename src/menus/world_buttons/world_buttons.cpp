/*
 * Turns props of the casino room into buttons for the jukebox, settings, exit and leaderboard.
 * StandWorldButtons gives each matching prop a collider and a button component. The shared base
 * then handles hovering, clicking and the listing as a press target, while the derived buttons
 * supply what a press opens. An open skill tree blocks the jukebox, settings and leaderboard.
 */
#include "menus/world_buttons/world_buttons.hpp"

#include "core/dialogs/exit_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "floor/ground/casino_room.hpp"
#include "menus/jukebox/jukebox_popup.hpp"
#include "menus/leaderboard/leaderboard_controls.hpp"
#include "menus/settings/settings_popup.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

bool IsSkillTreeOpen() {
    // Without a reboot manager the tree counts as closed, so its absence does not block a button.
    const RebootManager* reboot = RebootManager::TryInstance();
    return reboot && reboot->IsPanelActive();
}

// The body, from the foot up; the shadow is left out.
template <class Button>
void Stand(SceneObject& room, std::string_view sprite, Vec2 body = {1.f, 1.5f}, Vec2 centre = {0.f, 0.85f}) {
    // Matches by object name. Without a match nothing is added or reported, so the props must be
    // in the room first. The default body, 1.5 high and centred at 0.85, runs from 0.1 to 1.6
    // above the foot.
    for (FloorProp* prop : room.GetAllInChildren<FloorProp>())
        if (SceneObject& object = prop->Object(); object.Name() == sprite) {
            object.Add<BoxCollider>(body, centre);
            object.Add<Button>();
        }
}

} // namespace

PropButton::PropButton(SceneObject& object, std::string id, std::string text, float pressHeight)
    : Component(object), _id(std::move(id)), _text(std::move(text)), _pressHeight(pressHeight) {}

void PropButton::OnCreate() {
    Listen(_onHoverEnter, [this] {
        // Ends a punch still running, so that the next one starts from the resting scale and not
        // from a stretched one.
        _squash.Complete();
        _squash = tween::PunchScale(Object(), {0.06f, -0.04f}, 0.3f);
    });
    Listen(_onClick, [this] {
        _squash.Complete();
        _squash = tween::PunchScale(Object(), {-0.08f, 0.1f}, 0.3f);
    });
    Listen(PressTargets::Current().OnCollect, [this](std::vector<PressTarget>& targets) {
        if (!Object().IsActiveInHierarchy())
            return;
        const Camera& camera = Camera::Main();
        const Vec2 point = camera.WorldToScreen(Position() + Vec2{0.f, _pressHeight});
        const Rect screen{{0.f, 0.f}, camera.ScreenSize()};
        // A button that can't be pressed now is still listed, with Pressable false; an inactive
        // one is left out.
        targets.push_back(
            {.Id = _id,
             .Point = point,
             .Text = _text,
             .Pressable = IsInteractable() && screen.Contains(point) && !PressTargets::Current().Covers(point),
             .InWorld = true});
    });
}

void PropButton::OnClicked() {
    if (!IsInteractable())
        return;
    _onClick();
    Press();
    // Raised directly, because OnHoverExit would drop it if the press has just made the button
    // non-interactable or switched input off.
    _onHoverExit();
}

void PropButton::OnHoverEnter() {
    if (InputManager::Instance().IsEnabled() && IsInteractable())
        _onHoverEnter();
}

void PropButton::OnHoverExit() {
    if (InputManager::Instance().IsEnabled() && IsInteractable())
        _onHoverExit();
}

bool JukeBoxButton::IsInteractable() const {
    const StateManager& states = StateManager::Instance();
    // The cast yields null for a state of another type and for no state at all.
    const bool stateAllows =
        states.IsCurrentStateGameBased() || dynamic_cast<const MenuState*>(states.GetCurrentState().get()) != nullptr;
    return stateAllows && !IsSkillTreeOpen();
}

void JukeBoxButton::Press() {
    PopupManager::Instance().PushPopup<JukeBoxPopup>(true);
}

bool SettingsButton::IsInteractable() const {
    return !IsSkillTreeOpen();
}

void SettingsButton::Press() {
    PopupManager::Instance().PushPopup<SettingsPopup>(true);
}

void ExitButton::Press() {
    ExitManager::Instance().ShowExitWarning();
}

void LeaderboardButton::Update() {
    // Start-up has signed in by the time it enters its first state, as it has when the floor's scene is loaded anew.
    const StateManager* states = StateManager::TryInstance();
    if (_decided || !states || !states->GetCurrentState())
        return;
    // Set before the check, so that support is looked up once in this button's life.
    _decided = true;
    if (!LeaderboardAvailability::IsSupported())
        Object().SetActive(false);
}

bool LeaderboardButton::IsInteractable() const {
    return !IsSkillTreeOpen();
}

void LeaderboardButton::Press() {
    LeaderboardAvailability::OpenLeaderboard();
}

void StandWorldButtons(SceneObject& room) {
    // The jukebox's cabinet stands taller than the other props.
    Stand<JukeBoxButton>(room, "jukebox/floor_jukebox", {1.1f, 1.7f}, {0.f, 0.9f});
    Stand<SettingsButton>(room, "world_buttons/house_controls");
    Stand<ExitButton>(room, "world_buttons/exit_sign");
    Stand<LeaderboardButton>(room, "world_buttons/trophy_case");
}

} // namespace velmora
