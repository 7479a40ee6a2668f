// What the cursor calls on the world objects and world buttons under it.
#pragma once

#include "engine/math/vector.hpp"

namespace velmora {

class IInteractable {
public:
    virtual ~IInteractable() = default;

    // Only after IsInteractable said yes; one press may click an object more than once, once for each circle.
    virtual void OnClicked() {}
    // Each detection tick, with the point of the collider nearest the cursor.
    virtual void OnHovering(Vec2 /*worldPoint*/) {}
    // The wide hover circle sends this on every tick it touches the object, so it must bear repeats.
    virtual void OnHoverEnter() {}
    virtual void OnHoverExit() {}
    // To the topmost object of a press, which in the main game may then not be clicked at all.
    virtual void OnClickStarted() {}
    virtual void OnClickReleased() {}
    // Asked before a click only; hovers never ask.
    virtual bool IsInteractable() const = 0;
    virtual bool CursorShouldChange() const = 0;
    // Whether the hover-radius upgrades' wider circle reaches it.
    virtual bool EffectedByHoverRadiusExtension() const { return false; }
};

} // namespace velmora
