#include "economy/difficulty/game_difficulty_manager.hpp"

#include "core/save/local_data_service.hpp"

namespace velmora {

struct GameDifficultyManager::Settings {};

GameDifficultyManager::GameDifficultyManager(SceneObject& object)
    : ManagerSingleton(object), _settings([] {
          static const Settings settings;
          return std::cref(settings);
      }()) {}

Task<> GameDifficultyManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
}

void GameDifficultyManager::SetDifficulty(GameDifficultyType difficulty) {
    _current.GameDifficulty = difficulty;
    NotifyListeners();
}

void GameDifficultyManager::SetGameModePreferenceSetForFirstTime(bool isSet) {
    _current.IsPreferenceSet = isSet;
}

void GameDifficultyManager::NotifyListeners() const {
    for (const Handle<IGameDifficultyListener>& listener : _listeners)
        if (listener)
            listener->OnDifficultyChanged(_current.GameDifficulty);
}

std::string GameDifficultyManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_current);
}

void GameDifficultyManager::RestoreStateFromJson(std::string_view json) {
    _current = VelmJsonUtility::DeserializeFromJson<GameDifficultyEntityData>(json);
}

void GameDifficultyManager::ResetEntity() {
    _current = {};
}

} // namespace velmora
