#include "core/camera/vcam_pan_zoom_handler.hpp"

#include "engine/input/input.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

constexpr float kSmallest = 0.0001f;

// A wheel turned or a drag begun over a panel is the panel's: it scrolls a list, not the floor behind it.
bool PointerIsOnUi() {
    const Ui* ui = Engine::Find<Ui>();
    return ui && ui->IsGestureOverUi();
}

// The wheel in notches; a platform that counts in 120ths of one sends values above 10.
float WheelSteps(float value) {
    return std::abs(value) > 10.f ? value / 120.f : value;
}

// -1 at the low edge, 1 at the high one, 0 inside the band's inner line.
float EdgeFactor(float position, float extent, float border) {
    if (position <= border)
        return -(1.f - Clamp01(position / border));
    if (position >= extent - border)
        return 1.f - Clamp01((extent - position) / border);
    return 0.f;
}

} // namespace

VcamPanZoomHandler::VcamPanZoomHandler(SceneObject& object, Camera& virtualCamera, Settings settings,
                                       VcamAutoOrthoSizeHandler* orthoSizeHandler)
    : Component(object), PanZoom(settings), _vcam(virtualCamera),
      _orthoSizeHandler(orthoSizeHandler ? orthoSizeHandler : object.Get<VcamAutoOrthoSizeHandler>()) {
    _instance = Handle<VcamPanZoomHandler>(*this);
    _defaultTargetPos = _vcam.Position;
    _hasDefaultState = true;
}

void VcamPanZoomHandler::OnEnable() {
    _targetPos = _vcam.Position;
    _posVel = {};
    _targetZoom = _orthoSizeHandler ? std::clamp(_orthoSizeHandler->Zoom(), PanZoom.MinZoom, PanZoom.MaxZoom) : 1.f;
    _zoomVel = 0.f;
    ForgetGestures();
}

void VcamPanZoomHandler::SetTargetZoom(float zoom) {
    float old = 0.f;
    ChangeTargetZoom(zoom, old);
}

bool VcamPanZoomHandler::ChangeTargetZoom(float zoom, float& old) {
    old = _targetZoom;
    zoom = std::clamp(zoom, PanZoom.MinZoom, std::max(PanZoom.MinZoom, PanZoom.MaxZoom));
    if (Approximately(zoom, _targetZoom))
        return false;
    _targetZoom = zoom;
    return true;
}

void VcamPanZoomHandler::AddZoom(float delta) {
    float old = 0.f;
    if (ChangeTargetZoom(_targetZoom + delta, old))
        OnZoomed(_targetZoom - old);
}

void VcamPanZoomHandler::MoveTo(Vec2 worldPosition) {
    _targetPos = Clamp(worldPosition, GetVisibleHalfExtents());
    _posVel = {};
    _vcam.Position = _targetPos;
}

bool VcamPanZoomHandler::EdgePanTowards(Vec2 screenPoint) {
    if (!EnablePan || IsAtMaxZoom())
        return false;
    const Vec2 screen = ReferenceSize();
    const float border = std::max(PanZoom.EdgePanBorderPixels, 1.f);
    // Screen y points down and world y up, so the bottom edge pans down.
    const Vec2 factor{EdgeFactor(screenPoint.x, screen.x, border),
                      EdgeFactor(screen.y - screenPoint.y, screen.y, border)};
    if (factor == Vec2{})
        return false;
    const float step = CurrentSize() * PanZoom.EdgePanSpeed * Time::Delta();
    return ApplyPanDelta(factor * step, true) != Vec2{};
}

void VcamPanZoomHandler::ResetPanAndZoomToDefault() {
    if (!_hasDefaultState) {
        _defaultTargetPos = _vcam.Position;
        _hasDefaultState = true;
    }
    // The zoom first, so that the clamp below is the one of the view that will show.
    _zoomVel = 0.f;
    _targetZoom = PanZoom.MaxZoom;
    if (_orthoSizeHandler) {
        _orthoSizeHandler->SetZoom(PanZoom.MaxZoom);
        _orthoSizeHandler->ApplyFraming();
    }
    _targetPos = Clamp(_defaultTargetPos, GetVisibleHalfExtents());
    _posVel = {};
    _vcam.Position = _targetPos;
    ForgetGestures();
}

void VcamPanZoomHandler::JumpTo(Vec2 centre, float zoom) {
    // The zoom first, so that the clamp is the one of the view that will show.
    _zoomVel = 0.f;
    SetTargetZoom(zoom);
    if (_orthoSizeHandler) {
        _orthoSizeHandler->SetZoom(_targetZoom);
        _orthoSizeHandler->ApplyFraming();
    }
    MoveTo(centre);
    ForgetGestures();
}

bool VcamPanZoomHandler::CanPanBothWays() const {
    const float size = SizeAtZoom(_targetZoom);
    const Vec2 visible{2.f * size * std::max(CurrentAspect(), kSmallest), 2.f * size};
    return visible.x < PanZoom.BoundsSize.x - kSmallest && visible.y < PanZoom.BoundsSize.y - kSmallest;
}

