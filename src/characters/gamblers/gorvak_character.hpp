// Gorvak: a special character who plays machines like a gambler, drops five coins a poop, and whose aura makes the
// gamblers around him poop at once.
#pragma once

#include "characters/gamblers/gambler_character.hpp"
#include "characters/gamblers/gambler_config.hpp"
#include "characters/special/special_character.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <vector>

namespace velmora {

class Collider;
class GorvakCharacter;

// Shows the aura around Gorvak each time he poops, and sets the poop timer of every gambler inside it to 0.
class GorvakAuraController : public Component {
public:
    GorvakAuraController(SceneObject& object, float radius, float deactivateAuraDelay);

    // The aura starts hidden.
    void SetOwner(GorvakCharacter& ownerCharacter);
    void CastAura();
    void DeactivateAura();
    bool IsAuraShown() const { return _shown; }

    // Presentation hooks.
    Event<> OnAuraActivated;
    Event<> OnAuraDeactivated;

private:
    void ShowAura(bool shown);
    Task<> DeactivateLater(float seconds);

    float _radius;
    float _deactivateAuraDelay;
    Handle<GorvakCharacter> _ownerCharacter;
    Job _deactivateAuraTween;
    std::vector<Collider*> _found;
    bool _shown = false;
};

class GorvakCharacter : public GamblerCharacter, public ISpecialCharacter {
public:
    GorvakCharacter(SceneObject& object, const GamblerConfig& config, PathAgent& agent);

    // Starts the gambler without awaiting it, gives the aura its owner and counts itself with the spawner.
    void Initialize(const SpecialCharacterConfigData& configData) override;
    int GetCharacterId() const override { return _configData.CharacterId; }
    bool IsSpecialCharacter() const override { return true; }
    bool IgnoresMachineLocks() const override { return true; }

protected:
    // The gambler's poop, then the aura; without a pooping point the aura is still cast.
    void DoPoop() override;
    void CheckForPossibleUpgrade(const BaseUpgradeData* /*data*/, int /*level*/) override {}
    float GetMovementSpeed() const override { return BoostedSpeed(0.f); }
    float GetFullEnergy() const override { return DrawEnergy(); }
    int GetTotalPoopCount() const override { return _poopCount; }

private:
    int _poopCount;
    SpecialCharacterConfigData _configData;
};

} // namespace velmora
