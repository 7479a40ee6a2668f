// What the CRT and jackpot options switch: the curved, scan-lined glass over the whole game, and the screen's flash of
// light when a machine hits a jackpot.
#pragma once

#include "core/display/display_defaults.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

namespace velmora {

class PostProcessController;

// Owns the picture's CRT strength; no camera volume names it.
class CrtScreenEffect : public Component {
public:
    using Component::Component;

    // Eases the glass in or out, so that flipping the option in the settings is seen to happen.
    void SetShown(bool shown);
    float Level() const { return _level; }

private:
    void OnDestroy() override;
    void Show(float level);

    float _level = 0.f;
    Tween _fade;
};

// A bloom flash and a surge on volumes of its own above the camera's, so that it adds to whatever else is showing.
// It plays nothing until the graphics options are in, by which time the camera has started.
class JackpotScreenFlash : public Component {
public:
    using Component::Component;

    // A flash that is playing stops at once when it is switched off.
    void SetAllowed(bool allowed);
    bool IsAllowed() const { return _allowed; }
    void Play(bool mega);
    bool IsPlaying() const { return _flash.IsActive(); }

private:
    void OnCreate() override { Start(FollowMachines()); }
    Task<> FollowMachines();
    void AddVolumes();
    void SetWeights(float weight);

    PostProcessController* _bloom = nullptr;
    PostProcessController* _surge = nullptr;
    float _bloomPeak = 0.f;
    float _surgePeak = 0.f;
    bool _allowed = true;
    Tween _flash;
};

// Builds both effects with their option handlers, wired.
void AddDisplayEffects(SceneObject& parent);

} // namespace velmora
