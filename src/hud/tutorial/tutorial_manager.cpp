#include "hud/tutorial/tutorial_manager.hpp"

#include "core/save/local_data_service.hpp"

namespace velmora {

Task<> TutorialManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
}

void TutorialManager::Open(std::string_view, bool) {}
void TutorialManager::Close(std::string_view) {}
bool TutorialManager::IsWelcomeTutorialCompleted() const {
    return true;
}
std::string_view TutorialManager::ActivePanelName() const {
    return {};
}

void TutorialManager::Complete(bool& flag) {
    flag = true;
    LocalDataService::ForceSaveAllData();
}

std::string TutorialManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_data);
}

void TutorialManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _data = VelmJsonUtility::DeserializeFromJson<TutorialManagerData>(jsonPayload);
}

} // namespace velmora
