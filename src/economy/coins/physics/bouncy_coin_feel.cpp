/*
 * Keeps one coin's motion state between ticks and decides when the simulation may move it. Launch
 * sets the starting state and registers the coin; BouncyCoinJobSystem then advances that state,
 * writes it back and calls Stop once the coin rests. A stopped coin stays registered but is
 * skipped until its next Launch.
 */
#include "economy/coins/physics/bouncy_coin_feel.hpp"

#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "engine/data/data_node.hpp"

namespace velmora {

void CoinMotionSettings::Validate(const DataNode& node) const {
    node.Require(Radius > 0.f, "Radius must be above 0");
    // With no sub-steps SimulateCoin returns at once, so a launched coin would hang in place and
    // still count as moving.
    node.Require(SubSteps >= 1 && SubSteps <= 16, "SubSteps must be from 1 to 16");
    node.Require(Drag > 0.f && Drag <= 1.f, "Drag must be above 0 and at most 1");
    node.Require(GroundFriction > 0.f && GroundFriction <= 1.f, "GroundFriction must be above 0 and at most 1");
    node.Require(StopThreshold > 0.f, "StopThreshold must be above 0");
    node.Require(MaxSpeed > StopThreshold, "MaxSpeed must be above StopThreshold");
    node.Require(Bounciness >= 0.f && Bounciness <= 1.f, "Bounciness must be from 0 to 1");
    node.Require(MaxBounces >= 0, "MaxBounces must not be negative");
    // At 1 a full-speed impact would flatten the coin to a scale of 0.
    node.Require(SquishAmount >= 0.f && SquishAmount < 1.f, "SquishAmount must be from 0 to below 1");
    node.Require(SquishRecoverySpeed >= 0.f, "SquishRecoverySpeed must not be negative");
}

BouncyCoinFeel::BouncyCoinFeel(SceneObject& object, const CoinMotionSettings& settings)
    : Component(object), _settings(settings) {}

void BouncyCoinFeel::Launch(Vec2 velocity) {
    const float speed = velocity.Length();
    // With a cap of 20, a launch at (30, 40) has speed 50, is scaled by 0.4 and leaves at (12,
    // 16).
    _velocity = speed > _settings.MaxSpeed ? velocity * (_settings.MaxSpeed / speed) : velocity;
    _bounceCount = 0;
    _isMoving = true;
    _onGround = false;
    // Each squish is worked out from this scale, and Stop returns the coin to it.
    _baseScale = _currentScale = Object().LocalScale();
    // The first coin of a game may be thrown before anything has asked for the simulation.
    BouncyCoinJobSystem::Instance().Register(*this);
}

void BouncyCoinFeel::Stop() {
    // A coin that never moved keeps whatever scale it was given.
    const bool wasMoving = std::exchange(_isMoving, false);
    if (wasMoving && _settings.SquishOnBounce)
        Object().SetLocalScale(_baseScale);
}

void BouncyCoinFeel::OnEnable() {
    if (auto* simulation = BouncyCoinJobSystem::TryInstance())
        simulation->Register(*this);
}

void BouncyCoinFeel::OnDisable() {
    if (auto* simulation = BouncyCoinJobSystem::TryInstance())
        simulation->Unregister(*this);
}

} // namespace velmora
