// The actions and conditions that the robot cleaner's tree is built from, registered by name with the behaviour trees.
#pragma once

namespace velmora {

class BehaviourRegistry;
class Coin;
class RoombaCharacter;

void RegisterRoombaTasks(BehaviourRegistry& registry);

// A poop coin on the floor that no robot is heading for yet, picked at random, and made the robot's target; null
// when there is none.
Coin* PickTargetPoop(RoombaCharacter& robot);

} // namespace velmora
