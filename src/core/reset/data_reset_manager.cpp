#include "core/reset/data_reset_manager.hpp"

#include "core/save/local_data_service.hpp"
#include "core/startup/loading_panel_processor.hpp"
#include "core/states/game_states.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "engine/base/guarded.hpp"

namespace velmora {

void DataResetManager::Register(Handle<IResettableEntity> entity) {
    if (std::ranges::count(_resettableEntities, entity) == 0)
        _resettableEntities.push_back(std::move(entity));
}

void DataResetManager::Unregister(const IResettableEntity& entity) {
    std::erase(_resettableEntities, &entity);
}

void DataResetManager::ShowWarning(std::function<void()> onConfirm, std::function<void()> onCancel) {
    _onConfirm = std::move(onConfirm);
    _onCancel = std::move(onCancel);
    // WIRE: remember input and hover, switch both off, open the dialog
}

void DataResetManager::OnCancelReset() {
    // WIRE: restore input and hover
    if (_onCancel)
        _onCancel();
}

void DataResetManager::OnConfirmReset() {
    if (_onConfirm)
        _onConfirm();
    Start(ApplyReset());
}

Task<> DataResetManager::ApplyReset() {
    const Handle<LoadingPanelProcessor> curtain = LoadingPanelProcessor::Spawn();
    // Each step is guarded, so that whatever fails the curtain lifts on the menu.
    RunGuarded("the data reset", [] { StateManager::Instance().ChangeState<DataResetState>(); });
    ResetEntities();
    LocalDataService::ForceSaveAllData();
    co_await AsyncWaitHelper::WaitForSeconds(1.f);
    RunGuarded("the data reset", [] { StateManager::Instance().ChangeState<MenuState>(); });
    if (curtain)
        curtain->StartHiding();
}

void DataResetManager::ResetEntities() {
    std::erase_if(_resettableEntities, std::logical_not());
    auto entities = _resettableEntities;
    std::ranges::stable_sort(entities, {}, [](const auto& entity) { return entity->GetResetPriority(); });
    for (const Handle<IResettableEntity>& entity : entities)
        if (entity)
            RunGuarded("the data reset", [&entity] { entity->ResetEntity(); });
}

} // namespace velmora
