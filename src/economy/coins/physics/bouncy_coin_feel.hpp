// How a coin moves once pushed: its tuning, and the state that the coin simulation reads and writes.
#pragma once

#include "engine/data/record.hpp"
#include "engine/math/curve.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class DataNode;

struct CoinMotionSettings {
    float Radius = 0.2f;
    int SubSteps = 2;
    // Toward -y, in units per second squared.
    float GravityScale = 18.f;
    // The share of the velocity left after one second in the air, and of the sideways one after a second on the
    // ground.
    float Drag = 0.85f;
    float GroundFriction = 0.6f;
    float StopThreshold = 0.08f;
    float MaxSpeed = 20.f;
    // The share of the speed into a surface that comes back, for the first of MaxBounces bounces; the curve scales
    // it by the bounces made over MaxBounces.
    float Bounciness = 0.5f;
    int MaxBounces = 5;
    float MinBounceVelocity = 0.5f;
    Curve BouncinessCurve{{{0.f, 1.f}, {0.5f, 0.4f}, {1.f, 0.f}}, Curve::Shape::Smooth};
    bool SquishOnBounce = true;
    float SquishAmount = 0.35f;
    float SquishMaxImpactSpeed = 8.f;
    float SquishRecoverySpeed = 14.f;
    VELMORA_RECORD(Radius, SubSteps, GravityScale, Drag, GroundFriction, StopThreshold, MaxSpeed, Bounciness,
                   MaxBounces, MinBounceVelocity, BouncinessCurve, SquishOnBounce, SquishAmount, SquishMaxImpactSpeed,
                   SquishRecoverySpeed)

    void Validate(const DataNode& node) const;
};

class BouncyCoinFeel : public Component {
public:
    explicit BouncyCoinFeel(SceneObject& object, const CoinMotionSettings& settings = {});

    // The velocity is cut to the speed cap, its direction kept.
    void Launch(Vec2 velocity);
    void Stop();

    bool IsMoving() const { return _isMoving; }
    Vec2 Velocity() const { return _velocity; }
    int BounceCount() const { return _bounceCount; }
    const CoinMotionSettings& Settings() const { return _settings; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BouncyCoinJobSystem;

    CoinMotionSettings _settings;
    Vec2 _velocity;
    bool _isMoving = false;
    int _bounceCount = 0;
    Vec2 _baseScale{1.f, 1.f};
    Vec2 _currentScale{1.f, 1.f};
    bool _onGround = false;
};

} // namespace velmora
