/*
 * Turns wheel, drag and two-finger input into a target scale and a target position, and eases the
 * object toward both in each Update. Input only moves the targets. The permitted pan range grows
 * with the zoom, so each change of scale or position ends by clamping the position again.
 */
#include "core/ui/scroll_input_scaler.hpp"

#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "engine/input/input.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

// The wheel and the scroll click belong to the open floor of the main game, not to the UI over it.
bool IsOnGameScreen() {
    const StateManager* states = StateManager::TryInstance();
    return states && states->IsCurrentState<GameMainState>() && !Ui::Current().IsPointerOverUi();
}

Vec2 GetPointerPosition() {
    return Input::Current().GetPointer().Position;
}

// A UI object moves in canvas pixels, so that the content stays under the fingers at any window size.
Vec2 ToLocalUnits(const SceneObject& object, Vec2 windowDelta) {
    return object.Get<ui::Box>() ? Ui::Current().ScreenToCanvas(windowDelta) : windowDelta;
}

} // namespace

ScrollInputScaler::ScrollInputScaler(SceneObject& object)
    : Component(object), _targetScale(object.LocalScale()), _targetPosition(object.LocalPosition()) {}

// The subscriptions wait until an InputManager exists, so this component may be created before it.
Task<> ScrollInputScaler::ListenToInput() {
    co_await AsyncWaitHelper::WaitUntil(+[] { return InputManager::TryInstance() != nullptr; });
    const GameInput::GameplayActions& gameplay = InputManager::Instance().GetGameInput().Gameplay;
    gameplay.Scroll.Enable();
    Listen(gameplay.Scroll.OnPerformed, [this](const InputContext& context) { OnScroll(context); });
    gameplay.Scroll_Click.Enable();
    Listen(gameplay.Scroll_Click.OnStarted, [this] { OnScrollClickStarted(); });
    // The release is not tested against the game screen, so a drag that finishes over the UI still
    // ends.
    Listen(gameplay.Scroll_Click.OnCanceled, [this] { _isDragging = false; });
}

void ScrollInputScaler::OnScroll(const InputContext& context) {
    if (IsOnGameScreen())
        ApplyZoom(context.Value.y * scaleSpeed);
}

void ScrollInputScaler::OnScrollClickStarted() {
    if (!IsOnGameScreen())
        return;
    _isDragging = true;
    // Drag deltas are measured from here, so a new drag does not jump from where the last one
    // ended.
    _lastMousePosition = GetPointerPosition();
}

float ScrollInputScaler::GetScaleFactor() const {
    // Leaves no zoom range to divide by. The 0 also switches panning off.
    if (minScale >= maxScale)
        return 0.f;
    // With the default limits a scale of 1 gives (1 - 0.5) / 2.5 = 0.2. Only x is read.
    return std::clamp((_targetScale.x - minScale) / (maxScale - minScale), 0.f, 1.f);
}

void ScrollInputScaler::ApplyZoom(float amount) {
    _targetScale.x = std::clamp(_targetScale.x + amount, minScale, maxScale);
    _targetScale.y = std::clamp(_targetScale.y + amount, minScale, maxScale);
    // Zooming out narrows the pan range, so a position that was allowed before may now lie outside
    // it.
    ClampPositionToBounds();
}

void ScrollInputScaler::ApplyPan(Vec2 delta) {
    if (GetScaleFactor() == 0.f)
        return;
    // At a scale of 2 a delta of 10 moves the target by 5.
    _targetPosition += delta / _targetScale.x;
    ClampPositionToBounds();
}

void ScrollInputScaler::ClampPositionToBounds() {
    const float factor = GetScaleFactor();
    if (factor == 0.f) {
        _targetPosition = {};
        return;
    }
    // At a factor of 0.2 the default borders of 500 allow 100 either way.
    _targetPosition.x = std::clamp(_targetPosition.x, panBorderMin.x * factor, panBorderMax.x * factor);
    _targetPosition.y = std::clamp(_targetPosition.y, panBorderMin.y * factor, panBorderMax.y * factor);
}

void ScrollInputScaler::HandleTwoFingerInput() {
    const std::span<const Touch> touches = Input::Current().Touches();
    if (touches.size() < 2) {
        _isTwoFingerTracking = false;
        return;
    }
    const Vec2 first = touches[0].Position;
    const Vec2 second = touches[1].Position;
    const float distance = Distance(first, second);
    const Vec2 midpoint = (first + second) * 0.5f;
    // The first frame of a pinch only takes its measure, so a finger put down again causes no jump.
    if (_isTwoFingerTracking) {
        // Zoom goes first, so that the pan uses the new scale and its borders. Fingers that move
        // 100 pixels further apart add 0.5 to the scale.
        ApplyZoom((distance - _previousPinchDistance) * pinchSpeed);
        ApplyPan(ToLocalUnits(Object(), midpoint - _previousTouchMidpoint) * panSpeed);
    }
    _previousPinchDistance = distance;
    _previousTouchMidpoint = midpoint;
    _isTwoFingerTracking = true;
}

void ScrollInputScaler::HandleMousePan() {
    if (!_isDragging)
        return;
    const Vec2 position = GetPointerPosition();
    ApplyPan(ToLocalUnits(Object(), position - _lastMousePosition) * panSpeed);
    _lastMousePosition = position;
}

void ScrollInputScaler::Update() {
    // Input is read before the easing, so the object starts toward a new target in the same frame.
    HandleTwoFingerInput();
    HandleMousePan();
    // Real time, so that it zooms while the game stands still.
    const float step = std::clamp(Time::RealDelta() * smoothing, 0.f, 1.f);
    // A step is the share of the remaining distance covered in this frame: 0.02 seconds at 10 per
    // second covers a fifth. The clamp at 1 keeps a long frame from overshooting the target.
    const float panStep = std::clamp(Time::RealDelta() * panSmoothing, 0.f, 1.f);
    SceneObject& object = Object();
    if (Distance(object.LocalScale(), _targetScale) > 0.001f)
        object.SetLocalScale(Lerp(object.LocalScale(), _targetScale, step));
    if (Distance(object.LocalPosition(), _targetPosition) > 0.001f)
        object.SetLocalPosition(Lerp(object.LocalPosition(), _targetPosition, panStep));
}

} // namespace velmora
