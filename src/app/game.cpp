#include "app/game.hpp"

#include "app/build_info.hpp"
#include "app/scenes.hpp"
#include "app/templates.hpp"
#include "characters/cursor/ui_pack_cursor_bridge.hpp"
#include "core/sound/audio_event.hpp"
#include "engine/assets/assets.hpp"
#include "engine/host/host.hpp"
#include "engine/ui/ui.hpp"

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
    // First, so that it is the last system to go: the picture's textures live in its context.
    _engine.AddSystem<Window>(MakeWindow(options.Window, "Velmora Casino", options.ScreenSize));
    Window::Current().SetIcon(_engine.GetAssets().PathOf("art/title/icon.png"));
    // Only a real window's game asks the desktop for its language and opens links; the others keep the quiet host, so a
    // test speaks English wherever it runs.
    if (options.Window == WindowKind::Desktop)
        _engine.AddSystem<Host>(MakeSdlHost());
    _engine.GetAssets().SetCatalog(AssetKind::Sound,
                                   [](std::string_view name) { return AudioEvents::Current().Find(name) != nullptr; });
    // The theme names its sounds by the game's own effects.
    Ui::Current().SoundPlayer = [](std::string_view name) { PlaySound(name); };
    RegisterTemplates(_engine.GetAssets());
    UiPackCursorBridge::Register();
    if (options.Boot)
        Boot();
}

void Game::Boot() {
    BuildBootScene();
}

} // namespace velmora
