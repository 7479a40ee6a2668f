// The animation of one of the two endings; when it has played it hands over to the credits.
#pragma once

#include "engine/scene/scene_object.hpp"

namespace velmora {

class EndingAnimPanel : public Component {
public:
    using Component::Component;
};

} // namespace velmora
