/*
 * Holds the shop's saved progress and answers questions by combining it with the loaded settings
 * and the machines on the floor. Changes go through a few setters that store the value and then
 * raise an event, so listeners read the new state. Booster calls are translated to skills through
 * the pairing of the two enumerations, and a skill's price and multiplier are worked out anew on
 * each request. Restoring or resetting replaces the saved data whole and then announces the locks
 * again.
 */
#include "progression/poop_shop/poop_shop_manager.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/robot/roomba_manager.hpp"

namespace velmora {
namespace {

const PoopShopSettings& Settings() {
    return LoadData<PoopShopSettings>("poop_shop");
}

// Picks the saved flag by the skill's numeric value, so this array must keep the order of
// ActiveSkillType. A value outside the four makes at() throw.
bool PoopShopData::*UnlockFlag(ActiveSkillType skill) {
    constexpr std::array kFlags{&PoopShopData::IsJackpotFrenzyUnlocked, &PoopShopData::IsDoubleBetUnlocked,
                                &PoopShopData::IsSpeedBoostUnlocked, &PoopShopData::IsSpinAllUnlocked};
    return kFlags.at(static_cast<std::size_t>(skill));
}

// The reverse of PairedBooster, found by searching the skills for the one that maps to this
// booster: Multiplier gives DoubleBet. Changing the pairing there changes it here too.
std::optional<ActiveSkillType> PairedSkill(MuckoBoosterType booster) {
    const auto skill = std::ranges::find(kActiveSkills, booster, PairedBooster);
    return skill == kActiveSkills.end() ? std::nullopt : std::optional(*skill);
}

// A double holds the sum of any two ints exactly, so nothing overflows before the cast:
// 2,147,483,647 plus 1 stays at 2,147,483,647.
int AddCounts(int a, int b) {
    return SaturatingCast<int>(static_cast<double>(a) + b);
}

} // namespace

void ActiveSkillSettings::Validate(const DataNode& node) const {
    // Checks only fields that the node contains; one that is left out keeps its default and has no
    // place in the data to report.
    const auto require = [&node](std::string_view field, bool holds, std::string_view problem) {
        if (const auto member = node.Find(field))
            member->Require(holds, problem);
    };
    require("BasePrice", BasePrice >= 0, "must not be negative");
    require("PriceIncreasePerMachine", PriceIncreasePerMachine >= 0, "must not be negative");
    require("UnlockPrice", UnlockPrice >= 0, "must not be negative");
    require("Duration", Duration > 0.f, "must be above 0");
    require("BaseMultiplier", BaseMultiplier > 0.f, "must be above 0");
    require("RequiredMachineCount", RequiredMachineCount >= 0, "must not be negative");
}

Task<> PoopShopManager::Initialize() {
    // Both registrations come before the await, so they are in place while the save service is
    // still taking in this entity.
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
    co_await Service<LocalDataService>().InsertEntity(*this);
}

const ActiveSkillSettings& PoopShopManager::GetSkillSettings(ActiveSkillType skill) const {
    return Settings().Skills.at(skill);
}

// The missing settings are tested first, so -1 means an unknown skill even when a free booster is
// held. Otherwise the price grows with the floor: with the defaults, five machines give 20 + 2 * 5
// = 30. Without a machine manager it is the base price, and large sums saturate instead of
// wrapping.
Money PoopShopManager::GetSkillCost(ActiveSkillType skill) const {
    const ActiveSkillSettings* settings = Settings().Skills.Find(skill);
    if (!settings)
        return -1;
    if (AreThereFreeBoostersOfType(PairedBooster(skill)))
        return 0;
    const SlotMachinesManager* registry = SlotMachinesManager::TryInstance();
    const auto machines = static_cast<Money>(registry ? registry->SpawnedMachines().size() : 0);
    return SaturatingAdd(settings->BasePrice, SaturatingMultiply(settings->PriceIncreasePerMachine, machines));
}

bool PoopShopManager::IsSkillUnlocked(ActiveSkillType skill) const {
    return _poopShopData.*UnlockFlag(skill);
}

// Raises the event even when the flag already had this value, so listeners must cope with repeats.
void PoopShopManager::SetSkillLockStatus(ActiveSkillType skill, bool isUnlocked) {
    _poopShopData.*UnlockFlag(skill) = isUnlocked;
    OnLockStateChanged(skill, isUnlocked);
}

// Stores nothing and only passes the state on to listeners. The speed boost's own flag is set by
// SetSpeedBoostActiveness.
void PoopShopManager::SetActiveSkillState(ActiveSkillType skill, bool isActive) {
    OnSkillStateChanged(skill, isActive);
}

float PoopShopManager::GetSkillMultiplier(ActiveSkillType skill) const {
    const float overridden = _overrides.ValueOr(skill);
    return overridden > 0.f ? overridden : GetSkillSettings(skill).BaseMultiplier;
}

// The flag is set first because GetCurrentSpeedBoostMultiplier reads it; switching off therefore
// hands out 1. Machines and gamblers get the multiplier, robots just the on or off state. Managers
// that do not exist and handles that have gone dead are skipped.
void PoopShopManager::SetSpeedBoostActiveness(bool isActive) {
    _isSpeedBoostActive = isActive;
    const float multiplier = GetCurrentSpeedBoostMultiplier();
    if (const SlotMachinesManager* registry = SlotMachinesManager::TryInstance())
        for (const Handle<SlotMachine>& machine : registry->SpawnedMachines())
            if (machine)
                machine->SetSpeedBoosterActive(multiplier);
    if (const GamblerManager* gamblers = GamblerManager::TryInstance())
        for (const Handle<GamblerCharacter>& gambler : gamblers->SpawnedGamblers())
            if (gambler)
                gambler->SetSpeedBoosterActive(multiplier);
    if (const RoombaManager* robots = RoombaManager::TryInstance())
        for (const Handle<RoombaCharacter>& robot : robots->RoombaCharacters())
            if (robot)
                robot->SetSpeedBoosterActive(isActive);
}

int PoopShopManager::GetFreeBoosterCount(MuckoBoosterType booster) const {
    return _poopShopData.FreeBoosterCountDictionary.ValueOr(EnumName(booster));
}

// Also takes a negative count, which is how a booster is spent. It sets no floor at 0, so
// DecreaseFreeBoosterCount first checks that one is held.
void PoopShopManager::AddFreeBoosters(MuckoBoosterType booster, int count) {
    const int total = AddCounts(GetFreeBoosterCount(booster), count);
    _poopShopData.FreeBoosterCountDictionary[std::string(EnumName(booster))] = total;
    OnFreeBoosterCountChanged(booster, total);
}

void PoopShopManager::DecreaseFreeBoosterCount(MuckoBoosterType booster) {
    if (AreThereFreeBoostersOfType(booster))
        AddFreeBoosters(booster, -1);
}

bool PoopShopManager::IsBoosterUnlocked(MuckoBoosterType booster) const {
    const auto skill = PairedSkill(booster);
    return skill && IsSkillUnlocked(*skill);
}

void PoopShopManager::UnlockBooster(MuckoBoosterType booster) {
    if (const auto skill = PairedSkill(booster))
        SetSkillLockStatus(*skill, true);
}

const std::vector<PoopShopItemData>& PoopShopManager::GetItems() const {
    return _items ? *_items : Settings().Items;
}

// Returns the first item with this ID, or null. The pointer leads into the current list, so do not
// keep it across SetPoopShopItems.
const PoopShopItemData* PoopShopManager::GetItemDataByID(int dataId) const {
    const auto item = std::ranges::find(GetItems(), dataId, &PoopShopItemData::DatabaseID);
    return item == GetItems().end() ? nullptr : &*item;
}

bool PoopShopManager::IsItemLocked(int dataId) const {
    const PoopShopItemData* item = GetItemDataByID(dataId);
    // An unknown ID counts as unlocked, the same as an item without a condition.
    if (!item || !item->Unlockable)
        return false;
    // The machines of the kind that stand, not whether the kind stands: an item that wants two waits for the second.
    const SlotMachinesManager* registry = SlotMachinesManager::TryInstance();
    // With no machine manager nothing stands, so an item that needs at least one machine stays
    // locked.
    const int standing = registry ? registry->GetMachineCountByID(item->Unlockable->TargetMachineID) : 0;
    return standing < item->Unlockable->RequiredCount;
}

std::vector<DescriptionFieldData> PoopShopManager::GetUnlockDescriptionFieldsForItem(int dataId) const {
    const PoopShopItemData* item = GetItemDataByID(dataId);
    return item && item->Unlockable ? item->Unlockable->Descriptions : std::vector<DescriptionFieldData>();
}

// Stores the stock as given, without holding it to the item's MaxAmount.
void PoopShopManager::SetPoopShopItemStock(int itemID, int stock) {
    _poopShopData.PoopShopItemStockDictionary[itemID] = stock;
    OnItemUpdates();
}

void PoopShopManager::IncreaseCurrentAmountForItem(int dataId, int amount) {
    SetPoopShopItemStock(dataId, AddCounts(GetPoopShopItemStock(dataId), amount));
}

std::string PoopShopManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_poopShopData);
}

