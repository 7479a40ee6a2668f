// Sizes and art of the Mucko machine's panel, read from data/mucko/panel.json.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/math/vector.hpp"

#include <string>
#include <vector>

namespace velmora {

// Widgets read these through Current() while they build themselves, and a payout row reads them
// again at each update. The initializers are the defaults, and several sizes depend on one
// another, so change them together.
struct MuckoPanelLook {
    float Margin = 36.f;
    SpriteRef Backdrop = "mucko/backdrop";
    std::string CounterPlate = "hud/plate";
    // The spin button cuts this height by fractions: at 220 its price plate begins 136.4 down and
    // ends 18 above the bottom, which leaves 65.6 for text of SpinCostSize.
    Vec2 SpinButtonSize{360.f, 220.f};
    float SpinTextSize = 72.f;
    float SpinCostSize = 40.f;
    float ContinueTextSize = 56.f;
    Vec2 ExitButtonSize{200.f, 120.f};
    float ExitTextSize = 40.f;
    Vec2 BetSize{200.f, 150.f};
    float BetTextSize = 30.f;
    float BetAmountSize = 40.f;
    std::vector<SpriteRef> BetChipArt{"mucko/chip_1"};
    float BetSpacing = 14.f;
    float TableWidth = 520.f;
    // Below the top margin, clear of the counters.
    float TableTop = 124.f;
    float TableTitleSize = 44.f;
    // Sets the least height of a payout row, 76 plus padding, and the padlock is drawn at half of
    // it.
    float PayoutIconSize = 76.f;
    float PayoutEntryHeight = 34.f;
    float PayoutEntryTextSize = 26.f;
    float PayoutMatchWidth = 56.f;
    SpriteRef LockArt = "mucko/padlock";
    float RewardPanelHeight = 884.f;
    // Must hold both text lines of a reward: 50 and 36.4 with a gap of 2 fit in the 104 left
    // inside the padding.
    float RewardRowHeight = 120.f;
    float RewardAmountSize = 40.f;
    float RewardLineSize = 28.f;
    SpriteRef RewardMascot = "mucko/mascot";
    float RewardMascotSize = 260.f;
    Vec2 MachineAreaSize{1000.f, 880.f};
    Vec2 MachineAreaOffset{200.f, -40.f};
    // Names every field above, so a new field has to be added here as well.
    VELMORA_RECORD(Margin, Backdrop, CounterPlate, SpinButtonSize, SpinTextSize, SpinCostSize, ContinueTextSize,
                   ExitButtonSize, ExitTextSize, BetSize, BetTextSize, BetAmountSize, BetChipArt, BetSpacing,
                   TableWidth, TableTop, TableTitleSize, PayoutIconSize, PayoutEntryHeight, PayoutEntryTextSize,
                   PayoutMatchWidth, LockArt, RewardPanelHeight, RewardRowHeight, RewardAmountSize, RewardLineSize,
                   RewardMascot, RewardMascotSize, MachineAreaSize, MachineAreaOffset)

    static const MuckoPanelLook& Current() { return LoadData<MuckoPanelLook>("mucko/panel"); }
};

} // namespace velmora
