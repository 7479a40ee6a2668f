// A window onto a wide picture, such as a map or a tree: dragged in both directions, flung, and zoomed by the wheel or
// by two fingers about the point between them.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/scroll_view.hpp"

#include <optional>

namespace velmora::ui {

class PanZoomView : public ScrollView {
public:
    // The content is a box of that size, in its own unzoomed pixels, whose top left starts at the view's.
    PanZoomView(SceneObject& object, Vec2 contentSize);

    void SetContentSize(Vec2 size);
    Vec2 ContentExtent() const;

    float Zoom() const { return _zoom; }
    // About a point of the view's own space; without one, about its middle.
    void SetZoom(float zoom, std::optional<Vec2> about = std::nullopt);
    // Puts a point of the content in the middle of the view.
    void CenterOn(Vec2 contentPoint, bool animate = false);
    // Moves the content by so much of the view's space, as far as it may go.
    void PanBy(Vec2 delta, bool animate = false);
    // Glides both ways until the box stands inside the view with a margin, as when the focus walks onto it.
    void Reveal(const Box& box) override;
    // Where a point of the content shows, in the view's own space.
    Vec2 ContentToView(Vec2 contentPoint) const { return _pan + contentPoint * _zoom; }
    Vec2 Pan() const { return _pan; }
    bool IsPanning() const { return _dragging || _velocity != Vec2{} || _target.has_value(); }

    float MinZoom = 0.4f;
    float MaxZoom = 1.75f;
    // The zoom grows by this factor for each wheel step.
    float WheelZoomFactor = 1.15f;

    void BeginDrag(Vec2 canvasPoint) override;
    void Drag(Vec2 canvasPoint) override;
    void EndDrag() override;
    void Wheel(float steps) override;

    void Update() override;
    void OnArranged() override;

private:
    Vec2 CanvasToView(Vec2 canvasPoint) const;
    // Keeps some of the content in sight, however far it is dragged.
    Vec2 Clamped(Vec2 pan) const;
    void Apply();
    void Pinch();

    Vec2 _pan;
    float _zoom = 1.f;
    bool _dragging = false;
    Vec2 _dragOrigin;
    Vec2 _panAtDrag;
    Vec2 _lastPoint;
    double _lastDragTime = 0.;
    Vec2 _velocity;
    std::optional<Vec2> _target;
    Vec2 _springVelocity;
    float _pinchDistance = 0.f;
};

} // namespace velmora::ui
