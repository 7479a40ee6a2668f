#include "core/startup/loading_panel_processor.hpp"

#include "engine/assets/assets.hpp"

namespace velmora {

Handle<LoadingPanelProcessor> LoadingPanelProcessor::Spawn() {
    return Instantiate(kAddress).Get<LoadingPanelProcessor>();
}

void LoadingPanelProcessor::StartHiding() {
    // With no animation to wait for, it is gone at once.
    OnHideStart.HasListeners() ? OnHideStart() : SelfDestroy();
}

} // namespace velmora
