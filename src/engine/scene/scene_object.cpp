/*
 * Keeps active state, liveness and world transforms consistent while the scene tree changes.
 * Activity flows down: RefreshActive passes it from parent to child and RefreshRunning turns it
 * into OnEnable and OnDisable. Transforms are marked downwards by MarkMoved but computed only when
 * read, upwards through the parents. Destroy merely silences, expires and queues an object;
 * Scene::FreeDestroyed later runs OnDestroy and detaches it.
 */
#include "engine/scene/scene_object.hpp"

#include "engine/base/guarded.hpp"
#include "engine/scene/scene.hpp"

namespace velmora {

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    RefreshRunning();
}

void Component::RefreshRunning() {
    const bool running = _enabled && _object.IsActiveInHierarchy();
    // The flag changes before the hook runs, so a hook that asks for the state sees the new one,
    // and a refresh that changes nothing calls no hook.
    if (std::exchange(_running, running) == running)
        return;
    // `_started` means that OnStart has been queued, not that it has run. It is never reset, so
    // enabling the component again does not repeat OnStart.
    if (running && !std::exchange(_started, true))
        Scene::Current().QueueStart(*this);
    RunGuarded(_object.Name(), [&] { running ? OnEnable() : OnDisable(); });
}

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
    ExpireTree();
    // Newest first, since later components and children are built on earlier ones.
    while (!_components.empty())
        _components.pop_back();
    while (!_children.empty())
        _children.pop_back();
}

void SceneObject::Destroy() {
    if (!IsAlive() || std::exchange(_destroying, true))
        return;
    // OnDisable runs while handles to the tree still resolve, so expiring must come second.
    // `_destroying` is already set by then, so a hook that calls Destroy again does not queue the
    // object twice.
    SetActive(false);
    ExpireTree();
    Scene::Current().QueueFree(*this);
}

void SceneObject::DestroyChildren() {
    // Destroy leaves the list as it is, so the index stays valid, and children that a hook adds
    // meanwhile are reached too.
    for (std::size_t index = 0; index < _children.size(); ++index)
        _children[index]->Destroy();
}

void SceneObject::SetActive(bool active) {
    // Once destruction has begun, the object can be switched off but not on again.
    if (_activeSelf == active || (active && _destroying))
        return;
    _activeSelf = active;
    RefreshActive();
    if (_parent)
        _parent->OnChildrenChanged();
}

void SceneObject::SetParent(SceneObject& parent) {
    // Detach leaves the active state alone and Attach refreshes it under the new parent, so a move
    // between two active parents calls neither OnDisable nor OnEnable.
    if (IsAlive() && _parent != &parent)
        parent.Attach(Detach());
}

// Needs a parent. An index past the end means the last place.
void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = _parent->_children;
    const auto from = std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get);
    const auto to = siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size() - 1));
    if (from == to)
        return;
    // Only this object changes its rank among the others: moving A to index 2 in A B C D gives B C
    // A D.
    from < to ? std::rotate(from, from + 1, to + 1) : std::rotate(to, from, from + 1);
    _parent->OnChildrenChanged();
}

// Depth first: a child's whole subtree is searched before its next sibling. Destroyed children are
// passed over with all below them.
SceneObject* SceneObject::Find(std::string_view name) const {
    for (const auto& child : _children) {
        if (!child->IsAlive())
            continue;
        if (SceneObject* found = child->_name == name ? child.get() : child->Find(name))
            return found;
    }
    return nullptr;
}

SceneObject& SceneObject::SetLocalPosition(Vec2 position) {
    _localPosition = position;
    return MarkMoved();
}

SceneObject& SceneObject::SetLocalScale(Vec2 scale) {
    _localScale = scale;
    return MarkMoved();
}

SceneObject& SceneObject::SetLocalRotation(float degrees) {
    _localRotation = degrees;
    return MarkMoved();
}

