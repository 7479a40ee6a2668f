/*
 * Keeps the state of every voice and drives the device from it. Play records a voice under a fresh
 * id in the channel it picks, and later calls look the channel up by that id, so a stale handle
 * finds nothing. EndFrame advances the device, the fades and the remaining times, and frees voices
 * whose time is up. Changes to a track or the listener recompute the gain of every active channel.
 */
#include "engine/audio/mixer.hpp"

#include "engine/assets/assets.hpp"
#include "engine/audio/ogg_reader.hpp"

#include <algorithm>
#include <limits>
#include <tuple>

namespace velmora {
namespace {

std::filesystem::path ClipFile(const std::string& address) {
    return Assets::Current().PathOf("audio/" + address + ".ogg");
}

} // namespace

void Mixer::SetDevice(std::unique_ptr<AudioDevice> device) {
    // The id counter is not reset, so handles from before the change can't match a later voice.
    _channels.fill({});
    _device = std::move(device);
}

const AudioClip& Mixer::GetClip(const std::string& address) {
    if (const auto found = _clips.find(address); found != _clips.end())
        return found->second;
    const std::filesystem::path file = ClipFile(address);
    // The file is opened once to measure its length. Map entries keep their address, which matters
    // because channels store a pointer to the clip.
    return _clips.emplace(address, AudioClip{file, OggReader(file).Seconds()}).first->second;
}

bool Mixer::HasClip(const std::string& address) {
    return std::filesystem::exists(ClipFile(address));
}

Voice Mixer::Play(const AudioClip& clip, const PlayOptions& options) {
    const std::optional<std::size_t> channel = ChannelFor(options.Priority);
    if (!_isPlayingAllowed || !channel)
        return {};
    // The floor keeps the division below finite. A 3 s clip at pitch 1.5 is timed at 2 s; a
    // looping one never runs out.
    const float pitch = std::max(options.Pitch, kLowestPitch);
    _device->Start(*channel, clip, {Gain(options), pitch, std::clamp(options.Pan, -1.f, 1.f), options.Loop});
    _channels[*channel] = {.VoiceId = ++_lastVoiceId,
                           .Clip = &clip,
                           .Options = options,
                           .SecondsLeft = options.Loop ? std::numeric_limits<float>::infinity() : clip.Seconds / pitch};
    return {_lastVoiceId};
}

void Mixer::Stop(Voice voice, float fadeSeconds) {
    const std::optional<std::size_t> index = ChannelOf(voice);
    if (!index)
        return;
    Channel& channel = _channels[*index];
    // EndFrame skips paused voices, so a fade on one would not progress; it is freed at once.
    if (fadeSeconds <= 0.f || channel.Paused) {
        Free(*index);
        return;
    }
    FadeTo(voice, 0.f, fadeSeconds);
    // The fade alone would leave a silent voice running. Cutting the time left also ends looping
    // voices, whose time is infinite.
    channel.SecondsLeft = std::min(channel.SecondsLeft, fadeSeconds);
}

void Mixer::SetPaused(Voice voice, bool paused) {
    if (const std::optional<std::size_t> index = ChannelOf(voice)) {
        _channels[*index].Paused = paused;
        _device->SetPaused(*index, paused);
    }
}

void Mixer::FadeTo(Voice voice, float volume, float seconds) {
    if (const std::optional<std::size_t> index = ChannelOf(voice)) {
        _channels[*index].FadeTarget = volume;
        // A zero length becomes the smallest positive one, so that EndFrame still sees a fade and
        // jumps to the target on its next step of time.
        _channels[*index].FadeSecondsLeft = std::max(seconds, std::numeric_limits<float>::min());
    }
}

void Mixer::SetPan(Voice voice, float pan) {
    if (const std::optional<std::size_t> index = ChannelOf(voice)) {
        _channels[*index].Options.Pan = std::clamp(pan, -1.f, 1.f);
        _device->SetPan(*index, _channels[*index].Options.Pan);
    }
}

float Mixer::PanOf(Voice voice) const {
    const std::optional<std::size_t> index = ChannelOf(voice);
    return index ? _channels[*index].Options.Pan : 0.f;
}

bool Mixer::IsPlaying(Voice voice) const {
    return ChannelOf(voice).has_value();
}

bool Mixer::IsPlaying(const AudioClip& clip) const {
    // Clips are compared by address, so a copy of a clip does not match.
    return std::ranges::any_of(
        _channels, [&clip](const Channel& channel) { return channel.VoiceId != 0 && channel.Clip == &clip; });
}

void Mixer::SetTrack(Voice voice, SoundTrack track) {
    if (const auto channel = ChannelOf(voice)) {
        _channels[*channel].Options.Track = track;
        ApplyGains();
    }
}

void Mixer::SetTrackVolume(SoundTrack track, float volume) {
    _tracks[static_cast<std::size_t>(track)].Volume = volume;
    ApplyGains();
}

void Mixer::SetTrackMuted(SoundTrack track, bool muted) {
    _tracks[static_cast<std::size_t>(track)].Muted = muted;
    ApplyGains();
}

void Mixer::SetListenerEnabled(bool enabled) {
    _isListenerEnabled = enabled;
    ApplyGains();
}

void Mixer::EndFrame() {
    const float seconds = Time::RealDelta();
    _device->Update(seconds);
    for (std::size_t index = 0; index < _channels.size(); ++index) {
        Channel& channel = _channels[index];
        if (channel.VoiceId == 0 || channel.Paused)
            continue;
        if (channel.FadeSecondsLeft > 0.f) {
            // Taking a share of what is left makes the fade linear: from 1 to 0 over 1 s in frames
            // of 0.25 s, the steps are 1/4, 1/3, 1/2 and 1, and the volumes 0.75, 0.5, 0.25 and 0.
            // The minimum stops a long frame from overshooting.
            const float step = std::min(seconds, channel.FadeSecondsLeft) / channel.FadeSecondsLeft;
            channel.Options.Volume += (channel.FadeTarget - channel.Options.Volume) * step;
            channel.FadeSecondsLeft -= seconds;
            _device->SetGain(index, Gain(channel.Options));
        }
        // A voice that began late in a frame has not had all of that frame's time, so its end is never cut off:
        // it is freed a frame after its time is up.
        if (channel.SecondsLeft <= 0.f)
            Free(index);
        else
            channel.SecondsLeft -= seconds;
    }
}

std::optional<std::size_t> Mixer::ChannelOf(Voice voice) const {
    const auto found = std::ranges::find(_channels, voice.Id, &Channel::VoiceId);
    // Free channels have id 0, so an empty voice would otherwise match one of them.
    if (!voice || found == _channels.end())
        return std::nullopt;
    return found - _channels.begin();
}

std::optional<std::size_t> Mixer::ChannelFor(int priority) const {
    // A free channel, or else the oldest of the least important voices.
    const auto cheapest = std::ranges::min_element(_channels, {}, [](const Channel& channel) {
        return std::tuple(channel.VoiceId != 0, -channel.Options.Priority, channel.VoiceId);
    });
    // An equal priority takes over the oldest such voice. With every channel busy and 128 the
    // highest number among them, a new 128 or 100 gets a channel and a 200 is refused.
    if (cheapest->VoiceId != 0 && cheapest->Options.Priority < priority)
        return std::nullopt;
    return cheapest - _channels.begin();
}

float Mixer::Gain(const PlayOptions& options) const {
    const auto level = [this](SoundTrack track) { return IsTrackMuted(track) ? 0.f : TrackVolume(track); };
    // Tested first, so that even voices that bypass the tracks fall silent.
    if (!_isListenerEnabled)
        return 0.f;
    if (options.BypassTracks)
        return options.Volume;
    // The master level applies once, also to voices on the master track itself. Volume 0.5 with
    // master at 0.8 and the voice's track at 0.5 gives 0.2.
    return options.Volume * level(SoundTrack::Master) *
           (options.Track == SoundTrack::Master ? 1.f : level(options.Track));
}

void Mixer::ApplyGains() {
    for (std::size_t index = 0; index < _channels.size(); ++index)
        if (_channels[index].VoiceId != 0)
            _device->SetGain(index, Gain(_channels[index].Options));
}

void Mixer::Free(std::size_t channel) {
    _device->Stop(channel);
    _channels[channel] = {};
}

} // namespace velmora
