/*
 * Scrolls a content box along one axis inside a clipping view, with a bar that shows and sets the
 * position. The shared state is the view's offset, which Apply turns into the content's local
 * position. Dragging and unanimated ScrollTo change it at once; the wheel, Reveal and animated
 * ScrollTo only set a target, which Update approaches over the next frames. The bar keeps no
 * position of its own: it works out its thumb from the view's offset and sends presses back
 * through ScrollTo.
 */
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
    // In a view of 500, dragging 100 past the edge gives 1 - 1 / 1.11, about a tenth of the view
    // or 50 pixels, while dragging 500 past it gives only about 177. The floor of 1 keeps an empty
    // view from dividing by zero.
    return (1.f - 1.f / (beyond * 0.55f / std::max(view, 1.f) + 1.f)) * view;
}

float ScrollbarThickness() {
    const Theme& theme = Theme::Current();
    return theme.HasSkin("scrollbar.track") ? theme.GetSkin("scrollbar.track").MinSize.x : 16.f;
}

} // namespace

ScrollBar::ScrollBar(SceneObject& object, ScrollView& view) : Control(object, {}), _view(view) {
    Focusable = false;
    PressFeedback = false;
}

std::pair<Rect, Rect> ScrollBar::Parts() const {
    const ScrollView* view = _view.Get();
    const Rect lane = GetBox().LocalRect().Grown(-6.f);
    if (!view)
        return {lane, lane};
    const bool vertical = view->GetAxis() == Axis::Vertical;
    const auto along = [vertical](Vec2 v) { return vertical ? v.y : v.x; };
    const float max = view->MaxOffset();
    const float length = along(lane.Size());
    const float shown = along(view->GetBox().ArrangedSize());
    const float offset = view->Offset();
    const float over = offset < 0.f ? -offset : std::max(offset - max, 0.f);
    // A lane of 500 beside a view of 500 with 1500 left to scroll gets a thumb of 500 * 500 / 2000
    // = 125, and at offset 750 it starts at 375 * 0.5 = 187.5. Pulled 30 past an edge it shrinks
    // to 95. The lower bound gives way in a lane shorter than 48, so that the clamp keeps a valid
    // range.
    const float thumb = std::clamp(length * shown / (shown + max) - over, std::min(48.f, length), length);
    const float start = max > 0.f ? (length - thumb) * Clamp01(offset / max) : 0.f;
    const Rect bar = vertical ? Rect::FromSize(lane.min + Vec2{0.f, start}, {lane.Width(), thumb})
                              : Rect::FromSize(lane.min + Vec2{start, 0.f}, {thumb, lane.Height()});
    return {lane, bar};
}

void ScrollBar::PointerDown(Vec2 local) {
    Control::PointerDown(local);
    const auto [lane, thumb] = Parts();
    const bool vertical = _view && _view->GetAxis() == Axis::Vertical;
    const float at = vertical ? local.y : local.x;
    const float start = vertical ? thumb.min.y : thumb.min.x;
    const float length = vertical ? thumb.Height() : thumb.Width();
    // Held where it was taken, or by its middle after a jump.
    _grip = at >= start && at <= start + length ? at - start : length / 2.f;
    PointerDrag(local);
}

void ScrollBar::PointerDrag(Vec2 local) {
    ScrollView* view = _view.Get();
    if (!view || !view->Scrollable)
        return;
    const auto [lane, thumb] = Parts();
    const bool vertical = view->GetAxis() == Axis::Vertical;
    // The way the thumb can travel, which makes this the reverse of Parts: in a lane of 500 with a
    // thumb of 125, a start at 337.5 is 0.9 of the way. A thumb that fills the lane has no room
    // and scrolls to 0.
    const float room = vertical ? lane.Height() - thumb.Height() : lane.Width() - thumb.Width();
    const float start = (vertical ? local.y - lane.min.y : local.x - lane.min.x) - _grip;
    view->ScrollTo(room > 0.f ? Clamp01(start / room) * view->MaxOffset() : 0.f);
}

void ScrollBar::Draw(Renderer& renderer) const {
    const Theme& theme = Theme::Current();
    if (!_view || _view->MaxOffset() <= 0.f || !_view->ShowsScrollbar || !theme.HasSkin("scrollbar.track") ||
        !theme.HasSkin("scrollbar.thumb"))
        return;
    const auto [lane, thumb] = Parts();
    const Skin& track = theme.GetSkin("scrollbar.track");
    const Skin& grip = theme.GetSkin("scrollbar.thumb");
    renderer.DrawNineSlice(track.Art, Track(lane), track.Slices, {}, track.BorderScale);
    const Paint paint = IsPressed() ? Paint({}, false, Color::White().WithAlpha(0.2f)) : Paint();
    renderer.DrawNineSlice(grip.Art, Track(thumb), grip.Slices, paint, grip.BorderScale);
}

