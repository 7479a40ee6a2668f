// What the CRT and jackpot options switch: the curved, scan-lined glass over the whole game, and the screen's flash of
// light when a machine hits a jackpot.
#pragma once

#include "core/display/display_defaults.hpp"
#include "engine/tween/tween.hpp"

namespace velmora {

class PostProcessController;

// Owns the picture's CRT strength; no camera volume names it.
class CrtScreenEffect : public Component {
public:
    explicit CrtScreenEffect(SceneObject& object);

    // Eases the glass in or out, so that flipping the option in the settings is seen to happen.
    void SetShown(bool shown);
    float Level() const { return _level; }

private:
    void OnDestroy() override;
    void Show(float level);

    DisplayDefaults::Crt _look;
    float _level = 0.f;
    Tween _fade;
};

// A bloom flash and a surge on volumes of its own above the camera's, so that it adds to whatever else is showing.
// Its object must sit under the camera manager's before the camera starts.
class JackpotScreenFlash : public Component {
public:
    explicit JackpotScreenFlash(SceneObject& object);

    // A flash that is playing stops at once when it is switched off.
    void SetAllowed(bool allowed);
    bool IsAllowed() const { return _allowed; }
    void Play(bool mega);
    bool IsPlaying() const { return _flash.IsActive(); }

private:
    void OnCreate() override;
    Task<> FollowMachines();
    void SetWeights(float weight);

    DisplayDefaults::Jackpot _look;
    PostProcessController* _bloom = nullptr;
    PostProcessController* _surge = nullptr;
    float _bloomPeak = 0.f;
    float _surgePeak = 0.f;
    bool _allowed = true;
    Tween _flash;
};

// Builds both effects with their option handlers, wired, under the camera manager.
void AddDisplayEffects();

} // namespace velmora
