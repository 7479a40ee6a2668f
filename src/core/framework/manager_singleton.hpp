// The base of every scene-wide manager: a component that belongs to the scene and is reached through Instance().
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/names.hpp"
#include "engine/scene/scene_object.hpp"

#include <string_view>
#include <vector>

// Outside every namespace, so that the signature spells the type with all of its own: "velmora::StatsManager".
template <class T>
constexpr std::string_view VelmoraQualifiedSignature() {
    return __PRETTY_FUNCTION__;
}

namespace velmora {
namespace detail {

template <class T>
constexpr std::string_view FullTypeName() {
    return TemplateArgument(VelmoraQualifiedSignature<T>());
}

SceneObject& CreateSingletonObject(std::string_view fullTypeName);
// The running game's scene, which ends when the game quits; throws when no game runs.
LifeSign SceneLife();
// Warns and throws.
[[noreturn]] void ReportDestroyedSingleton(std::string_view fullTypeName);

} // namespace detail

// class StatsManager : public ManagerSingleton<StatsManager> { public: using ManagerSingleton::ManagerSingleton; };
//
// The first active T is the one; without one, a new object is made. Once a T has been destroyed, Instance() warns and
// throws for the rest of that game, so that nothing brings a manager back to life while the game quits. A new game
// starts afresh.
template <class T>
class ManagerSingleton : public Component {
public:
    explicit ManagerSingleton(SceneObject& object) : Component(object) { _all.push_back(this); }
    ~ManagerSingleton() override { std::erase(_all, this); }

    // An override calls this first.
    void OnDestroy() override { _destroyedIn = detail::SceneLife(); }

    static T& Instance() {
        if (T* found = Find())
            return *found;
        T& made = detail::CreateSingletonObject(detail::FullTypeName<T>()).template Add<T>();
        Cache(made);
        return made;
    }

    // Null while there is none, or after one was destroyed; never makes one and never warns.
    static T* TryInstance() { return IsDestroyed() ? nullptr : Find(); }

private:
    static bool IsDestroyed() {
        if (_destroyedIn && *_destroyedIn)
            return true;
        // Destroyed this frame: its OnDestroy has not run yet, but its handles are already empty.
        return !_instance && _instanceScene && *_instanceScene;
    }

    static T* Find() {
        if (IsDestroyed())
            detail::ReportDestroyedSingleton(detail::FullTypeName<T>());
        if (T* cached = _instance.Get())
            return cached;
        for (ManagerSingleton* candidate : _all)
            if (candidate->IsAlive() && candidate->Object().IsActiveInHierarchy())
                return &Cache(static_cast<T&>(*candidate));
        return nullptr;
    }

    static T& Cache(T& found) {
        _instance = Handle<T>(found);
        _instanceScene = detail::SceneLife();
        return found;
    }

    static inline Handle<T> _instance;
    static inline LifeSign _instanceScene;
    static inline LifeSign _destroyedIn;
    // Every T in memory, oldest first, so that finding one costs nothing like a walk of the scene.
    static inline std::vector<ManagerSingleton*> _all;
};

} // namespace velmora
