// How strongly each full-screen effect shows, from 0 to 1. One at 0 costs nothing.
#pragma once

namespace velmora {

struct ScreenEffects {
    float Blur = 0.f;
    float Bloom = 0.f;
    // A cyan surge that pulls the picture toward its middle.
    float Surge = 0.f;
    float Glitch = 0.f;
    float Crt = 0.f;
    // 1 is a black screen.
    float Eyelids = 0.f;
};

} // namespace velmora
