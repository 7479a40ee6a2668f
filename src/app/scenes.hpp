// What stands in the game's two scenes before start-up runs.
#pragma once

namespace velmora {

class SceneObject;

void BuildBootScene();
SceneObject& BuildGameScene(SceneObject& parent);

} // namespace velmora
