/*
 * Looks a named preset up in a fixed table and raises OnPulse with the row's pulse, leaving the
 * playing to whoever listens to that event.
 */
#include "engine/haptics/haptics.hpp"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

struct PresetRow {
    HapticPreset Preset;
    HapticPulse Pulse;
};

constexpr std::array<PresetRow, 9> kPresets{{
    {HapticPreset::Selection, {0.f, 0.35f, 25}},
    {HapticPreset::Success, {0.3f, 0.7f, 140}},
    {HapticPreset::Warning, {0.6f, 0.3f, 180}},
    {HapticPreset::Failure, {0.9f, 0.4f, 300}},
    {HapticPreset::LightImpact, {0.1f, 0.3f, 40}},
    {HapticPreset::MediumImpact, {0.45f, 0.45f, 70}},
    {HapticPreset::HeavyImpact, {1.f, 0.6f, 140}},
    {HapticPreset::RigidImpact, {0.2f, 1.f, 40}},
    {HapticPreset::SoftImpact, {0.3f, 0.f, 120}},
}};

} // namespace

void Haptics::Play(HapticPreset preset) {
    // HapticPreset::None has no row, so the search ends at kPresets.end() and no pulse is raised.
    if (const auto row = std::ranges::find(kPresets, preset, &PresetRow::Preset); row != kPresets.end())
        OnPulse(row->Pulse);
}

} // namespace velmora
