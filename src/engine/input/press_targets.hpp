// Lists what can be pressed, by stable id, so that a script can find a control or a world object as a player would.
#pragma once

#include "engine/base/event.hpp"
#include "engine/engine.hpp"
#include "engine/math/vector.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct PressTarget {
    std::string Id;
    Vec2 Point; // window pixels
    std::string Text;
    bool Pressable = true; // false: on screen, but disabled, covered or only a label
    bool InWorld = false;  // drawn in the world, so whatever of the UI takes the pointer there covers it
};

class PressTargets : public System {
public:
    static PressTargets& Current() { return Engine::Get<PressTargets>(); }

    // Subscribers append whatever they have on screen now. Only scripts ask, so joining costs nothing in play.
    Event<std::vector<PressTarget>&> OnCollect;

    std::vector<PressTarget> Collect();
    // Whether a window point lies under something that takes the pointer; the UI installs it.
    std::function<bool(Vec2)> IsCovered;
    bool Covers(Vec2 window) const { return IsCovered && IsCovered(window); }
    // Of several with this id, a pressable one is preferred.
    std::optional<PressTarget> Find(std::string_view id);
};

} // namespace velmora
