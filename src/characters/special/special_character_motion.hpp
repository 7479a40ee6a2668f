// The walk animation of a special character: "Velocity" from how it moves, and "Walk_X"/"Walk_Y" eased toward the
// axis it moves along most.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"

namespace velmora {

class Animator;
class PathAgent;
class SceneObject;

class SpecialCharacterMotion {
public:
    static constexpr float kFacingDampSeconds = 0.1f;

    // From the agent's velocity this frame. Below the threshold he stands, and the facing keeps its last axis. Gives
    // what "Velocity" was set to.
    float Walk(Animator* animator, Vec2 velocity, float movementThreshold, float deltaSeconds);
    void Stand(Animator* animator);

    // What "Velocity" was last set to.
    float Velocity() const { return _velocity; }
    Vec2 Direction() const { return _direction; }
    Vec2 ShownFacing() const { return _shown; }

private:
    void EaseFacing(float deltaSeconds);

    Vec2 _direction;
    Vec2 _shown;
    Vec2 _shownSpeed;
    float _velocity = 0.f;
};

// The velocity of an object between two frames.
Vec2 VelocityBetween(Vec2 from, Vec2 to, float deltaSeconds);

// Teleports the object to a random point of a random walkable node of the floor graph; false, leaving it where it
// is, when there is none.
bool PlaceOnRandomFloorNode(SceneObject& object);
// The object's agent on the floor graph, made the first time a graph exists; null before.
PathAgent* EnsureFloorPathAgent(SceneObject& object, Handle<PathAgent>& agent, float speed);

} // namespace velmora
