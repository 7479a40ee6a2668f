// How a manager takes part in the full data reset. It registers with DataResetManager.
#pragma once

namespace velmora {

class IResettableEntity {
public:
    virtual ~IResettableEntity() = default;

    // Back to the start of a new game.
    virtual void ResetEntity() = 0;
    // Lower runs first.
    virtual int GetResetPriority() const { return 0; }
};

} // namespace velmora
