// The game's clocks, which move only when the engine is stepped.
#pragma once

#include <chrono>
#include <cstdint>

namespace velmora {

class Time {
public:
    static constexpr float kFixedDelta = 0.02f;
    // A longer frame counts as this much game time, so that a stall does not tear through the simulation.
    static constexpr float kMaxDelta = 1.f / 3.f;

    // Scaled game time, in seconds.
    static float Delta() { return _clock.delta; }
    static double Now() { return _clock.now; }
    static float RealDelta() { return _clock.realDelta; }
    static double RealNow() { return _clock.realNow; }
    static std::int64_t Frame() { return _clock.frame; }

    static float Scale() { return _clock.scale; }
    static void SetScale(float scale) { _clock.scale = scale; }

    static std::chrono::system_clock::time_point Calendar();

private:
    friend class Engine;

    struct Clock {
        double now;
        double realNow;
        float delta;
        float realDelta;
        float scale;
        std::int64_t frame;
    };

    static void Reset() { _clock = {.scale = 1.f}; }
    static void Advance(float realDelta);

    static inline Clock _clock{.scale = 1.f};
};

} // namespace velmora
