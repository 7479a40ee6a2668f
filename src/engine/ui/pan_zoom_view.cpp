/*
 * Moves and scales a content box inside a clipping view through two values: the pan, which is
 * where the content's top left stands in the view's own space, and the zoom. Canvas points from
 * input are turned into that space first, and the pans asked for are kept within limits by
 * Clamped. Drag, wheel and pinch act at once, while Update carries glides and flings on frame by
 * frame. Apply then writes both values to the content object.
 */
#include "engine/ui/pan_zoom_view.hpp"

#include "engine/input/input.hpp"
#include "engine/math/math.hpp"

namespace velmora::ui {
namespace {

// The rate of decay in Update: a fling of 800 pixels a second coasts about 800 / 4 = 200 pixels.
constexpr float kDeceleration = 4.f;
constexpr float kRestingSpeed = 12.f;
constexpr float kSpringSeconds = 0.18f;
// Of the view's size: how far the content's edge may come inside it.
constexpr float kSlack = 0.4f;

} // namespace

// The base scrolls along one axis, but its offset plays no part in this panning. The content hangs
// by its top left, so its local position is the pan itself.
PanZoomView::PanZoomView(SceneObject& object, Vec2 contentSize) : ScrollView(object, Axis::Vertical) {
    ShowsScrollbar = false;
    WheelStep = 0.f;
    ContentBox().SetAnchors(kTopLeft, kTopLeft).SetPivot(kTopLeft).FitContent(false, false).SetSize(contentSize);
}

void PanZoomView::SetContentSize(Vec2 size) {
    ContentBox().SetSize(size);
}

Vec2 PanZoomView::ContentExtent() const {
    return ContentBox().Size();
}

Vec2 PanZoomView::CanvasToView(Vec2 canvasPoint) const {
    return GetBox().ToCanvas().Inverse().Apply(canvasPoint);
}

Vec2 PanZoomView::Clamped(Vec2 pan) const {
    const Vec2 view = GetBox().ArrangedSize();
    const Vec2 shown = ContentExtent() * _zoom;
    const auto axis = [](float at, float viewLength, float shownLength) {
        // A view of 1000 over content shown 2000 wide lets the pan run from -1000 - 400 to 400, so
        // at either end the content still reaches 400 into the view. Content shown 600 wide runs
        // from -400 to 400 + 400.
        const float slack = viewLength * kSlack;
        const float low = std::min(0.f, viewLength - shownLength) - slack;
        const float high = std::max(0.f, viewLength - shownLength) + slack;
        return std::clamp(at, low, high);
    };
    return {axis(pan.x, view.x, shown.x), axis(pan.y, view.y, shown.y)};
}

void PanZoomView::SetZoom(float zoom, std::optional<Vec2> about) {
    const Vec2 pivot = about.value_or(GetBox().ArrangedSize() / 2.f);
    const float next = std::clamp(zoom, MinZoom, MaxZoom);
    // The content point under the pivot stays under it.
    const Vec2 under = (pivot - _pan) / _zoom;
    _zoom = next;
    _pan = Clamped(pivot - under * _zoom);
    // A glide's target was worked out for the old zoom.
    _target.reset();
    Apply();
}

void PanZoomView::CenterOn(Vec2 contentPoint, bool animate) {
    const Vec2 pan = Clamped(GetBox().ArrangedSize() / 2.f - contentPoint * _zoom);
    _velocity = {};
    if (animate) {
        _target = pan;
        return;
    }
    _target.reset();
    _pan = pan;
    Apply();
}

void PanZoomView::Reveal(const Box& box) {
    const Rect view = GetBox().CanvasBounds();
    const float scale = GetBox().ToCanvas().Apply(Vec2{1.f, 0.f}).x - GetBox().ToCanvas().Apply(Vec2{}).x;
    // Where the box will stand once a glide under way has ended, since the new one starts from there.
    const Vec2 pending = (_target.value_or(_pan) - _pan) * scale;
    const Rect shown{box.CanvasBounds().min + pending, box.CanvasBounds().max + pending};
    const auto axis = [](float low, float high, float viewLow, float viewHigh) {
        // A margin of half the box, so that what lies beyond it shows too; a box larger than the view shows its start.
        const float margin = std::min((high - low) / 2.f, std::max(0.f, (viewHigh - viewLow - (high - low)) / 2.f));
        if (low - margin < viewLow || high - low > viewHigh - viewLow)
            return viewLow - (low - margin);
        // With a view from 0 to 1000 and a box from 950 to 1050 the margin is 50: the content
        // moves by 1000 - 1100 = -100, and the box ends at 950.
        if (high + margin > viewHigh)
            return viewHigh - (high + margin);
        return 0.f;
    };
    const Vec2 delta{axis(shown.min.x, shown.max.x, view.min.x, view.max.x),
                     axis(shown.min.y, shown.max.y, view.min.y, view.max.y)};
    if (delta != Vec2{})
        PanBy(delta / std::max(scale, 0.0001f), true);
}

void PanZoomView::PanBy(Vec2 delta, bool animate) {
    const Vec2 pan = Clamped(_target.value_or(_pan) + delta);
    _velocity = {};
    if (animate) {
        _target = pan;
        return;
    }
    _target.reset();
    _pan = pan;
    Apply();
}

void PanZoomView::BeginDrag(Vec2 canvasPoint) {
    _dragging = true;
    _target.reset();
    _velocity = {};
    _dragOrigin = _lastPoint = CanvasToView(canvasPoint);
    _panAtDrag = _pan;
    _lastDragTime = Time::RealNow();
}

void PanZoomView::Drag(Vec2 canvasPoint) {
    // Two fingers zoom; they do not drag.
    if (_pinchDistance > 0.f)
        return;
    const Vec2 point = CanvasToView(canvasPoint);
    // Counted from where the drag began, not from the last event, so after overshooting a limit
    // the content stays put until the pointer has come back to where it met it.
    _pan = Clamped(_panAtDrag + (point - _dragOrigin));
    const double now = Time::RealNow();
    if (const auto elapsed = static_cast<float>(now - _lastDragTime); elapsed > 0.f) {
        _velocity = Lerp(_velocity, (point - _lastPoint) / elapsed, 0.6f);
        _lastPoint = point;
        _lastDragTime = now;
    }
    Apply();
}

void PanZoomView::EndDrag() {
    _dragging = false;
    if (Time::RealNow() - _lastDragTime > 0.08)
        _velocity = {};
}

void PanZoomView::Wheel(float steps) {
    const Vec2 pointer = Ui::Current().ScreenToCanvas(Input::Current().GetPointer().Position);
    SetZoom(_zoom * std::pow(WheelZoomFactor, steps), CanvasToView(pointer));
    OnWheel(steps);
}

void PanZoomView::Pinch() {
    const auto touches = Input::Current().Touches();
    if (touches.size() < 2) {
        _pinchDistance = 0.f;
        return;
    }
    const Ui& ui = Ui::Current();
    const Vec2 a = CanvasToView(ui.ScreenToCanvas(touches[0].Position));
    const Vec2 b = CanvasToView(ui.ScreenToCanvas(touches[1].Position));
    const float distance = Distance(a, b);
    // A pinch begins only with both fingers inside the view, and that first frame just notes their
    // distance. After that the ratio counts, even outside: from 100 to 120 pixels apart the zoom
    // grows 1.2 times.
    if (_pinchDistance > 0.f && distance > 0.f)
        SetZoom(_zoom * distance / _pinchDistance, (a + b) / 2.f);
    else if (!GetBox().LocalRect().Contains(a) || !GetBox().LocalRect().Contains(b))
        return;
    _pinchDistance = distance;
}

void PanZoomView::Update() {
    // Ahead of the return below, since a drag may still be held while two fingers zoom.
    Pinch();
    const float delta = Time::RealDelta();
    if (_dragging || delta <= 0.f)
        return;
    if (_target) {
        _pan = SmoothDamp(_pan, *_target, _springVelocity, kSpringSeconds, delta);
        if (Distance(_pan, *_target) < 0.5f) {
            _pan = *_target;
            _target.reset();
            _springVelocity = {};
        }
    } else if (_velocity != Vec2{}) {
        const Vec2 next = Clamped(_pan + _velocity * delta);
        // Against an edge the fling stops.
        _velocity = next == _pan + _velocity * delta ? _velocity * std::exp(-kDeceleration * delta) : Vec2{};
        _pan = next;
        // Decay alone never reaches zero, so without this cut IsPanning would stay true long after
        // the content seemed still.
        if (_velocity.Length() < kRestingSpeed)
            _velocity = {};
    } else {
        return;
    }
    Apply();
}

void PanZoomView::OnArranged() {
    ScrollView::OnArranged();
    _pan = Clamped(_pan);
    Apply();
}

void PanZoomView::Apply() {
    SceneObject& content = Content();
    content.SetLocalPosition(_pan);
    content.SetLocalScale(_zoom);
}

} // namespace velmora::ui
