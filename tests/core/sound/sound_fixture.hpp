// A game whose mixer plays into a loopback device, so that tests hear what a player would; and assets to vary.
#pragma once

#include "core/sound/audio_event.hpp"
#include "core/sound/sound_manager.hpp"
#include "engine/audio/mixer.hpp"
#include "support/test_game.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace velmora {

// How loud each side was: the root of its summed squared samples.
struct Loudness {
    double Left = 0.;
    double Right = 0.;

    double Both() const { return std::hypot(Left, Right); }
};

class SoundTest : public GameTest {
protected:
    // Launches and plugs the loopback device in, with the playlist paused so that only what a test plays is heard.
    void LaunchListening();
    Loudness Listen(float seconds);
    // Plays the clip once at full volume and pitch, and listens until it has ended.
    Loudness PlayAndListen(const std::string& clip, PlayOptions options = {},
                           AudioEventType type = AudioEventType::Ignore);
    float SecondsOf(const std::string& clip) { return Mixer::Current().GetClip(clip).Seconds; }

    SoundManager& Sound() { return SoundManager::Instance(); }

private:
    std::vector<float> _heard;
};

} // namespace velmora
