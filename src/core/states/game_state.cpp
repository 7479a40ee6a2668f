#include "core/states/game_states.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/utility/vlog.hpp"

namespace velmora {

void GameState::Exit() {
    _visit.CancelTasks();
    OnExit();
    if (_panel)
        Service<AssetLoadService>().ReleaseInstance(*_panel);
    _panel.Reset();
}

void GameState::LoadPanelObject(std::string address, std::function<void(SceneObject&)> onArrival) {
    // A state without its panel leaves the player on an empty screen: that must not pass unseen.
    auto failed = [address](const std::exception& error) {
        VLog::LogError(fmt::format("[GameState] The panel '{}' could not be made: {}", address, error.what()));
    };
    Service<AssetLoadService>().InstantiateByAddress(
        _visit, address,
        [this, onArrival = std::move(onArrival)](SceneObject& panel) {
            _panel = panel;
            onArrival(panel);
        },
        std::move(failed));
}

} // namespace velmora
