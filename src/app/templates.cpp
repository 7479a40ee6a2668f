#include "app/templates.hpp"

#include "app/scenes.hpp"
#include "engine/assets/assets.hpp"

namespace velmora {

void RegisterTemplates(Assets& assets) {
    assets.RegisterTemplate("GameScene", BuildGameScene);
}

} // namespace velmora
