/*
 * Builds the gambler objects behind the template names. Each registered entry is a function that
 * takes a parent and returns the new child. The two gamblers and Gorvak go through one shared
 * builder and differ in character class, object name and config name; Gorvak then gets his aura on
 * top. The speed boost trigger is a bare child with one component, set up from its own data.
 */
#include "characters/gamblers/gambler_templates.hpp"

#include "characters/gamblers/floor_walk_graph.hpp"
#include "characters/gamblers/gambler_coin_collector.hpp"
#include "characters/gamblers/gambler_speed_boost_triggerer.hpp"
#include "characters/gamblers/gorvak_character.hpp"
#include "characters/gamblers/whale_gambler.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "economy/floor_layers.hpp"
#include "engine/assets/assets.hpp"
#include "engine/pathfinding/path_agent.hpp"

namespace velmora {
namespace {

// The collider sits on the body, above the feet, where a press lands.
constexpr Vec2 kColliderOffset{0.f, 0.6f};

// Character needs a constructor that takes the object, the config and the agent, in that order
// after Add supplies the first.
template <class Character>
SceneObject& BuildGambler(SceneObject& parent, std::string_view name, std::string_view configName) {
    const GamblerConfig& config = GamblerConfigNamed(configName);
    FloorWalkGraph& floor = FloorWalkGraph::Instance();
    // Refreshed before the graph is handed to the agent below.
    floor.Refresh();
    // Without a free node the gambler is still built and stays where a new child starts.
    SceneObject& root = parent.AddChild(std::string(name));
    // A new gambler walks in from anywhere on the floor that is free.
    if (const GraphNode* spot = GraphNodeUtility::GetRandomWalkableNode())
        root.SetPosition(spot->Position);
    // Added before the character, whose constructor takes the agent by reference.
    PathAgent& agent = root.Add<PathAgent>(floor.Graph());
    agent.Speed = config.BaseMovementSpeed;
    root.Add<CircleCollider>(config.ColliderRadius, kColliderOffset, kCharacterLayer);
    root.Add<Character>(config, agent);
    root.AddChild("CoinCollector").Add<GamblerAutoCoinCollector>(config.CoinCollectRadius, config.CoinScanInterval);
    return root;
}

SceneObject& BuildGorvak(SceneObject& parent) {
    SceneObject& gorvak = BuildGambler<GorvakCharacter>(parent, "Gorvak", "gorvak");
    const GamblerConfig& config = GamblerConfigNamed("gorvak");
    // The controller has no owner yet; GorvakCharacter::Initialize sets it.
    gorvak.Add<GorvakAuraController>(config.AuraRadius, config.DeactivateAuraDelay);
    return gorvak;
}

SceneObject& BuildSpeedBoostTrigger(SceneObject& parent) {
    SceneObject& trigger = parent.AddChild("GamblerSpeedBoostTrigger");
    trigger.Add<GamblerSpeedBoostTriggerer>(LoadData<SpeedBoostTriggerConfig>("gamblers/socialize"));
    return trigger;
}

} // namespace

void RegisterGamblerTemplates(Assets& assets) {
    assets.RegisterTemplate("Gambler.Default", [](SceneObject& parent) -> SceneObject& {
        return BuildGambler<GamblerCharacter>(parent, "Gambler", "gambler");
    });
    assets.RegisterTemplate("Gambler.Whale", [](SceneObject& parent) -> SceneObject& {
        return BuildGambler<WhaleGambler>(parent, "WhaleGambler", "whale");
    });
    assets.RegisterTemplate("Special.Gorvak", BuildGorvak);
    assets.RegisterTemplate("Gambler.SpeedBoostTrigger", BuildSpeedBoostTrigger);
}

} // namespace velmora
