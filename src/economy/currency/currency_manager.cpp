#include "economy/currency/currency_manager.hpp"

#include "core/save/local_data_service.hpp"

namespace velmora {
namespace {

const CurrencyData kStartingWallet;

} // namespace

CurrencyManager::CurrencyManager(SceneObject& object)
    : ManagerSingleton(object), _defaultData(kStartingWallet), _currentData(kStartingWallet) {}

Task<> CurrencyManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    _isInitialized = true;
}

void CurrencyManager::AddCurrency(CoinType coinType, Money amount, std::string_view, std::string_view) {
    SetBalance(coinType, SaturatingAdd(GetCurrencyAmount(coinType), amount));
}

void CurrencyManager::SetBalance(CoinType type, Money balance) {
    _currentData.CoinData[type] = balance;
    OnCurrencyUpdated(type, balance);
}

std::string CurrencyManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_currentData);
}

void CurrencyManager::RestoreStateFromJson(std::string_view json) {
    _currentData = VelmJsonUtility::DeserializeFromJson<CurrencyData>(json, _defaultData);
}

void CurrencyManager::OnRebootReset() {}

void CurrencyManager::ResetEntity() {
    _currentData = _defaultData;
}

} // namespace velmora
