/*
 * Builds the object trees of the boot scene and the game scene. The boot scene holds a single
 * loader that is given the name of the next scene, and BuildGameScene is the template registered
 * under that name. Building only puts the managers in place; GameSceneProcessor, added at the very
 * end, initializes those that take part in start-up.
 */
#include "app/scenes.hpp"

#include "app/game_scene_processor.hpp"
#include "characters/cursor/cursor_behavior.hpp"
#include "characters/cursor/cursor_state_swapper.hpp"
#include "core/censorship/censorship_manager.hpp"
#include "core/dialogs/exit_manager.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/display/display_effects.hpp"
#include "core/haptics/haptics_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/auto_save_manager.hpp"
#include "core/save/unreadable_save_notice.hpp"
#include "core/startup/scene_loader.hpp"
#include "economy/machines/jackpot_lights/jackpot_bulbs.hpp"
#include "engine/scene/scene.hpp"
#include "floor/ground/casino_ground_data.hpp"
#include "floor/ground/casino_room.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "hud/cosmetics/skin_customize_popup.hpp"
#include "hud/vip_tokens/vip_token_status_popup.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"
#include "menus/help_us/help_us_popup.hpp"
#include "menus/jukebox/jukebox_popup.hpp"
#include "menus/leaderboard/leaderboard_popup.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "menus/pause/pause_popup.hpp"
#include "menus/settings/settings_popup.hpp"
#include "menus/world_buttons/world_buttons.hpp"

namespace velmora {

void BuildBootScene() {
    // This name must stay equal to the address under which RegisterTemplates registers
    // BuildGameScene.
    Scene::Create("BootScene").Add<SceneLoader>("GameScene");
}

SceneObject& BuildGameScene(SceneObject& parent) {
    SceneObject& scene = parent.AddChild("GameScene");
    scene.AddChild("AutoSave").Add<AutoSaveManager>();
    // Start-up reaches this manager and the next through Instance() in wave 2, and the cursor and
    // the popups in wave 4, so all of them must stand before the processor is added.
    scene.AddChild("RuntimeTilemapManager").Add<RuntimeTilemapManager>();
    scene.AddChild("TileManager").Add<TileManager>();
    SceneObject& room = BuildCasinoRoom(scene);
    StandWorldButtons(room);
    BuildJackpotLights(scene);
    scene.AddChild("Cursor").Add<CursorBehavior>();
    // The zone takes its bounds from the layout data, so a floor resized there needs no change
    // here.
    BuildFloorCursorZone(scene, LoadData<GroundLayout>("floor/layout").FloorRect());
    scene.AddChild("Haptics").Add<HapticsManager>();
    scene.AddChild("WarningWindow").Add<WarningWindowManager>();
    scene.AddChild("Exit").Add<ExitManager>();
    scene.AddChild("DataReset").Add<DataResetManager>();
    scene.AddChild("UnreadableSaveNotice").Add<UnreadableSaveNotice>();
    // Stands from the start: the leaderboard only looks for it, and would show names unmasked without it.
    scene.AddChild("Censorship").Add<CensorshipManager>();
    // The manager registers the popups below it in wave 4.
    SceneObject& popups = scene.AddChild("Popups");
    popups.Add<PopupManager>();
    // The menu and main states push this popup and the next by type, so both must stay below the
    // manager. A new popup belongs here too, or it will not be registered.
    popups.AddChild("MainMenuPopup").Add<MainMenuPopup>();
    popups.AddChild("GameModeSelectionPopup").Add<GameModeSelectionPopup>();
    popups.AddChild("PausePopup").Add<PausePopup>();
    popups.AddChild("SkinCustomizePopup").Add<SkinCustomizePopup>();
    popups.AddChild("HelpUsPopup").Add<HelpUsPopup>();
    popups.AddChild("JukeBoxPopup").Add<JukeBoxPopup>();
    popups.AddChild("VipTokenStatusPopup").Add<VipTokenStatusPopup>();
    popups.AddChild("LeaderboardPopup").Add<LeaderboardPopup>();
    popups.AddChild("SettingsPopup").Add<SettingsPopup>();
    AddDisplayEffects(scene);
    // Last: start-up begins as soon as it exists.
    scene.Add<GameSceneProcessor>();
    return scene;
}

} // namespace velmora
