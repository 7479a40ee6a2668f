// Passes an animation's events on to the events that a template wires by index.
#pragma once

#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <vector>

namespace velmora {

class AnimatorEventHelper : public Component {
public:
    using Component::Component;

    // Does nothing while disabled or inactive, or for an index without an event.
    void TriggerEvent(int index) {
        if (IsActiveAndEnabled() && index >= 0 && index < std::ssize(Events))
            Events[static_cast<std::size_t>(index)]();
    }

    std::vector<Event<>> Events;
};

} // namespace velmora
