// Turns named haptic presets into pulses for whichever device can play them.
#pragma once

#include "engine/base/event.hpp"
#include "engine/engine.hpp"

namespace velmora {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None
};

struct HapticPulse {
    float Low;  // strength of the heavy motor, 0 to 1
    float High; // strength of the light one
    unsigned Milliseconds;
};

class Haptics : public System {
public:
    static Haptics& Current() { return Engine::Get<Haptics>(); }

    void Play(HapticPreset preset);

    Event<const HapticPulse&> OnPulse;
};

} // namespace velmora
