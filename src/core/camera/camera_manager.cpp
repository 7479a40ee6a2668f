/*
 * Builds the camera rig and the effect volumes from the camera data, and blends those volumes into
 * the screen's effect values. OnCreate makes the objects, Initialize then gathers their
 * controllers into a list of handles, and RefreshVolumes works from that list in the late update.
 * A controller can also ask for a blend at once, so setting a weight with the refresh on comes
 * back into this class.
 */
#include "core/camera/camera_manager.hpp"

#include "engine/assets/assets.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/render/picture.hpp"

namespace velmora {

void CameraManager::OnCreate() {
    // The rig and the volumes are the scene's authored part, so they come from data.
    const auto& settings = LoadData<CameraSettings>("camera");
    SceneObject& rig = Object().AddChild("VirtualCamera");
    // Made before the pan and zoom handler, which is given its address and sets the zoom through
    // it.
    auto& framing = rig.Add<VcamAutoOrthoSizeHandler>(GetCamera(), settings.Framing);
    rig.Add<VcamPanZoomHandler>(GetCamera(), settings.PanZoom, &framing);

    SceneObject& volumes = Object().AddChild("Volumes");
    for (const CameraSettings::Volume& entry : settings.Volumes) {
        SceneObject& object = volumes.AddChild(std::string(EnumName(entry.Type)));
        auto& volume = object.Add<PostProcessVolume>(PostProcessController::EffectOf(entry.Type), entry.Intensity);
        volume.Priority = entry.Priority;
        object.Add<PostProcessController>(entry.Type, entry.DefaultWeight, &volume);
    }
}

void CameraSettings::Validate(const DataNode& node) const {
    node.Require(PanZoom.MinZoom > 0.f && PanZoom.MinZoom <= PanZoom.MaxZoom,
                 "'PanZoom' needs 0 < 'MinZoom' <= 'MaxZoom'");
    // JumpTo clamps to this same range, so a zoom outside it would quietly open on another view
    // than the data asks for.
    node.Require(Opening.Zoom >= PanZoom.MinZoom && Opening.Zoom <= PanZoom.MaxZoom,
                 "'Opening' 'Zoom' lies outside 'MinZoom' to 'MaxZoom'");
}

void CameraManager::Initialize() {
    SetActivationAudioListener(false);
    _postProcessControllers.clear();
    for (PostProcessController* controller : Object().GetAllInChildren<PostProcessController>())
        _postProcessControllers.emplace_back(*controller);
    for (const Handle<PostProcessController>& controller : _postProcessControllers)
        controller->SetWeight(controller->DefaultWeight(), true);
}

void CameraManager::ShowOpeningView() {
    const CameraSettings::OpeningView& opening = LoadData<CameraSettings>("camera").Opening;
    if (VcamPanZoomHandler* view = VcamPanZoomHandler::Instance())
        view->JumpTo(opening.Centre, opening.Zoom);
}

void CameraManager::SetActivationAudioListener(bool isActive) {
    Mixer::Current().SetListenerEnabled(isActive);
}

void CameraManager::AddPostProcessController(PostProcessController& controller) {
    // Listed before its weight is set, because SetWeight blends over this list at once and would
    // miss the new volume.
    _postProcessControllers.emplace_back(controller);
    controller.SetWeight(controller.DefaultWeight(), true);
}

PostProcessController* CameraManager::GetPostProcessController(PostProcessType postProcessType) const {
    for (const Handle<PostProcessController>& controller : _postProcessControllers)
        if (controller && controller->ProcessType() == postProcessType)
            return controller.Get();
    return nullptr;
}

Camera& CameraManager::GetCamera() const {
    return Camera::Main();
}

void CameraManager::RefreshVolumes() {
    std::vector<const PostProcessVolume*> volumes;
    for (const Handle<PostProcessController>& controller : _postProcessControllers)
        if (const PostProcessVolume* volume = controller ? controller->VolumeRef() : nullptr)
            volumes.push_back(volume);
    // Stable, so that volumes of equal priority blend in list order.
    std::ranges::stable_sort(volumes, {}, &PostProcessVolume::Priority);

    ScreenEffects& effects = Picture::Current().Effects;
    std::vector<float ScreenEffects::*> started;
    for (const PostProcessVolume* volume : volumes) {
        float& value = effects.*(volume->Effect);
        // The first volume of an effect clears the last blend's value, even if that volume is
        // disabled; otherwise the blend would build on its own result.
        if (std::ranges::find(started, volume->Effect) == started.end()) {
            started.push_back(volume->Effect);
            value = 0.f;
        }
        // Two volumes of one effect at weight 0.5, the first of intensity 1 and the next of 0.2,
        // give 0.5 and then 0.5 + (0.2 - 0.5) * 0.5 = 0.35.
        if (volume->IsActiveAndEnabled())
            value += (volume->Intensity - value) * std::clamp(volume->Weight, 0.f, 1.f);
    }
}

} // namespace velmora
