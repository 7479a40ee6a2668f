/*
 * Passes clicks and hover changes on to a button's hooks while the HUD is normal, and moves a
 * surface's hover marker.
 */
#include "core/interaction/world_buttons.hpp"

#include "core/framework/services_above.hpp"

namespace velmora {
namespace {

bool IsHudNormal() {
    const IHudControl* hud = Provided<IHudControl>::Find();
    // With no HUD provider the answer is false, so buttons stay inert.
    return hud && hud->CurrentState() == HudState::Normal;
}

} // namespace

InteractableSurface::InteractableSurface(SceneObject& object, SceneObject* hoverPointTransform) : Component(object) {
    if (hoverPointTransform)
        _hoverPointTransform = *hoverPointTransform;
}

void InteractableSurface::OnHovering(Vec2 worldPoint) {
    if (SceneObject* marker = _hoverPointTransform.Get())
        marker->SetPosition(worldPoint);
}

void BasicInteractableButton::OnClicked() {
    if (IsHudNormal())
        OnClick();
}

void BasicInteractableButton::OnHoverEnter() {
    // _isHovering keeps OnHoverStart() from running again when enter is reported repeatedly
    // without an exit.
    if (!IsHudNormal() || _isHovering)
        return;
    _isHovering = true;
    OnHoverStart();
}

void BasicInteractableButton::OnHoverExit() {
    if (!IsHudNormal() || !_isHovering)
        return;
    _isHovering = false;
    OnHoverEnd();
}

} // namespace velmora
