/*
 * Enters a collider in the physics grid when it is enabled and takes it out when disabled, and
 * derives a circle's bounds, nearest point and box test from one world-space centre and radius.
 */
#include "engine/physics/collider.hpp"

#include "engine/math/math.hpp"
#include "engine/physics/physics.hpp"

namespace velmora {

void Collider::OnEnable() {
    Physics::Current().Add(*this);
}

void Collider::OnDisable() {
    Physics::Current().Remove(*this);
}

Vec2 Collider::WorldScale() const {
    const Transform& world = Object().WorldTransform();
    return {world.right.Length(), world.up.Length()};
}

Rect CircleCollider::Bounds() const {
    const float diameter = 2.f * WorldRadius();
    return Rect::FromCenter(Center(), {diameter, diameter});
}

Vec2 CircleCollider::ClosestPoint(Vec2 point) const {
    return MoveTowards(Center(), point, WorldRadius());
}

bool CircleCollider::Overlaps(const Rect& box) const {
    const float radius = WorldRadius();
    return DistanceSquared(box.Clamp(Center()), Center()) <= radius * radius;
}

// The larger axis wins, so the circle stays round: a radius of 1 under a scale of 2 by 3 becomes
// 3.
float CircleCollider::WorldRadius() const {
    const Vec2 scale = WorldScale();
    return _radius * std::max(scale.x, scale.y);
}

} // namespace velmora
