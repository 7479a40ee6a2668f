/*
 * Does the work of ManagerSingleton that does not depend on its type: making the host object,
 * tying state to the running scene, and reporting use after destruction.
 */
#include "core/framework/manager_singleton.hpp"

#include "core/utility/vlog.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scene.hpp"

namespace velmora::detail {

SceneObject& CreateSingletonObject(std::string_view fullTypeName) {
    return Scene::Create(fmt::format("(Singleton) {}", fullTypeName));
}

LifeSign SceneLife() {
    if (!Engine::IsRunning())
        throw std::logic_error("No game is running");
    // Tied to the root object, so a mark kept from an ended game no longer counts in the next.
    return Scene::Current().Root().Life();
}

void ReportDestroyedSingleton(std::string_view name) {
    VLog::LogWarning(fmt::format("[Singleton] Instance '{}' zaten yok edildi. Uygulama kapanıyor olabilir.", name));
    throw std::logic_error(fmt::format("{} has been destroyed", name));
}

} // namespace velmora::detail
