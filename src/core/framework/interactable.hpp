// What the cursor calls on the world objects and world buttons under it.
#pragma once

#include "engine/math/vector.hpp"

namespace velmora {

class IInteractable {
public:
    virtual ~IInteractable() = default;

    virtual void OnClicked() {}
    virtual void OnHovering(Vec2 /*worldPoint*/) {}
    virtual void OnHoverEnter() {}
    virtual void OnHoverExit() {}
    virtual void OnClickStarted() {}
    virtual void OnClickReleased() {}
    virtual bool IsInteractable() const = 0;
    virtual bool CursorShouldChange() const = 0;
    virtual bool EffectedByHoverRadiusExtension() const { return false; }
};

} // namespace velmora
