#include "engine/scene/scene.hpp"

#include "engine/base/guarded.hpp"
#include "engine/engine.hpp"
#include "engine/tasks/scheduler.hpp"

namespace velmora {

Scene::Scene() : _root("Scene") {
    _root._activeInHierarchy = true;
}

Scene& Scene::Current() {
    return Engine::Current().GetScene();
}

void Scene::Schedule(Component& component, FramePhase phase) {
    _scheduled[static_cast<std::size_t>(phase)].emplace_back(component);
}

void Scene::StartNewComponents() {
    while (!_unstarted.empty())
        for (const Handle<Component>& component : std::exchange(_unstarted, {}))
            if (component)
                RunGuarded(component->Object().Name(), [&] { component->OnStart(); });
}

void Scene::Run(FramePhase phase) {
    constexpr std::array kHooks{&Component::FixedUpdate, &Component::Update, &Component::LateUpdate};
    const auto hook = kHooks[static_cast<std::size_t>(phase)];
    auto& components = _scheduled[static_cast<std::size_t>(phase)];

    bool anyGone = false;
    // Components that are added during the pass lie beyond `count` and wait for the next one.
    for (std::size_t index = 0, count = components.size(); index < count; ++index) {
        // One that was enabled earlier in this pass must hear OnStart first.
        if (!_unstarted.empty())
            StartNewComponents();
        Component* component = components[index].Get();
        if (!component)
            anyGone = true;
        else if (component->_running)
            RunGuarded(component->Object().Name(), [&] { (component->*hook)(); });
    }
    if (anyGone)
        std::erase_if(components, [](const Handle<Component>& component) { return !component; });
}

void Scene::Broadcast(const std::function<void(Component&)>& message) {
    for (Component* component : _root.GetAllInChildren<Component>())
        if (component->IsAlive())
            RunGuarded(component->Object().Name(), [&] { message(*component); });
}

void Scene::FreeDestroyed() {
    if (_destroyed.empty())
        return;
    // Nothing is freed until every OnDestroy has run, those of the objects that they destroy in turn included.
    std::vector<std::unique_ptr<SceneObject>> detached;
    while (!_destroyed.empty()) {
        // Children are destroyed before their parents or not at all, so no component is visited twice.
        for (SceneObject* object : std::exchange(_destroyed, {})) {
            object->VisitComponents(
                [](Component& component) { RunGuarded(component.Object().Name(), [&] { component.OnDestroy(); }); });
            detached.push_back(object->Detach());
        }
    }
    Engine::Current().Tasks().DestroyStopped();
}

void Scene::Shutdown() {
    while (!_root.Children().empty()) {
        // Everything goes quiet before anything is destroyed, so that OnDisable still finds the rest of the game.
        for (std::size_t index = _root.Children().size(); index-- > 0;)
            _root.Children()[index]->SetActive(false);
        for (std::size_t index = _root.Children().size(); index-- > 0;)
            _root.Children()[index]->Destroy();
        FreeDestroyed();
    }
}

} // namespace velmora