void PoopShopManager::RestoreStateFromJson(std::string_view jsonPayload) {
    // Replaces all saved fields at once. Multiplier overrides and the speed boost flag are not in
    // the payload and stay as they were.
    _poopShopData = VelmJsonUtility::DeserializeFromJson<PoopShopData>(jsonPayload);
    AnnounceLocks();
}

void PoopShopManager::ResetEntity() {
    // Cleared before the announcements, so that AnnounceLocks reports every skill as locked. An
    // item list set through SetPoopShopItems is kept.
    _poopShopData = {};
    for (const ActiveSkillType skill : kActiveSkills)
        SetActiveSkillState(skill, false);
    AnnounceLocks();
    _overrides.clear();
    _isSpeedBoostActive = false;
    OnItemUpdates();
}

// A reboot empties the stock alone; unlocks, free boosters and overrides carry over.
void PoopShopManager::OnRebootReset() {
    _poopShopData.PoopShopItemStockDictionary.clear();
    OnItemUpdates();
}

// Reports all four skills whether or not they changed, since the data has just been replaced
// underneath the listeners.
void PoopShopManager::AnnounceLocks() {
    for (const ActiveSkillType skill : kActiveSkills)
        OnLockStateChanged(skill, IsSkillUnlocked(skill));
}

} // namespace velmora
