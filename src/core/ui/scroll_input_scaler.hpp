// Zooms and pans the object it sits on: by the wheel and a scroll-click drag on the open floor of the main game, and by
// two fingers anywhere, easing toward its targets. The further it is zoomed in, the further it may be panned.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

namespace velmora {

struct InputContext;

class ScrollInputScaler : public Component {
public:
    explicit ScrollInputScaler(SceneObject& object);

    float scaleSpeed = 0.1f;
    float minScale = 0.5f;
    float maxScale = 3.f;
    // Per second.
    float smoothing = 10.f;
    // Per pixel of change in the fingers' distance.
    float pinchSpeed = 0.005f;
    float panSpeed = 1.f;
    float panSmoothing = 10.f;
    // At full zoom; none at the least.
    Vec2 panBorderMin{-500.f, -500.f};
    Vec2 panBorderMax{500.f, 500.f};

    // 0 at minScale, 1 at maxScale.
    float GetScaleFactor() const;
    void ApplyZoom(float amount);
    // In the object's own units: canvas pixels for the UI.
    void ApplyPan(Vec2 delta);
    Vec2 TargetScale() const { return _targetScale; }
    Vec2 TargetPosition() const { return _targetPosition; }
    bool IsDragging() const { return _isDragging; }

private:
    void OnCreate() override { Start(ListenToInput()); }
    void Update() override;
    Task<> ListenToInput();
    void OnScroll(const InputContext& context);
    void OnScrollClickStarted();
    void ClampPositionToBounds();
    void HandleTwoFingerInput();
    void HandleMousePan();

    Vec2 _targetScale;
    Vec2 _targetPosition;
    float _previousPinchDistance = 0.f;
    Vec2 _previousTouchMidpoint;
    bool _isTwoFingerTracking = false;
    bool _isDragging = false;
    Vec2 _lastMousePosition;
};

} // namespace velmora
