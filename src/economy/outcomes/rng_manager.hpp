// Decides what each spin of a floor machine comes to.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/data/record.hpp"

namespace velmora {

struct SlotOutcomeData {
    SlotOutcomeType OutcomeType = SlotOutcomeType::Nothing;
    float Weight = 0.f;
    VELMORA_RECORD(OutcomeType, Weight)
};

struct SlotMachineRngData {
    // In draw order; the last one is also what a table without any weight gives.
    std::vector<SlotOutcomeData> PossibleOutcomes;
    VELMORA_RECORD(PossibleOutcomes)
};

struct RngDatabase {
    OrderedMap<int, SlotMachineRngData> OutcomeMap;
    VELMORA_RECORD(OutcomeMap)
};

class RngManager : public ManagerSingleton<RngManager>, public IInitializable, public IResettableEntity {
public:
    explicit RngManager(SceneObject& object);

    void Initialize() override;

    SlotOutcomeType SpinMachine(int machineId, const OutcomeChanceIncreasers& increasers = {});
    // From 0 to 100, leaving the scripted first spins aside.
    float GetOutcomeChancePercentage(int machineId, SlotOutcomeType target,
                                     const OutcomeChanceIncreasers& increasers = {}) const;

    void SetJackpotFrenzyMultiplier(float multiplier);
    bool IsFrenzyActiveNow() const { return _jackpotFrenzyMultiplier > 1.f; }
    // The first grant becomes the multiplier; later ones add to it.
    void AddMachineOutcomeChanceMultiplier(int machineId, SlotOutcomeType outcome, float multiplier);

    const SlotMachineRngData* GetBaseOutcome(int machineId) const { return _rngDatabase.OutcomeMap.Find(machineId); }
    // The table after upgrades, prestige skills and the frenzy.
    std::optional<SlotMachineRngData> GetRngData(int machineId) const;
    // A new game's first spins are scripted, so that the player meets each kind of result.
    std::optional<SlotOutcomeType> IsThereAnyTutorialOverride() const;

    void ResetEntity() override;

    Event<bool> OnJackpotFrenzyStatusChanged;

private:
    const RngDatabase& _rngDatabase;
    OrderedMap<std::pair<int, SlotOutcomeType>, float> _machineOutcomeChanceMultipliers;
    float _jackpotFrenzyMultiplier = 1.f;
};

} // namespace velmora
