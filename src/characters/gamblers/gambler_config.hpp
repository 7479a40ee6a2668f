// The tunable numbers of the floor's gamblers, read from data/gamblers/: one file for each kind of character.
#pragma once

#include "economy/machines/slot_types.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/vector.hpp"

#include <string>
#include <string_view>

namespace velmora {

// data/gamblers/gambler.json, whale.json and gorvak.json.
struct GamblerConfig {
    // World units a second before boosts.
    float BaseMovementSpeed = 1.f;
    float BaseEnergyMin = 10.f;
    float BaseEnergyMax = 100.f;
    // Drained each second while awake and not pooping.
    float EnergySpentDuringWorkMin = 0.01f;
    float EnergySpentDuringWorkMax = 0.01f;
    float PoopFrequencyMinTime = 100.f;
    float PoopFrequencyMaxTime = 300.f;
    float MovementThreshold = 0.03f;
    // From the feet to the point that sorts the character among the floor's objects.
    Vec2 BodyLocalPositionOffset;
    // From the feet; poop coins fall there.
    Vec2 PoopingPoint{0.f, 0.05f};
    // The body's collider, which presses, auras and neighbours find.
    float ColliderRadius = 0.35f;
    // Empty: a skin of the manager's choice. Otherwise a fixed one, by id.
    std::string SpecialSkin;
    // Coins as far as this from the feet are collected once the upgrade is bought.
    float CoinCollectRadius = 0.9f;
    float CoinScanInterval = 0.1f;
    // Gold coins in one poop; 1 for all but Gorvak.
    int PoopCount = 1;
    // A poop of several coins throws them out to a fan this far in front of the feet, in world units, so that the
    // body hides none of them; 0 leaves them where they fall.
    float PoopFanRadius = 0.f;
    // The whale's weight lent to every spin it plays.
    OutcomeChanceIncreasers OutcomeChanceBoosters;
    // Gorvak's aura: how far it reaches and how long it shows after the last poop.
    float AuraRadius = 2.5f;
    float DeactivateAuraDelay = 2.f;
    VELMORA_RECORD(BaseMovementSpeed, BaseEnergyMin, BaseEnergyMax, EnergySpentDuringWorkMin, EnergySpentDuringWorkMax,
                   PoopFrequencyMinTime, PoopFrequencyMaxTime, MovementThreshold, BodyLocalPositionOffset, PoopingPoint,
                   ColliderRadius, SpecialSkin, CoinCollectRadius, CoinScanInterval, PoopCount, PoopFanRadius,
                   OutcomeChanceBoosters, AuraRadius, DeactivateAuraDelay)

    void Validate(const DataNode& node) const;
};

// data/gamblers/socialize.json: the short-lived trigger that a waking gambler leaves when socializing is on.
struct SpeedBoostTriggerConfig {
    float Radius = 3.f;
    float SpeedBoost = 3.f;
    float BoostDuration = 15.f;
    float DestroyDelay = 0.5f;
    VELMORA_RECORD(Radius, SpeedBoost, BoostDuration, DestroyDelay)

    void Validate(const DataNode& node) const;
};

// data/gamblers/manager.json.
struct GamblerManagerConfig {
    int PoolSize = 5;
    // The gamblers of a new game, by item id.
    OrderedMap<int, int> StartingGamblers;
    VELMORA_RECORD(PoolSize, StartingGamblers)

    void Validate(const DataNode& node) const;
};

inline const GamblerConfig& GamblerConfigNamed(std::string_view name) {
    return LoadData<GamblerConfig>("gamblers/" + std::string(name));
}

} // namespace velmora
