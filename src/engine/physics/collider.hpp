// The circles and boxes by which scene objects are found. Nothing collides with them by itself.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <cstdint>

namespace velmora {

// A set of layers, one bit each. The game gives the bits their meaning.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kDefaultLayer = 1;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

// Follows its object's position and scale but stays upright. Queries find it while it is active and enabled.
class Collider : public Component {
public:
    LayerMask Layer() const { return _layer; }

    virtual Rect Bounds() const = 0;
    // A point inside the shape is its own closest point.
    virtual Vec2 ClosestPoint(Vec2 point) const = 0;
    // The shape itself, not only its bounds, meets the box; touching counts.
    virtual bool Overlaps(const Rect& box) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider(SceneObject& object, Vec2 offset, LayerMask layer) : Component(object), _offset(offset), _layer(layer) {}

    Vec2 Center() const { return Object().WorldTransform().Apply(_offset); }
    Vec2 WorldScale() const;

private:
    friend class Physics;

    Vec2 _offset;
    LayerMask _layer;
    std::size_t _slot = 0;
};

class CircleCollider final : public Collider {
public:
    CircleCollider(SceneObject& object, float radius, Vec2 offset = {}, LayerMask layer = kDefaultLayer)
        : Collider(object, offset, layer), _radius(radius) {}

    Rect Bounds() const override;
    Vec2 ClosestPoint(Vec2 point) const override;
    bool Overlaps(const Rect& box) const override;

private:
    float WorldRadius() const;

    float _radius;
};

class BoxCollider final : public Collider {
public:
    BoxCollider(SceneObject& object, Vec2 size, Vec2 offset = {}, LayerMask layer = kDefaultLayer)
        : Collider(object, offset, layer), _size(size) {}

    void SetSize(Vec2 size) { _size = size; }

    Rect Bounds() const override { return Rect::FromCenter(Center(), _size * WorldScale()); }
    Vec2 ClosestPoint(Vec2 point) const override { return Bounds().Clamp(point); }
    bool Overlaps(const Rect& box) const override { return Bounds().Overlaps(box); }

private:
    Vec2 _size;
};

} // namespace velmora
