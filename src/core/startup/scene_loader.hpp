// The boot scene's one component: loads the game scene in its place and logs how long that took.
#pragma once

#include "engine/scene/scene_object.hpp"

#include <string>
#include <utility>

namespace velmora {

class SceneLoader : public Component {
public:
    SceneLoader(SceneObject& object, std::string sceneReference)
        : Component(object), _sceneReference(std::move(sceneReference)) {}

    void OnCreate() override;

private:
    std::string _sceneReference;
};

} // namespace velmora
