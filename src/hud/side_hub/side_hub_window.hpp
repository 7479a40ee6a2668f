// What the side hub needs of each of its four windows.
#pragma once

#include "engine/base/event.hpp"

#include <memory>

namespace velmora {

class SceneObject;

enum class WindowType { Items = 0, Upgrades = 1, Prestige = 2, Poop = 3 };

class SideHubWindow {
public:
    virtual ~SideHubWindow() = default;

    virtual void SetActivation(bool isActive) = 0;
    // Back to its first view.
    virtual void Reset() = 0;
    // Whether the player could buy something here now, which lights the tab's dot.
    virtual bool HasOffer() const = 0;
    // Holds the list at a position (1 is the top) while a tutorial points into it.
    virtual void SetLocknessForScroll(bool /*isLocked*/, float /*position*/) {}

    // After any change that may turn HasOffer; the hub then tests the dot again.
    Event<> OnWindowRefreshed;
};

// Builds the window of that type over its frame, which fills the hub below the tabs; null while that window does not
// exist yet, and then its tab stays hidden. Defined with the side hub.
std::unique_ptr<SideHubWindow> BuildSideHubWindow(WindowType type, SceneObject& frame);

} // namespace velmora
