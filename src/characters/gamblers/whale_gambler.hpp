// The whale: a gambler bought like any other that brings its own luck to every machine it plays.
#pragma once

#include "characters/gamblers/gambler_character.hpp"

namespace velmora {

class WhaleGambler : public GamblerCharacter {
public:
    using GamblerCharacter::GamblerCharacter;

    // With the whale's boosters; not counted among the gamblers' spins.
    void SpinCurrentMachine() override;
    bool IgnoresMachineLocks() const override { return true; }

protected:
    // The gambler upgrades and the difficulty pass the whale by.
    void CheckForPossibleUpgrade(const BaseUpgradeData* /*data*/, int /*level*/) override {}
    float GetMovementSpeed() const override { return BoostedSpeed(0.f); }
    float GetFullEnergy() const override { return DrawEnergy(); }
};

} // namespace velmora
