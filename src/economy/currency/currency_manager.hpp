// The player's wallet, and the VIP-token store of each kind of machine.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/frame_budget.hpp"

namespace velmora {

struct CurrencyData {
    OrderedMap<CoinType, Money> CoinData{{CoinType::Gold, 100}};
    OrderedMap<int, Money> MachineVipTokenCapacity{{1, 1}};
    OrderedMap<int, Money> MachineVipTokenResourceDict;
    VELMORA_RECORD(CoinData, MachineVipTokenCapacity, MachineVipTokenResourceDict)
};

class CurrencyManager : public ManagerSingleton<CurrencyManager>,
                        public IAsyncInitializable,
                        public IDataEntity,
                        public IRebootListener,
                        public IResettableEntity {
public:
    explicit CurrencyManager(SceneObject& object);

    Task<> Initialize() override;
    bool IsInitialized() const { return _isInitialized; }

    Money GetCurrencyAmount(CoinType coinType) const { return _currentData.CoinData.ValueOr(coinType); }
    // Spending is a negative amount; the caller checks that the player can afford it. The tags only name the cause.
    void AddCurrency(CoinType coinType, Money amount, std::string_view sourceName = {},
                     std::string_view specificSource = {});

    Money GetVipTokenCapacityForMachine(int machineId) const;
    Money GetVipTokenResourceFromMachine(int machineId) const;
    Money GetTotalVipTokenResourceAmount() const;
    void AddVipTokenResourceToMachine(int machineId, Money amount);

    // What prestige skills grant. None of it is saved: the skills are applied again at every start.
    void IncreaseVipTokenCapacityForMachine(int targetMachineID, int capacityIncreaseAmount);
    Money GetCollectMultiplier(CoinType type) const { return _collectMultipliers.ValueOr(type, 1); }
    void AddCollectMultiplier(CoinType type, Money collectMultiplier);
    void AddPrestigeKeepPercentage(CoinType type, float fraction) { _prestigeKeepPercentages[type] = fraction; }
    const OrderedMap<CoinType, float>& PrestigeKeepPercentages() const { return _prestigeKeepPercentages; }
    void AddCoinBoost(CoinType type, Money boostAmount) { _coinStarterBoosts[type] = boostAmount; }

    VelmEntityData GetEntityData() const override { return {"CurrencyManager"}; }
    std::string GetDataGroup() const override { return "Currency"; }
    std::string GetPayloadKey() const override { return "CurrencyCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void OnRebootReset() override;
    void ResetEntity() override;
    int GetResetPriority() const override { return -150; }

    // Each carries the new total.
    Event<CoinType, Money> OnCurrencyUpdated;
    Event<int, Money> OnVipTokenCapacityUpdated;
    Event<int, Money> OnVipTokenResourceUpdated;
    // For sounds and effects: raised a limited number of times in a frame.
    Event<CoinType> OnCurrencyIncreased;

private:
    void SetBalance(CoinType type, Money balance);
    void OfferTutorialFor(CoinType type) const;

    const CurrencyData& _defaultData;
    CurrencyData _currentData;
    OrderedMap<int, Money> _vipTokenCapacityAdditions;
    OrderedMap<CoinType, Money> _collectMultipliers;
    OrderedMap<CoinType, float> _prestigeKeepPercentages;
    OrderedMap<CoinType, Money> _coinStarterBoosts;
    FrameBudget _increaseEvents;
    bool _isInitialized = false;
};

} // namespace velmora
