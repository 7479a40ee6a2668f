/*
 * Plays clips through OpenAL, with one source for each mixer channel. Start either uploads a short
 * clip whole into a buffer cached by file, or gives a long one a Stream that feeds the source in
 * small pieces. Update has to be called regularly: it tops up the streams and, when there is a
 * sink, renders that much time and hands it over. Where no default output can be opened, a device
 * that does nothing takes its place.
 */
#include "engine/audio/audio_device.hpp"

#include "engine/audio/ogg_reader.hpp"
#include "engine/base/log.hpp"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>

namespace velmora {
namespace {

constexpr float kLongestLoadedClipSeconds = 8.f; // longer ones are streamed
constexpr std::size_t kStreamBuffers = 16;       // together 1.5 s, enough to ride out a slow frame
// At 44100 Hz one buffer lasts about 93 ms, and all sixteen hold 65536 frames, or 1.49 s.
constexpr std::size_t kStreamBufferFrames = 4096;

class SilentDevice final : public AudioDevice {
public:
    void Start(std::size_t, const AudioClip&, const ChannelSettings&) override {}
    void Stop(std::size_t) override {}
    void SetPaused(std::size_t, bool) override {}
    void SetGain(std::size_t, float) override {}
    void SetPan(std::size_t, float) override {}
    void Update(float) override {}
};

// OpenAL copies the samples, so the caller's vector may be a temporary. By default it positions
// only mono buffers, so panning does not move a stereo clip.
void Upload(ALuint buffer, const OggReader& reader, const std::vector<std::int16_t>& samples) {
    alBufferData(buffer, reader.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), reader.SampleRate());
}

ALint SourceValue(ALuint source, ALenum property) {
    ALint value = 0;
    alGetSourcei(source, property, &value);
    return value;
}

// Keeps one source supplied from a file.
class Stream {
public:
    Stream(ALuint source, const AudioClip& clip, bool loop) : _source(source), _reader(clip.File), _loop(loop) {
        alGenBuffers(kStreamBuffers, _buffers.data());
        for (const ALuint buffer : _buffers)
            Queue(buffer);
    }
    ~Stream() { alDeleteBuffers(kStreamBuffers, _buffers.data()); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Reuses the buffers that have been played. The state is read before refilling because a
    // source that used up its whole queue stops by itself and has to be started again. A clip that
    // has truly ended leaves the queue empty and stays stopped; a paused source is not in the
    // stopped state, so it is not restarted either.
    void Refill() {
        const bool ranDry = SourceValue(_source, AL_SOURCE_STATE) == AL_STOPPED;
        for (ALint played = SourceValue(_source, AL_BUFFERS_PROCESSED); played > 0; --played) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(_source, 1, &buffer);
            Queue(buffer);
        }
        if (ranDry && SourceValue(_source, AL_BUFFERS_QUEUED) > 0)
            alSourcePlay(_source);
    }

private:
    // Fills one buffer and queues it. A looping clip rewinds only when a read comes back empty:
    // 441000 frames give 107 full buffers and one of 2728 frames, and the next call starts over,
    // with no silence between. At the end of a clip that does not loop, the buffer stays out of
    // the queue but is still deleted with the others.
    void Queue(ALuint buffer) {
        std::vector<std::int16_t> samples = _reader.Read(kStreamBufferFrames);
        if (samples.empty() && _loop) {
            _reader.Rewind();
            samples = _reader.Read(kStreamBufferFrames);
        }
        if (samples.empty())
            return;
        Upload(buffer, _reader, samples);
        alSourceQueueBuffers(_source, 1, &buffer);
    }

    ALuint _source;
    OggReader _reader;
    bool _loop;
    std::array<ALuint, kStreamBuffers> _buffers{};
};

class OpenAlDevice final : public AudioDevice {
public:
    // Takes over the device, which may be null. With a sink it must be a loopback device.
    OpenAlDevice(ALCdevice* device, const ALCint* attributes, AudioSink sink)
        : _device(device, alcCloseDevice),
          _context(device ? alcCreateContext(device, attributes) : nullptr, alcDestroyContext), _sink(std::move(sink)) {
        // A null device leads here too. When this throws, the members already built still close
        // the device and destroy any context.
        if (!_context || !alcMakeContextCurrent(_context.get()))
            throw std::runtime_error("no sound device could be opened");
        // Positions serve only for panning, so distance must not change the loudness.
        alDistanceModel(AL_NONE);
        alGenSources(kChannels, _sources.data());
    }

    // The order matters: a buffer can't be deleted while a source holds it, and these calls need
    // the current context. The context is released last, since it must not be current when its
    // member destroys it.
    ~OpenAlDevice() override {
        for (std::size_t channel = 0; channel < kChannels; ++channel)
            Stop(channel);
        alDeleteSources(kChannels, _sources.data());
        for (const auto& [file, buffer] : _loaded)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
    }

