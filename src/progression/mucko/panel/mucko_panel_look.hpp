// Sizes and art of the Mucko machine's panel, read from data/mucko/panel.json.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/math/vector.hpp"

namespace velmora {

struct MuckoPanelLook {
    float Margin = 36.f;
    std::string CounterPlate = "hud/plate";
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
    float BetsOffsetX = 0.f;
    Vec2 TableSize{560.f, 740.f};
    float TableOffsetY = 30.f;
    float TableTitleSize = 44.f;
    float PayoutIconSize = 76.f;
    float PayoutEntryHeight = 34.f;
    float PayoutEntryTextSize = 26.f;
    float PayoutMatchWidth = 56.f;
    SpriteRef LockArt = "mucko/padlock";
    float RewardRowHeight = 120.f;
    float RewardAmountSize = 40.f;
    float RewardLineSize = 28.f;
    Vec2 MachineAreaSize{1000.f, 880.f};
    Vec2 MachineAreaOffset{200.f, -40.f};
    Vec2 RewardSpawnOffset{200.f, 0.f};
    VELMORA_RECORD(Margin, CounterPlate, SpinButtonSize, SpinTextSize, SpinCostSize, ContinueTextSize, ExitButtonSize,
                   ExitTextSize, BetSize, BetTextSize, BetAmountSize, BetChipArt, BetsOffsetX, TableSize, TableOffsetY,
                   TableTitleSize, PayoutIconSize, PayoutEntryHeight, PayoutEntryTextSize, PayoutMatchWidth, LockArt,
                   RewardRowHeight, RewardAmountSize, RewardLineSize, MachineAreaSize, MachineAreaOffset,
                   RewardSpawnOffset)

    static const MuckoPanelLook& Current() { return LoadData<MuckoPanelLook>("mucko/panel"); }
};

} // namespace velmora
