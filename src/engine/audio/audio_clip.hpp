// A sound file that the mixer can play.
#pragma once

#include <filesystem>

namespace velmora {

struct AudioClip {
    std::filesystem::path File;
    float Seconds = 0.f;
};

} // namespace velmora
