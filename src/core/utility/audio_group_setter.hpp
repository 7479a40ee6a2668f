// Routes a sound of the world to the UI track, so that it follows the interface's volume instead of the effects'.
#pragma once

#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_emitter.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class AudioGroupSetter : public Component {
public:
    AudioGroupSetter(SceneObject& object, Handle<SoundEmitter> source) : Component(object), _source(source) {}

    void OnCreate() override {
        if (SoundEmitter* source = _source.Get())
            source->SetTrack(SoundTrack::UI);
    }

private:
    Handle<SoundEmitter> _source;
};

} // namespace velmora
