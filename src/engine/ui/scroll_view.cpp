#include "engine/ui/scroll_view.hpp"

#include "engine/math/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/theme.hpp"

namespace velmora::ui {
namespace {

// A flung list loses this share of its speed each second...
constexpr float kDeceleration = 3.5f;
// ...and stops below this speed, in canvas pixels a second.
constexpr float kRestingSpeed = 12.f;
constexpr float kSpringSeconds = 0.12f;

// How far content stretches past an edge when dragged `beyond` it: less and less, never more than the view.
float Rubber(float beyond, float view) {
    return (1.f - 1.f / (beyond * 0.55f / std::max(view, 1.f) + 1.f)) * view;
}

} // namespace

ScrollView::ScrollView(SceneObject& object, Axis axis) : Element(object), _axis(axis) {
    GetBox().SetClipsChildren(true);
    Box& content = object.AddChild("Content").Add<Box>();
    if (axis == Axis::Vertical)
        content.SetAnchors(kTopLeft, kTopRight).SetPivot(kTopLeft).SetSize({}).FitContent(false, true);
    else
        content.SetAnchors(kTopLeft, kBottomLeft).SetPivot(kTopLeft).SetSize({}).FitContent(true, false);
    _content = content;
}

float ScrollView::MaxOffset() const {
    if (!_content)
        return 0.f;
    return std::max(Along(_content->ArrangedSize()) - Along(GetBox().ArrangedSize()), 0.f);
}

void ScrollView::Apply() {
    if (Box* content = _content.Get())
        content->Object().SetLocalPosition(_axis == Axis::Vertical ? Vec2{0.f, -_offset} : Vec2{-_offset, 0.f});
}

void ScrollView::ScrollTo(float offset, bool animate) {
    offset = std::clamp(offset, 0.f, MaxOffset());
    _velocity = 0.f;
    if (animate) {
        _target = offset;
        return;
    }
    _target.reset();
    _offset = offset;
    Apply();
}

void ScrollView::Reveal(const Box& box) {
    const Rect view = GetBox().CanvasBounds();
    const Rect shown = box.CanvasBounds();
    const float start = Along(shown.min) - Along(view.min);
    const float end = Along(shown.max) - Along(view.max);
    if (start < 0.f)
        ScrollTo(_offset + start, true);
    else if (end > 0.f)
        ScrollTo(_offset + end, true);
}

void ScrollView::BeginDrag(Vec2 canvasPoint) {
    _dragging = true;
    _target.reset();
    _velocity = 0.f;
    _dragOrigin = _lastAlong = Along(canvasPoint);
    _offsetAtDrag = _offset;
    _lastDragTime = Time::RealNow();
}

void ScrollView::Drag(Vec2 canvasPoint) {
    const float along = Along(canvasPoint);
    const float view = Along(GetBox().ArrangedSize());
    const float wanted = _offsetAtDrag - (along - _dragOrigin);
    const float max = MaxOffset();
    _offset = wanted < 0.f ? -Rubber(-wanted, view) : wanted > max ? max + Rubber(wanted - max, view) : wanted;
    const double now = Time::RealNow();
    if (const auto elapsed = static_cast<float>(now - _lastDragTime); elapsed > 0.f) {
        const float speed = -(along - _lastAlong) / elapsed;
        _velocity = Lerp(_velocity, speed, 0.6f);
        _lastAlong = along;
        _lastDragTime = now;
    }
    Apply();
}

void ScrollView::EndDrag() {
    _dragging = false;
    // A finger that rested before it let go flings nothing.
    if (Time::RealNow() - _lastDragTime > 0.08)
        _velocity = 0.f;
}

void ScrollView::Wheel(float steps) {
    const float from = _target.value_or(_offset);
    _target = std::clamp(from - steps * WheelStep, 0.f, MaxOffset());
    _velocity = 0.f;
}

void ScrollView::Update() {
    const float delta = Time::RealDelta();
    if (_dragging || delta <= 0.f)
        return;
    const float max = MaxOffset();
    if (_target) {
        _offset = SmoothDamp(_offset, std::clamp(*_target, 0.f, max), _springVelocity, kSpringSeconds, delta);
        if (std::abs(_offset - *_target) < 0.5f) {
            _offset = std::clamp(*_target, 0.f, max);
            _target.reset();
            _springVelocity = 0.f;
        }
    } else if (OutOfBounds()) {
        _velocity = 0.f;
        const float edge = std::clamp(_offset, 0.f, max);
        _offset = SmoothDamp(_offset, edge, _springVelocity, kSpringSeconds, delta);
        if (std::abs(_offset - edge) < 0.5f) {
            _offset = edge;
            _springVelocity = 0.f;
        }
    } else if (_velocity != 0.f) {
        _offset += _velocity * delta;
        _velocity *= std::exp(-kDeceleration * delta);
        if (std::abs(_velocity) < kRestingSpeed)
            _velocity = 0.f;
        // Past an edge the spring takes over from the fling.
        if (OutOfBounds())
            _velocity = 0.f;
    } else {
        return;
    }
    Apply();
}

void ScrollView::OnArranged() {
    Apply();
}

void ScrollView::DrawOver(Renderer& renderer) const {
    const float max = MaxOffset();
    const Theme& theme = Theme::Current();
    if (!ShowsScrollbar || max <= 0.f || !theme.HasSkin("scrollbar.track") || !theme.HasSkin("scrollbar.thumb"))
        return;
    const Rect box = GetBox().LocalRect();
    const Skin& track = theme.GetSkin("scrollbar.track");
    const Skin& thumb = theme.GetSkin("scrollbar.thumb");
    const float thickness = track.MinSize.x > 0.f ? track.MinSize.x : 16.f;
    const bool vertical = _axis == Axis::Vertical;
    const Rect lane = vertical
                          ? Rect{{box.max.x - thickness - 6.f, box.min.y + 8.f}, {box.max.x - 6.f, box.max.y - 8.f}}
                          : Rect{{box.min.x + 8.f, box.max.y - thickness - 6.f}, {box.max.x - 8.f, box.max.y - 6.f}};
    const float laneLength = Along(lane.Size());
    const float view = Along(box.Size());
    const float over = _offset < 0.f ? -_offset : std::max(_offset - max, 0.f);
    const float length = std::max(laneLength * view / (view + max) - over, std::min(48.f, laneLength));
    const float start = (laneLength - length) * Clamp01(_offset / max);
    renderer.DrawNineSlice(track.Art, lane, track.Slices, {}, track.BorderScale);
    const Rect bar = vertical ? Rect::FromSize(lane.min + Vec2{0.f, start}, {lane.Width(), length})
                              : Rect::FromSize(lane.min + Vec2{start, 0.f}, {length, lane.Height()});
    renderer.DrawNineSlice(thumb.Art, bar, thumb.Slices, {}, thumb.BorderScale);
}

} // namespace velmora::ui
