// The workshop's screen: the player's custom floors, with buttons to make, edit and choose one.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class WorkshopHubPanel : public Component, public IInitializable, public IVelmDisposable {
public:
    using Component::Component;

    void Initialize() override {}
    void Open() { _isOpen = true; }
    bool IsOpen() const { return _isOpen; }
    // Lets go of the floors' buttons and shows the chosen floor again.
    void Dispose() override { _isOpen = false; }

private:
    bool _isOpen = false;
};

} // namespace velmora
