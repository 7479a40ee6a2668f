#include "menus/world_buttons/world_buttons.hpp"

#include "core/dialogs/exit_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/state_manager.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "floor/ground/casino_room.hpp"
#include "menus/leaderboard/leaderboard_controls.hpp"
#include "menus/settings/settings_popup.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

bool IsSkillTreeOpen() {
    const RebootManager* reboot = RebootManager::TryInstance();
    return reboot && reboot->IsPanelActive();
}

template <class Button>
void Stand(SceneObject& room, std::string_view sprite) {
    for (FloorProp* prop : room.GetAllInChildren<FloorProp>())
        if (SceneObject& object = prop->Object(); object.Name() == sprite) {
            // The body, from the foot up; the shadow is left out.
            object.Add<BoxCollider>(Vec2{1.f, 1.5f}, Vec2{0.f, 0.85f});
            object.Add<Button>();
        }
}

} // namespace

PropButton::PropButton(SceneObject& object, std::string id, std::string text)
    : Component(object), _id(std::move(id)), _text(std::move(text)) {}

void PropButton::OnCreate() {
    Listen(_onHoverEnter, [this] {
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
        const Vec2 point = camera.WorldToScreen(Position() + Vec2{0.f, 0.8f});
        const Rect screen{{0.f, 0.f}, camera.ScreenSize()};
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
    Stand<SettingsButton>(room, "world_buttons/house_controls");
    Stand<ExitButton>(room, "world_buttons/exit_sign");
    Stand<LeaderboardButton>(room, "world_buttons/trophy_case");
}

} // namespace velmora
