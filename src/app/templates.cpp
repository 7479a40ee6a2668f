/*
 * Binds each address to a function that builds its object under a given parent; nothing is built
 * at registration. Game's constructor calls this before it boots, because the boot scene goes on
 * to ask for "GameScene".
 */
#include "app/templates.hpp"

#include "app/scenes.hpp"
#include "characters/gamblers/floor_walk_graph.hpp"
#include "characters/gamblers/gambler_templates.hpp"
#include "characters/special/special_character_templates.hpp"
#include "core/startup/loading_curtain.hpp"
#include "core/startup/loading_panel_processor.hpp"
#include "economy/coins/coin.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/robot/roomba_template.hpp"
#include "engine/assets/assets.hpp"
#include "floor/ground/casino_room.hpp"
#include "floor/workshop/tilemap_editor_panel.hpp"
#include "floor/workshop/workshop_hub_panel.hpp"
#include "hud/finale/finale_templates.hpp"
#include "hud/story/story_templates.hpp"
#include "hud/tutorial/tutorial_templates.hpp"

namespace velmora {

void RegisterTemplates(Assets& assets) {
    assets.RegisterTemplate("GameScene", BuildGameScene);
    assets.RegisterTemplate(std::string(LoadingPanelProcessor::kAddress), BuildLoadingPanel);
    RegisterFloorTemplates(assets);
    RegisterWorkshopHubTemplate(assets);
    RegisterWorkshopTemplates(assets);
    assets.RegisterTemplate("Coin", BuildCoin);
    RegisterSlotMachineTemplates(assets);
    RegisterGamblerTemplates(assets);
    // Wrapped in a lambda because the builder also needs the walk graph, which a template call
    // does not pass.
    assets.RegisterTemplate("Robot.Cleaner", [](SceneObject& parent) -> SceneObject& {
        FloorWalkGraph& floor = FloorWalkGraph::Instance();
        // Refreshed at every build and before the graph is read, so a robot made later gets the
        // floor as it is then.
        floor.Refresh();
        return BuildRobotCleaner(parent, floor.Graph());
    });
    RegisterSpecialCharacterTemplates(assets);
    RegisterTutorialTemplates(assets);
    RegisterFinaleTemplates(assets);
    RegisterStoryTemplates(assets);
}

} // namespace velmora
