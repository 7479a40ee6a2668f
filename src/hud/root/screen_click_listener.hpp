// Catches the presses that land outside an open panel of the HUD.
#pragma once

#include "engine/scene/scene_object.hpp"

namespace velmora {

class ScreenClickListener : public Component {
public:
    using Component::Component;

    void Activate() { Object().SetActive(true); }
    void Deactivate() { Object().SetActive(false); }

    Event<> OnScreenClick;
};

} // namespace velmora
