// A game test that drives its screens by their controls, as a player does: only what can be seen and pressed counts.
#pragma once

#include "core/popups/popup_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "support/test_game.hpp"

#include <string_view>

namespace velmora {

class ScreenTest : public GameTest {
protected:
    // The open popup, when it is a T.
    template <class T>
    static T* Top() {
        const PopupManager* popups = PopupManager::TryInstance();
        return popups ? dynamic_cast<T*>(popups->GetActivePopup()) : nullptr;
    }

    template <class T = ui::Control>
    static T* Find(std::string_view id) {
        for (ui::Control* control : Scene::Current().Root().GetAllInChildren<ui::Control>())
            if (control->Id() == id && control->IsActiveAndEnabled() && control->IsInteractable())
                return dynamic_cast<T*>(control);
        return nullptr;
    }

    // As the keys or a pad's south press it; then two frames pass.
    void Press(std::string_view id) {
        ui::Control* control = Find(id);
        ASSERT_TRUE(control) << id << " is not there to press";
        control->Submit();
        Step(2);
    }
};

} // namespace velmora
