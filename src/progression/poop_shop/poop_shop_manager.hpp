// Keeps the active skills' unlocks, prices and multipliers, the free boosters and the stock of the poop shop's items.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/localization/description_field_data.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "engine/base/event.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/tasks/task.hpp"
#include "progression/poop_shop/active_skill_type.hpp"
#include "progression/poop_shop/poop_shop_item_data.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// What one skill costs and does. These defaults apply to a field that the data leaves out, and
// Validate checks just the fields that are present.
struct ActiveSkillSettings {
    Money BasePrice = 20;
    // Added to BasePrice once for each spawned machine when GetSkillCost works out the price.
    Money PriceIncreasePerMachine = 2;
    Money UnlockPrice = 100;
    float Duration = 60.f;
    // Used by GetSkillMultiplier while no override above 0 is set.
    float BaseMultiplier = 1.f;
    int RequiredMachineCount = 0;
    VELMORA_RECORD(BasePrice, PriceIncreasePerMachine, UnlockPrice, Duration, BaseMultiplier, RequiredMachineCount)

    void Validate(const DataNode& node) const;
};

// data/poop_shop.json: every skill's settings and the items in display order.
struct PoopShopSettings {
    // GetSkillSettings looks a skill up with at() and so expects an entry, which is why Validate
    // compares the size with kActiveSkills.
    OrderedMap<ActiveSkillType, ActiveSkillSettings> Skills;
    std::vector<PoopShopItemData> Items;
    VELMORA_RECORD(Skills, Items)

    void Validate(const DataNode& node) const {
        node.Require(Skills.size() == kActiveSkills.size(), "needs settings for every skill");
    }
};

// The state that is saved: CapturePayload writes it whole and RestoreStateFromJson replaces it
// whole. A default-made one is what a reset leaves behind, with all skills locked and no stock or
// boosters.
struct PoopShopData {
    bool IsJackpotFrenzyUnlocked = false;
    bool IsDoubleBetUnlocked = false;
    bool IsSpeedBoostUnlocked = false;
    bool IsSpinAllUnlocked = false;
    // By the item's DatabaseID, so an ID that changes in the data loses its saved stock.
    OrderedMap<int, int> PoopShopItemStockDictionary;
    // By the booster kind's name.
    OrderedMap<std::string, int> FreeBoosterCountDictionary;
    // A new field has to be listed here as well to become part of the record that is saved.
    VELMORA_RECORD(IsJackpotFrenzyUnlocked, IsDoubleBetUnlocked, IsSpeedBoostUnlocked, IsSpinAllUnlocked,
                   PoopShopItemStockDictionary, FreeBoosterCountDictionary)
};

