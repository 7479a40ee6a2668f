/*
 * Keeps the balances and the VIP tokens of the machines in one saved record, _currentData, with
 * the unsaved skill grants in maps beside it. Changes write the record first and raise events
 * afterwards, so a listener that reads the wallet back finds the new total. A reboot trims the
 * record and then adds boosts, a full reset puts the configured default back and drops the grants,
 * and a restore fills the record from JSON and lifts negative amounts to 0.
 */
#include "economy/currency/currency_manager.hpp"

#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/sound/audio_event.hpp"
#include "economy/machines/slot_types.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/time.hpp"

namespace velmora {
namespace {

// Copies made field by field, so that the live record never shares anything with the default.
CurrencyData CopyOf(const CurrencyData& data) {
    CurrencyData copy;
    copy.CoinData = data.CoinData;
    copy.MachineVipTokenCapacity = data.MachineVipTokenCapacity;
    copy.MachineVipTokenResourceDict = data.MachineVipTokenResourceDict;
    return copy;
}

// What a reboot leaves of a balance: rounded toward zero, never below 0.
Money KeptShare(Money balance, float fraction) {
    // A balance of 105 at a fraction of 0.25 gives 26.25, so 26 is kept.
    const double kept = std::trunc(static_cast<double>(balance) * static_cast<double>(fraction));
    // Negated so that NaN, which fails every comparison, ends as 0 too.
    if (!(kept > 0.))
        return 0;
    // 2^63 is the first double past the signed 64-bit range, where the cast would be undefined, so
    // the clamp has to come before it.
    return kept >= 0x1p63 ? kMaxMoney : static_cast<Money>(kept);
}

} // namespace

void WalletConfig::Validate(const DataNode& node) const {
    for (const auto& [machine, capacity] : DefaultData.MachineVipTokenCapacity) {
        node.Require(EnumName(static_cast<SlotMachineType>(machine)) != "",
                     "DefaultData.MachineVipTokenCapacity names no machine kind " + std::to_string(machine));
        node.Require(capacity >= 0, "DefaultData.MachineVipTokenCapacity needs capacities of 0 or more");
    }
    for (const auto& [coin, amount] : StarterBoosts)
        node.Require(amount >= 0, "StarterBoosts needs amounts of 0 or more");
}

// _config must be initialised first, as the other two members read it. _defaultData only refers to
// the loaded data, while _coinStarterBoosts is a copy because AddCoinBoost overwrites its entries.
CurrencyManager::CurrencyManager(SceneObject& object)
    : ManagerSingleton(object), _config(LoadData<WalletConfig>("wallet")), _defaultData(_config.DefaultData),
      _coinStarterBoosts(_config.StarterBoosts) {}

Task<> CurrencyManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
    _isInitialized = true;
}

void CurrencyManager::AddCurrency(CoinType coinType, Money amount, std::string_view, std::string_view, bool) {
    Money* balance = _currentData.CoinData.Find(coinType);
    if (!balance)
        _currentData.CoinData[coinType] = amount;
    else
        *balance = SaturatingAdd(*balance, amount);
    // An amount of 0 counts as spending here: no increase effect, but both events below are still
    // raised. Spendings reach the statistics with their minus sign.
    if (amount > 0) {
        TryInvokeCurrencyIncreasedEvent(coinType);
        // The whole amount, also when the balance saturated.
        StatsManager::Instance().IncrementTotalCoinEarnedForType(coinType, amount);
    } else {
        StatsManager::Instance().IncrementTotalCoinSpentForType(coinType, amount);
    }
    OnCurrencyAdded(coinType);
    // The balance is read again, so a change made by an OnCurrencyAdded listener is already in the
    // total sent.
    OnCurrencyUpdated(coinType, GetCurrencyAmount(coinType));
}

// One budget per frame, shared by all coins. At a limit of 32, the 33rd increase in a frame gets
// neither sound nor event, though AddCurrency has already changed the balance.
void CurrencyManager::TryInvokeCurrencyIncreasedEvent(CoinType type) {
    if (_config.MaxIncreaseEventsPerFrame <= 0)
        return;
    if (Time::Frame() != _currencyEventFrame) {
        _currencyEventFrame = Time::Frame();
        _currencyEventInvokeCount = 0;
    }
    if (_currencyEventInvokeCount >= _config.MaxIncreaseEventsPerFrame)
        return;
    // Counted before the event, so an increase that a listener triggers in turn uses up the same
    // budget and cannot recurse without end.
    ++_currencyEventInvokeCount;
    if (const std::string* sound = _config.IncreaseSounds.Find(type))
        PlaySound(*sound);
    OnCurrencyIncreased(type);
}

