/*
 * Asks the player, then resets the registered entities, saves the result and returns to the menu.
 * The warning window leads to one of two handlers, which run the callbacks stored by the latest
 * request; confirming also spawns the curtain and starts the reset task. A step that throws is
 * logged, and the sequence still goes on to the menu.
 */
#include "core/reset/data_reset_manager.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/startup/loading_panel_processor.hpp"
#include "core/states/game_states.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"

namespace velmora {

void DataResetManager::Register(Handle<IResettableEntity> entity) {
    if (std::ranges::count(_resettableEntities, entity) == 0)
        _resettableEntities.push_back(std::move(entity));
}

void DataResetManager::Unregister(const IResettableEntity& entity) {
    std::erase(_resettableEntities, &entity);
}

void DataResetManager::ShowWarning(std::function<void()> onConfirm, std::function<void()> onCancel) {
    _floorHold.Take();
    _onConfirm = std::move(onConfirm);
    _onCancel = std::move(onCancel);
    WarningWindowManager::Instance().ShowWarning(
        {}, {}, [this] { OnConfirmReset(); }, [this] { OnCancelReset(); }, &_warningWindowTemplate);
}

void DataResetManager::OnCancelReset() {
    _floorHold.GiveBack();
    if (_onCancel)
        _onCancel();
}

void DataResetManager::OnConfirmReset() {
    if (_onConfirm)
        _onConfirm();
    // Before the task starts, as ApplyReset copies this handle in order to lift the curtain at the
    // end.
    _loadingPanelInstance = LoadingPanelProcessor::Spawn();
    Start(ApplyReset());
}

Task<> DataResetManager::ApplyReset() {
    // Whatever fails on the way, the curtain lifts on the menu.
    const Handle<LoadingPanelProcessor> curtain = _loadingPanelInstance;
    try {
        StateManager::Instance().ChangeState<DataResetState>();
        ResetEntities();
        // After the entities, so that the save captures their fresh state and not the old
        // progress.
        LocalDataService::ForceSaveAllData();
    } catch (const std::exception& error) {
        VLog::LogError(std::string("DataResetManager: Error during the reset: ") + error.what());
    }
    co_await AsyncWaitHelper::WaitForSeconds(kMenuDelaySeconds);
    // A separate try, so that a failure above still leads to the menu.
    try {
        StateManager::Instance().ChangeState<MenuState>();
    } catch (const std::exception& error) {
        VLog::LogError(std::string("DataResetManager: Error while returning to the menu: ") + error.what());
    }
    if (curtain)
        curtain->StartHiding();
}

void DataResetManager::ResetEntities() {
    std::erase_if(_resettableEntities, std::logical_not());
    // A copy, so that a reset may register or unregister entities without disturbing the loop.
    // With A at 0, B at -5 and C at 0, registered in that order, the walk is B, A, C.
    auto entities = _resettableEntities;
    std::ranges::stable_sort(entities, {}, [](const auto& entity) { return entity->GetResetPriority(); });
    for (const Handle<IResettableEntity>& entity : entities) {
        // An earlier reset in this walk may have destroyed it.
        if (!entity)
            continue;
        // One manager that cannot reset must not leave the others half-way.
        try {
            entity->ResetEntity();
        } catch (const std::exception& error) {
            VLog::LogError(fmt::format("DataResetManager: {} failed to reset: {}", RuntimeTypeName(typeid(*entity)),
                                       error.what()));
        }
    }
}

} // namespace velmora
