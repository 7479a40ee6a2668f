// Where the mixer's voices sound: a fixed number of channels, each playing one clip.
#pragma once

#include "engine/audio/audio_clip.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace velmora {

struct ChannelSettings {
    float Gain = 1.f;
    float Pitch = 1.f;
    float Pan = 0.f;
    bool Loop = false;
};

class AudioDevice {
public:
    static constexpr std::size_t kChannels = 32;

    virtual ~AudioDevice() = default;

    virtual void Start(std::size_t channel, const AudioClip& clip, const ChannelSettings& settings) = 0;
    virtual void Stop(std::size_t channel) = 0;
    virtual void SetPaused(std::size_t channel, bool paused) = 0;
    virtual void SetGain(std::size_t channel, float gain) = 0;
    virtual void SetPan(std::size_t channel, float pan) = 0;
    virtual void Update(float seconds) = 0;
};

// Plays nothing. The mixer keeps time by itself, so the game behaves the same with it.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();

// The system's default output, or the silent device where there is none.
std::unique_ptr<AudioDevice> OpenAudioDevice();

// Mixes in step with Update and hands the interleaved stereo samples to the sink instead of a speaker.
using AudioSink = std::function<void(std::span<const float>)>;
constexpr int kLoopbackSampleRate = 44100;
std::unique_ptr<AudioDevice> OpenLoopbackAudioDevice(AudioSink sink);

} // namespace velmora
