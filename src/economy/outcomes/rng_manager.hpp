// Decides what each spin of a floor machine comes to.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "economy/machines/slot_types.hpp"
#include "economy/outcomes/floor_answers.hpp"
#include "engine/base/event.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/record.hpp"
#include "engine/math/random.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class DataNode;

struct SlotOutcomeData {
    SlotOutcomeType OutcomeType = SlotOutcomeType::Nothing;
    float Weight = 0.f;
    VELMORA_RECORD(OutcomeType, Weight)
};

struct SlotMachineRngData {
    // In draw order; the last one is also what a table without any weight gives.
    std::vector<SlotOutcomeData> PossibleOutcomes;
    VELMORA_RECORD(PossibleOutcomes)

    void Validate(const DataNode& node) const;
};

struct RngDatabase {
    OrderedMap<int, SlotMachineRngData> OutcomeMap;
    // What the first spins of a new game come to, counted over every machine, so that the player meets each result.
    std::vector<SlotOutcomeType> ScriptedFirstSpins;
    VELMORA_RECORD(OutcomeMap, ScriptedFirstSpins)

    void Validate(const DataNode& node) const;
};

class RngManager : public ManagerSingleton<RngManager>, public IInitializable, public IResettableEntity {
public:
    explicit RngManager(SceneObject& object);

    void Initialize() override;

    SlotOutcomeType SpinMachine(int machineId, const OutcomeChanceIncreasers* increasers = nullptr);
    // From 0 to 100, leaving the scripted first spins aside.
    float GetOutcomeChancePercentage(int machineId, SlotOutcomeType target,
                                     const OutcomeChanceIncreasers* increasers = nullptr) const;

    void SetJackpotFrenzyMultiplier(float multiplier);
    bool IsFrenzyActiveNow() const { return _jackpotFrenzyMultiplier > 1.f; }
    // The first grant becomes the multiplier; later ones add to it.
    void AddMachineOutcomeChanceMultiplier(int machineId, SlotOutcomeType outcome, float multiplier);
    float GetMachineOutcomeChanceMultiplier(int machineId, SlotOutcomeType outcome) const {
        return _machineOutcomeChanceMultipliers.ValueOr(std::pair(machineId, outcome));
    }

    const SlotMachineRngData* GetBaseOutcome(int machineId) const;
    // The table after upgrades, prestige skills and the frenzy.
    std::optional<SlotMachineRngData> GetRngData(int machineId) const;
    // The machine plays no part.
    std::optional<SlotOutcomeType> IsThereAnyTutorialOverride(int machineId = 0) const;

    void ResetEntity() override;

    // The base tables; the game's come from data/economy/outcomes.json.
    void SetDatabase(const RngDatabase& database) { _rngDatabase = &database; }
    void SetFloorAnswers(FloorAnswers answers) { _answers = std::move(answers); }
    void Reseed(std::uint64_t seed) { _random = RandomGenerator(seed); }

    Event<bool> OnJackpotFrenzyStatusChanged;

private:
    double NextUnit();

    const RngDatabase* _rngDatabase;
    FloorAnswers _answers;
    RandomGenerator _random;
    OrderedMap<std::pair<int, SlotOutcomeType>, float> _machineOutcomeChanceMultipliers;
    float _jackpotFrenzyMultiplier = 1.f;
};

} // namespace velmora
