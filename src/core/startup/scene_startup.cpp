/*
 * Finds the start-up status by searching the scene tree on each call, caching nothing.
 */
#include "core/startup/scene_startup.hpp"

#include "engine/scene/scene.hpp"

namespace velmora {

SceneStartup::Status SceneStartup::CurrentStatus() {
    const auto* startup = Scene::Current().Root().GetInChildren<SceneStartup>();
    return startup ? startup->_status : Status::Starting;
}

} // namespace velmora
