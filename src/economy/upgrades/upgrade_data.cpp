/*
 * Turns an upgrade's level into what the player pays and sees: a price, an icon, a value and a
 * text. ValueAt is the shared core; each kind hands it its own range and curve, then its text
 * method formats the result according to UpgradeType. Prices go through PriceAt with the current
 * difficulty's multiplier. Validate settles which group a machine upgrade belongs to, and has to
 * accept the target before the group is derived from it.
 */
#include "economy/upgrades/upgrade_data.hpp"

#include "core/utility/strings_utility.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/math/math.hpp"

#include <cmath>
#include <fmt/format.h>

namespace velmora {
namespace {

std::string TwoDecimals(float value) {
    return fmt::format("{:.2f}", value);
}

std::string Plain(float value) {
    return fmt::format("{}", value);
}

// What the next level reaches: coins worth up to 10^level.
std::string CoinReachText(int level, int maxStackSize) {
    // The exponent stops at maxStackSize - 1, so the maxed level repeats the last reach: with 5
    // levels, level 3 gives 1000 and both 4 and 5 give 10000.
    const double reach = std::pow(10., std::min(level, maxStackSize - 1));
    return StringsUtility::FormatCurrency(std::max<Money>(1, SaturatingCast<Money>(reach)),
                                          CurrencyTag(CoinType::Gold));
}

// Remodelling and hover-to-spin name the kind that the next level opens; the last level repeats the last kind.
std::string MachineKindText(int level, float value) {
    constexpr std::array kKinds{"Cherry", "Bell", "Diamond", "Clover", "Dice", "Dragon", "Dragon"};
    if (level < 0 || level >= static_cast<int>(kKinds.size()))
        return Plain(value);
    return fmt::format("<sprite name={}_TextIcon> ", kKinds[static_cast<std::size_t>(level)]);
}

} // namespace

Money BaseUpgradeData::GetPriceForStackSize(int level) const {
    const GameDifficultyManager* difficulty = GameDifficultyManager::TryInstance();
    const float multiplier = difficulty ? difficulty->GetCurrentDifficultyGroupData().UpgradePriceMultiplier : 1.f;
    return PriceAt(level, std::max(MaxStackSize, 1), multiplier);
}

SpriteRef BaseUpgradeData::GetIconForStackSize(int level) const {
    if (const auto* trait = GetTrait<LevelIconOverrideTrait>())
        if (const SpriteRef* icon = trait->LevelIcons.Find(level))
            return *icon;
    return Icon;
}

float BaseUpgradeData::ValueAt(int level, float baseValue, float maxValue, const Curve& curve) const {
    // The casts keep this from being an integer division. With 4 levels, values from 1 to 2 and a
    // curve that returns its input, level 1 gives x = 0.25 and so 1.25. MaxStackSize has to be
    // above 0, which UpgradeCatalogue::Check demands.
    const float x = static_cast<float>(level) / static_cast<float>(MaxStackSize);
    const float t = std::clamp(curve.Evaluate(std::clamp(x, 0.f, 1.f)), 0.f, 1.f);
    return baseValue + (maxValue - baseValue) * t;
}

void SlotMachineUpgradeData::Validate(const DataNode& node) {
    constexpr std::array kMachines{SlotMachineType::Cherry, SlotMachineType::Bell, SlotMachineType::Diamond,
                                   SlotMachineType::Clover, SlotMachineType::Dice, SlotMachineType::Dragon};
    // The position found becomes the group, so this array has to keep the order of
    // UpgradeGroupType's 0 to 5. Unchecked, an unknown machine would land on 6, which is Gambler.
    const auto machine = std::ranges::find(kMachines, TargetSlotMachineID, MachineId);
    node["TargetSlotMachineID"].Require(machine != kMachines.end(), "is not a machine id");
    UpgradeGroupType = static_cast<velmora::UpgradeGroupType>(machine - kMachines.begin());
}

std::string SlotMachineUpgradeData::GetValueForStackSizeAsText(int level) const {
    const float value = GetValueForStackSize(level);
    switch (UpgradeType) {
    case SlotMachineUpgradeType::JackpotChanceIncrease:
        // The value is a multiplier whose 1 means no gain: 1.25 shows as 25.00.
        return TwoDecimals(std::max(value - 1.f, 0.f) * 100.f);
    case SlotMachineUpgradeType::NothingResultChanceDecrease:
        // Here the drop below 1 is what counts: 0.75 shows as 25.00, and 1 or more as a bare 0.
        return 1.f - value > 0.f ? TwoDecimals((1.f - value) * 100.f) : "0";
    default:
        return std::to_string(RoundToInt(value));
    }
}

std::string SlotMachineUpgradeData::GetMachineTextIcon() const {
    const std::string_view kind = EnumName(static_cast<SlotMachineType>(TargetSlotMachineID));
    // Both branches become a string_view; in the numeric one it views a temporary string, which
    // lives until the whole format call has finished.
    return fmt::format("<sprite name={}_TextIcon>", kind.empty() ? std::to_string(TargetSlotMachineID) : kind);
}

std::string GamblerUpgradeData::GetValueForStackSizeAsText(int level) const {
    const float value = GetValueForStackSize(level);
    switch (UpgradeType) {
    case GamblerUpgradeType::EfficiencyBoost:
        return TwoDecimals(std::max(value, 0.f) * 100.f);
    case GamblerUpgradeType::AutoCoinCollectorUnlock:
        return CoinReachText(level, MaxStackSize);
    default:
        return Plain(value);
    }
}

std::string CursorUpgradeData::GetValueForStackSizeAsText(int level) const {
    const float value = GetValueForStackSize(level);
    switch (UpgradeType) {
    case CursorUpgradeType::Remodelling:
    case CursorUpgradeType::HoverToSpin:
        return MachineKindText(level, value);
    case CursorUpgradeType::HoverRadiusExpand:
        return TwoDecimals(std::max(value - 1.f, 0.f) * 100.f);
    case CursorUpgradeType::HoverToCollect:
        return CoinReachText(level, MaxStackSize);
    default:
        return Plain(value);
    }
}

} // namespace velmora
