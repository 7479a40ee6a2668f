// Turns a spin's outcome into an amount, and pays passive income.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_types.hpp"
#include "economy/outcomes/floor_answers.hpp"
#include "engine/base/event.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/record.hpp"
#include "engine/math/random.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {

class DataNode;

struct SlotMachinePayoutData {
    int TargetMachineId = 0;
    Money BaseNormalPayout = 0;
    Money BasePoopPayout = 0;
    Money BaseJackpotPayout = 0;
    Money BaseMegaJackpotPayout = 0;
    VELMORA_RECORD(TargetMachineId, BaseNormalPayout, BasePoopPayout, BaseJackpotPayout, BaseMegaJackpotPayout)

    void Validate(const DataNode& node) const;
    Money GetPayoutFor(SlotOutcomeType outcome) const;
};

struct SlotMachinePayoutTable {
    std::vector<SlotMachinePayoutData> Machines;
    VELMORA_RECORD(Machines)

    void Validate(const DataNode& node) const;
};

class PayoutManager : public ManagerSingleton<PayoutManager>,
                      public IInitializable,
                      public IRebootListener,
                      public IResettableEntity {
public:
    explicit PayoutManager(SceneObject& object);

    void Initialize() override;
    void Update() override;

    // Rolls the chance of a bigger mega jackpot afresh on every call.
    Money GetPayoutFor(int machineId, SlotOutcomeType outcome);

    // What prestige skills grant. Each Add adds to what its key already has.
    void AddPayoutMultiplier(int machineId, SlotOutcomeType outcome, float value);
    // Counts while the machine's VIP-token store is exactly full.
    void AddDepletedPayoutMultiplier(int machineId, SlotOutcomeType outcome, float value);
    void SetVipTokenPayoutMultiplierChance(int machineId, float chance, Money multiplier);
    // Counts once for every targetCount machines on the floor.
    void AddPayoutMultiplierBasedOnMachineCount(CoinType type, float value, int targetCount);
    // Each interval keeps its own clock, so a long one is paid beside a short one.
    void AddPassiveIncomeBasedOnCurrencyAmount(CoinType type, float intervalSeconds, float fraction);
    // What prestige skills have set, 0 where none has.
    float GetPayoutMultiplier(int machineId, SlotOutcomeType outcome) const {
        return _payoutMultiplier.ValueOr(std::pair(machineId, outcome));
    }
    float GetDepletedPayoutMultiplier(int machineId, SlotOutcomeType outcome) const {
        return _depletedPayoutMultiplier.ValueOr(std::pair(machineId, outcome));
    }
    float GetVipTokenPayoutMultiplierChance(int machineId) const {
        return _vipTokenPayoutMultiplierChance.ValueOr(machineId).Chance;
    }
    Money GetVipTokenPayoutMultiplier(int machineId) const {
        return _vipTokenPayoutMultiplierChance.ValueOr(machineId).Multiplier;
    }
    float GetPayoutMultiplierBasedOnMachineCount(CoinType type, int targetCount) const {
        return _machineCountBasedPayoutMultipliers.ValueOr(std::pair(type, targetCount));
    }
    float GetPassiveIncomeFraction(CoinType type, float intervalSeconds) const {
        return _passiveIncomeBasedOnCurrencyAmount.ValueOr(std::pair(type, intervalSeconds)).Fraction;
    }

    // The double bet.
    void SetPayoutMultiplier(int chipMultiplier);
    bool IsDoubleBetActiveNow() const { return _chipPayoutMultiplier > 1; }

    // Replaces the base payouts; the game's come from data/economy/payouts.json.
    void SetCoinAssets(std::vector<SlotMachinePayoutData> payouts) { _slotMachinePayoutDatas = std::move(payouts); }
    void SetFloorAnswers(FloorAnswers answers) { _answers = std::move(answers); }
    void Reseed(std::uint64_t seed) { _random = RandomGenerator(seed); }

    void OnRebootReset() override;
    void ResetEntity() override;

    Event<CoinType, Money> OnPassiveIncome;

private:
    struct VipTokenBonus {
        float Chance = 0.f;
        Money Multiplier = 0;
    };
    struct PassiveIncome {
        float Fraction = 0.f;
        double Timer = 0.;
    };

    double MultiplierFor(int machineId, SlotOutcomeType outcome);
    double MachineCountBonus(CoinType type) const;
    void PayPassiveIncome(CoinType type, float fraction);

    std::vector<SlotMachinePayoutData> _slotMachinePayoutDatas;
    FloorAnswers _answers;
    RandomGenerator _random;
    OrderedMap<std::pair<int, SlotOutcomeType>, float> _payoutMultiplier;
    OrderedMap<std::pair<int, SlotOutcomeType>, float> _depletedPayoutMultiplier;
    OrderedMap<int, VipTokenBonus> _vipTokenPayoutMultiplierChance;
    OrderedMap<std::pair<CoinType, int>, float> _machineCountBasedPayoutMultipliers;
    OrderedMap<std::pair<CoinType, float>, PassiveIncome> _passiveIncomeBasedOnCurrencyAmount;
    int _chipPayoutMultiplier = 1;
};

} // namespace velmora