Vec2 VcamPanZoomHandler::GetVisibleHalfExtents() const {
    const float size = CurrentSize();
    return {size * std::max(CurrentAspect(), kSmallest), size};
}

float VcamPanZoomHandler::CurrentSize() const {
    if (_orthoSizeHandler)
        return _orthoSizeHandler->CurrentOrthoSize();
    return _vcam.OrthoSize > 0.f ? _vcam.OrthoSize : 1.f;
}

float VcamPanZoomHandler::CurrentAspect() const {
    if (_orthoSizeHandler)
        return _orthoSizeHandler->CurrentAspect();
    const Vec2 screen = ReferenceSize();
    return screen.x / screen.y;
}

Vec2 VcamPanZoomHandler::ReferenceSize() const {
    return Max(_vcam.ScreenSize(), {1.f, 1.f});
}

float VcamPanZoomHandler::SizeAtZoom(float zoom) const {
    const float size = _orthoSizeHandler ? _orthoSizeHandler->OrthoSizeAtZoom(zoom) : 0.f;
    return size > 0.f ? size : CurrentSize();
}

Vec2 VcamPanZoomHandler::ScreenDeltaToWorld(Vec2 delta, float zoom) const {
    return Vec2{delta.x, -delta.y} * (2.f * SizeAtZoom(zoom) / ReferenceSize().y);
}

Vec2 VcamPanZoomHandler::ScreenToWorld(Vec2 point, Vec2 center, float zoom) const {
    const Vec2 screen = ReferenceSize();
    const float size = SizeAtZoom(zoom);
    return {center.x + (point.x / screen.x * 2.f - 1.f) * size * std::max(CurrentAspect(), kSmallest),
            center.y + (1.f - point.y / screen.y * 2.f) * size};
}

Vec2 VcamPanZoomHandler::Clamp(Vec2 position, Vec2 halfExtents) const {
    // A view wider than the bounds is centred on them.
    const auto axis = [](float value, float center, float size, float half) {
        const float room = size * 0.5f - half;
        return room <= 0.f ? center : std::clamp(value, center - room, center + room);
    };
    return {axis(position.x, PanZoom.BoundsCenter.x, PanZoom.BoundsSize.x, halfExtents.x),
            axis(position.y, PanZoom.BoundsCenter.y, PanZoom.BoundsSize.y, halfExtents.y)};
}

Vec2 VcamPanZoomHandler::ApplyPanDelta(Vec2 delta, bool raise) {
    if (delta.LengthSquared() <= 0.f)
        return {};
    const Vec2 old = _targetPos;
    _targetPos = Clamp(_targetPos + delta, GetVisibleHalfExtents());
    const Vec2 applied = _targetPos - old;
    if (raise && applied != Vec2{})
        OnPanned(applied);
    return applied;
}

void VcamPanZoomHandler::AnchorZoom(Vec2 screenPoint, float oldZoom, float newZoom) {
    if (oldZoom <= 0.f || !PanZoom.ZoomTowardFocalPoint || Approximately(oldZoom, newZoom))
        return;
    // The view shrinks toward the point by the zoom's ratio, so the world under it stays under it. The point is read
    // in the view that the targets make, not in the one still easing toward them.
    const Vec2 world = ScreenToWorld(screenPoint, _targetPos, oldZoom);
    _targetPos += (world - _targetPos) * (1.f - newZoom / oldZoom);
}

void VcamPanZoomHandler::ForgetGestures() {
    _isDragging = false;
    _lastPinchDistance = -1.f;
    _hasPinchMid = false;
}

void VcamPanZoomHandler::Update() {
    if (_blockGestureInput)
        return ForgetGestures();
    if (EnableZoom || EnablePan)
        ReadZoomInput();
    if (EnablePan)
        ReadPanInput();
    ReadPadInput();
}

void VcamPanZoomHandler::ReadZoomInput() {
    const Input& input = Input::Current();
    if (EnableZoom) {
        const float steps = PointerIsOnUi() ? 0.f : WheelSteps(input.Wheel().y);
        float old = 0.f;
        if (std::abs(steps) > kSmallest && ChangeTargetZoom(_targetZoom - steps * PanZoom.ZoomSpeed, old)) {
            AnchorZoom(input.MousePosition(), old, _targetZoom);
            OnZoomed(_targetZoom - old);
        }
    }

    const auto touches = input.Touches();
    if (touches.size() != 2) {
        _lastPinchDistance = -1.f;
        _hasPinchMid = false;
        return;
    }
    const float distance = Distance(touches[0].Position, touches[1].Position);
    const Vec2 middle = (touches[0].Position + touches[1].Position) / 2.f;
    float old = 0.f;
    // The fingers' motion is read at the zoom they began the frame with, which keeps the world under them.
    const float zoomBefore = _targetZoom;
    // Spreading the fingers zooms in.
    if (EnableZoom && _lastPinchDistance > 0.f &&
        ChangeTargetZoom(_lastPinchDistance / std::max(distance, kSmallest) * _targetZoom, old)) {
        AnchorZoom(middle, old, _targetZoom);
        OnZoomed(_targetZoom - old);
    }
    if (EnablePan && _hasPinchMid && middle != _lastPinchMid) {
        const Vec2 world = ScreenDeltaToWorld(middle - _lastPinchMid, zoomBefore) * PanZoom.PanSpeed;
        ApplyPanDelta(PanZoom.DragMovesWorld ? -world : world, true);
    }
    _lastPinchDistance = distance;
    _lastPinchMid = middle;
    _hasPinchMid = true;
}

