// The authored side of the display and graphics settings: the records a first start begins with, and the strength of
// the effects that the options switch, from data/display.json.
#pragma once

#include "core/display/graphics_manager.hpp"
#include "core/display/video_manager.hpp"

#include <optional>

namespace velmora {

struct DisplayDefaults {
    // How far the CRT glass goes when it is on; 0 to 1.
    struct Crt {
        float Strength = 0.5f;
        float FadeSeconds = 0.35f;
        VELMORA_RECORD(Strength, FadeSeconds)
    };
    // The screen's answer to a jackpot: a flash of bloom and a short surge that fade out again.
    struct Jackpot {
        float Bloom = 0.6f;
        float Surge = 0.35f;
        float MegaBloom = 0.9f;
        float MegaSurge = 0.7f;
        float RiseSeconds = 0.08f;
        float HoldSeconds = 0.25f;
        float FadeSeconds = 0.9f;
        VELMORA_RECORD(Bloom, Surge, MegaBloom, MegaSurge, RiseSeconds, HoldSeconds, FadeSeconds)
    };

    std::optional<VideoSettingsData> Video;
    GraphicsData Graphics;
    Crt CrtEffect;
    Jackpot JackpotEffect;
    VELMORA_RECORD(Video, Graphics, CrtEffect, JackpotEffect)
};

} // namespace velmora
