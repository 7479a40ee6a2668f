// A full-screen effect's volume and the controller that sets or fades its weight.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/base/handle.hpp"
#include "engine/render/screen_effects.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

#include <functional>

namespace velmora {

enum class PostProcessType { Blur = 0, Bloom = 1, RamUpgrade = 2, EyeShut = 3 };

// One effect at some strength. Volumes of one effect blend in ascending priority: each enabled one pulls the effect
// toward its intensity by its weight. An effect that no volume names is left to whoever else drives it.
class PostProcessVolume : public Component {
public:
    PostProcessVolume(SceneObject& object, float ScreenEffects::*effect, float intensity = 1.f)
        : Component(object), Effect(effect), Intensity(intensity) {}

    float ScreenEffects::*Effect;
    float Intensity;
    float Weight = 0.f;
    int Priority = 0;
};

class PostProcessController : public Component, public IInitializable {
public:
    PostProcessController(SceneObject& object, PostProcessType type, float defaultWeight, PostProcessVolume* volume)
        : Component(object), _postProcessType(type), _volume(volume), _defaultWeight(defaultWeight) {}

    // The screen effect that each kind drives.
    static float ScreenEffects::*EffectOf(PostProcessType type);

    PostProcessType ProcessType() const { return _postProcessType; }
    // Null without a volume, and then every call does nothing.
    PostProcessVolume* VolumeRef() const { return _volume.Get(); }
    float DefaultWeight() const { return _defaultWeight; }

    void Initialize() override { SetWeight(_defaultWeight, true); }
    // With `refreshPostProcess` the screen shows it at once; without, by the end of the frame.
    void SetWeight(float weight, bool refreshPostProcess);
    float GetWeight() const;
    // What the effect reaches at full weight, such as how far an eye-blink has shut.
    void SetIntensity(float intensity, bool refreshPostProcess);
    float GetIntensity() const;
    // Stops a running fade where it is, without its completion, and fades from there. Shown at once when it ends.
    void TweenWeight(float targetWeight, float duration, Ease ease, std::function<void()> onComplete = {});
    void SetPriority(int priority);

private:
    void RefreshPostProcess();

    PostProcessType _postProcessType;
    Handle<PostProcessVolume> _volume;
    float _defaultWeight;
    Tween _weightTween;
};

} // namespace velmora
