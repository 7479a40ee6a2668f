#include "app/scenes.hpp"

#include "core/save/auto_save_manager.hpp"
#include "core/startup/game_scene_processor.hpp"
#include "core/startup/scene_loader.hpp"
#include "engine/scene/scene.hpp"

namespace velmora {

void BuildBootScene() {
    Scene::Create("BootScene").Add<SceneLoader>("GameScene");
}

SceneObject& BuildGameScene(SceneObject& parent) {
    SceneObject& scene = parent.AddChild("GameScene");
    scene.AddChild("AutoSave").Add<AutoSaveManager>();
    // Last: start-up begins as soon as it exists.
    scene.Add<GameSceneProcessor>();
    return scene;
}

} // namespace velmora
