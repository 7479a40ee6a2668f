// A running game in its main state, with helpers that put gamblers and machines on the floor.
#pragma once

#include "characters/gamblers/gambler_character.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/base/handle.hpp"
#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/data/data_node.hpp"
#include "engine/scene/scene_object.hpp"
#include "support/test_game.hpp"

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr int kRegularGambler = static_cast<int>(GamblerType::DefaultGambler);
inline constexpr int kWhale = static_cast<int>(GamblerType::WhaleGambler);

class GamblerTest : public GameTest {
protected:
    void StartGame() {
        Launch();
        EnterFloor();
    }

    // Spawned as the shop would, and started.
    GamblerCharacter& Spawn(int itemId = kRegularGambler) {
        const std::vector<Handle<SceneObject>> spawned = ItemsManager::Instance().SpawnItemByID(itemId, 1);
        if (spawned.empty() || !spawned.front()->Get<GamblerCharacter>())
            throw std::runtime_error("No gambler was spawned");
        GamblerCharacter& gambler = *spawned.front()->Get<GamblerCharacter>();
        if (!RunUntil([&gambler] { return gambler.IsInitialized(); }, 2.f))
            throw std::runtime_error("The gambler did not start");
        return gambler;
    }
    // A gambler whose own tree stands still, for tests that drive it by hand.
    GamblerCharacter& SpawnIdle(int itemId = kRegularGambler) {
        GamblerCharacter& gambler = Spawn(itemId);
        gambler.PauseBehavior();
        return gambler;
    }

    static const std::vector<Handle<SlotMachine>>& Machines() {
        return SlotMachinesManager::Instance().SpawnedMachines();
    }
    static SlotMachine& AddMachine(int machineId) {
        (void)ItemsManager::Instance().SpawnItemByID(machineId, 1);
        return *Machines().back();
    }

    // A tree of gambler tasks running on the gambler's object, ticked by the test.
    static std::unique_ptr<BehaviourTree> TreeOf(std::string_view rootJson, GamblerCharacter& gambler) {
        auto tree = BehaviourTree::Load(DataNode::Parse(fmt::format(R"({{"Root": {}}})", rootJson)));
        tree->SetObject(Handle<SceneObject>(gambler.Object()));
        return tree;
    }
};

} // namespace velmora
