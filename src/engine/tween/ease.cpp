#include "engine/tween/ease.hpp"

#include "engine/math/math.hpp"

#include <array>

namespace velmora {
namespace {

float BounceIn(float t) {
    // Four parabolic hops, each a quarter as high as the one before.
    const float x = (1.f - t) * 2.75f;
    const auto hop = [x](float center, float height) { return height - (x - center) * (x - center); };
    return std::max({hop(0.f, 1.f), hop(1.5f, 0.25f), hop(2.25f, 0.0625f), hop(2.625f, 0.015625f)});
}

// The "in" form of each family, in the order of the enumeration. The other two forms are its reflections.
constexpr std::array<float (*)(float), 8> kFamilies{
    [](float t) { return 1.f - std::cos(t * kPi / 2.f); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return std::exp2(10.f * (t - 1.f)); },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return std::exp2(10.f * (t - 1.f)) * std::cos((1.f - t) * 2.f * kPi / 0.3f); },
    BounceIn,
};

} // namespace

float ApplyEase(Ease ease, float t) {
    if (ease == Ease::Linear || t <= 0.f || t >= 1.f)
        return Clamp01(t);
    const auto index = static_cast<std::size_t>(ease) - 1;
    const auto in = kFamilies[index / 3];
    switch (index % 3) {
    case 0:
        return in(t);
    case 1:
        return 1.f - in(1.f - t);
    default:
        return t < 0.5f ? in(2.f * t) / 2.f : 1.f - in(2.f - 2.f * t) / 2.f;
    }
}

} // namespace velmora
