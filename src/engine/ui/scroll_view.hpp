// A window onto content taller or wider than itself: dragged, wheeled or flung, with elastic edges and a scrollbar.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/controls.hpp"

#include <optional>
#include <utility>

namespace velmora::ui {

class ScrollView;

// The bar along a scroll view's edge: its thumb follows a drag, and a press beside the thumb jumps there.
class ScrollBar : public Control {
public:
    ScrollBar(SceneObject& object, ScrollView& view);

    void PointerDown(Vec2 local) override;
    void PointerDrag(Vec2 local) override;
    bool WantsDrag() const override { return true; }
    void Draw(Renderer& renderer) const override;
    Rect DrawnRect() const override;

private:
    // The lane and the thumb, in the bar's own space.
    std::pair<Rect, Rect> Parts() const;
    // The track's strip of the lane.
    Rect Track(const Rect& rect) const;

    Handle<ScrollView> _view;
    float _grip = 0.f;
};

class ScrollView : public Element {
public:
    // The content is a new child that fits its own length along the axis, which is where its children go.
    ScrollView(SceneObject& object, Axis axis = Axis::Vertical);

    SceneObject& Content() const { return _content->Object(); }
    Box& ContentBox() const { return *_content; }
    Axis GetAxis() const { return _axis; }

    // From 0 at the start; beyond the ends only while it stretches.
    float Offset() const { return _offset; }
    float MaxOffset() const;
    // How much of the view's side its bar takes, for content that keeps clear of it.
    static float BarRoom();
    void ScrollTo(float offset, bool animate = false);
    // Brings a box inside the content into view.
    virtual void Reveal(const Box& box);
    bool IsMoving() const { return _velocity != 0.f || _dragging || OutOfBounds() || _target.has_value(); }
    float Velocity() const { return _velocity; }

    // Canvas pixels for one wheel step; 0 leaves the wheel to whoever listens to OnWheel.
    float WheelStep = 120.f;
    bool ShowsScrollbar = true;
    // Off holds the content where code puts it: drags, flings, the wheel and the bar move nothing.
    bool Scrollable = true;

    // The Ui calls these; a view that pans another way, such as in both directions, takes them over.
    virtual void BeginDrag(Vec2 canvasPoint);
    virtual void Drag(Vec2 canvasPoint);
    virtual void EndDrag();
    virtual void Wheel(float steps);
    // Steps away from the player are positive.
    Event<float> OnWheel;

    bool TakesPointer() const override { return true; }
    void Update() override;
    void OnArranged() override;

private:
    float Along(Vec2 point) const { return _axis == Axis::Vertical ? point.y : point.x; }
    bool OutOfBounds() const { return _offset < 0.f || _offset > MaxOffset(); }
    void Apply();

    Axis _axis;
    Handle<Box> _content;
    Handle<ScrollBar> _bar;
    float _offset = 0.f;
    float _velocity = 0.f;
    bool _dragging = false;
    float _dragOrigin = 0.f;
    float _offsetAtDrag = 0.f;
    float _lastAlong = 0.f;
    double _lastDragTime = 0.;
    std::optional<float> _target;
    float _springVelocity = 0.f;
};

} // namespace velmora::ui
