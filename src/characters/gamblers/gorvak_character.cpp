/*
 * Couples Gorvak's poop to his aura. Initialize makes him the controller's owner, and from then on
 * each DoPoop runs the gambler's own poop first and casts the aura after it. A cast shows the
 * aura, starts the timed hiding and zeroes the poop timers of the ordinary gamblers in reach.
 */
#include "characters/gamblers/gorvak_character.hpp"

#include "characters/body/gambler_body.hpp"
#include "characters/special/special_character_manager.hpp"
#include "economy/floor_layers.hpp"
#include "engine/physics/physics.hpp"

namespace velmora {

GorvakAuraController::GorvakAuraController(SceneObject& object, float radius, float deactivateAuraDelay)
    : Component(object), _radius(radius), _deactivateAuraDelay(deactivateAuraDelay) {}

void GorvakAuraController::SetOwner(GorvakCharacter& ownerCharacter) {
    _ownerCharacter = Handle<GorvakCharacter>(ownerCharacter);
    ShowAura(false);
    OnAuraDeactivated();
}

void GorvakAuraController::CastAura() {
    Physics& physics = Physics::Current();
    // Brings the colliders up to this frame's positions before the circle is tested.
    physics.SyncTransforms();
    physics.OverlapCircle(Position(), _radius, kCharacterLayer, _found);
    ShowAura(true);
    OnAuraActivated();
    // A new cast restarts the countdown: with a delay of 2 seconds and casts at 0 and 1.5, the
    // aura hides at 3.5, not at 2.
    _deactivateAuraTween.Cancel();
    _deactivateAuraTween = Start(DeactivateLater(_deactivateAuraDelay));
    // Handles rather than pointers, tested again in the second loop, in case one poop timer's
    // change removes another gambler.
    std::vector<Handle<GamblerCharacter>> gamblers;
    for (Collider* collider : _found)
        if (GamblerCharacter* gambler = collider->Object().GetInParents<GamblerCharacter>())
            if (gambler != _ownerCharacter.Get() && !gambler->IsSpecialCharacter())
                gamblers.emplace_back(*gambler);
    _found.clear();
    for (const Handle<GamblerCharacter>& gambler : gamblers)
        if (gambler)
            gambler->OverridePoopTimer(0.f);
}

Task<> GorvakAuraController::DeactivateLater(float seconds) {
    // Real time, so that a slowed or sped-up game shows the aura as long.
    co_await DelayRealtime(seconds);
    DeactivateAura();
}

void GorvakAuraController::DeactivateAura() {
    ShowAura(false);
    OnAuraDeactivated();
}

// The flag changes even when there is no owner, body or "Aura" child to switch.
void GorvakAuraController::ShowAura(bool shown) {
    _shown = shown;
    const GorvakCharacter* owner = _ownerCharacter.Get();
    const GamblerBody* body = owner ? owner->Body() : nullptr;
    if (SceneObject* aura = body ? body->Object().Find("Aura") : nullptr)
        aura->SetActive(shown);
}

GorvakCharacter::GorvakCharacter(SceneObject& object, const GamblerConfig& config, PathAgent& agent)
    : GamblerCharacter(object, config, agent), _poopCount(config.PoopCount) {}

void GorvakCharacter::Initialize(const SpecialCharacterConfigData& configData) {
    _configData = configData;
    Start(InitializeAsync(-1, ""));
    if (GorvakAuraController* aura = Object().Get<GorvakAuraController>())
        aura->SetOwner(*this);
    if (SpecialCharacterManager* spawner = SpecialCharacterManager::TryInstance())
        spawner->IncrementCharacterCount(_configData.CharacterId);
}

void GorvakCharacter::DoPoop() {
    GamblerCharacter::DoPoop();
    if (GorvakAuraController* aura = Object().Get<GorvakAuraController>())
        aura->CastAura();
}

} // namespace velmora
