/*
 * Turns content nodes into prerequisites and payouts, and carries them out through the game's
 * managers. Read looks at "Type" to choose which trait goes into Kind, and ReadTraitFields fills
 * that trait's fields. Later calls for unlocking, paying or display text are passed by std::visit
 * to whichever trait Kind holds. The traits ask the managers at the time of each call, so answers
 * can change as the player progresses.
 */
#include "progression/mucko/mucko_traits.hpp"

#include "core/sound/audio_event.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/base/names.hpp"
#include "engine/strings/localized_entry.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

constexpr std::string_view kPayoutSource = "MuckoMachine";

// Content names the kind in "Type", beside the kind's own fields.
template <class Trait>
Trait ReadTraitFields(const DataNode& node) {
    Trait trait;
    std::vector<std::string_view> known;
    // A field missing from the node keeps the trait's default. The names gathered here are the
    // list the next loop checks the node against.
    ForEachField(trait, [&](std::string_view name, auto& field) {
        known.push_back(name);
        if (const auto member = node.Find(name))
            member->ReadInto(field);
    });
    // A misspelt field would otherwise go unnoticed and leave its default in place, so each member
    // that is neither "Type" nor a known field is reported.
    for (const auto& [key, value] : node.Members())
        if (key != "Type" && std::find(known.begin(), known.end(), key) == known.end())
            value.Fail(fmt::format("unknown member '{}'", key));
    return trait;
}

} // namespace

bool BoosterDependencyTrait::IsUnlocked() const {
    return PoopShopManager::Instance().IsBoosterUnlocked(TargetBooster);
}

// Machine types double as item ids, so their enum numbers must match the item data. Being visible
// is what counts as unlocked.
bool SlotMachineDependencyTrait::IsUnlocked() const {
    return ItemsManager::Instance().IsItemVisible(static_cast<int>(TargetMachineID));
}

bool MuckoPrerequisiteTrait::IsUnlocked() const {
    return std::visit([](const auto& trait) { return trait.IsUnlocked(); }, Kind);
}

// Kind changes only in a branch that matches. A new kind needs its own branch here, a place in the
// variant and an IsUnlocked method, since the visitor calls it on whichever trait is held.
void MuckoPrerequisiteTrait::Read(const DataNode& node) {
    const auto type = node.Get<std::string>("Type");
    if (type == "BoosterDependency")
        Kind = ReadTraitFields<BoosterDependencyTrait>(node);
    else if (type == "SlotMachineDependency")
        Kind = ReadTraitFields<SlotMachineDependencyTrait>(node);
    else
        node["Type"].Fail(fmt::format("unknown prerequisite '{}'", type));
}

void BoosterPayoutTrait::TryToMakePayment() const {
    PoopShopManager::Instance().AddFreeBoosters(BoosterType, BoosterAmount);
}

std::string BoosterPayoutTrait::GetDisplayText() const {
    return Localize("Mucko_FreeReward", BoosterAmount, EnumName(BoosterType));
}

void CosmeticTicketPayoutTrait::TryToMakePayment() const {
    CurrencyManager::Instance().AddCurrency(CoinType::Cosmetic, TicketAmount, kPayoutSource, "n/a", true);
}

std::string CosmeticTicketPayoutTrait::GetDisplayText() const {
    return fmt::format("+{0} <sprite name=CosmeticToken_TextIcon>", TicketAmount);
}

void CurrencyPayoutTrait::TryToMakePayment() const {
    CurrencyManager::Instance().AddCurrency(CurrencyType, Amount, kPayoutSource, "n/a", true);
    // Only gold adds to the chip earnings statistic; other currencies are paid without touching
    // it.
    if (CurrencyType == CoinType::Gold)
        StatsManager::Instance().IncrementTotalMuckoMachineChipEarn(Amount);
    if (!OnPayoutSound.empty())
        PlaySound(OnPayoutSound);
}

std::string CurrencyPayoutTrait::GetDisplayText() const {
    // Without a symbol the helper still leaves the space that would follow one.
    const std::string amount{Trim(StringsUtility::FormatCurrency(Amount, ""))};
    if (CurrencyType == CoinType::Cosmetic)
        return fmt::format("+{0} {1}", amount, EnumName(CurrencyType));
    return "+" + amount + " " + CurrencyTag(CurrencyType);
}

// Cuts the amount to the room left in the stack: with 8 held, a limit of 10 and an Amount of 5,
// this gives 2. A full stack gives 0 and one over its limit a negative number, so callers must
// test for a count above zero.
int MachinePayoutTrait::CountThatFits() const {
    const ItemsManager& items = ItemsManager::Instance();
    const int id = static_cast<int>(MachineType);
    const int current = items.GetCurrentStackSizeForItem(id);
    const int max = items.GetMaxStackSizeForItem(id);
    return current + Amount > max ? max - current : Amount;
}

void MachinePayoutTrait::TryToMakePayment() const {
    if (const int count = CountThatFits(); count > 0)
        ItemsManager::Instance().SpawnItemByID(static_cast<int>(MachineType), count);
}

// The count is worked out afresh here and again on payment, so text and payment agree only while
// the stack stays the same between them. The Amount test keeps the no-room message for rewards
// that had something to give.
std::string MachinePayoutTrait::GetDisplayText() const {
    const int count = CountThatFits();
    if (Amount > 0 && count <= 0)
        return Localize("Mucko_NoRoomReward", EnumName(MachineType));
    return Localize("Mucko_FreeReward", count, EnumName(MachineType));
}

void MuckoPayoutTrait::TryToMakePayment() const {
    std::visit([](const auto& trait) { trait.TryToMakePayment(); }, Kind);
}

std::string MuckoPayoutTrait::GetDisplayText() const {
    return std::visit([](const auto& trait) { return trait.GetDisplayText(); }, Kind);
}

// The names accepted here are separate from the prerequisite names above, and an unknown one
// leaves Kind as it was.
void MuckoPayoutTrait::Read(const DataNode& node) {
    const auto type = node.Get<std::string>("Type");
    if (type == "Booster")
        Kind = ReadTraitFields<BoosterPayoutTrait>(node);
    else if (type == "CosmeticTicket")
        Kind = ReadTraitFields<CosmeticTicketPayoutTrait>(node);
    else if (type == "Currency")
        Kind = ReadTraitFields<CurrencyPayoutTrait>(node);
    else if (type == "Machine")
        Kind = ReadTraitFields<MachinePayoutTrait>(node);
    else
        node["Type"].Fail(fmt::format("unknown payout '{}'", type));
}

} // namespace velmora
