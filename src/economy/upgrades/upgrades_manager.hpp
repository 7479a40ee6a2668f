// The level that the player has bought of every upgrade, with the locks and discounts of the catalogue.
#pragma once

#include "core/reboot/reboot_listener.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/upgrades/upgrade_data.hpp"
#include "engine/math/math.hpp"

#include <memory>
#include <set>

namespace velmora {

struct UpgradesProgressData {
    OrderedMap<int, int> UpgradeLevels;
    bool HideMaxedUpgrades = false;
    VELMORA_RECORD(UpgradeLevels, HideMaxedUpgrades)
};

// data/economy/upgrades.json. Each entry names its kind: {"SlotMachine": {...}}, {"Gambler": {...}} or {"Cursor":
// {...}}.
struct UpgradeCatalogue {
    std::vector<std::unique_ptr<BaseUpgradeData>> Upgrades;

    void Read(const DataNode& node);

private:
    void Check(const DataNode& fields, const BaseUpgradeData& added) const;
};

// An upgrade that the catalogue lacks has level 0, value 0 and price 0.
class UpgradesManager : public ManagerSingleton<UpgradesManager>,
                        public IAsyncInitializable,
                        public IDataEntity,
                        public IRebootListener,
                        public IResettableEntity,
                        public IGameDifficultyListener {
public:
    explicit UpgradesManager(SceneObject& object);

    Task<> Initialize() override;
    bool IsInitialized() const { return _isInitialized; }

    // In authored order, which every lookup follows.
    const std::vector<const BaseUpgradeData*>& GetAvailableUpgrades() const { return _upgradesList; }
    // The upgrades must outlive their use here.
    void SetUpgrades(std::vector<const BaseUpgradeData*> upgrades) { _upgradesList = std::move(upgrades); }
    template <class T = BaseUpgradeData>
    const T* GetUpgradeDataByID(int upgradeId) const {
        return dynamic_cast<const T*>(Find(upgradeId));
    }

    int GetLevelByDatabaseId(int upgradeId) const { return _progressData.UpgradeLevels.ValueOr(upgradeId); }
    // Adds one level. The caller has checked the maximum and the lock, and taken the price.
    void UpdateLevelByDatabaseId(int upgradeId);

    const SlotMachineUpgradeData* GetMachineUpgradeData(int machineId, SlotMachineUpgradeType type) const;
    int GetCurrentLevelForSlotMachineUpgrade(int machineId, SlotMachineUpgradeType type) const;
    float GetCurrentValueForSlotMachineUpgrade(int machineId, SlotMachineUpgradeType type) const;
    int GetCursorUpgradeLevel(CursorUpgradeType type) const;
    float GetCursorUpgradeFloatValue(CursorUpgradeType type) const;
    int GetCursorUpgradeValue(CursorUpgradeType type) const { return RoundToInt(GetCursorUpgradeFloatValue(type)); }
    // With its discount, unlike the other prices here.
    Money GetCursorUpgradePrice(CursorUpgradeType type) const;
    int GetGamblerUpgradeLevel(GamblerUpgradeType type) const;
    // The default stands until the first level is bought.
    float GetGamblerUpgradeLevelMultiplier(GamblerUpgradeType type, float defaultValue) const;

    void SetDiscountForUpgrade(int upgradeId, int percentage);
    int GetDiscountForUpgrade(int upgradeId) const { return _upgradeDiscounts.ValueOr(upgradeId); }
    void UnlockUpgrade(int upgradeId);
    void KeepUpgradesOnPrestige(const std::vector<int>& upgradeIds);
    bool IsKeptOnPrestige(int upgradeId) const { return _upgradesToKeepOnPrestige.contains(upgradeId); }

    // Its next level concerns an item that the player has not seen yet.
    bool IsUpgradeUnknown(int upgradeId) const;
    bool IsUpgradeLocked(int upgradeId) const;
    bool IsGroupMaxed(UpgradeGroupType group) const;
    bool DidUpgradedAnything() const { return !_progressData.UpgradeLevels.empty(); }
    bool IsHidingMaxedOnes() const { return _progressData.HideMaxedUpgrades; }
    void SetPreferenceForHidingMaxUpgrades(bool hide);

    VelmEntityData GetEntityData() const override { return {"UpgradesManager"}; }
    std::string GetDataGroup() const override { return "UpgradeProgress"; }
    std::string GetPayloadKey() const override { return "Core"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void OnRebootReset() override;
    void ResetEntity() override;
    void OnDifficultyChanged(GameDifficultyType) override { OnUpgradesUpdated(); }

    // Raised first when a level is bought, before OnUpgradesUpdated: the lessons that an upgrade opens follow it.
    Event<const BaseUpgradeData*> OnUpgradeLevelRaised;
    Event<> OnUpgradesUpdated;
    // The upgrade, which is null for an id outside the catalogue, and its new level.
    Event<const BaseUpgradeData*, int> OnUpgradePurchased;

private:
    const BaseUpgradeData* Find(int upgradeId) const;
    const CursorUpgradeData* FindCursorUpgrade(CursorUpgradeType type) const;
    const GamblerUpgradeData* FindGamblerUpgrade(GamblerUpgradeType type) const;
    int LevelOf(const BaseUpgradeData* upgrade) const {
        return upgrade ? GetLevelByDatabaseId(upgrade->DatabaseID) : 0;
    }
    float ValueOf(const BaseUpgradeData* upgrade) const {
        return upgrade ? upgrade->GetValueForStackSize(LevelOf(upgrade)) : 0.f;
    }
    void LockPrestigeUpgrades();

    std::vector<const BaseUpgradeData*> _upgradesList;
    UpgradesProgressData _progressData;
    std::set<int> _upgradesToKeepOnPrestige;
    std::set<int> _lockedUpgrades;
    OrderedMap<int, int> _upgradeDiscounts;
    bool _isInitialized = false;
};

} // namespace velmora
