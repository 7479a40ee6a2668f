#include "hud/story/story_manager.hpp"

#include "core/save/local_data_service.hpp"

namespace velmora {

Task<> StoryManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
}

void StoryManager::SetEndGameMachineActive(bool isActive) {
    _progress.IsEndGameMachineActive = isActive;
    OnEndGameMachineActiveChanged(isActive);
}

void StoryManager::OnRebootReset() {}
void StoryManager::ResetEntity() {
    _progress = {};
}

std::string StoryManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_progress);
}

void StoryManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _progress = VelmJsonUtility::DeserializeFromJson<StoryProgressData>(jsonPayload);
}

} // namespace velmora
