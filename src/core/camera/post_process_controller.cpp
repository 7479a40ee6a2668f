/*
 * Changes and fades the settings of one effect volume. The setters write to the volume alone; the
 * screen effect follows when the camera manager next blends, either at once on request or in its
 * late update. A running fade leaves its steps to that late update and asks for a blend itself
 * only when it ends.
 */
#include "core/camera/post_process_controller.hpp"

#include "core/camera/camera_manager.hpp"

namespace velmora {

float ScreenEffects::*PostProcessController::EffectOf(PostProcessType type) {
    switch (type) {
    case PostProcessType::Blur:
        return &ScreenEffects::Blur;
    case PostProcessType::Bloom:
        return &ScreenEffects::Bloom;
    case PostProcessType::RamUpgrade:
        return &ScreenEffects::Surge;
    case PostProcessType::EyeShut:
        return &ScreenEffects::Eyelids;
    }
    // The four enumerators return above, so only a value cast from some other number gets here.
    throw std::invalid_argument("Unknown post-process type");
}

void PostProcessController::SetWeight(float weight, bool refreshPostProcess) {
    PostProcessVolume* volume = VolumeRef();
    if (!volume)
        return;
    volume->Weight = weight;
    if (refreshPostProcess)
        RefreshPostProcess();
}

float PostProcessController::GetWeight() const {
    const PostProcessVolume* volume = VolumeRef();
    return volume ? volume->Weight : 0.f;
}

void PostProcessController::SetIntensity(float intensity, bool refreshPostProcess) {
    PostProcessVolume* volume = VolumeRef();
    if (!volume)
        return;
    volume->Intensity = intensity;
    if (refreshPostProcess)
        RefreshPostProcess();
}

float PostProcessController::GetIntensity() const {
    const PostProcessVolume* volume = VolumeRef();
    return volume ? volume->Intensity : 0.f;
}

void PostProcessController::TweenWeight(float targetWeight, float duration, Ease ease,
                                        std::function<void()> onComplete) {
    // Without a volume no fade starts, and onComplete is not called either.
    if (!VolumeRef())
        return;
    _weightTween.Kill();
    _weightTween =
        tween::Value(*this, GetWeight(), targetWeight, duration, [this](float weight) { SetWeight(weight, false); })
            .SetEase(ease)
            .OnComplete([this, onComplete = std::move(onComplete)] {
                // Blended before the callback, so that onComplete finds the effects already at the
                // end weight.
                RefreshPostProcess();
                if (onComplete)
                    onComplete();
            });
}

void PostProcessController::SetPriority(int priority) {
    if (PostProcessVolume* volume = VolumeRef()) {
        // Priority decides the order of the blend, so a change can alter the result with the
        // weights untouched.
        volume->Priority = priority;
        RefreshPostProcess();
    }
}

void PostProcessController::RefreshPostProcess() {
    // Without a manager the volume still keeps its new value for a later blend.
    if (CameraManager* manager = CameraManager::TryInstance())
        manager->RefreshVolumes();
}

} // namespace velmora
