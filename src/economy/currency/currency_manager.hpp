// The player's wallet, and the VIP-token store of each kind of machine.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"

namespace velmora {

struct CurrencyData {
    OrderedMap<CoinType, Money> CoinData{{CoinType::Gold, 100}};
    // By machine kind (the Cherry machine is 1). Play never writes it: extra capacity comes from prestige skills.
    OrderedMap<int, Money> MachineVipTokenCapacity{{1, 1}};
    OrderedMap<int, Money> MachineVipTokenResourceDict;
    VELMORA_RECORD(CoinData, MachineVipTokenCapacity, MachineVipTokenResourceDict)
};

// The numbers of assets/data/wallet.json.
struct WalletConfig {
    // A new game's wallet, and what a full data reset returns to.
    CurrencyData DefaultData;
    // Added after every reboot, until prestige skills replace them.
    OrderedMap<CoinType, Money> StarterBoosts{{CoinType::Gold, 10}};
    // Played when a balance grows; a coin may have none.
    OrderedMap<CoinType, std::string> IncreaseSounds;
    // Increase effects in one frame across all coins; 0 or less plays none.
    int MaxIncreaseEventsPerFrame = 32;
    VELMORA_RECORD(DefaultData, StarterBoosts, IncreaseSounds, MaxIncreaseEventsPerFrame)

    void Validate(const DataNode& node) const;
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
    // Spending is a negative amount; the caller checks that the player can afford it. Earnings saturate, spendings
    // are not bounded. The tags and the flag only name the cause.
    void AddCurrency(CoinType coinType, Money amount, std::string_view sourceName = {},
                     std::string_view specificSource = {}, bool triggerAnalytics = false);

    Money GetVipTokenCapacityForMachine(int machineId) const;
    Money GetVipTokenResourceFromMachine(int machineId) const;
    Money GetTotalVipTokenResourceAmount() const;
    void AddVipTokenResourceToMachine(int machineId, Money amount);

    // What prestige skills grant. None of it is saved: the skills are applied again at every start.
    void IncreaseVipTokenCapacityForMachine(int targetMachineID, int capacityIncreaseAmount);
    Money GetCollectMultiplier(CoinType type) const { return _collectMultipliers.ValueOr(type, 1); }
    // Adds up over calls, so each skill applies it once a run.
    void AddCollectMultiplier(CoinType type, Money collectMultiplier);
    // Replaces: the share of the balance that a reboot keeps.
    void AddPrestigeKeepPercentage(CoinType type, float fraction) { _prestigeKeepPercentages[type] = fraction; }
    const OrderedMap<CoinType, float>& PrestigeKeepPercentages() const { return _prestigeKeepPercentages; }
    // Replaces: what a reboot adds afterwards.
    void AddCoinBoost(CoinType type, Money boostAmount) { _coinStarterBoosts[type] = boostAmount; }
    Money GetCoinBoost(CoinType type) const { return _coinStarterBoosts.ValueOr(type); }

    VelmEntityData GetEntityData() const override { return {"CurrencyManager"}; }
    std::string GetDataGroup() const override { return "Currency"; }
    std::string GetPayloadKey() const override { return "CurrencyCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void OnRebootReset() override;
    void ResetEntity() override;
    // Before every other entity.
    int GetResetPriority() const override { return -150; }

    // Each carries the new total; raised on every change, however many in a frame.
    Event<CoinType, Money> OnCurrencyUpdated;
    Event<int, Money> OnVipTokenCapacityUpdated;
    Event<int, Money> OnVipTokenResourceUpdated;
    // For sounds and effects: raised a limited number of times in a frame.
    Event<CoinType> OnCurrencyIncreased;
    // Raised by every AddCurrency, before OnCurrencyUpdated: the lessons that a balance opens follow it.
    Event<CoinType> OnCurrencyAdded;

private:
    void SetBalance(CoinType type, Money balance);
    void TryInvokeCurrencyIncreasedEvent(CoinType type);

    const WalletConfig& _config;
    const CurrencyData& _defaultData;
    CurrencyData _currentData;
    OrderedMap<int, Money> _vipTokenCapacityAdditions;
    OrderedMap<CoinType, Money> _collectMultipliers;
    OrderedMap<CoinType, float> _prestigeKeepPercentages;
    OrderedMap<CoinType, Money> _coinStarterBoosts;
    std::int64_t _currencyEventFrame = -1;
    int _currencyEventInvokeCount = 0;
    bool _isInitialized = false;
};

} // namespace velmora
