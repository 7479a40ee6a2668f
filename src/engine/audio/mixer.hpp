// Plays clips on tracks. It times every voice by itself, so the game runs the same with or without a sound device.
#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/engine.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

enum class SoundTrack { Sfx = 0, Music = 1, UI = 2, Master = 3, Other = 4 };

// Names one playing of a clip. Once that has ended, or if it never began, operations on it do nothing.
struct Voice {
    std::uint64_t Id = 0;

    explicit operator bool() const { return Id != 0; }
};

struct PlayOptions {
    SoundTrack Track = SoundTrack::Sfx;
    float Volume = 1.f;
    float Pitch = 1.f;
    float Pan = 0.f;    // -1 is left, 1 is right
    int Priority = 128; // when the channels run out, lower numbers win
    bool Loop = false;
    bool BypassTracks = false; // no track's volume or mute applies, not even the master's
};

class Mixer : public System {
public:
    static constexpr float kLowestPitch = 0.05f;

    static Mixer& Current() { return Engine::Get<Mixer>(); }

    // Replaces the silent device that a mixer starts with. Whatever was playing stops.
    void SetDevice(std::unique_ptr<AudioDevice> device);

    // The address is the path under assets/audio/ without ".ogg". Throws when there is no such clip.
    const AudioClip& GetClip(const std::string& address);
    static bool HasClip(const std::string& address);

    // An empty voice means refused: playing is not allowed yet, or every channel holds something more important.
    Voice Play(const AudioClip& clip, const PlayOptions& options = {});
    void Stop(Voice voice, float fadeSeconds = 0.f);
    void SetPaused(Voice voice, bool paused);
    void FadeTo(Voice voice, float volume, float seconds);
    // For a sound that moves with what makes it: -1 is left, 1 is right.
    void SetPan(Voice voice, float pan);
    float PanOf(Voice voice) const;
    // Moves a playing voice onto another track, whose volume and mute then apply.
    void SetTrack(Voice voice, SoundTrack track);
    // True until the voice ends, also while it is paused.
    bool IsPlaying(Voice voice) const;
    // Whether any voice plays this clip now, so that a script can hear that a sound was played.
    bool IsPlaying(const AudioClip& clip) const;

    void SetTrackVolume(SoundTrack track, float volume);
    float TrackVolume(SoundTrack track) const { return _tracks[static_cast<std::size_t>(track)].Volume; }
    void SetTrackMuted(SoundTrack track, bool muted);
    bool IsTrackMuted(SoundTrack track) const { return _tracks[static_cast<std::size_t>(track)].Muted; }

    void AllowPlaying() { _isPlayingAllowed = true; }
    // With the listener off, voices run on unheard.
    void SetListenerEnabled(bool enabled);

    // Advances by real time: sound does not slow down with the game.
    void EndFrame() override;

private:
    struct Track {
        float Volume = 1.f;
        bool Muted = false;
    };
    struct Channel {
        std::uint64_t VoiceId = 0;
        const AudioClip* Clip = nullptr;
        PlayOptions Options;
        float SecondsLeft = 0.f;
        float FadeTarget = 0.f;
        float FadeSecondsLeft = 0.f;
        bool Paused = false;
    };

    std::optional<std::size_t> ChannelOf(Voice voice) const;
    std::optional<std::size_t> ChannelFor(int priority) const;
    float Gain(const PlayOptions& options) const;
    void ApplyGains();
    void Free(std::size_t channel);

    std::map<std::string, AudioClip> _clips;
    std::unique_ptr<AudioDevice> _device = MakeSilentAudioDevice();
    std::array<Track, 5> _tracks{};
    std::array<Channel, AudioDevice::kChannels> _channels{};
    std::uint64_t _lastVoiceId = 0;
    bool _isPlayingAllowed = false;
    bool _isListenerEnabled = true;
};

} // namespace velmora
