#include "economy/stats/stats_manager.hpp"

#include "core/save/local_data_service.hpp"

namespace velmora {

StatsManager::StatsManager(SceneObject& object) : ManagerSingleton(object) {}

Task<> StatsManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    _initialRebootCountAtSessionStart = _data.TotalRebootCount.Value();
    _isInitialized = true;
}

void StatsManager::Update() {}

void StatsManager::IncrementTotalRebootCount(int amount) {
    _data.TotalRebootCount.SetValue(_data.TotalRebootCount.Value() + amount);
    _isDirty = true;
    RaiseStatsUpdated();
}

void StatsManager::RaiseStatsUpdated() {
    StatsUpdated();
}

std::string StatsManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_data);
}

void StatsManager::RestoreStateFromJson(std::string_view json) {
    _data = VelmJsonUtility::DeserializeFromJson<velmora::StatsData>(json);
}

void StatsManager::ResetEntity() {
    _data = {};
}

} // namespace velmora
