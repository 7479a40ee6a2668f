// The rolling credits, which a held press skips; they return to the menu when they end.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class CreditsHandler : public Component, public IInitializable {
public:
    using Component::Component;

    void Initialize() override { OnCreditsStarted(); }

    Event<> OnCreditsStarted;
};

} // namespace velmora
