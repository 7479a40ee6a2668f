// Left behind by a gambler that wakes while socializing is on: it pokes and speeds up every gambler around, then goes.
#pragma once

#include "characters/gamblers/gambler_config.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

namespace velmora {

class GamblerSpeedBoostTriggerer : public Component {
public:
    GamblerSpeedBoostTriggerer(SceneObject& object, const SpeedBoostTriggerConfig& config);

    // Presentation hooks.
    Event<> OnAwake;
    Event<> OnDestroyed;

private:
    // Once placed, at the first frame: the waking gambler puts it where it stands after creating it.
    void OnStart() override;
    Task<> RemoveLater();

    const SpeedBoostTriggerConfig& _config;
};

} // namespace velmora