// It runs no timer: the HUD's skill bar charges for a skill, starts it and ends it.
class PoopShopManager : public ManagerSingleton<PoopShopManager>,
                        public IAsyncInitializable,
                        public IDataEntity,
                        public IResettableEntity,
                        public IRebootListener {
public:
    using ManagerSingleton::ManagerSingleton;

    Task<> Initialize() override;

    // Expects the skill to have settings; GetSkillCost is the one that copes with a missing entry.
    const ActiveSkillSettings& GetSkillSettings(ActiveSkillType skill) const;
    // 0 while a free booster of the paired kind is held.
    Money GetSkillCost(ActiveSkillType skill) const;
    bool IsSkillUnlocked(ActiveSkillType skill) const;
    void SetSkillLockStatus(ActiveSkillType skill, bool isUnlocked);
    void SetActiveSkillState(ActiveSkillType skill, bool isActive);

    float GetSkillMultiplier(ActiveSkillType skill) const;
    float GetJackpotFrenzyMultiplier() const { return GetSkillMultiplier(ActiveSkillType::JackpotFrenzy); }
    // Multipliers are kept as floats, and this one is rounded to a whole number: a base of 1.8
    // gives 2.
    int GetDoubleBetMultiplier() const { return RoundToInt(GetSkillMultiplier(ActiveSkillType::DoubleBet)); }
    float GetSpeedBoostMultiplier() const { return GetSkillMultiplier(ActiveSkillType::SpeedBoost); }
    // A value above 0 replaces the base multiplier.
    void OverrideJackpotFrenzyMultiplier(float value) { _overrides[ActiveSkillType::JackpotFrenzy] = value; }
    // Stored as a float beside the other overrides and rounded back on reading. A value of 0 or
    // below brings the base multiplier back.
    void OverrideDoubleBetMultiplier(int value) { _overrides[ActiveSkillType::DoubleBet] = static_cast<float>(value); }
    void OverrideSpeedBoostMultiplier(float value) { _overrides[ActiveSkillType::SpeedBoost] = value; }

    // What a machine or gambler that is created now starts with.
    float GetCurrentSpeedBoostMultiplier() const { return _isSpeedBoostActive ? GetSpeedBoostMultiplier() : 1.f; }
    bool IsSpeedBoostActive() const { return _isSpeedBoostActive; }
    // Call this for the boost to take effect on what already stands; SetActiveSkillState alone
    // changes no speeds.
    void SetSpeedBoostActiveness(bool isActive);

    int GetFreeBoosterCount(MuckoBoosterType booster) const;
    // One held booster is enough to make the paired skill free in GetSkillCost; using it up takes
    // a separate DecreaseFreeBoosterCount call.
    bool AreThereFreeBoostersOfType(MuckoBoosterType booster) const { return GetFreeBoosterCount(booster) > 0; }
    void AddFreeBoosters(MuckoBoosterType booster, int count);
    // Does nothing, and raises no event, when none is held.
    void DecreaseFreeBoosterCount(MuckoBoosterType booster);
    // A booster has no lock of its own: this reads the flag of the skill paired with it, and
    // UnlockBooster sets that same flag.
    bool IsBoosterUnlocked(MuckoBoosterType booster) const;
    void UnlockBooster(MuckoBoosterType booster);

    const std::vector<PoopShopItemData>& GetItems() const;
    // In place of the shop's file, for the rest of the game.
    void SetPoopShopItems(std::vector<PoopShopItemData> items) { _items = std::move(items); }
    const PoopShopItemData* GetItemDataByID(int dataId) const;
    bool IsItemLocked(int dataId) const;
    // Empty for an unknown item and for one without an unlock condition.
    std::vector<DescriptionFieldData> GetUnlockDescriptionFieldsForItem(int dataId) const;
    int GetPoopShopItemStock(int itemID) const { return _poopShopData.PoopShopItemStockDictionary.ValueOr(itemID); }
    void SetPoopShopItemStock(int itemID, int stock);
    // Adds to the current stock and saturates at the limits of int; a negative amount takes stock
    // away.
    void IncreaseCurrentAmountForItem(int dataId, int amount);

    VelmEntityData GetEntityData() const override { return {"PoopShopManager"}; }
    std::string GetDataGroup() const override { return "UpgradeProgress"; }
    std::string GetPayloadKey() const override { return "PoopShop"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;
    void ResetEntity() override;
    int GetResetPriority() const override { return -100; }
    void OnRebootReset() override;

    Event<ActiveSkillType, bool /*active*/> OnSkillStateChanged;
    Event<ActiveSkillType, bool /*unlocked*/> OnLockStateChanged;
    // Carries the new total, not the change.
    Event<MuckoBoosterType, int /*count*/> OnFreeBoosterCountChanged;
    // Names no item, so listeners have to read the stock again for whatever they show.
    Event<> OnItemUpdates;

private:
    void AnnounceLocks();

    PoopShopData _poopShopData;
    // Kept out of PoopShopData, so overrides are not saved; ResetEntity clears them.
    OrderedMap<ActiveSkillType, float> _overrides;
    bool _isSpeedBoostActive = false;
    // Without a value GetItems falls back to the settings. A list that was set but is empty still
    // counts as set and gives a shop with no items.
    std::optional<std::vector<PoopShopItemData>> _items;
};

} // namespace velmora
