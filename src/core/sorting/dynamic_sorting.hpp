// What a sprite owner on the floor gives the sorting manager: the height that decides its order, and where to put it.
#pragma once

#include "engine/math/vector.hpp"

namespace velmora {

class IDynamicSorting {
public:
    virtual ~IDynamicSorting() = default;

    // The band: every item of a higher band is in front of every item of a lower one. Coins take -100.
    virtual int GetPriority() const { return 0; }
    // The implementer writes the order to its renderers.
    virtual void UpdateSortingOrder(int sortingOrder) = 0;
    // As a rule the object's foot: whatever stands lower on the screen is drawn in front.
    virtual Vec2 GetPosition() const = 0;
};

} // namespace velmora