void VcamPanZoomHandler::ReadPanInput() {
    // One finger presses things; only two move the view.
    const Input& input = Input::Current();
    if (!input.Touches().empty()) {
        _isDragging = false;
        return;
    }
    const MouseButton button = PanZoom.PanMouseButton == 2   ? MouseButton::Middle
                               : PanZoom.PanMouseButton == 1 ? MouseButton::Right
                                                             : MouseButton::Left;
    const ButtonState& state = input.Get(button);
    const Vec2 pointer = input.MousePosition();
    if (state.WentDown) {
        _isDragging = !PointerIsOnUi();
        _lastPointerPos = pointer;
        return;
    }
    if (!state.IsDown) {
        _isDragging = false;
        return;
    }
    if (!_isDragging)
        return;
    const Vec2 delta = pointer - std::exchange(_lastPointerPos, pointer);
    if (delta == Vec2{})
        return;
    const Vec2 world = ScreenDeltaToWorld(delta, _targetZoom) * PanZoom.PanSpeed;
    ApplyPanDelta(PanZoom.DragMovesWorld ? -world : world, true);
}

void VcamPanZoomHandler::ReadPadInput() {
    // The stick steers the cursor; pushing it on against a screen edge moves the view on. Unlike the edge pan of a
    // carried machine this works at every zoom, since the player asks for it.
    const Input& input = Input::Current();
    const Pointer& pointer = input.GetPointer();
    const bool padPoints = pointer.Device == InputDevice::Gamepad;
    const Vec2 screen = ReferenceSize();

    const float zoomIn = (input.Get(PadButton::LeftTrigger).IsDown ? 1.f : 0.f) -
                         (input.Get(PadButton::LeftShoulder).IsDown ? 1.f : 0.f);
    float old = 0.f;
    if (EnableZoom && zoomIn != 0.f &&
        ChangeTargetZoom(_targetZoom - zoomIn * PanZoom.PadZoomStepsPerSecond * PanZoom.ZoomSpeed * Time::Delta(),
                         old)) {
        AnchorZoom(padPoints ? pointer.Position : screen / 2.f, old, _targetZoom);
        OnZoomed(_targetZoom - old);
    }

    if (!EnablePan || !padPoints)
        return;
    const Vec2 left = input.Stick(PadStick::Left);
    const Vec2 right = input.Stick(PadStick::Right);
    const Vec2 stick = left.LengthSquared() >= right.LengthSquared() ? left : right;
    const float border = std::max(PanZoom.EdgePanBorderPixels, 1.f);
    // Sticks point y up, the screen y down.
    const auto outward = [border](float push, float position, float extent) {
        return (push < 0.f && position <= border) || (push > 0.f && position >= extent - border) ? push : 0.f;
    };
    const Vec2 push{outward(stick.x, pointer.Position.x, screen.x),
                    outward(stick.y, screen.y - pointer.Position.y, screen.y)};
    if (push != Vec2{})
        ApplyPanDelta(push * (CurrentSize() * PanZoom.EdgePanSpeed * Time::Delta()), true);
}

void VcamPanZoomHandler::LateUpdate() {
    if (_orthoSizeHandler) {
        const float zoom = PanZoom.ZoomSmoothTime > 0.f ? SmoothDamp(_orthoSizeHandler->Zoom(), _targetZoom, _zoomVel,
                                                                     PanZoom.ZoomSmoothTime, Time::Delta())
                                                        : _targetZoom;
        _orthoSizeHandler->SetZoom(zoom);
        // Fitted here too, so that the clamp below sees this frame's size.
        _orthoSizeHandler->ApplyFraming();
    }
    const Vec2 extents = GetVisibleHalfExtents();
    _targetPos = Clamp(_targetPos, extents);
    const Vec2 position = PanZoom.PanSmoothTime > 0.f
                              ? SmoothDamp(_vcam.Position, _targetPos, _posVel, PanZoom.PanSmoothTime, Time::Delta())
                              : _targetPos;
    _vcam.Position = Clamp(position, extents);
}

} // namespace velmora
