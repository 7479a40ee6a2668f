// How a part of the game takes part in a prestige reboot. Listeners register with RebootManager.
#pragma once

namespace velmora {

class IRebootListener {
public:
    virtual ~IRebootListener() = default;

    // Before the player sees the skill tree.
    virtual void OnEnteredReboot() {}
    // After the player's Continue.
    virtual void OnRebootReset() {}
    // Lower runs first, in both calls.
    virtual int GetRebootResetPriority() const { return 0; }
};

} // namespace velmora
