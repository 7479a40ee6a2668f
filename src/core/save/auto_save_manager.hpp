// Saves at a steady pace while the player is on the floor or at the Mucko machine.
#pragma once

#include "core/framework/manager_singleton.hpp"

namespace velmora {

class AutoSaveManager : public ManagerSingleton<AutoSaveManager> {
public:
    using ManagerSingleton::ManagerSingleton;

    void OnCreate() override;
    void Update() override;

private:
    float _autoSaveInterval = 0.f;
    float _cloudSyncInterval = 0.f;
    double _localSaveTimer = 0.;
    double _cloudSyncTimer = 0.;
    bool _isActive = false;
};

} // namespace velmora
