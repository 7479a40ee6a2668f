// Frames a fixed piece of the world whatever the screen's shape, times a zoom factor.
#pragma once

#include "engine/data/record.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class Camera;

class VcamAutoOrthoSizeHandler : public Component {
public:
    enum class FramingMode { MatchWorldWidth = 0, MatchWorldHeight = 1, HybridKeepWidthWithMinHeight = 2 };

    struct Settings {
        FramingMode Mode = FramingMode::MatchWorldWidth;
        // World units to show across the screen, and high.
        float TargetWidth = 27.4f;
        float TargetHeight = 15.4f;
        // Hybrid mode: the least height to show; 0 or less is TargetHeight.
        float MinVisibleHeight = 0.f;
        // Hybrid mode: below this aspect the least height is not kept; 0 or less keeps it always.
        float HybridMinAspectToApply = 0.f;
        bool ClampOrthoSize = false;
        float MinOrthoSize = 0.1f;
        float MaxOrthoSize = 100.f;
        // An aspect change that calls for a new fit, and a size change too small to write.
        float AspectEpsilon = 0.0005f;
        float OrthoSizeEpsilon = 0.001f;
        VELMORA_RECORD(Mode, TargetWidth, TargetHeight, MinVisibleHeight, HybridMinAspectToApply, ClampOrthoSize,
                       MinOrthoSize, MaxOrthoSize, AspectEpsilon, OrthoSizeEpsilon)
    };

    // Writes the orthographic size of `virtualCamera`, which outlives it.
    VcamAutoOrthoSizeHandler(SceneObject& object, Camera& virtualCamera, Settings settings);
    VcamAutoOrthoSizeHandler(SceneObject& object, Camera& virtualCamera)
        : VcamAutoOrthoSizeHandler(object, virtualCamera, Settings{}) {}

    // The half height that the settings give at aspect `aspect` (width over height), before zoom.
    static float ComputeOrthoSize(const Settings& settings, float aspect);

    // 1 frames the target; less shows less of the world. Never below 0.0001.
    float Zoom() const { return _zoom; }
    void SetZoom(float zoom);

    // The size that a fit at this aspect and that zoom would write; 0 while the aspect is unknown.
    float OrthoSizeAtZoom(float zoom) const;
    // The size last written, or the camera's own.
    float CurrentOrthoSize() const;
    // The aspect of the last fit, or the screen's.
    float CurrentAspect() const;
    // In world units.
    Vec2 GetVisibleWorldSize() const;
    Camera& VirtualCamera() const { return _vcam; }

    // Fits the camera now if the aspect or the zoom has changed. It also runs late in every frame.
    void ApplyFraming();

    Settings Framing;
    // Whose screen gives the aspect; none is the virtual camera's own.
    const Camera* AspectSourceCamera = nullptr;

private:
    void OnEnable() override;
    void LateUpdate() override { ApplyFraming(); }

    float GetCurrentAspectSafe() const;
    // Clamped as the settings ask; 0 when nothing can be fitted.
    float SizeFor(float aspect, float zoom) const;

    Camera& _vcam;
    float _zoom = 1.f;
    float _lastAspect = -1.f;
    float _lastAppliedOrthoSize = -1.f;
    bool _zoomDirty = false;
};

} // namespace velmora
