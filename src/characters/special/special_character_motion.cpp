/*
 * Turns a frame's velocity into the values a walk animation reads, and puts characters and their
 * path agents on the floor graph. Walk snaps the movement to one axis, EaseFacing draws the shown
 * facing toward it over several frames, and the animator gets the eased value. The facing eases
 * only inside Walk, so it holds still for as long as only Stand is called.
 */
#include "characters/special/special_character_motion.hpp"

#include "characters/gamblers/floor_walk_graph.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "engine/animation/animator.hpp"
#include "engine/math/random.hpp"
#include "engine/pathfinding/path_agent.hpp"

#include <cmath>

namespace velmora {
namespace {

constexpr float kStillSpeed = 0.00001f;

// Critically damped: reaches the target in about the smooth time without overshooting it.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaSeconds) {
    if (deltaSeconds <= 0.f)
        return current;
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaSeconds;
    // From 0 at rest toward 1, with a smooth time of 0.1 and a frame of 0.02: omega is 20, x is
    // 0.4 and decay about 0.67, so the result is about 0.06 and the speed about 5.4.
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaSeconds;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // No overshoot.
    if ((target - current > 0.f) == (result > target)) {
        result = target;
        // A leftover speed would push the value past the target again next frame.
        speed = 0.f;
    }
    return result;
}

float SignOf(float value) {
    return value < 0.f ? -1.f : 1.f;
}

} // namespace

Vec2 VelocityBetween(Vec2 from, Vec2 to, float deltaSeconds) {
    return deltaSeconds > 0.f ? (to - from) / deltaSeconds : Vec2{};
}

float SpecialCharacterMotion::Walk(Animator* animator, Vec2 velocity, float movementThreshold, float deltaSeconds) {
    const float length = velocity.Length();
    // Under this speed, dividing would blow a tiny jitter up into a full step.
    const Vec2 unit = length > kStillSpeed ? velocity / length : Vec2{};
    // 1 while he moves at all, 0 at rest.
    const float moving = unit.LengthSquared();
    const float shown = moving < movementThreshold ? 0.f : moving;
    _velocity = shown;
    // Velocity (3, -4) gives the unit (0.6, -0.8) and so the direction (0, -1); an exact diagonal
    // counts as vertical.
    if (shown > 0.f)
        _direction = std::abs(unit.x) > std::abs(unit.y) ? Vec2{SignOf(unit.x), 0.f} : Vec2{0.f, SignOf(unit.y)};
    EaseFacing(deltaSeconds);
    if (animator) {
        animator->SetFloat("Velocity", shown);
        animator->SetFloat("Walk_X", _shown.x);
        animator->SetFloat("Walk_Y", _shown.y);
    }
    return shown;
}

void SpecialCharacterMotion::Stand(Animator* animator) {
    _velocity = 0.f;
    if (animator)
        animator->SetFloat("Velocity", 0.f);
}

void SpecialCharacterMotion::EaseFacing(float deltaSeconds) {
    _shown.x = SmoothDamp(_shown.x, _direction.x, _shownSpeed.x, kFacingDampSeconds, deltaSeconds);
    _shown.y = SmoothDamp(_shown.y, _direction.y, _shownSpeed.y, kFacingDampSeconds, deltaSeconds);
}

bool PlaceOnRandomFloorNode(SceneObject& object) {
    // The floor's graph is laid out by whoever first walks on it.
    FloorWalkGraph::Instance();
    const GraphNode* node = GraphNodeUtility::GetRandomWalkableNode();
    if (!node)
        return false;
    // Anywhere on the node, so that two never stand exactly alike.
    const PathFinding* pathFinding = PathFinding::Active();
    const float half = pathFinding->Graphs.front()->NodeSize() / 2.f;
    object.SetPosition(node->Position + Vec2{Random::Range(-half, half), Random::Range(-half, half)});
    return true;
}

// An agent the handle still holds comes back with its speed untouched: the speed given here counts
// only when one is made.
PathAgent* EnsureFloorPathAgent(SceneObject& object, Handle<PathAgent>& agent, float speed) {
    if (PathAgent* existing = agent.Get())
        return existing;
    PathFinding* pathFinding = PathFinding::Active();
    if (!pathFinding || pathFinding->Graphs.empty())
        return nullptr;
    PathAgent& made = object.Add<PathAgent>(*pathFinding->Graphs.front());
    made.Speed = speed;
    // Along the aisles, as the walk cycles face.
    made.Moves = GridMoves::Four;
    agent = Handle<PathAgent>(made);
    return &made;
}

} // namespace velmora
