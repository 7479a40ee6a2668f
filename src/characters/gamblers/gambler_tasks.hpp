// The actions and conditions that the gambler tree is built from, registered by name with the behaviour trees.
#pragma once

#include <vector>

namespace velmora {

class BehaviourRegistry;
class GamblerCharacter;
class SlotMachine;

// Every gambler task, under its own name. Registering twice changes nothing.
void RegisterGamblerTasks(BehaviourRegistry& registry);

// The machine choice: a free machine that the gambler may play, one with VIP room first; null when none is free.
// Sets the gambler's target either way.
SlotMachine* PickSlotMachine(GamblerCharacter& gambler);

} // namespace velmora
