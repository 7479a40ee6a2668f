// The sliding side panel, with four shop windows behind four tabs.
#pragma once

#include "core/framework/mvp.hpp"
#include "hud/side_hub/side_hub_window.hpp"

namespace velmora {

class SideHubPresenter {
public:
    void OpenPanel() { _isOpen = true; }
    void ClosePanel() { _isOpen = false; }
    bool IsOpen() const { return _isOpen; }

    WindowType CurrentOpenWindow() const { return _currentOpenWindow; }
    void SetOpenWindow(WindowType windowType, bool /*invokeEffects*/) { _currentOpenWindow = windowType; }

    // The poop-shop window, which the Mucko machine tutorial holds at the top; null until the hub builds it.
    SideHubWindow* PoopWindowPresenter() const { return _poopWindowPresenter; }

    Event<WindowType> OnWindowChanged;

private:
    SideHubWindow* _poopWindowPresenter = nullptr;
    WindowType _currentOpenWindow = WindowType::Items;
    bool _isOpen = false;
};

} // namespace velmora
