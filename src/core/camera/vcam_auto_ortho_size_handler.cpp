/*
 * Works out the camera's orthographic half height from the screen's aspect, the framing settings
 * and a zoom factor. SetZoom only marks the zoom as changed; ApplyFraming does the fit and
 * remembers the aspect and size it used. The getters prefer those remembered values, so a caller
 * that needs the size of a new zoom has to run ApplyFraming first.
 */
#include "core/camera/vcam_auto_ortho_size_handler.hpp"

#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"

namespace velmora {
namespace {

constexpr float kSmallest = 0.0001f;

} // namespace

VcamAutoOrthoSizeHandler::VcamAutoOrthoSizeHandler(SceneObject& object, Camera& virtualCamera, Settings settings)
    : Component(object), Framing(settings), _vcam(virtualCamera) {}

float VcamAutoOrthoSizeHandler::ComputeOrthoSize(const Settings& settings, float aspect) {
    // The half height at which the target width just fits: 27.4 wide at aspect 2 gives 27.4 / 2 *
    // 0.5 = 6.85. The aspect must be above 0, which ApplyFraming and OrthoSizeAtZoom check
    // beforehand.
    const float fitWidth = settings.TargetWidth / aspect * 0.5f;
    switch (settings.Mode) {
    case FramingMode::MatchWorldHeight:
        return std::max(settings.TargetHeight * 0.5f, kSmallest);
    case FramingMode::HybridKeepWidthWithMinHeight: {
        const float height = settings.MinVisibleHeight > 0.f ? settings.MinVisibleHeight : settings.TargetHeight;
        if (settings.HybridMinAspectToApply > 0.f && aspect < settings.HybridMinAspectToApply)
            return std::max(fitWidth, kSmallest);
        // The larger half height wins, so a wide screen shows more width instead of losing height.
        // With a width of 27.4 and a height of 15.4 at aspect 2, 7.7 beats 6.85 and 30.8 units
        // show across.
        return std::max(fitWidth, std::max(height * 0.5f, kSmallest));
    }
    case FramingMode::MatchWorldWidth:
        break;
    }
    return std::max(fitWidth, kSmallest);
}

void VcamAutoOrthoSizeHandler::SetZoom(float zoom) {
    zoom = std::max(zoom, kSmallest);
    if (Approximately(zoom, _zoom))
        return;
    _zoom = zoom;
    _zoomDirty = true;
}

float VcamAutoOrthoSizeHandler::CurrentOrthoSize() const {
    if (_lastAppliedOrthoSize > 0.f)
        return _lastAppliedOrthoSize;
    return std::max(_vcam.OrthoSize, 0.f);
}

float VcamAutoOrthoSizeHandler::CurrentAspect() const {
    return _lastAspect > 0.f ? _lastAspect : GetCurrentAspectSafe();
}

Vec2 VcamAutoOrthoSizeHandler::GetVisibleWorldSize() const {
    const float size = CurrentOrthoSize();
    return {2.f * size * std::max(CurrentAspect(), kSmallest), 2.f * size};
}

float VcamAutoOrthoSizeHandler::GetCurrentAspectSafe() const {
    const Vec2 screen = (AspectSourceCamera ? *AspectSourceCamera : _vcam).ScreenSize();
    return screen.y > 0.f ? screen.x / screen.y : 0.f;
}

void VcamAutoOrthoSizeHandler::OnEnable() {
    // Values below 0 mean that no fit has been made, so the next ApplyFraming passes both of its
    // early returns and writes the size again.
    _lastAspect = -1.f;
    _lastAppliedOrthoSize = -1.f;
}

float VcamAutoOrthoSizeHandler::SizeFor(float aspect, float zoom) const {
    const float base = ComputeOrthoSize(Framing, aspect);
    const float size = base * std::max(zoom, kSmallest);
    if (base <= 0.f || size <= 0.f)
        return 0.f;
    if (!Framing.ClampOrthoSize)
        return std::max(size, 0.1f);
    const float lower = std::max(Framing.MinOrthoSize, kSmallest);
    // With MinOrthoSize 5 and MaxOrthoSize 2 both bounds become 5, so the minimum wins.
    return std::clamp(size, lower, std::max(Framing.MinOrthoSize, Framing.MaxOrthoSize));
}

float VcamAutoOrthoSizeHandler::OrthoSizeAtZoom(float zoom) const {
    const float aspect = CurrentAspect();
    return aspect > 0.f ? SizeFor(aspect, zoom) : 0.f;
}

void VcamAutoOrthoSizeHandler::ApplyFraming() {
    const float aspect = GetCurrentAspectSafe();
    if (aspect <= 0.f)
        return;
    if (_lastAspect > 0.f && std::abs(_lastAspect - aspect) < std::max(Framing.AspectEpsilon, 0.f) && !_zoomDirty)
        return;
    // Noted before the size is tested, so that CurrentAspect is up to date even when the size is
    // left unwritten.
    _lastAspect = aspect;
    _zoomDirty = false;

    const float size = SizeFor(aspect, _zoom);
    if (size <= 0.f)
        return;
    // Measured from the size last written, so small changes add up: at an epsilon of 0.001, steps
    // of 0.0004 are written on the third.
    if (_lastAppliedOrthoSize > 0.f && std::abs(_lastAppliedOrthoSize - size) < std::max(Framing.OrthoSizeEpsilon, 0.f))
        return;
    _vcam.OrthoSize = size;
    _lastAppliedOrthoSize = size;
}

} // namespace velmora
