#include "app/build_info.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/ogg_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace velmora {
namespace {

// Every channel at once on the loudest jackpots, in phase: summed plainly they go far past full scale, which a
// speaker would clip. The output's limiter holds them at it, within a rounding step that the speaker's integers take
// back.
TEST(AudioDeviceTest, EveryChannelAtFullGainNeverPassesFullScale) {
    float peak = 0.f;
    std::size_t heard = 0;
    const auto device = OpenLoopbackAudioDevice([&](std::span<const float> samples) {
        heard += samples.size();
        for (const float sample : samples)
            peak = std::max(peak, std::abs(sample));
    });
    const std::array<std::string, 3> loudest{"mega_jackpot", "dragon_jackpot", "gambler_cheer"};
    for (std::size_t channel = 0; channel < AudioDevice::kChannels; ++channel) {
        const auto file = DefaultAssetsFolder() / "audio/effects" / (loudest[channel % loudest.size()] + ".ogg");
        device->Start(channel, AudioClip{file, OggReader(file).Seconds()}, {.Pan = channel % 2 ? 0.6f : -0.6f});
    }
    for (int frame = 0; frame < 120; ++frame)
        device->Update(1.f / 60.f);
    ASSERT_GT(heard, 0u);
    EXPECT_GT(peak, 0.25f) << "the loud clips were not heard";
    EXPECT_LE(peak, 1.f + 1e-6f) << std::setprecision(9) << peak;
}

} // namespace
} // namespace velmora
