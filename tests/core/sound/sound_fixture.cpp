/*
 * Collects what the mixer sends to a loopback device and reduces it to one loudness per side.
 * Listen empties the buffer first, so each call measures just its own stretch of time.
 */
#include "core/sound/sound_fixture.hpp"

namespace velmora {

void SoundTest::LaunchListening() {
    Launch();
    // Plugged in after Launch, which has to set up the current mixer first.
    Mixer::Current().SetDevice(OpenLoopbackAudioDevice(
        [this](std::span<const float> samples) { _heard.insert(_heard.end(), samples.begin(), samples.end()); }));
    Sound().GetMusicController().SetPauseForPlaylist(true);
}

Loudness SoundTest::Listen(float seconds) {
    _heard.clear();
    Run(seconds);
    Loudness loudness;
    // Samples alternate left and right. Comparing index + 1 with the size drops an unpaired last
    // sample and also copes with an empty buffer.
    for (std::size_t index = 0; index + 1 < _heard.size(); index += 2) {
        loudness.Left += double{_heard[index]} * _heard[index];
        loudness.Right += double{_heard[index + 1]} * _heard[index + 1];
    }
    return {std::sqrt(loudness.Left), std::sqrt(loudness.Right)};
}

Loudness SoundTest::PlayAndListen(const std::string& clip, PlayOptions options, AudioEventType type) {
    Sound().PlayEffect(type, clip, options);
    return Listen(SecondsOf(clip) + 0.1f);
}

} // namespace velmora
