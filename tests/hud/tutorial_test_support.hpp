// A game scene with just what tutorial panels need: states, input, the camera, the cursor and a HUD in Normal.
#pragma once

#include "characters/cursor/cursor_behavior.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/framework/hud_state.hpp"
#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/input/input_actions.hpp"
#include "engine/input/input_event.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/tutorial/tutorial_panels.hpp"
#include "support/test_game.hpp"

#include <string>
#include <string_view>

namespace velmora {

class TutorialTest : public GameTest {
protected:
    TutorialTest() { Prepare(); }

    // On a scene of its own, as after LaunchEmpty.
    static void Prepare() {
        CameraManager::Instance();
        InputManager::Instance().Initialize();
        CursorBehavior::Instance().Initialize();
        StateManager::Instance().ChangeState<GameMainState>();
        HudManager::Instance().ChangeHudState(HudState::Normal);
    }

    static TutorialManager& Tutorials() { return TutorialManager::Instance(); }
    static std::string Active() { return std::string(Tutorials().ActivePanelName()); }
    static bool InTutorialState() { return StateManager::Instance().IsCurrentState<TutorialState>(); }

    // Until the panel of that name is shown and its dismissing click listens.
    [[nodiscard]] bool RunUntilArmed(std::string_view name) {
        return RunUntil([name] {
            const TutorialPanelBase* panel = Tutorials().ActivePanel();
            return Tutorials().ActivePanelName() == name && panel && panel->IsArmed();
        });
    }

    static void Click(InputAction& action) { action.OnPerformed(InputContext{InputDevice::Mouse, {1.f, 0.f}, {}}); }
    static void GameplayClick() { Click(InputManager::Instance().GetGameInput().Gameplay.Click); }
    static void TutorialClick() { Click(InputManager::Instance().GetGameInput().Tutorial.Click); }
    static void UiClick() { Click(InputManager::Instance().GetGameInput().UI.Click); }
};

} // namespace velmora
