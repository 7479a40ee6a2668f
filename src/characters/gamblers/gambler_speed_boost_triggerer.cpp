/*
 * Does all its work on others in its first frame, then only waits to remove itself. OnStart sets
 * the removal timer going before it searches, so finding nobody still ends in removal.
 */
#include "characters/gamblers/gambler_speed_boost_triggerer.hpp"

#include "characters/gamblers/gambler_character.hpp"
#include "economy/floor_layers.hpp"
#include "engine/physics/physics.hpp"

namespace velmora {

GamblerSpeedBoostTriggerer::GamblerSpeedBoostTriggerer(SceneObject& object, const SpeedBoostTriggerConfig& config)
    : Component(object), _config(config) {}

void GamblerSpeedBoostTriggerer::OnStart() {
    OnAwake();
    Start(RemoveLater());
    Physics& physics = Physics::Current();
    // The circle query reads the physics positions, which must first catch up with objects placed
    // this frame.
    physics.SyncTransforms();
    std::vector<Collider*> found;
    physics.OverlapCircle(Position(), _config.Radius, kCharacterLayer, found);
    // One poke and one boost for each collider, as equal boosts merge.
    std::vector<Handle<GamblerCharacter>> gamblers;
    for (Collider* collider : found)
        if (GamblerCharacter* gambler = collider->Object().GetInParents<GamblerCharacter>())
            gamblers.emplace_back(*gambler);
    // Handles are tested again here, as one poke may remove a gambler further down the list.
    for (const Handle<GamblerCharacter>& gambler : gamblers)
        if (gambler) {
            gambler->OnPoked();
            gambler->GiveTempBoost(_config.BoostDuration, _config.SpeedBoost);
        }
}

Task<> GamblerSpeedBoostTriggerer::RemoveLater() {
    co_await DelayRealtime(_config.DestroyDelay);
    OnDestroyed();
    Object().Destroy();
}

} // namespace velmora