// Overwrites without touching the statistics or raising OnCurrencyAdded, so what a reboot takes or
// grants counts as neither spent nor earned.
void CurrencyManager::SetBalance(CoinType type, Money balance) {
    _currentData.CoinData[type] = balance;
    OnCurrencyUpdated(type, balance);
}

Money CurrencyManager::GetVipTokenCapacityForMachine(int machineId) const {
    return SaturatingAdd(_currentData.MachineVipTokenCapacity.ValueOr(machineId),
                         _vipTokenCapacityAdditions.ValueOr(machineId));
}

Money CurrencyManager::GetVipTokenResourceFromMachine(int machineId) const {
    return _currentData.MachineVipTokenResourceDict.ValueOr(machineId);
}

Money CurrencyManager::GetTotalVipTokenResourceAmount() const {
    Money total = 0;
    for (const auto& [machine, mined] : _currentData.MachineVipTokenResourceDict)
        total = SaturatingAdd(total, mined);
    return total;
}

void CurrencyManager::AddVipTokenResourceToMachine(int machineId, Money amount) {
    Money& mined = _currentData.MachineVipTokenResourceDict[machineId];
    mined = SaturatingAdd(mined, amount);
    OnVipTokenResourceUpdated(machineId, mined);
}

// Goes to the unsaved additions and not to the saved capacity, which would otherwise grow again at
// every start when the skills are reapplied.
void CurrencyManager::IncreaseVipTokenCapacityForMachine(int targetMachineID, int capacityIncreaseAmount) {
    Money& addition = _vipTokenCapacityAdditions[targetMachineID];
    addition = SaturatingAdd(addition, capacityIncreaseAmount);
    OnVipTokenCapacityUpdated(targetMachineID, GetVipTokenCapacityForMachine(targetMachineID));
}

// The first value replaces the implied 1 instead of adding to it: a first call with 2 gives 2, and
// a second with 3 gives 5.
void CurrencyManager::AddCollectMultiplier(CoinType type, Money collectMultiplier) {
    if (Money* multiplier = _collectMultipliers.Find(type))
        *multiplier = SaturatingAdd(*multiplier, collectMultiplier);
    else
        _collectMultipliers[type] = collectMultiplier;
}

std::string CurrencyManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_currentData);
}

void CurrencyManager::RestoreStateFromJson(std::string_view json) {
    _currentData = CopyOf(VelmJsonUtility::DeserializeFromJson<CurrencyData>(json, _defaultData));
    // No play goes below 0, so a damaged file does; the rest of the wallet is still good, and the file is kept.
    bool belowZero = false;
    const auto raise = [&belowZero](auto& amounts) {
        for (auto& [key, amount] : amounts)
            if (amount < 0) {
                amount = 0;
                belowZero = true;
            }
    };
    raise(_currentData.CoinData);
    raise(_currentData.MachineVipTokenResourceDict);
    if (belowZero)
        SaveUtilities::ReportUnreadable(json, "a balance is below 0");
    // Runs over a copy, because a listener may change the wallet and with it the map being walked.
    for (const auto& [type, balance] : OrderedMap(_currentData.CoinData))
        OnCurrencyUpdated(type, balance);
}

// The share is taken before the boost is added, so the boost is never cut: 105 Gold at 0.25 with a
// boost of 10 becomes 26, then 36. Poop, RAM and Cosmetic skip the cut but can still receive a
// boost.
void CurrencyManager::OnRebootReset() {
    _currentData.MachineVipTokenResourceDict.clear();
    // The keys are collected first, since SetBalance writes to the map and its listeners may add
    // to it.
    std::vector<CoinType> types;
    for (const auto& entry : _currentData.CoinData)
        types.push_back(entry.first);
    for (const CoinType type : types)
        if (type != CoinType::Poop && type != CoinType::RAM && type != CoinType::Cosmetic)
            SetBalance(type, KeptShare(GetCurrencyAmount(type), _prestigeKeepPercentages.ValueOr(type)));
    for (const auto& [type, boost] : OrderedMap<CoinType, Money>(_coinStarterBoosts))
        SetBalance(type, SaturatingAdd(GetCurrencyAmount(type), boost));
}

// All of the state is replaced before the first event, so no listener sees a new balance beside
// old grants.
void CurrencyManager::ResetEntity() {
    _currentData = CopyOf(_defaultData);
    _vipTokenCapacityAdditions.clear();
    _collectMultipliers.clear();
    _prestigeKeepPercentages.clear();
    _coinStarterBoosts = _config.StarterBoosts;
    for (const CoinType type : {CoinType::Gold, CoinType::Poop, CoinType::RAM})
        OnCurrencyUpdated(type, GetCurrencyAmount(type));
}

} // namespace velmora
