#include "app/game.hpp"

#include "app/build_info.hpp"
#include "app/scenes.hpp"
#include "app/templates.hpp"

namespace velmora {
namespace {

EngineOptions WithBuildDefaults(EngineOptions options) {
    if (options.AssetsFolder.empty())
        options.AssetsFolder = DefaultAssetsFolder();
    if (options.Version.empty())
        options.Version = GameVersion();
    return options;
}

} // namespace

Game::Game(GameOptions options) : _engine(WithBuildDefaults(options.Core)) {
    RegisterTemplates(_engine.GetAssets());
    if (options.Boot)
        Boot();
}

void Game::Boot() {
    BuildBootScene();
}

} // namespace velmora