SceneObject& SceneObject::SetPosition(Vec2 worldPosition) {
    // Undoes the parent's transform: under an unrotated parent at (2, 0) with scale 2, world (6,
    // 0) becomes local (2, 0).
    return SetLocalPosition(_parent ? _parent->WorldTransform().Inverse().Apply(worldPosition) : worldPosition);
}

const Transform& SceneObject::WorldTransform() const {
    // Computing this also brings every marked ancestor up to date, so an unmarked object never
    // lies below a marked one. MarkMoved relies on that when it stops early.
    if (std::exchange(_moved, false)) {
        const Transform local = Transform::From(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->WorldTransform() * local : local;
    }
    return _world;
}

SceneObject& SceneObject::MarkMoved() {
    // Below an object that is already marked, everything is.
    if (!std::exchange(_moved, true))
        for (const auto& child : _children)
            child->MarkMoved();
    return *this;
}

SceneObject& SceneObject::Attach(std::unique_ptr<SceneObject> child) {
    SceneObject& attached = *_children.emplace_back(std::move(child));
    attached._parent = this;
    // Both the transform and the active state derive from `_parent`, which therefore has to be set
    // first.
    attached.MarkMoved();
    attached.RefreshActive();
    // A child that a hook adds to an already destroyed object must expire with it, or its handles
    // would go on resolving.
    if (!IsAlive())
        attached.ExpireTree();
    OnChildrenChanged();
    return attached;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    auto& siblings = _parent->_children;
    const auto place = std::ranges::find(siblings, this, &std::unique_ptr<SceneObject>::get);
    // Ownership leaves the slot before the slot is erased; otherwise the erase would delete this
    // object.
    std::unique_ptr<SceneObject> self = std::move(*place);
    siblings.erase(place);
    std::exchange(_parent, nullptr)->OnChildrenChanged();
    return self;
}

Component& SceneObject::Install(std::unique_ptr<Component> component, Hooks hooks) {
    Component& installed = *_components.emplace_back(std::move(component));
    for (const FramePhase phase : {FramePhase::FixedUpdate, FramePhase::Update, FramePhase::LateUpdate})
        if (hooks[static_cast<std::size_t>(phase)])
            Scene::Current().Schedule(installed, phase);
    // OnCreate comes before any OnEnable, and a component that disables itself there is not
    // enabled at all. Being scheduled does no harm to an idle one, since Scene::Run skips those
    // that are not running.
    installed.OnCreate();
    installed.RefreshRunning();
    if (!IsAlive())
        installed.Expire();
    return installed;
}

// The walks below go by index because the hooks that they call may add components and children.

void SceneObject::VisitComponents(const std::function<void(Component&)>& visit) {
    for (std::size_t index = 0; index < _components.size(); ++index)
        visit(*_components[index]);
    for (std::size_t index = 0; index < _children.size(); ++index)
        _children[index]->VisitComponents(visit);
}

void SceneObject::RefreshActive() {
    // Without a parent an object counts as inactive, which keeps a tree under construction quiet
    // until it is attached. The scene's root gets its flag set directly by Scene.
    const bool active = _activeSelf && _parent && _parent->_activeInHierarchy;
    if (std::exchange(_activeInHierarchy, active) == active)
        return;
    OnActiveChanged();
    for (std::size_t index = 0; index < _components.size(); ++index)
        _components[index]->RefreshRunning();
    for (std::size_t index = 0; index < _children.size(); ++index)
        _children[index]->RefreshActive();
}

void SceneObject::ExpireTree() {
    // An expired object has nothing live below it, because Attach and Install expire whatever
    // joins it later.
    if (!IsAlive())
        return;
    Expire();
    for (std::size_t index = 0; index < _components.size(); ++index)
        _components[index]->Expire();
    for (std::size_t index = 0; index < _children.size(); ++index)
        _children[index]->ExpireTree();
}

} // namespace velmora
