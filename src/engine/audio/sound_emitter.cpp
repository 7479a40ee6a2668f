/*
 * Plays a clip through the mixer on behalf of a scene object and keeps the voice it gets back, by
 * which later stops, queries and track changes find that playback.
 */
#include "engine/audio/sound_emitter.hpp"

#include "engine/base/log.hpp"

namespace velmora {

SoundEmitter::SoundEmitter(SceneObject& object, std::string clip, PlayOptions options)
    : Component(object), _clip(std::move(clip)), _options(options) {}

void SoundEmitter::Play() {
    if (IsPlaying())
        return;
    if (!Mixer::HasClip(_clip)) {
        Log::Error("There is no sound " + _clip);
        return;
    }
    Mixer& mixer = Mixer::Current();
    _voice = mixer.Play(mixer.GetClip(_clip), _options);
}

void SoundEmitter::Stop() {
    // Without a mixer there is nothing to stop, and only the stored voice is cleared.
    if (Mixer* mixer = Engine::Find<Mixer>())
        mixer->Stop(_voice);
    _voice = {};
}

bool SoundEmitter::IsPlaying() const {
    const Mixer* mixer = Engine::Find<Mixer>();
    return mixer && mixer->IsPlaying(_voice);
}

void SoundEmitter::SetTrack(SoundTrack track) {
    // Stored as well, so the next Play starts on this track too.
    _options.Track = track;
    if (Mixer* mixer = Engine::Find<Mixer>())
        mixer->SetTrack(_voice, track);
}

} // namespace velmora
