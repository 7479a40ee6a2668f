// Tells its listeners which objects come into a component's reach and which leave it, checked a few times a second.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace velmora {

// The reach comes from a subclass. A detected object that is destroyed drops out of the set without an OnLost, since
// there is nothing left to hand over; disabling the detector loses everything, with an OnLost for each.
class Detector : public Component {
public:
    static constexpr float kDefaultInterval = 0.1f;

    Event<SceneObject&> OnDetected;
    Event<SceneObject&> OnLost;

    void SetLayers(LayerMask layers) { _layers = layers; }
    // Only objects that carry a T (which may be an interface) are detected.
    template <class T>
    void RequireComponent() {
        _filter = [](const SceneObject& object) { return object.Get<T>() != nullptr; };
    }
    void SetFilter(std::function<bool(const SceneObject&)> filter) { _filter = std::move(filter); }
    // Seconds of game time between checks.
    void SetInterval(float seconds) { _interval = seconds; }

    // The objects detected so far that still live, in the order they were found.
    std::vector<SceneObject*> Detected() const;
    bool IsDetected(const SceneObject& object) const;
    // Checks at once instead of waiting for the next turn.
    void Refresh();
    // How many colliders the grid handed to the last check, before layers, shapes and filters.
    std::size_t LastCandidates() const { return _lastCandidates; }
    std::int64_t Checks() const { return _checks; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    using Component::Component;

    // Fills `found` with the colliders in reach, on any of `layers`.
    virtual void Query(LayerMask layers, std::vector<Collider*>& found) = 0;

private:
    struct Entry {
        SceneObject* object;
        Handle<SceneObject> handle;
    };

    void Check();
    bool Contains(const std::vector<Entry>& entries, const SceneObject* object) const;

    std::vector<Entry> _detected;
    std::vector<Collider*> _found;
    std::function<bool(const SceneObject&)> _filter;
    LayerMask _layers = kAllLayers;
    float _interval = kDefaultInterval;
    float _elapsed = 0.f;
    std::size_t _lastCandidates = 0;
    std::int64_t _checks = 0;
    bool _firstCheckDue = false;
};

// Everything whose collider meets a circle around its object. The radius follows the object's scale.
class RangeDetector final : public Detector {
public:
    RangeDetector(SceneObject& object, float radius, Vec2 offset = {})
        : Detector(object), _radius(radius), _offset(offset) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    Vec2 Center() const;
    float WorldRadius() const;

protected:
    void Query(LayerMask layers, std::vector<Collider*>& found) override;

private:
    float _radius;
    Vec2 _offset;
};

// Everything whose collider meets the first collider of its own object; nothing while that object has none.
class ColliderDetector final : public Detector {
public:
    using Detector::Detector;

protected:
    void Query(LayerMask layers, std::vector<Collider*>& found) override;
};

} // namespace velmora
