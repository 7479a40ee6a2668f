// The machine in the cellar that ends the story: shown by its own state, it leads to one of the two endings.
#pragma once

#include "engine/scene/scene_object.hpp"

namespace velmora {

class EndGameMachineManager : public Component {
public:
    using Component::Component;

    // Starts the finale and returns at once.
    void Show() { OnEndGameMachineActivated(); }

    Event<> OnEndGameMachineActivated;
    // Just before the machine is released.
    Event<> OnEndGameMachineDeactivated;
};

} // namespace velmora
