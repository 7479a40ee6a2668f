/*
 * Holds the chosen difficulty and hands out the group of numbers that belongs to it. The settings
 * are loaded and checked first, then the saved record is laid over their default. A change updates
 * the record, tells the listeners and saves, in that order, so listeners that ask for the current
 * group already get the new one.
 */
#include "economy/difficulty/game_difficulty_manager.hpp"

#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/utility/vlog.hpp"
#include "engine/assets/assets.hpp"

#include <cmath>

namespace velmora {

// Validation demands a group for each of the three modes, so a lookup for one of them does not end
// in the fallback values.
struct GameDifficultyManager::Settings {
    GameDifficultyEntityData DefaultDifficultyEntityData;
    std::map<GameDifficultyType, GameDifficultyGroupData> GameDifficultyGroupDatas;
    VELMORA_RECORD(DefaultDifficultyEntityData, GameDifficultyGroupDatas)

    void Validate(const DataNode& node) const {
        for (const GameDifficultyType mode :
             {GameDifficultyType::DopamineAddicted, GameDifficultyType::Normal, GameDifficultyType::ClickAddicted})
            node["GameDifficultyGroupDatas"].Require(GameDifficultyGroupDatas.contains(mode),
                                                     fmt::format("has no group for {}", EnumName(mode)));
    }
};

// Checks only the fields that the data actually writes; one left out keeps its default unexamined.
// NaN fails the comparison with 0, and infinity fails the finite test.
void GameDifficultyGroupData::Validate(const DataNode& node) {
    ForEachField(*this, [&node](std::string_view name, const auto& value) {
        if (const auto member = node.Find(name))
            member->Require(value > 0 && std::isfinite(static_cast<double>(value)), "must be above 0");
    });
}

// _settings has to be initialised before _current, because NewRecord reads the defaults from it.
GameDifficultyManager::GameDifficultyManager(SceneObject& object)
    : ManagerSingleton(object), _settings(LoadData<Settings>("economy/difficulty")), _current(NewRecord()) {}

Task<> GameDifficultyManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    DataResetManager::Instance().Register(*this);
}

// Choosing the current difficulty again neither notifies nor saves.
void GameDifficultyManager::SetDifficulty(GameDifficultyType difficulty) {
    if (_current.GameDifficulty == difficulty)
        return;
    _current.GameDifficulty = difficulty;
    NotifyListeners();
    LocalDataService::ForceSaveAllData();
}

void GameDifficultyManager::SetGameModePreferenceSetForFirstTime(bool isSet) {
    _current.IsPreferenceSet = isSet;
    LocalDataService::ForceSaveAllData();
}

GameDifficultyGroupData GameDifficultyManager::GetCurrentDifficultyGroupData() const {
    return GetGameDifficultyGroupData(_current.GameDifficulty);
}

GameDifficultyGroupData GameDifficultyManager::GetGameDifficultyGroupData(GameDifficultyType difficulty) const {
    const auto group = _settings.GameDifficultyGroupDatas.find(difficulty);
    if (group != _settings.GameDifficultyGroupDatas.end())
        return group->second;
    VLog::LogWarning(fmt::format("GameDifficultyGroupData for difficulty {} not found. Returning default values.",
                                 EnumName(difficulty)));
    return {};
}

// Dead handles are dropped on the way, so the list does not fill up with them. An empty handle or
// one already listed is ignored, which keeps a listener from being told twice.
void GameDifficultyManager::RegisterListener(Handle<IGameDifficultyListener> listener) {
    std::erase_if(_listeners, [](const Handle<IGameDifficultyListener>& each) { return !each; });
    if (listener && std::ranges::find(_listeners, listener) == _listeners.end())
        _listeners.push_back(std::move(listener));
}

void GameDifficultyManager::UnregisterListener(const IGameDifficultyListener& listener) {
    std::erase_if(_listeners, [&listener](const Handle<IGameDifficultyListener>& each) {
        return !each || each.Get() == &listener;
    });
}

GameDifficultyEntityData GameDifficultyManager::NewRecord() const {
    return {.GameDifficulty = _settings.DefaultDifficultyEntityData.GameDifficulty,
            .IsPreferenceSet = _settings.DefaultDifficultyEntityData.IsPreferenceSet};
}

// A listener added during the round waits for the next change, while one removed during it is
// still told if it is alive. Life is tested just before each call, since an earlier listener may
// have destroyed a later one.
void GameDifficultyManager::NotifyListeners() const {
    // A copy, so that a listener may register or unregister while it is told.
    const std::vector<Handle<IGameDifficultyListener>> listeners = _listeners;
    for (const Handle<IGameDifficultyListener>& listener : listeners)
        if (listener)
            listener->OnDifficultyChanged(_current.GameDifficulty);
}

std::string GameDifficultyManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_current);
}

// A field missing from the save falls back to the default record. A difficulty that parses but has
// no group in the settings is handled separately, as the lookups depend on that group.
void GameDifficultyManager::RestoreStateFromJson(std::string_view json) {
    _current = VelmJsonUtility::DeserializeFromJson(json, NewRecord());
    SaveUtilities::ReplaceUnknownChoice(_current.GameDifficulty,
                                        _settings.GameDifficultyGroupDatas.contains(_current.GameDifficulty),
                                        NewRecord().GameDifficulty, "difficulty");
}

// Listeners are told even when the difficulty was already the default, unlike in SetDifficulty,
// and no save is forced here.
void GameDifficultyManager::ResetEntity() {
    _current = NewRecord();
    NotifyListeners();
}

} // namespace velmora
