#include "core/camera/open_view.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/ui.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

// Candidates lie on rings round the wanted point, the nearest ring first, each ring from straight up.
constexpr int kDirections = 24;

} // namespace

OpenView OpenView::Now(Cover cover) {
    OpenView view;
    const Camera& camera = Camera::Main();
    view._view = camera.VisibleRect();
    Ui& ui = Ui::Current();
    const Vec2 canvas = ui.CanvasSize();
    const auto toWorld = [&](const Rect& rect) {
        const Vec2 a = camera.ScreenToWorld(ui.CanvasToScreen(rect.min));
        const Vec2 b = camera.ScreenToWorld(ui.CanvasToScreen(rect.max));
        return Rect{Min(a, b), Max(a, b)};
    };
    for (const Rect& window : ui.WorldCovers())
        view._windows.push_back(toWorld(window));
    for (const Rect& rect : cover == Cover::Presses ? ui.PressRects() : ui.DrawnRects()) {
        // A catcher over the whole screen (the click outside an open window, a popup's dim) hides nothing of the
        // floor by itself, and would leave no place at all.
        if (rect.min.x <= 0.f && rect.min.y <= 0.f && rect.max.x >= canvas.x && rect.max.y >= canvas.y)
            continue;
        view._covered.push_back(toWorld(rect));
    }
    return view;
}

bool OpenView::IsOpen(const Rect& world) const {
    if (!_view.Contains(world))
        return false;
    return std::ranges::none_of(_covered, [&world](const Rect& covered) { return covered.Overlaps(world); });
}

bool OpenView::IsCovered(const Rect& world) const {
    return std::ranges::any_of(_windows, [&world](const Rect& window) { return window.Contains(world); });
}

Vec2 OpenView::NearestOpenPoint(Vec2 world, float reach) const {
    // A view smaller than the square still takes the largest that fits.
    reach = std::clamp(reach, 0.01f, std::min(_view.Width(), _view.Height()) / 2.f);
    const auto square = [reach](Vec2 center) { return Rect::FromCenter(center, {reach * 2.f, reach * 2.f}); };
    if (IsOpen(square(world)))
        return world;
    const float step = reach / 2.f;
    const float farthest = _view.Size().Length() + (world - _view.Center()).Length();
    for (float radius = step; radius <= farthest; radius += step)
        for (int i = 0; i < kDirections; ++i) {
            const float angle = std::numbers::pi_v<float> * 2.f * static_cast<float>(i) / kDirections;
            const Vec2 candidate = world + Vec2{std::sin(angle), std::cos(angle)} * radius;
            if (IsOpen(square(candidate)))
                return candidate;
        }
    return world;
}

} // namespace velmora
