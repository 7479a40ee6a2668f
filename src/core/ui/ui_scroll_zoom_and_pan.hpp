// Lets the wheel zoom a scroll view's content, eased, while dragging still pans the view.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

namespace ui {
class ScrollView;
}

class UIScrollZoomAndPan : public Component {
public:
    // Needs a scroll view on the same object.
    explicit UIScrollZoomAndPan(SceneObject& object);

    float zoomSpeed = 0.2f;
    // Per second.
    float smoothing = 10.f;
    float minZoom = 0.5f;
    float maxZoom = 3.f;

    // Wheel steps over the view; away from the player zooms in.
    void OnScroll(float delta);
    Vec2 TargetScale() const { return _targetScale; }

private:
    void Update() override;

    Handle<ui::ScrollView> _scrollRect;
    Vec2 _targetScale;
};

} // namespace velmora
