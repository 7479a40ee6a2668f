/*
 * Loads and checks the upgrade catalogue, then tracks how far the player has come in it. The
 * catalogue entries stay constant; only _progressData, with the levels and the hide preference, is
 * saved, while locks, discounts and the ids kept on prestige live in memory. Most queries find an
 * entry by id or by kind and type, then read it at the owned level. Most changes raise
 * OnUpgradesUpdated, and a reboot clears less than a full reset does.
 */
#include "economy/upgrades/upgrades_manager.hpp"

#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "economy/items/items_manager.hpp"

#include <algorithm>
#include <limits>

namespace velmora {
namespace {

// The list holds bare pointers into the catalogue, so the loaded catalogue has to outlive every
// user of the list.
std::vector<const BaseUpgradeData*> LoadCatalogue() {
    std::vector<const BaseUpgradeData*> list;
    for (const auto& upgrade : LoadData<UpgradeCatalogue>("economy/upgrades").Upgrades)
        list.push_back(upgrade.get());
    return list;
}

// Without an items manager the stack counts as 0, which keeps an upgrade that depends on an item
// locked.
int StackSizeOf(int itemId) {
    const ItemsManager* items = ItemsManager::TryInstance();
    return items ? items->GetCurrentStackSizeForItem(itemId) : 0;
}

} // namespace

void UpgradeCatalogue::Read(const DataNode& node) {
    const std::vector<DataNode> entries = node["Upgrades"].Items();
    // Runs parallel to Upgrades, so the second pass can blame the right entry by index. That needs
    // Upgrades to be empty on entry.
    std::vector<DataNode> fieldNodes;
    for (const DataNode& entry : entries) {
        const auto members = entry.Members();
        entry.Require(members.size() == 1, "needs one kind: SlotMachine, Gambler or Cursor");
        const auto& [kind, fields] = members.front();
        if (kind == "SlotMachine")
            Upgrades.push_back(std::make_unique<SlotMachineUpgradeData>(fields.As<SlotMachineUpgradeData>()));
        else if (kind == "Gambler")
            Upgrades.push_back(std::make_unique<GamblerUpgradeData>(fields.As<GamblerUpgradeData>()));
        else if (kind == "Cursor")
            Upgrades.push_back(std::make_unique<CursorUpgradeData>(fields.As<CursorUpgradeData>()));
        else
            entry.Fail("'" + kind + "' is not a kind of upgrade");
        // Runs after the push, so the duplicate test in Check counts the new entry too and expects
        // exactly 1.
        Check(fields, *Upgrades.back());
        fieldNodes.push_back(fields);
    }
    // Only now are all the ids known.
    for (std::size_t index = 0; index < Upgrades.size(); ++index)
        if (const auto* dependency = Upgrades[index]->GetTrait<UpgradeDependencyTrait>())
            for (const int id : dependency->RequiredUpgradeIDs)
                fieldNodes[index]["Traits"].Require(
                    std::ranges::count(Upgrades, id, [](const auto& upgrade) { return upgrade->DatabaseID; }) > 0,
                    "UpgradeDependencyTrait needs upgrade " + std::to_string(id) + ", which the catalogue lacks");
}

void UpgradeCatalogue::Check(const DataNode& fields, const BaseUpgradeData& added) const {
    // A field that the data lacks is reported against the whole entry, so the message still has a
    // place to point to.
    const auto field = [&fields](std::string_view name) { return fields.Find(name).value_or(fields); };
    field("DatabaseID").Require(added.DatabaseID >= 0, "needs a DatabaseID of 0 or more");
    field("DatabaseID")
        .Require(std::ranges::count(Upgrades, added.DatabaseID,
                                    [](const auto& upgrade) { return upgrade->DatabaseID; }) == 1,
                 "repeats " + std::to_string(added.DatabaseID));
    // ValueAt divides by this number, so 0 cannot be let through.
    field("MaxStackSize").Require(added.MaxStackSize > 0, "needs to be above 0");
    // The machine kinds that remodelling opens one by one run out at the sixth.
    if (const auto* cursor = dynamic_cast<const CursorUpgradeData*>(&added))
        if (cursor->UpgradeType == CursorUpgradeType::Remodelling)
            field("MaxStackSize").Require(added.MaxStackSize <= 6, "Remodelling has at most 6 levels");
}

UpgradesManager::UpgradesManager(SceneObject& object) : ManagerSingleton(object), _upgradesList(LoadCatalogue()) {}

Task<> UpgradesManager::Initialize() {
    // Awaited first, while _isInitialized is set last, so the flag stays false as long as this is
    // pending.
    co_await Service<LocalDataService>().InsertEntity(*this);
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    // The locks are not part of the saved progress, so each start has to set them again.
    LockPrestigeUpgrades();
    GameDifficultyManager::Instance().RegisterListener(*this);
    DataResetManager::Instance().Register(*this);
    _isInitialized = true;
}

const BaseUpgradeData* UpgradesManager::Find(int upgradeId) const {
    const auto found = std::ranges::find(_upgradesList, upgradeId, &BaseUpgradeData::DatabaseID);
    return found == _upgradesList.end() ? nullptr : *found;
}

// The catalogue check does not ask for one entry per type; the first in catalogue order wins.
const CursorUpgradeData* UpgradesManager::FindCursorUpgrade(CursorUpgradeType type) const {
    for (const BaseUpgradeData* upgrade : _upgradesList)
        if (const auto* cursor = dynamic_cast<const CursorUpgradeData*>(upgrade); cursor && cursor->UpgradeType == type)
            return cursor;
    return nullptr;
}

const GamblerUpgradeData* UpgradesManager::FindGamblerUpgrade(GamblerUpgradeType type) const {
    for (const BaseUpgradeData* upgrade : _upgradesList)
        if (const auto* gambler = dynamic_cast<const GamblerUpgradeData*>(upgrade);
            gambler && gambler->UpgradeType == type)
            return gambler;
    return nullptr;
}

// Raises the level without looking at price, lock or MaxStackSize, so the caller has to settle
// those first.
void UpgradesManager::UpdateLevelByDatabaseId(int upgradeId) {
    int& level = _progressData.UpgradeLevels[upgradeId];
    // The sum is made in double, where 2,147,483,647 + 1 still fits, and the cast then brings it
    // back to the int limit.
    level = SaturatingCast<int>(static_cast<double>(level) + 1);
    // Copied because a listener below may change UpgradeLevels and leave the reference dangling.
    const int newLevel = level;

    // Null for an id outside the catalogue, and passed on as null, so a listener has to allow for
    // that.
    const BaseUpgradeData* upgrade = Find(upgradeId);
    OnUpgradeLevelRaised(upgrade);
    OnUpgradesUpdated();
    if (OnUpgradePurchased.HasListeners())
        OnUpgradePurchased(upgrade, newLevel);
}

const SlotMachineUpgradeData* UpgradesManager::GetMachineUpgradeData(int machineId, SlotMachineUpgradeType type) const {
    for (const BaseUpgradeData* upgrade : _upgradesList)
        if (const auto* machine = dynamic_cast<const SlotMachineUpgradeData*>(upgrade);
            machine && machine->TargetSlotMachineID == machineId && machine->UpgradeType == type)
            return machine;
    return nullptr;
}

int UpgradesManager::GetCurrentLevelForSlotMachineUpgrade(int machineId, SlotMachineUpgradeType type) const {
    return LevelOf(GetMachineUpgradeData(machineId, type));
}

float UpgradesManager::GetCurrentValueForSlotMachineUpgrade(int machineId, SlotMachineUpgradeType type) const {
    return ValueOf(GetMachineUpgradeData(machineId, type));
}

int UpgradesManager::GetCursorUpgradeLevel(CursorUpgradeType type) const {
    return LevelOf(FindCursorUpgrade(type));
}

float UpgradesManager::GetCursorUpgradeFloatValue(CursorUpgradeType type) const {
    return ValueOf(FindCursorUpgrade(type));
}

Money UpgradesManager::GetCursorUpgradePrice(CursorUpgradeType type) const {
    const CursorUpgradeData* upgrade = FindCursorUpgrade(type);
    if (!upgrade)
        return 0;
    // A discount past 100% makes it free, never a payment to the player.
    const int discount = std::clamp(GetDiscountForUpgrade(upgrade->DatabaseID), 0, 100);
    // The price is that of the next level: 250 with a discount of 20 gives 200.
    const float price = static_cast<float>(upgrade->GetPriceForStackSize(LevelOf(upgrade))) *
                        (1.f - static_cast<float>(discount) / 100.f);
    return std::max<Money>(RoundToInt(price), 0);
}

int UpgradesManager::GetGamblerUpgradeLevel(GamblerUpgradeType type) const {
    return LevelOf(FindGamblerUpgrade(type));
}

float UpgradesManager::GetGamblerUpgradeLevelMultiplier(GamblerUpgradeType type, float defaultValue) const {
    const GamblerUpgradeData* upgrade = FindGamblerUpgrade(type);
    // At level 0 ValueOf would give the start of the curve, so the caller's default stands in
    // until the first level is bought.
    return LevelOf(upgrade) > 0 ? ValueOf(upgrade) : defaultValue;
}

void UpgradesManager::SetDiscountForUpgrade(int upgradeId, int percentage) {
    // Replaces an earlier discount instead of adding to it, and is stored unclamped;
    // GetCursorUpgradePrice limits it to 0 to 100 on reading.
    _upgradeDiscounts[upgradeId] = percentage;
    OnUpgradesUpdated();
}

void UpgradesManager::UnlockUpgrade(int upgradeId) {
    // Erasing an id that was not locked gives 0, so a repeated unlock raises no event.
    // Dependencies on items or other upgrades still apply afterwards.
    if (_lockedUpgrades.erase(upgradeId) > 0)
        OnUpgradesUpdated();
}

void UpgradesManager::KeepUpgradesOnPrestige(const std::vector<int>& upgradeIds) {
    _upgradesToKeepOnPrestige.insert(upgradeIds.begin(), upgradeIds.end());
}

// An id outside the catalogue is unknown here, while IsUpgradeLocked reports it as not locked.
bool UpgradesManager::IsUpgradeUnknown(int upgradeId) const {
    const BaseUpgradeData* upgrade = Find(upgradeId);
    if (!upgrade)
        return true;
    const auto* trait = upgrade->GetTrait<LevelBasedItemDependency>();
    const int level = LevelOf(upgrade);
    if (!trait || !trait->IsLevelDependent(level))
        return false;
    const ItemsManager* items = ItemsManager::TryInstance();
    return items && !items->IsItemVisible(trait->GetItemIdForLevel(level));
}

bool UpgradesManager::IsUpgradeLocked(int upgradeId) const {
    if (_lockedUpgrades.contains(upgradeId))
        return true;
    const BaseUpgradeData* upgrade = Find(upgradeId);
    if (!upgrade)
        return false;
    // This trait decides alone: the upgrade dependency below is read only for an entry without it.
    if (const auto* items = upgrade->GetTrait<ItemDependencyTrait>())
        return std::ranges::any_of(items->DependentItemIds, [](int itemId) { return StackSizeOf(itemId) <= 0; });
    if (const auto* upgrades = upgrade->GetTrait<UpgradeDependencyTrait>()) {
        const auto owned = [this](int id) { return GetLevelByDatabaseId(id) > 0; };
        return upgrades->MustAllBeOwned ? !std::ranges::all_of(upgrades->RequiredUpgradeIDs, owned)
                                        : std::ranges::none_of(upgrades->RequiredUpgradeIDs, owned);
    }
    return false;
}

bool UpgradesManager::IsGroupMaxed(UpgradeGroupType group) const {
    // Stays false for a group without upgrades, so an empty group does not count as maxed.
    bool any = false;
    for (const BaseUpgradeData* upgrade : _upgradesList) {
        if (upgrade->UpgradeGroupType != group)
            continue;
        if (LevelOf(upgrade) < upgrade->MaxStackSize)
            return false;
        any = true;
    }
    return any;
}

void UpgradesManager::SetPreferenceForHidingMaxUpgrades(bool hide) {
    _progressData.HideMaxedUpgrades = hide;
    OnUpgradesUpdated();
}

std::string UpgradesManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_progressData);
}

