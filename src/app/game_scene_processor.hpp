// Start-up: initializes every manager in six waves behind the loading curtain, and opens saving once all is restored.
#pragma once

#include "core/startup/loading_panel_processor.hpp"
#include "core/startup/scene_startup.hpp"
#include "core/startup/timing_report.hpp"

namespace velmora {

class GameSceneProcessor : public SceneStartup {
public:
    using SceneStartup::SceneStartup;

    void OnCreate() override { Start(InitializeScene()); }
    void OnEnable() override {
        _loadingPanelProcessor = LoadingPanelProcessor::Spawn();
        if (_loadingPanelProcessor)
            _loadingPanelProcessor->ShowsShut = true;
        // A failure in the first wave comes before the curtain does.
        if (_status == Status::Failed)
            TellThePlayer();
    }

private:
    Task<> InitializeScene();
    Task<> RunWaves();
    Task<> AllowSavingWhenCoinsRestored();
    void BeginWave(std::string_view logLine);
    void EndWave(std::string label);
    void TellThePlayer();

    Handle<LoadingPanelProcessor> _loadingPanelProcessor;
    Stopwatch _waveStopwatch;
    std::vector<WaveTiming> _timings;
    // The data file that stopped start-up, when it was one.
    std::string _failedFile;
};

} // namespace velmora
