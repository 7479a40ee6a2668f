// The orthographic view of the world. Screen points are window pixels from the top left.
#pragma once

#include "engine/math/vector.hpp"

namespace velmora {

class Camera {
public:
    static Camera& Main();

    Vec2 ScreenSize() const;
    float Aspect() const;
    // Window pixels for one world unit.
    float PixelsPerUnit() const { return ScreenSize().y / (2.f * OrthoSize); }
    Rect VisibleRect() const { return Rect::FromCenter(Position, ScreenSize() / PixelsPerUnit()); }

    Transform WorldToScreenTransform() const;
    Vec2 WorldToScreen(Vec2 world) const { return WorldToScreenTransform().Apply(world); }
    Vec2 ScreenToWorld(Vec2 screen) const { return WorldToScreenTransform().Inverse().Apply(screen); }

    // Rattles the picture by up to `strength` world units, dying away. Presses are not displaced.
    void Shake(float strength, float seconds);
    Vec2 ShakeOffset() const;

    Vec2 Position;
    // Half the height of the view, in world units.
    float OrthoSize = 7.7f;

private:
    float ShakeStrength() const;

    float _shakeStrength = 0.f;
    float _shakeSeconds = 1.f;
    double _shakeEnd = 0.;
};

} // namespace velmora
