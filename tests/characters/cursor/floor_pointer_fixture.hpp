// A running game on its floor, pressed by the mouse at points of the world as a player presses.
#pragma once

#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/camera.hpp"
#include "support/test_game.hpp"

namespace velmora {

class FloorPointerTest : public GameTest {
protected:
    void SetUp() override {
        Launch();
        EnterFloor();
    }

    void EnterFloor() {
        StateManager::Instance().ChangeState<GameMainState>();
        // A new game asks for its difficulty first.
        while (PopupManager::Instance().GetActivePopup())
            PopupManager::Instance().CloseActivePopup();
        InputManager::Instance().SetGameInputEnabled(true);
        Step(2);
    }

    static Vec2 Screen(Vec2 world) { return Camera::Main().WorldToScreen(world); }

    void MoveMouse(Vec2 world) {
        Input::Current().Push(MouseMoveEvent{Screen(world)});
        Step(2);
    }
    void Press(Vec2 world) {
        MoveMouse(world);
        Input::Current().Push(MouseButtonEvent{MouseButton::Left, true});
        Step();
    }
    void Release() {
        Input::Current().Push(MouseButtonEvent{MouseButton::Left, false});
        Step(2);
    }
    void Click(Vec2 world) {
        Press(world);
        Release();
    }
};

} // namespace velmora
