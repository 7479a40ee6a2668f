// The objects of the scene tree, and the components that give them behaviour.
#pragma once

#include "engine/base/owner.hpp"
#include "engine/math/vector.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/time.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class Scene;
class SceneObject;

enum class FramePhase { FixedUpdate, Update, LateUpdate };

// Takes its object as the first constructor argument; `using Component::Component;` serves when there are no others.
// Tasks, tweens and subscriptions go on while the object is inactive; only the per-frame hooks pause.
class Component : public Owner {
public:
    explicit Component(SceneObject& object) : _object(object) {}

    SceneObject& Object() const { return _object; }
    // The object's place in the world.
    Vec2 Position() const;

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }
    // Enabled, on an object that is active in the scene.
    bool IsActiveAndEnabled() const { return _running; }

    // Right after construction, whether or not the object is active.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    // Before the first per-frame hook.
    virtual void OnStart() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // At the end of the frame of Destroy, while everything is still in memory. Reach others here, not in a destructor.
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnQuit() {}

private:
    friend Scene;
    friend SceneObject;

    void RefreshRunning();

    SceneObject& _object;
    bool _enabled = true;
    bool _running = false;
    bool _started = false;
};

// A hook that a component does not override still names Component's own, and is never scheduled. One that is
// overridden privately cannot be named here, and counts as overridden.
template <class T>
concept InheritsFixedUpdate = std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept InheritsUpdate = std::same_as<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate = std::same_as<decltype(&T::LateUpdate), void (Component::*)()>;

class SceneObject : public Owner {
public:
    explicit SceneObject(std::string name = {});
    ~SceneObject() override;

    // A subclass may build its own children and components in its constructor; they come alive once it is attached.
    template <class T = SceneObject, class... Args>
    T& AddChild(Args&&... args) {
        return static_cast<T&>(Attach(std::unique_ptr<SceneObject>(new T(std::forward<Args>(args)...))));
    }

    template <class T, class... Args>
    T& Add(Args&&... args) {
        const Hooks hooks{!InheritsFixedUpdate<T>, !InheritsUpdate<T>, !InheritsLateUpdate<T>};
        return static_cast<T&>(Install(std::unique_ptr<Component>(new T(*this, std::forward<Args>(args)...)), hooks));
    }

    // The first component that is a T, which may be an interface; null when there is none.
    template <class T>
    T* Get() const {
        for (const auto& component : _components)
            if (T* found = dynamic_cast<T*>(component.get()))
                return found;
        return nullptr;
    }

    template <class T>
    T* GetInParents() const {
        T* found = Get<T>();
        return found || !_parent ? found : _parent->GetInParents<T>();
    }

    // These two search this object and everything below it, active or not.
    template <class T>
    T* GetInChildren() const {
        T* found = IsAlive() ? Get<T>() : nullptr;
        for (auto child = _children.begin(); !found && child != _children.end(); ++child)
            found = (*child)->GetInChildren<T>();
        return found;
    }

    template <class T>
    std::vector<T*> GetAllInChildren() {
        std::vector<T*> found;
        VisitComponents([&found](Component& component) {
            if (T* match = component.IsAlive() ? dynamic_cast<T*>(&component) : nullptr)
                found.push_back(match);
        });
        return found;
    }

    // Handles to it and to all below it read as empty at once; the memory goes at the end of the frame.
    void Destroy();
    void DestroyChildren();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetActive(bool active);
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }

    SceneObject* Parent() const { return _parent; }
    // Keeps the local placement and goes last among the new siblings.
    void SetParent(SceneObject& parent);
    void SetSiblingIndex(std::size_t index);
    // Destroyed children stay in the list, inactive, until the end of the frame.
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
    // The first descendant of that name, or null.
    SceneObject* Find(std::string_view name) const;

    Vec2 LocalPosition() const { return _localPosition; }
    Vec2 LocalScale() const { return _localScale; }
    // Degrees, counter-clockwise.
    float LocalRotation() const { return _localRotation; }
    SceneObject& SetLocalPosition(Vec2 position);
    SceneObject& SetLocalScale(Vec2 scale);
    SceneObject& SetLocalScale(float scale) { return SetLocalScale({scale, scale}); }
    SceneObject& SetLocalRotation(float degrees);

    Vec2 Position() const { return WorldTransform().origin; }
    SceneObject& SetPosition(Vec2 worldPosition);
    const Transform& WorldTransform() const;

protected:
    // A child was added, removed, reordered, shown or hidden.
    virtual void OnChildrenChanged() {}
    // IsActiveInHierarchy has flipped.
    virtual void OnActiveChanged() {}

private:
    friend Scene;
    using Hooks = std::array<bool, 3>;

    SceneObject& Attach(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> Detach();
    Component& Install(std::unique_ptr<Component> component, Hooks hooks);
    void VisitComponents(const std::function<void(Component&)>& visit);
    void RefreshActive();
    void ExpireTree();
    SceneObject& MarkMoved();

    std::string _name;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vec2 _localPosition;
    Vec2 _localScale{1.f, 1.f};
    float _localRotation = 0.f;
    mutable Transform _world;
    mutable bool _moved = true;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
};

inline Vec2 Component::Position() const {
    return _object.Position();
}

} // namespace velmora
