#include "core/framework/manager_singleton.hpp"

#include "core/utility/vlog.hpp"
#include "engine/scene/scene.hpp"

namespace velmora::detail {

SceneObject& CreateSingletonObject(std::string_view typeName) {
    return Scene::Create(fmt::format("(Singleton) {}", typeName));
}

LifeSign SceneLife() {
    return Scene::Current().Root().Life();
}

void ReportDestroyedSingleton(std::string_view typeName) {
    VLog::LogWarning(fmt::format("[Singleton] Instance '{}' zaten yok edildi. Uygulama kapanıyor olabilir.", typeName));
    throw std::logic_error(fmt::format("{} has been destroyed", typeName));
}

} // namespace velmora::detail
