/*
 * Turns wheel steps into a target scale between minZoom and maxZoom, and eases the scroll view's
 * content toward it in real time.
 */
#include "core/ui/ui_scroll_zoom_and_pan.hpp"

#include "engine/math/math.hpp"
#include "engine/ui/scroll_view.hpp"

namespace velmora {

UIScrollZoomAndPan::UIScrollZoomAndPan(SceneObject& object) : Component(object) {
    ui::ScrollView* view = object.Get<ui::ScrollView>();
    if (!view)
        throw std::logic_error("UIScrollZoomAndPan needs a scroll view on " + object.Name());
    _scrollRect = *view;
    // Starting from the content's present scale keeps it still until the wheel turns.
    _targetScale = view->Content().LocalScale();
    // The wheel zooms instead of scrolling; a drag still scrolls.
    view->WheelStep = 0.f;
    Listen(view->OnWheel, [this](float steps) { OnScroll(steps); });
}

void UIScrollZoomAndPan::OnScroll(float delta) {
    // One step at the default speed takes 1 to 1.2.
    _targetScale.x = std::clamp(_targetScale.x + delta * zoomSpeed, minZoom, maxZoom);
    _targetScale.y = std::clamp(_targetScale.y + delta * zoomSpeed, minZoom, maxZoom);
}

void UIScrollZoomAndPan::Update() {
    ui::ScrollView* view = _scrollRect.Get();
    if (!view)
        return;
    SceneObject& content = view->Content();
    if (Distance(content.LocalScale(), _targetScale) <= 0.001f)
        return;
    // Capped at 1, so a long frame lands on the target instead of passing it.
    const float step = std::clamp(Time::RealDelta() * smoothing, 0.f, 1.f);
    content.SetLocalScale(Lerp(content.LocalScale(), _targetScale, step));
}

} // namespace velmora
