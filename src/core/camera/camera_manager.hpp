// Holds the output camera, the audio listener and the full-screen effect volumes, and builds the floor's camera rig.
#pragma once

#include "core/camera/post_process_controller.hpp"
#include "core/camera/vcam_auto_ortho_size_handler.hpp"
#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/framework/manager_singleton.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"

#include <vector>

namespace velmora {

class Camera;
class DataNode;

// data/camera.json
struct CameraSettings {
    struct Volume {
        PostProcessType Type = PostProcessType::Blur;
        float DefaultWeight = 0.f;
        float Intensity = 1.f;
        int Priority = 0;
        VELMORA_RECORD(Type, DefaultWeight, Intensity, Priority)
    };

    // A newcomer's first look at the floor: where the view stands, and how far out.
    struct OpeningView {
        Vec2 Centre{0.f, 0.f};
        float Zoom = 1.f;
        VELMORA_RECORD(Centre, Zoom)
    };

    VcamAutoOrthoSizeHandler::Settings Framing;
    VcamPanZoomHandler::Settings PanZoom;
    OpeningView Opening;
    std::vector<Volume> Volumes;
    VELMORA_RECORD(Framing, PanZoom, Opening, Volumes)

    void Validate(const DataNode& node) const;
};

class CameraManager : public ManagerSingleton<CameraManager>, public IInitializable {
public:
    using ManagerSingleton::ManagerSingleton;

    // Silences the game until SetActivationAudioListener(true), and gives every volume its default weight.
    void Initialize() override;
    void SetActivationAudioListener(bool isActive);
    // Frames the floor as a newcomer first sees it, at once.
    void ShowOpeningView();
    // For volumes made after start-up; they go under this object, so that a later Initialize finds them again.
    void AddPostProcessController(PostProcessController& controller);
    // The first of that kind, or null.
    PostProcessController* GetPostProcessController(PostProcessType postProcessType) const;
    // The output camera, for whatever draws in world space.
    Camera& GetCamera() const;

    // Blends the volumes into the screen effects now, so that a weight shows in the frame it is set in.
    void RefreshVolumes();

private:
    void OnCreate() override;
    void LateUpdate() override { RefreshVolumes(); }

    std::vector<Handle<PostProcessController>> _postProcessControllers;
};

} // namespace velmora
