// The UI box of a HUD view's object, made on first use: views are components, not elements.
#pragma once

#include "engine/scene/scene_object.hpp"
#include "engine/ui/box.hpp"

namespace velmora {

inline ui::Box& HudBox(SceneObject& object) {
    if (ui::Box* box = ui::Box::Find(object))
        return *box;
    return object.Add<ui::Box>();
}

} // namespace velmora
