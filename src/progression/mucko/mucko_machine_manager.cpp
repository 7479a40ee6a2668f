#include "progression/mucko/mucko_machine_manager.hpp"

#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"

namespace velmora {

struct MuckoMachineManager::Parts {};

MuckoMachineManager::MuckoMachineManager(SceneObject& object) : ManagerSingleton(object) {}
MuckoMachineManager::~MuckoMachineManager() = default;

Task<> MuckoMachineManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    DataResetManager::Instance().Register(*this);
}

void MuckoMachineManager::ActivateMuckoMachine() {
    OnActivated();
}
void MuckoMachineManager::DeactivateMuckoMachine() {
    OnDeactivated();
}
int MuckoMachineManager::GetBetPrice(MuckoMachineBetType) const {
    return 0;
}
std::string MuckoMachineManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_data);
}
void MuckoMachineManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _data = VelmJsonUtility::DeserializeFromJson<MuckoMachineData>(jsonPayload);
}
void MuckoMachineManager::ResetEntity() {
    _data = {};
}
void MuckoMachineManager::OnPause(bool) {}

} // namespace velmora
