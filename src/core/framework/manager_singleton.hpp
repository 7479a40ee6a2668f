// The base of every scene-wide manager: a component that belongs to the scene and is reached through Instance().
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/base/names.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {
namespace detail {

SceneObject& CreateSingletonObject(std::string_view typeName);
LifeSign SceneLife();
// Warns and throws.
[[noreturn]] void ReportDestroyedSingleton(std::string_view typeName);

} // namespace detail

// class StatsManager : public ManagerSingleton<StatsManager> { public: using ManagerSingleton::ManagerSingleton; };
template <class T>
class ManagerSingleton : public Component {
public:
    explicit ManagerSingleton(SceneObject& object) : Component(object) {
        if (!_instance) {
            _instance = this;
            _scene = detail::SceneLife();
        }
    }
    ~ManagerSingleton() override {
        if (_instance == this)
            _instance = nullptr;
    }

    // Made on first use. It can be reached up to the last OnDestroy of a quitting game, but not from a destructor.
    static T& Instance() {
        if (_instance)
            return static_cast<T&>(*_instance);
        if (_scene && *_scene)
            detail::ReportDestroyedSingleton(TypeName<T>());
        return detail::CreateSingletonObject(TypeName<T>()).template Add<T>();
    }

    // Null while there is none; never makes one.
    static T* TryInstance() { return static_cast<T*>(_instance); }

private:
    static inline ManagerSingleton* _instance = nullptr;
    // The scene that last had one, to tell "destroyed" from "not made yet".
    static inline LifeSign _scene;
};

} // namespace velmora
