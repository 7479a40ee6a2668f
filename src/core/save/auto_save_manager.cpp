/*
 * Counts frame time towards two independent intervals, one for local saves and one for cloud
 * uploads. Both come from the "autosave" data. Each state change decides whether the count runs;
 * until the first one it stands still.
 */
#include "core/save/auto_save_manager.hpp"

#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/utility/vlog.hpp"
#include "engine/assets/assets.hpp"

namespace velmora {
namespace {

struct AutoSaveSettings {
    float AutoSaveIntervalInSeconds = 60.f;
    float CloudSyncIntervalInSeconds = 300.f;
    VELMORA_RECORD(AutoSaveIntervalInSeconds, CloudSyncIntervalInSeconds)
};

Task<> AutoSave() {
    const bool saved = co_await Service<LocalDataService>().SaveAll();
    // Only when it did: before saving opens, and when a write fails, the log must not say the game is safe.
    if (saved)
        VLog::Log("Auto-saved game data.");
}

} // namespace

void AutoSaveManager::OnCreate() {
    const auto& settings = LoadData<AutoSaveSettings>("autosave");
    _autoSaveInterval = settings.AutoSaveIntervalInSeconds;
    _cloudSyncInterval = settings.CloudSyncIntervalInSeconds;
    Listen(StateManager::Instance().OnStateChanged, [this] {
        const StateManager& states = StateManager::Instance();
        _isActive = states.IsCurrentState<GameMainState>() || states.IsCurrentState<MuckoMachineState>();
    });
}

void AutoSaveManager::Update() {
    // Pauses the timers without clearing them: with an interval of 60, 45 seconds counted before a
    // visit to the menu leave 15 to go afterwards.
    if (!_isActive)
        return;
    _localSaveTimer += Time::Delta();
    _cloudSyncTimer += Time::Delta();
    if (_localSaveTimer >= _autoSaveInterval) {
        // Back to zero rather than down by the interval, so one very long frame brings one save
        // and no backlog.
        _localSaveTimer = 0.;
        Start(AutoSave());
    }
    if (_cloudSyncTimer >= _cloudSyncInterval) {
        _cloudSyncTimer = 0.;
        LocalDataService::ForceSyncAllToCloud();
        VLog::Log("Synced game data to cloud.");
    }
}

} // namespace velmora