// Narrows the lane or the thumb to the skin's thickness against the right or bottom edge. Both go
// through here, so they stay in line with each other.
Rect ScrollBar::Track(const Rect& rect) const {
    const bool vertical = !_view || _view->GetAxis() == Axis::Vertical;
    const float skin = ScrollbarThickness();
    const float thickness = std::min(skin > 0.f ? skin : 16.f, vertical ? rect.Width() : rect.Height());
    return vertical ? Rect{{rect.max.x - thickness, rect.min.y}, rect.max}
                    : Rect{{rect.min.x, rect.max.y - thickness}, rect.max};
}

// The lane without the margin around it, which is what the overlap check measures for a control.
Rect ScrollBar::DrawnRect() const {
    return Track(Parts().first);
}

ScrollView::ScrollView(SceneObject& object, Axis axis) : Element(object), _axis(axis) {
    GetBox().SetClipsChildren(true);
    Box& content = object.AddChild("Content").Add<Box>();
    if (axis == Axis::Vertical)
        content.SetAnchors(kTopLeft, kTopRight).SetPivot(kTopLeft).SetSize({}).FitContent(false, true);
    else
        content.SetAnchors(kTopLeft, kBottomLeft).SetPivot(kTopLeft).SetSize({}).FitContent(true, false);
    _content = content;
    const float thickness = BarRoom();
    ScrollBar& bar = object.AddChild("Bar").Add<ScrollBar>(*this);
    if (axis == Axis::Vertical)
        bar.GetBox().SetAnchors(kTopRight, kBottomRight).SetPivot(kRight).SetSize({thickness, -8.f});
    else
        bar.GetBox().SetAnchors(kBottomLeft, kBottomRight).SetPivot(kBottom).SetSize({-8.f, thickness});
    _bar = bar;
}

float ScrollView::BarRoom() {
    return ScrollbarThickness() + 12.f;
}

float ScrollView::MaxOffset() const {
    if (!_content)
        return 0.f;
    // A zoomed content reaches as far as it shows.
    const Vec2 shown = _content->ArrangedSize() * _content->Object().LocalScale();
    // Never negative, which the clamps from 0 to this value rely on: content shorter than the view
    // gives 0.
    return std::max(Along(shown) - Along(GetBox().ArrangedSize()), 0.f);
}

void ScrollView::Apply() {
    if (Box* content = _content.Get())
        content->Object().SetLocalPosition(_axis == Axis::Vertical ? Vec2{0.f, -_offset} : Vec2{-_offset, 0.f});
}

void ScrollView::ScrollTo(float offset, bool animate) {
    offset = std::clamp(offset, 0.f, MaxOffset());
    // Otherwise a fling under way would carry the content on from the place asked for.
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
    // The start comes first, so a box that sticks out at both ends shows its beginning. In a view
    // from 0 to 500, a box from 480 to 560 adds 60 to the offset.
    if (start < 0.f)
        ScrollTo(_offset + start, true);
    else if (end > 0.f)
        ScrollTo(_offset + end, true);
}

void ScrollView::BeginDrag(Vec2 canvasPoint) {
    if (!Scrollable)
        return;
    _dragging = true;
    _target.reset();
    _velocity = 0.f;
    _dragOrigin = _lastAlong = Along(canvasPoint);
    _offsetAtDrag = _offset;
    _lastDragTime = Time::RealNow();
}

void ScrollView::Drag(Vec2 canvasPoint) {
    if (!_dragging)
        return;
    const float along = Along(canvasPoint);
    const float view = Along(GetBox().ArrangedSize());
    const float wanted = _offsetAtDrag - (along - _dragOrigin);
    const float max = MaxOffset();
    // The stretch is worked out anew from the whole distance dragged, so a finger going back
    // retraces the same positions.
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
    if (!Scrollable)
        return;
    // Quick steps add up from where the glide is heading, not from where the content happens to
    // be.
    const float from = _target.value_or(_offset);
    _target = std::clamp(from - steps * WheelStep, 0.f, MaxOffset());
    _velocity = 0.f;
    OnWheel(steps);
}

// One motion runs at a time: a target comes before the spring back from an edge, and that before a
// fling. A held drag stops them all, so content pulled past an edge stays with the finger until
// EndDrag.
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
        // At 700 pixels a second and a decay of 3.5, a fling coasts about 700 / 3.5 = 200 pixels
        // if no edge stops it.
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

// The offset is not clamped here: if the content has shrunk, Update eases it back to the new end
// instead of jumping.
void ScrollView::OnArranged() {
    Apply();
    // A bar with nothing to scroll neither shows nor takes presses.
    if (Box* bar = _bar ? &_bar->GetBox() : nullptr)
        bar->SetAlpha(ShowsScrollbar && MaxOffset() > 0.f ? 1.f : 0.f);
}

} // namespace velmora::ui
