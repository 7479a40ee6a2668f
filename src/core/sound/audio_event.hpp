// Sound effects: each is a set of clips with the ranges and rules that it is played by, named in data/sounds/.
#pragma once

#include "engine/audio/mixer.hpp"
#include "engine/data/record.hpp"
#include "engine/engine.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DataNode;

// The class of sounds whose number is capped together.
enum class AudioEventType { Ignore = -1, General = 0, MachineSfx = 1, CoinSfx = 2 };

struct AudioEvent {
    std::vector<std::string> Clips;
    Vec2 VolumeRange{0.4f, 0.5f};
    Vec2 PitchRange{0.8f, 1.2f};
    float PanStereo = 0.f;
    int Priority = 128;
    bool AllowOnlyOnMainGameScreen = true;
    SoundTrack Track = SoundTrack::Sfx;
    bool BypassTrackGrouping = false;
    AudioEventType AudioType = AudioEventType::General;
    std::vector<HapticPreset> Haptics;
    VELMORA_RECORD(Clips, VolumeRange, PitchRange, PanStereo, Priority, AllowOnlyOnMainGameScreen, Track,
                   BypassTrackGrouping, AudioType, Haptics)

    void Validate(const DataNode& node) const;

    // An empty voice when the sound is refused; its haptic plays either way.
    Voice Play() const;
};

// Every AudioEvent of data/sounds/, by name.
class AudioEvents : public System {
public:
    AudioEvents();

    static AudioEvents& Current() { return Engine::Get<AudioEvents>(); }

    // Null when there is none.
    const AudioEvent* Find(std::string_view name) const;
    const auto& All() const { return _events; }

private:
    std::map<std::string, AudioEvent, std::less<>> _events;
};

// The main game's floor with nothing over it: no popup, no prestige panel. The floor's sounds play only then.
bool IsOnBareMainScreen();

// PlaySound("ui.click"). An empty name plays nothing; an unknown one is logged as an error.
Voice PlaySound(std::string_view name);

// Lets an object's animations play sounds, and lets its owner silence them.
class AnimationAudioBridge : public Component {
public:
    using Component::Component;

    void TriggerAudioEvent(std::string_view name) const;
    void SetActive(bool active) { _isActive = active; }

private:
    bool _isActive = true;
};

} // namespace velmora
