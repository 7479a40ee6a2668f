// Catches the presses that land outside an open panel of the HUD, so that they close it and go no further.
#pragma once

#include "engine/base/event.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/controls.hpp"

namespace velmora {

class ScreenClickListener : public ui::Control {
public:
    // No id: scripts press the floor, not this.
    explicit ScreenClickListener(SceneObject& object) : ui::Control(object, {}) {
        Focusable = false;
        PressFeedback = false;
    }

    void Activate() { Object().SetActive(true); }
    void Deactivate() { Object().SetActive(false); }

    void PointerDown(Vec2 /*local*/) override { OnScreenClick(); }
    // It shows nothing, so nothing on screen runs into it.
    Rect DrawnRect() const override { return {}; }

    Event<> OnScreenClick;
};

} // namespace velmora
