#include "engine/detection/detector.hpp"

#include "engine/math/math.hpp"
#include "engine/physics/physics.hpp"

namespace velmora {

std::vector<SceneObject*> Detector::Detected() const {
    std::vector<SceneObject*> objects;
    for (const Entry& entry : _detected)
        if (SceneObject* object = entry.handle.Get())
            objects.push_back(object);
    return objects;
}

bool Detector::IsDetected(const SceneObject& object) const {
    return Contains(_detected, &object);
}

bool Detector::Contains(const std::vector<Entry>& entries, const SceneObject* object) const {
    return std::ranges::any_of(entries, [object](const Entry& entry) { return entry.handle == object; });
}

void Detector::OnEnable() {
    // The first check comes with the first frame, once whoever built the object has placed it.
    _firstCheckDue = true;
}

void Detector::Update() {
    if (_firstCheckDue) {
        _firstCheckDue = false;
        Refresh();
        return;
    }
    _elapsed += Time::Delta();
    if (_elapsed < _interval)
        return;
    // Keeps the remainder, so that the rate does not drift with the frame rate, but never owes a burst of checks.
    _elapsed = std::min(_elapsed - _interval, _interval);
    Check();
}

void Detector::Refresh() {
    _elapsed = 0.f;
    Check();
}

void Detector::Check() {
    ++_checks;
    // A destroyed object reads as empty; its address may come back as another object, so it must not linger.
    std::erase_if(_detected, [](const Entry& entry) { return !entry.handle; });

    Query(_layers, _found);
    _lastCandidates = Physics::Current().LastCandidateCount();
    std::vector<Entry> inReach;
    for (const Collider* collider : _found) {
        SceneObject& object = collider->Object();
        if (&object != &Object() && !Contains(inReach, &object) && (!_filter || _filter(object)))
            inReach.push_back({&object, Handle<SceneObject>(object)});
    }

    // A listener may disable or destroy this detector, or the objects, at any point below.
    const Handle<Detector> self(*this);
    const auto stopped = [&] { return !self || !IsActiveAndEnabled(); };
    std::vector<Entry> lost;
    for (const Entry& entry : _detected)
        if (!Contains(inReach, entry.object))
            lost.push_back(entry);
    for (const Entry& entry : lost) {
        const auto at = std::ranges::find_if(_detected, [&](const Entry& held) { return held.object == entry.object; });
        if (at == _detected.end() || !entry.handle)
            continue;
        _detected.erase(at);
        OnLost(*entry.object);
        if (stopped())
            return;
    }
    for (const Entry& entry : inReach) {
        if (!entry.handle || Contains(_detected, entry.object))
            continue;
        _detected.push_back(entry);
        OnDetected(*entry.object);
        if (stopped())
            return;
    }
}

void Detector::OnDisable() {
    std::vector<Entry> lost;
    lost.swap(_detected);
    for (const Entry& entry : lost)
        if (entry.handle)
            OnLost(*entry.object);
}

Vec2 RangeDetector::Center() const {
    return Object().WorldTransform().Apply(_offset);
}

float RangeDetector::WorldRadius() const {
    const Transform& world = Object().WorldTransform();
    return _radius * std::max(world.right.Length(), world.up.Length());
}

void RangeDetector::Query(LayerMask layers, std::vector<Collider*>& found) {
    Physics::Current().OverlapCircle(Center(), WorldRadius(), layers, found);
}

void ColliderDetector::Query(LayerMask layers, std::vector<Collider*>& found) {
    const Collider* own = Object().Get<Collider>();
    if (!own || !own->IsActiveAndEnabled()) {
        found.clear();
        return;
    }
    const Rect bounds = own->Bounds();
    Physics::Current().OverlapBounds(bounds, layers, found);
    if (dynamic_cast<const CircleCollider*>(own)) {
        // A circle's bounds are the square around it.
        const Vec2 center = bounds.Center();
        const float radius = bounds.Width() / 2.f;
        std::erase_if(found, [&](const Collider* other) {
            return DistanceSquared(other->ClosestPoint(center), center) > radius * radius;
        });
    } else {
        std::erase_if(found, [&bounds](const Collider* other) { return !other->Overlaps(bounds); });
    }
}

} // namespace velmora
