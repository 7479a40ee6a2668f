// Lets the player move and zoom the floor's view by mouse, fingers and gamepad, always inside a rectangle of the world.
#pragma once

#include "core/camera/vcam_auto_ortho_size_handler.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class VcamPanZoomHandler : public Component {
public:
    struct Settings {
        // The world rectangle that the view stays inside.
        Vec2 BoundsCenter{0.f, 0.f};
        Vec2 BoundsSize{50.f, 30.f};
        // Zoom factors: 0.5 is closest, 1.5 farthest.
        float MinZoom = 0.5f;
        float MaxZoom = 1.5f;
        // Zoom change per wheel notch.
        float ZoomSpeed = 0.15f;
        float ZoomSmoothTime = 0.1f;
        bool ZoomTowardFocalPoint = true;
        // 0 left, 1 right, 2 middle.
        int PanMouseButton = 0;
        float PanSpeed = 1.f;
        // The view moves against the drag, as if the floor were grabbed.
        bool DragMovesWorld = true;
        float PanSmoothTime = 0.05f;
        float EdgePanBorderPixels = 90.f;
        // View heights a second at the very edge.
        float EdgePanSpeed = 1.5f;
        // Wheel notches a second while a gamepad's left trigger (in) or left shoulder (out) is held.
        float PadZoomStepsPerSecond = 4.f;
        VELMORA_RECORD(BoundsCenter, BoundsSize, MinZoom, MaxZoom, ZoomSpeed, ZoomSmoothTime, ZoomTowardFocalPoint,
                       PanMouseButton, PanSpeed, DragMovesWorld, PanSmoothTime, EdgePanBorderPixels, EdgePanSpeed,
                       PadZoomStepsPerSecond)
    };

    // Moves `virtualCamera`, which outlives it. Without a framing handler it takes the one on its own object.
    VcamPanZoomHandler(SceneObject& object, Camera& virtualCamera, Settings settings,
                       VcamAutoOrthoSizeHandler* orthoSizeHandler = nullptr);
    VcamPanZoomHandler(SceneObject& object, Camera& virtualCamera)
        : VcamPanZoomHandler(object, virtualCamera, Settings{}) {}

    // The handler made last, while it lives; null otherwise.
    static VcamPanZoomHandler* Instance() { return _instance.Get(); }

    float TargetZoom() const { return _targetZoom; }
    // Clamped to the limits; raises no event.
    void SetTargetZoom(float zoom);
    void AddZoom(float delta);
    bool IsAtMaxZoom() const { return _targetZoom >= PanZoom.MaxZoom - 0.0001f; }
    // Whether the view, once at its target zoom, still has room to move both across and up and down inside the
    // bounds: on a wide screen a zoom short of the farthest can already show the floor's whole width.
    bool CanPanBothWays() const;

    void Pan(Vec2 worldDelta) { ApplyPanDelta(worldDelta, true); }
    // Jumps there at once, inside the bounds, without an event.
    void MoveTo(Vec2 worldPosition);
    // Pans toward the screen edge that `screenPoint` is near, as when a machine is carried there. False when the view
    // did not move, which is always so with pan off or at the farthest zoom.
    bool EdgePanTowards(Vec2 screenPoint);
    // Back to where the camera stood when the handler was made, at the farthest zoom, at once and without events.
    void ResetPanAndZoomToDefault();
    // To that view and zoom, inside the bounds and the zoom's limits, at once and without events.
    void JumpTo(Vec2 centre, float zoom);

    // Half the visible world, from the framing handler's last fit.
    Vec2 GetVisibleHalfExtents() const;

    void SetZoomActive(bool active) { EnableZoom = active; }
    void SetPanActive(bool active) { EnablePan = active; }
    bool IsZoomActive() const { return EnableZoom; }
    bool IsPanActive() const { return EnablePan; }

    // While set, wheel, drag, pinch and the gamepad are ignored and their gestures forgotten.
    bool BlockGestureInput() const { return _blockGestureInput; }
    void SetBlockGestureInput(bool block) { _blockGestureInput = block; }

    Settings PanZoom;
    // The two switches that states, popups and tutorials flip.
    bool EnableZoom = true;
    bool EnablePan = true;

    // The world delta that was applied.
    Event<Vec2> OnPanned;
    // The change of the target zoom.
    Event<float> OnZoomed;

private:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    // False when the clamped zoom equals the target already.
    bool ChangeTargetZoom(float zoom, float& old);
    Vec2 ApplyPanDelta(Vec2 delta, bool raise);
    void AnchorZoom(Vec2 screenPoint, float oldZoom, float newZoom);
    Vec2 Clamp(Vec2 position, Vec2 halfExtents) const;
    float CurrentSize() const;
    float CurrentAspect() const;
    Vec2 ReferenceSize() const;
    // The half height of the view at that zoom factor.
    float SizeAtZoom(float zoom) const;
    Vec2 ScreenDeltaToWorld(Vec2 delta, float zoom) const;
    Vec2 ScreenToWorld(Vec2 point, Vec2 center, float zoom) const;
    void ForgetGestures();

    void ReadZoomInput();
    void ReadPanInput();
    void ReadPadInput();

    static inline Handle<VcamPanZoomHandler> _instance;

    Camera& _vcam;
    VcamAutoOrthoSizeHandler* _orthoSizeHandler;
    float _targetZoom = 1.f;
    float _zoomVel = 0.f;
    Vec2 _targetPos;
    Vec2 _posVel;
    Vec2 _defaultTargetPos;
    bool _hasDefaultState = false;
    bool _isDragging = false;
    Vec2 _lastPointerPos;
    float _lastPinchDistance = -1.f;
    Vec2 _lastPinchMid;
    bool _hasPinchMid = false;
    bool _blockGestureInput = false;
};

} // namespace velmora