// Replaces the whole progress and, unlike ResetEntity, raises no event itself.
void UpgradesManager::RestoreStateFromJson(std::string_view json) {
    _progressData = VelmJsonUtility::DeserializeFromJson<UpgradesProgressData>(json);
}

void UpgradesManager::OnRebootReset() {
    // Only levels go, so the hide preference survives a reboot. With id 3 kept, upgrade 1 at level
    // 5 is dropped and upgrade 3 at level 2 stays.
    _progressData.UpgradeLevels.EraseIf(
        [this](const auto& entry) { return !_upgradesToKeepOnPrestige.contains(entry.first); });
    OnUpgradesUpdated();
}

void UpgradesManager::ResetEntity() {
    _progressData = {};
    _upgradesToKeepOnPrestige.clear();
    _upgradeDiscounts.clear();
    _lockedUpgrades.clear();
    // Has to follow the clear, which took the prestige locks as well, and come before the event,
    // so that listeners see them back in place.
    LockPrestigeUpgrades();
    OnUpgradesUpdated();
}

void UpgradesManager::LockPrestigeUpgrades() {
    for (const BaseUpgradeData* upgrade : _upgradesList)
        if (upgrade->HasTrait<PrestigeUnlockableUpgradeTrait>())
            _lockedUpgrades.insert(upgrade->DatabaseID);
}

} // namespace velmora
