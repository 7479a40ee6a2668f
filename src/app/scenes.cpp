#include "app/scenes.hpp"

#include "engine/assets/assets.hpp"
#include "engine/scene/scene.hpp"

namespace velmora {

void BuildBootScene() {
    Instantiate("GameScene");
}

SceneObject& BuildGameScene(SceneObject& parent) {
    SceneObject& scene = parent.AddChild("GameScene");
    return scene;
}

} // namespace velmora
