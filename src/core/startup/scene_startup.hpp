// Where the game scene's start-up stands, for whatever must wait for it; the processor that runs it lives in app/.
#pragma once

#include "engine/scene/scene_object.hpp"

namespace velmora {

class SceneStartup : public Component {
public:
    enum class Status { Starting, Ready, Failed };

    using Component::Component;

    // Starting, also while there is no game scene.
    static Status CurrentStatus();

protected:
    Status _status = Status::Starting;
};

} // namespace velmora
