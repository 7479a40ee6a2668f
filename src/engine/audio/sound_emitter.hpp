// A sound that belongs to an object: it plays while the object is active and stops with it.
#pragma once

#include "engine/audio/mixer.hpp"
#include "engine/scene/scene_object.hpp"

#include <string>

namespace velmora {

class SoundEmitter : public Component {
public:
    // The clip's address under assets/audio/, such as "effects/robot_hum". An unknown clip logs an error.
    SoundEmitter(SceneObject& object, std::string clip, PlayOptions options = {.Loop = true});

    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Takes effect at once, also on the voice that is playing.
    void SetTrack(SoundTrack track);
    const PlayOptions& Options() const { return _options; }

private:
    std::string _clip;
    PlayOptions _options;
    Voice _voice;
};

} // namespace velmora
