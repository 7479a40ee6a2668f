// Turns a spin's outcome into an amount, and pays passive income.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/data/record.hpp"

namespace velmora {

struct SlotMachinePayoutData {
    int TargetMachineId = 0;
    Money BaseNormalPayout = 0;
    Money BasePoopPayout = 0;
    Money BaseJackpotPayout = 0;
    Money BaseMegaJackpotPayout = 0;
    VELMORA_RECORD(TargetMachineId, BaseNormalPayout, BasePoopPayout, BaseJackpotPayout, BaseMegaJackpotPayout)

    Money GetPayoutFor(SlotOutcomeType outcome) const;
};

class PayoutManager : public ManagerSingleton<PayoutManager>,
                      public IInitializable,
                      public IRebootListener,
                      public IResettableEntity {
public:
    explicit PayoutManager(SceneObject& object);

    void Initialize() override;
    void Update() override;

    Money GetPayoutFor(int machineId, SlotOutcomeType outcome) const;

    // What prestige skills grant. Each Add adds to what its key already has.
    void AddPayoutMultiplier(int machineId, SlotOutcomeType outcome, float value);
    // Counts while the machine's VIP-token store is full.
    void AddDepletedPayoutMultiplier(int machineId, SlotOutcomeType outcome, float value);
    void SetVipTokenPayoutMultiplierChance(int machineId, float chance, Money multiplier);
    // Counts once for every targetCount machines on the floor.
    void AddPayoutMultiplierBasedOnMachineCount(CoinType type, float value, int targetCount);
    void AddPassiveIncomeBasedOnCurrencyAmount(CoinType type, float intervalSeconds, float fraction);

    // The double bet.
    void SetPayoutMultiplier(int chipMultiplier);
    bool IsDoubleBetActiveNow() const { return _chipPayoutMultiplier > 1; }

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

    double MultiplierFor(int machineId, SlotOutcomeType outcome) const;
    double MachineCountBonus(CoinType type) const;
    void PayPassiveIncome(CoinType type, float fraction);

    const std::vector<SlotMachinePayoutData>& _slotMachinePayoutDatas;
    OrderedMap<std::pair<int, SlotOutcomeType>, float> _payoutMultiplier;
    OrderedMap<std::pair<int, SlotOutcomeType>, float> _depletedPayoutMultiplier;
    OrderedMap<int, VipTokenBonus> _vipTokenPayoutMultiplierChance;
    OrderedMap<std::pair<CoinType, int>, float> _machineCountBasedPayoutMultipliers;
    OrderedMap<std::pair<CoinType, float>, PassiveIncome> _passiveIncomeBasedOnCurrencyAmount;
    int _chipPayoutMultiplier = 1;
};

} // namespace velmora
