/*
 * Gives the states their shared exit and panel loading. LoadPanel runs AwaitPanel as a task of the
 * visit, so the cancel in Exit also covers a panel still being waited for.
 */
#include "core/states/game_states.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/framework/service_locator.hpp"

namespace velmora {

void GameState::Exit() {
    // Cancelled before OnExit, so that no task of the visit carries on in a state already left.
    // The panel is released last, and OnExit can still use it.
    _visit.CancelTasks();
    OnExit();
    if (_panel)
        Service<AssetLoadService>().ReleaseInstance(*_panel);
}

void GameState::LoadPanel(std::string address, std::function<void(SceneObject&)> onArrival) {
    Run(AwaitPanel(std::move(address), std::move(onArrival)));
}

// Arguments are taken by value because the task outlives the call that started it. An empty
// onArrival is allowed.
Task<> GameState::AwaitPanel(std::string address, std::function<void(SceneObject&)> onArrival) {
    _panel = co_await Service<AssetLoadService>().InstantiateByReferenceAsync(address);
    if (onArrival)
        onArrival(*_panel);
}

// WIRE
Task<> TutorialState::TakeOver() {
    co_return;
}
void TutorialState::OnExit() {}
void MenuState::Enter() {}
void GameMainState::Enter() {}
void StoryState::Enter() {}
void StoryState::OnExit() {}
void MuckoMachineState::Enter() {}
void MuckoMachineState::OnExit() {}
void WorkshopState::Enter() {}
void WorkshopState::OnExit() {}
void RebootState::Enter() {}
void RebootState::OnExit() {}
void EndGameMachineState::Enter() {}
void EndGameMachineState::OnExit() {}
void GoodEndingState::Enter() {}
void GoodEndingState::OnExit() {}
void BadEndingState::Enter() {}
void BadEndingState::OnExit() {}
void CreditsState::Enter() {}
void CreditsState::OnExit() {}
void DataResetState::Enter() {}
void DataResetState::OnExit() {}

} // namespace velmora
