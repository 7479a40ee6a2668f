// The general things that the cursor presses in the world: a surface that reports clicks and where it is hovered, a
// blocker that makes a panel stop presses, and a button that answers only while the HUD is in its normal state.
#pragma once

#include "core/framework/interactable.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class InteractableSurface : public Component, public IInteractable {
public:
    // The marker follows the point of the surface nearest the cursor; it may be left out.
    explicit InteractableSurface(SceneObject& object, SceneObject* hoverPointTransform = nullptr);

    const Event<>& OnSurfaceClicked() const { return _onClicked; }

    void OnClicked() override { _onClicked(); }
    void OnHovering(Vec2 worldPoint) override;
    bool IsInteractable() const override { return true; }
    bool CursorShouldChange() const override { return false; }

private:
    Event<> _onClicked;
    Handle<SceneObject> _hoverPointTransform;
};

// On a panel's collider it takes part in the cursor's topmost pick, so nothing behind the panel is pressed.
class PanelBlocker : public Component, public IInteractable {
public:
    using Component::Component;

    bool IsInteractable() const override { return true; }
    bool CursorShouldChange() const override { return false; }
};

class BasicInteractableButton : public Component, public IInteractable {
public:
    explicit BasicInteractableButton(SceneObject& object, bool cursorWillChange = true)
        : Component(object), _cursorWillChange(cursorWillChange) {}

    // The cursor consults this before a click; the button itself does not.
    void SetInteractable(bool value) { _interactable = value; }
    bool IsHovering() const { return _isHovering; }

    // All three ignore the cursor while the HUD is not in its normal state, and the hover pair fires on edges only:
    // a hover that ends during a HUD change is still open the next time.
    void OnClicked() override;
    void OnHoverEnter() override;
    void OnHoverExit() override;
    bool IsInteractable() const override { return _interactable; }
    bool CursorShouldChange() const override { return _cursorWillChange; }

    Event<> OnClick;
    Event<> OnHoverStart;
    Event<> OnHoverEnd;

private:
    bool _cursorWillChange;
    bool _isHovering = false;
    bool _interactable = true;
};

} // namespace velmora