    void Start(std::size_t channel, const AudioClip& clip, const ChannelSettings& settings) override {
        Stop(channel);
        const ALuint source = _sources[channel];
        const bool streamed = clip.Seconds > kLongestLoadedClipSeconds;
        if (streamed)
            _streams[channel].emplace(source, clip, settings.Loop);
        else
            alSourcei(source, AL_BUFFER, static_cast<ALint>(Load(clip)));
        // A streamed source must not loop by itself: it would repeat its queue, and its buffers
        // would never count as processed. Stream rewinds the file instead.
        alSourcei(source, AL_LOOPING, settings.Loop && !streamed);
        alSourcef(source, AL_GAIN, settings.Gain);
        alSourcef(source, AL_PITCH, settings.Pitch);
        SetPan(channel, settings.Pan);
        alSourcePlay(source);
    }

    // The source has to stop before its buffers can be detached, and they have to be detached
    // before the Stream deletes them.
    void Stop(std::size_t channel) override {
        alSourceStop(_sources[channel]);
        alSourcei(_sources[channel], AL_BUFFER, 0);
        _streams[channel].reset();
    }

    void SetPaused(std::size_t channel, bool paused) override {
        if (paused)
            alSourcePause(_sources[channel]);
        else if (SourceValue(_sources[channel], AL_SOURCE_STATE) == AL_PAUSED)
            alSourcePlay(_sources[channel]);
    }

    void SetGain(std::size_t channel, float gain) override { alSourcef(_sources[channel], AL_GAIN, gain); }

    // Panning is a place on the half circle in front of the listener.
    void SetPan(std::size_t channel, float pan) override {
        // The pan must lie within -1 to 1, or the square root is not a number. A pan of 0.6 gives
        // the point (0.6, 0, -0.8), at distance 1 like every other.
        alSource3f(_sources[channel], AL_POSITION, pan, 0.f, -std::sqrt(1.f - pan * pan));
    }

    void Update(float seconds) override {
        for (std::optional<Stream>& stream : _streams)
            if (stream)
                stream->Refill();
        if (!_sink)
            return;
        // A frame of 1/60 s gives 735 stereo frames, so 1470 floats.
        const auto frames = static_cast<ALCsizei>(std::lround(seconds * kLoopbackSampleRate));
        _mixed.resize(2 * static_cast<std::size_t>(frames));
        alcRenderSamplesSOFT(_device.get(), _mixed.data(), frames);
        _sink(_mixed);
    }

private:
    // Decodes a file on first use and then shares its buffer among all channels until the device
    // is destroyed. The reader is opened first, so a file that can't be read leaves no buffer
    // behind.
    ALuint Load(const AudioClip& clip) {
        if (const auto found = _loaded.find(clip.File); found != _loaded.end())
            return found->second;
        OggReader reader(clip.File);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        Upload(buffer, reader, reader.Read(reader.Frames()));
        return _loaded[clip.File] = buffer;
    }

    // Declared before the context, so that the context is destroyed first.
    std::unique_ptr<ALCdevice, decltype(&alcCloseDevice)> _device;
    std::unique_ptr<ALCcontext, decltype(&alcDestroyContext)> _context;
    std::array<ALuint, kChannels> _sources{};
    std::array<std::optional<Stream>, kChannels> _streams;
    std::map<std::filesystem::path, ALuint> _loaded;
    AudioSink _sink;
    std::vector<float> _mixed;
};

} // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() {
    return std::make_unique<SilentDevice>();
}

std::unique_ptr<AudioDevice> OpenAudioDevice() {
    // Head-related filtering would colour every effect on headphones; ours are flat by design.
    constexpr std::array<ALCint, 5> kAttributes{ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
    try {
        return std::make_unique<OpenAlDevice>(alcOpenDevice(nullptr), kAttributes.data(), nullptr);
    } catch (const std::runtime_error& error) {
        Log::Warning(std::string("Playing without sound: ") + error.what());
        return MakeSilentAudioDevice();
    }
}

std::unique_ptr<AudioDevice> OpenLoopbackAudioDevice(AudioSink sink) {
    // Float output could carry a sum past full scale, which a speaker would clip: the limiter rides every output.
    constexpr std::array<ALCint, 9> kAttributes{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                ALC_FLOAT_SOFT,           ALC_FREQUENCY,   kLoopbackSampleRate,
                                                ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,        0};
    // Nothing is caught here: a failure to open reaches the caller as an exception, with no silent
    // fallback.
    return std::make_unique<OpenAlDevice>(alcLoopbackOpenDeviceSOFT(nullptr), kAttributes.data(), std::move(sink));
}

} // namespace velmora
