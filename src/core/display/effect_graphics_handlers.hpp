// Turn the CRT and jackpot options into on and off events for whatever draws those effects; the jackpot one also
// holds its effects off while the reboot panel is open.
#pragma once

#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

namespace velmora {

class CrtEffectGraphicsHandler : public Component {
public:
    using Component::Component;

    Event<> OnActivateCrtEffect;
    Event<> OnDeactivateCrtEffect;

private:
    void OnCreate() override;
    Task<> FollowOption();
    void Apply(bool isOn);
};

class JackpotEffectGraphicsHandler : public Component {
public:
    using Component::Component;

    // The reboot manager's panel event feeds this.
    void OnRebootPanelActivationChanged(bool isOpen);

    Event<> OnActive;
    Event<> OnDeactive;

private:
    void OnCreate() override;
    Task<> FollowOption();
    void Apply(bool isOn);

    bool _isRebootPanelOpen = false;
};

} // namespace velmora
