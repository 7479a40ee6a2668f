// The info tab's layout, slide and row sizes, from assets/data/info_tab.json.
#pragma once

#include "engine/data/record.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/ease.hpp"

namespace velmora {

class DataNode;

struct InfoTabLook {
    float PanelWidth = 780.f;
    // The panel's anchored X from the canvas's left edge, closed and open.
    float IdlePositionX = -840.f;
    float OpenPositionX = 24.f;
    float TweenDuration = 0.2f;
    Ease TweenCurve = Ease::OutCubic;
    Vec2 TabSize{150.f, 124.f};
    float Spacing = 14.f;
    float GroupIconSize = 84.f;
    float RowHeight = 52.f;
    float RowIconSize = 104.f;
    // A perk's or trophy's name: below the heading's size, so that more rows are seen at once.
    float RowNameSize = 40.f;
    VELMORA_RECORD(PanelWidth, IdlePositionX, OpenPositionX, TweenDuration, TweenCurve, TabSize, Spacing, GroupIconSize,
                   RowHeight, RowIconSize, RowNameSize)

    void Validate(const DataNode& node) const;
    static const InfoTabLook& Current();
};

} // namespace velmora
