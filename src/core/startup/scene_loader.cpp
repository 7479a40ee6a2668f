#include "core/startup/scene_loader.hpp"

#include "core/startup/loading_panel_processor.hpp"
#include "core/startup/timing_report.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"

#include <fmt/format.h>

namespace velmora {

void SceneLoader::OnCreate() {
    const Stopwatch stopwatch;
    std::optional<std::string> failure;
    try {
        Instantiate(_sceneReference);
    } catch (const std::exception& error) {
        failure = error.what();
        // Without a game scene there is no start-up to say so: the curtain comes down here and tells the player.
        if (const Handle<LoadingPanelProcessor> curtain = LoadingPanelProcessor::Spawn()) {
            curtain->ShowsShut = true;
            curtain->ShowFailure(LoadingPanelProcessor::FileAtFault(error));
        }
    }

    const double ms = stopwatch.Milliseconds();
    if (failure)
        Log::Error(fmt::format("Failed to load scene after {:.2f} ms: {}", ms, *failure));
    else
        Log::Info(fmt::format("Scene loaded successfully! Load time: {:.2f} ms ({:.3f} s)", ms, ms / 1000.));
    WriteSceneLoadTiming(_sceneReference, !failure, ms);
    Object().Destroy();
}

} // namespace velmora
