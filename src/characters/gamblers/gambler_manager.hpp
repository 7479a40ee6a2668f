// Adopts the gamblers that the item spawner makes, saves them as item stacks, lends them pooled trees, knows the skins
// and holds every gambler parameter that prestige skills change.
#pragma once

#include "characters/gamblers/gambler_character.hpp"
#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class BehaviourTree;
struct GamblerSkinData;
struct PressTarget;

struct GamblersData {
    // Item id (4 or 8) to the number of gamblers of it on the floor.
    OrderedMap<int, int> GamblerStacks;
    // Item id to the skins its gamblers wear, one entry a gambler.
    OrderedMap<int, std::vector<std::string>> Skins;
    std::vector<std::string> UnlockedGamblerSkins;
    VELMORA_RECORD(GamblerStacks, Skins, UnlockedGamblerSkins)
};

class GamblerManager : public ManagerSingleton<GamblerManager>,
                       public IAsyncInitializable,
                       public IDataEntity,
                       public IRebootListener,
                       public IResettableEntity {
public:
    static constexpr std::string_view kTreeName = "gambler";

    explicit GamblerManager(SceneObject& object);

    Task<> Initialize() override;
    void OnDestroy() override;

    // Regular and whale gamblers in the order they were adopted; special characters are never listed.
    const std::vector<Handle<GamblerCharacter>>& SpawnedGamblers() const { return _spawnedGamblers; }
    std::vector<GamblerCharacter*> GetGamblersByType(GamblerType type) const;
    SceneObject& GamblersParent() const { return _gamblersParent; }
    const GamblersData& CurrentData() const { return _gamblersData; }

    std::unique_ptr<BehaviourTree> GetBehaviorInstance();
    void ReleaseBehaviorInstance(std::unique_ptr<BehaviourTree> instance);
    std::size_t PooledTreeCount() const { return _availableSubtrees.size(); }
    int MadeTreeCount() const { return _madeTrees; }

    // Skins, in catalogue order.
    void SetGamblerSkins(std::vector<GamblerSkinData> skins);
    const std::vector<GamblerSkinData>& GamblerSkins() const { return _gamblerSkinsData; }
    // The skin of that id; otherwise a random available one, or null when none is.
    const GamblerSkinData* GetSkinDataById(std::string_view targetSkinId) const;
    std::vector<const GamblerSkinData*> GetPurchasableGamblerSkins() const;
    std::vector<const GamblerSkinData*> GetAvailableGamblerSkins() const;
    int GetUnlockedGamblerSkinCount() const;
    bool IsSkinUnlocked(std::string_view skinId) const;
    void UnlockSkin(const std::string& skinId);
    // Forgets the skins worn by the gamblers of one id only: the others' records stay as they are.
    void ClearSkinsLocalData(GamblerType gamblerId) { _skinsLocalData.erase(static_cast<int>(gamblerId)); }
    void AddUsedSkinForGambler(GamblerType gamblerId, const std::string& skinId);
    std::vector<std::string> GetCurrentUsedSkinsForGambler(GamblerType gamblerId) const;
    int GetCurrentUsedSkinCountForGambler(GamblerType gamblerId) const;
    int GetCurrentUsedSkinCountFor(GamblerType gamblerId, std::string_view skinId) const;

    // Prestige parameters: plain stores that the characters and tree tasks read.
    float PrestigeKeepPercentage() const { return _prestigeKeepPercentage; }
    void AddPrestigeKeepPercentage(float keepPercentage) { _prestigeKeepPercentage = keepPercentage; }
    void SetPoopFrequencyMultiplier(float value) { _poopFrequencyMultiplier = value; }
    float GetPoopFrequencyMultiplier() const { return _poopFrequencyMultiplier; }
    void SetGamblerAutoWakeUp(float seconds) { _autoWakeUpDelay = seconds; }
    float GetGamblerAutoWakeUp() const { return _autoWakeUpDelay; }
    void SetDesiredSlotOutcome(SlotOutcomeType outcome) { _desiredSlotOutcome = outcome; }
    SlotOutcomeType GetDesiredSlotOutcome() const { return _desiredSlotOutcome; }
    void SetWakeUpSpeedBoost(float value) { _wakeUpSpeedBoost = value; }
    float GetWakeUpSpeedBoost() const { return _wakeUpSpeedBoost; }
    void SetWakeUpSpeedBoostDuration(float seconds) { _wakeUpSpeedBoostDuration = seconds; }
    float GetWakeUpSpeedBoostDuration() const { return _wakeUpSpeedBoostDuration; }
    void SetTargetSpinCount(int count) { _targetSpinCount = count; }
    int GetTargetSpinCount() const { return _targetSpinCount; }
    void SetSocializeWakeUpEnabled(bool enabled) { _socializeWakeUpEnabled = enabled; }
    bool IsSocializeWakeUpEnabled() const { return _socializeWakeUpEnabled; }
    void SetAdrenalineParams(float speedBoostMultiplier, float durationInSeconds);
    float AdrenalineSpeedBoostMultiplier() const { return _adrenalineSpeedBoostMultiplier; }
    float AdrenalineDuration() const { return _adrenalineDuration; }
    void SetSpecialPoopChance(int targetPoopId, float specialPoopChance);
    float GetSpecialPoopChance(int targetPoopId) const { return _specialPoopChances.ValueOr(targetPoopId); }
    // A coin id, or -1 for a plain poop coin. One fresh draw for each chance, in insertion order.
    int CheckForSpecialPoopChance() const;

    // The item spawner's two announcements.
    void OnItemSpawned(SceneObject& object, int itemId);
    void OnUpdateStackData(int itemId, int newSize);
    // RAM updates give every gambler the adrenaline boost while it is on.
    void OnCurrencyUpdated(CoinType type, Money balance);

    VelmEntityData GetEntityData() const override { return {"HelperManager"}; }
    std::string GetDataGroup() const override { return "HelperData"; }
    std::string GetPayloadKey() const override { return "Core"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;
    void OnEnteredReboot() override;
    void OnRebootReset() override;
    void ResetEntity() override;

private:
    std::optional<std::string> ChooseSkinFor(int itemId) const;
    void ForgetUsedSkin(int itemId, const std::optional<std::string>& skinId);
    void CollectPressTargets(std::vector<PressTarget>& targets) const;
    void ResetParameters();
    std::unique_ptr<BehaviourTree> MakeTree();

    SceneObject& _gamblersParent;
    GamblersData _defaultGamblersData;
    GamblersData _gamblersData;
    std::vector<Handle<GamblerCharacter>> _spawnedGamblers;
    std::vector<GamblerSkinData> _gamblerSkinsData;
    OrderedMap<int, std::vector<std::string>> _skinsLocalData;
    // From the first save on, the record's skins are the skins in use, not a copy taken then.
    bool _recordSkinsAreInUse = false;
    std::vector<std::unique_ptr<BehaviourTree>> _availableSubtrees;
    int _madeTrees = 0;
    float _prestigeKeepPercentage = 0.f;
    float _poopFrequencyMultiplier = 1.f;
    float _autoWakeUpDelay = -1.f;
    SlotOutcomeType _desiredSlotOutcome = SlotOutcomeType::Nothing;
    float _wakeUpSpeedBoost = 0.f;
    float _wakeUpSpeedBoostDuration = 0.f;
    int _targetSpinCount = 1;
    bool _socializeWakeUpEnabled = false;
    float _adrenalineSpeedBoostMultiplier = 2.f;
    float _adrenalineDuration = 0.f;
    OrderedMap<int, float> _specialPoopChances;
};

} // namespace velmora
