#include "core/framework/manager_singleton.hpp"

#include "core/utility/vlog.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scene.hpp"

#include <cxxabi.h>

namespace velmora::detail {
namespace {

// With its namespaces, as the log lines and the objects' names give it.
std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    return status == 0 && name ? name.get() : type.name();
}

} // namespace

SceneObject& CreateSingletonObject(const std::type_info& type) {
    return Scene::Create(fmt::format("(Singleton) {}", FullTypeName(type)));
}

LifeSign SceneLife() {
    if (!Engine::IsRunning())
        throw std::logic_error("No game is running");
    return Scene::Current().Root().Life();
}

void ReportDestroyedSingleton(const std::type_info& type) {
    const std::string name = FullTypeName(type);
    VLog::LogWarning(fmt::format("[Singleton] Instance '{}' zaten yok edildi. Uygulama kapanıyor olabilir.", name));
    throw std::logic_error(fmt::format("{} has been destroyed", name));
}

} // namespace velmora::detail
