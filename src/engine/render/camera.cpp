#include "engine/render/camera.hpp"

#include "engine/platform/window.hpp"
#include "engine/render/picture.hpp"

namespace velmora {
namespace {

// What a view is drawn at when no window shows it.
constexpr Vec2 kReferenceScreen{1920.f, 1080.f};

} // namespace

Camera& Camera::Main() {
    return Picture::Current().View;
}

Vec2 Camera::ScreenSize() const {
    const Window* window = Engine::Find<Window>();
    const Vec2 size = window ? window->Size().ToVec2() : kReferenceScreen;
    return Max(size, {1.f, 1.f});
}

float Camera::Aspect() const {
    const Vec2 size = ScreenSize();
    return size.x / size.y;
}

Transform Camera::WorldToScreenTransform() const {
    const float scale = PixelsPerUnit();
    const Vec2 middle = ScreenSize() / 2.f;
    return {{scale, 0.f}, {0.f, -scale}, middle - Vec2{Position.x * scale, -Position.y * scale}};
}

void Camera::Shake(float strength, float seconds) {
    // A weaker shake does not cut a stronger one short.
    if (strength < ShakeStrength())
        return;
    _shakeStrength = strength;
    _shakeSeconds = std::max(seconds, 1e-3f);
    _shakeEnd = Time::Now() + _shakeSeconds;
}

float Camera::ShakeStrength() const {
    const double left = _shakeEnd - Time::Now();
    if (left <= 0.)
        return 0.f;
    const float fade = static_cast<float>(left / _shakeSeconds);
    return _shakeStrength * fade * fade;
}

Vec2 Camera::ShakeOffset() const {
    const float strength = ShakeStrength();
    if (strength <= 0.f)
        return {};
    // A function of time, not of the random generators: drawing must not change the game.
    const auto now = static_cast<float>(Time::Now());
    return Vec2{std::sin(now * 71.f) + 0.5f * std::sin(now * 127.f + 1.3f),
                std::cos(now * 83.f) + 0.5f * std::sin(now * 113.f + 0.7f)} *
           (strength / 1.5f);
}

} // namespace velmora
