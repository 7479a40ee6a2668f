// Owns every scene object, runs their components and frees what was destroyed at the end of the frame.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace velmora {

class Scene {
public:
    Scene();

    static Scene& Current();

    SceneObject& Root() { return _root; }

    // A new top-level object.
    template <class T = SceneObject, class... Args>
    static T& Create(Args&&... args) {
        return Current().Root().AddChild<T>(std::forward<Args>(args)...);
    }

private:
    friend class Component;
    friend class Engine;
    friend class SceneObject;

    void Schedule(Component& component, FramePhase phase);
    void QueueStart(Component& component) { _unstarted.emplace_back(component); }
    void QueueFree(SceneObject& object) { _destroyed.push_back(&object); }

    void StartNewComponents();
    void Run(FramePhase phase);
    void Broadcast(const std::function<void(Component&)>& message);
    void FreeDestroyed();
    void Shutdown();

    std::array<std::vector<Handle<Component>>, 3> _scheduled;
    std::vector<Handle<Component>> _unstarted;
    std::vector<SceneObject*> _destroyed;
    SceneObject _root;
};

} // namespace velmora
