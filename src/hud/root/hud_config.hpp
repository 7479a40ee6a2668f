// The HUD's layout and timings, from assets/data/hud.json.
#pragma once

#include "engine/data/record.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/ease.hpp"

namespace velmora {

class DataNode;

struct HudConfig {
    // Between the canvas edges and what stands along them.
    float Margin = 32.f;
    Vec2 CounterSize{360.f, 104.f};
    float CounterSpacing = 14.f;
    float CounterIconSize = 92.f;
    // How far a counter swells when its balance grows.
    float CounterPunch = 0.14f;
    Vec2 ButtonSize{136.f, 136.f};
    float FadeSeconds = 0.2f;
    float PassiveIncomeRise = 120.f;
    float PassiveIncomeSeconds = 1.4f;
    float SideHubWidth = 900.f;
    // The hub's anchored X from the canvas's right edge, open and closed.
    float SideHubIdlePositionX = -24.f;
    float SideHubHiddenPositionX = 960.f;
    float SideHubTweenDuration = 0.35f;
    Ease SideHubTweenCurve = Ease::OutCubic;
    Vec2 TabSize{150.f, 124.f};
    float DescriptionWidth = 540.f;
    VELMORA_RECORD(Margin, CounterSize, CounterSpacing, CounterIconSize, CounterPunch, ButtonSize, FadeSeconds,
                   PassiveIncomeRise, PassiveIncomeSeconds, SideHubWidth, SideHubIdlePositionX, SideHubHiddenPositionX,
                   SideHubTweenDuration, SideHubTweenCurve, TabSize, DescriptionWidth)

    void Validate(const DataNode& node) const;
    static const HudConfig& Current();
};

} // namespace velmora
