// The base of every full-screen menu: a canvas of its own that the popup stack opens, closes and hides.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace velmora {

namespace ui {
class Box;
class Canvas;
class Control;
} // namespace ui

// What one popup switches off while it is open; each popup holds its own.
class BasePopupAddOn {
public:
    virtual ~BasePopupAddOn() = default;
    virtual void OnPopupOpened() = 0;
    virtual void OnPopupClosed() = 0;
};

// Game input off while open, and on again after, whatever it was before.
class PopupInputPauseAddOn : public BasePopupAddOn {
public:
    void OnPopupOpened() override;
    void OnPopupClosed() override;
};

class PopupPanZoomLockAddOn : public BasePopupAddOn {
public:
    void OnPopupOpened() override;
    void OnPopupClosed() override;

private:
    bool _wasZoomActive = false;
    bool _wasPanActive = false;
};

// Mutes the effects, which stay muted while the reboot panel is open.
class PopupPauseSfxAudioGroup : public BasePopupAddOn {
public:
    void OnPopupOpened() override;
    void OnPopupClosed() override;
};

// Marks a popup that hides the HUD while it is shown.
class PopupHudStateChangeAddOn : public BasePopupAddOn {
public:
    void OnPopupOpened() override {}
    void OnPopupClosed() override {}
};

class PopupBaseBehaviour;

// Stops the game clock while open. Closed under a popup that it pushed, it holds on until the player is back on the
// floor, and a stack closed all at once lets go.
class PopupClockHoldAddOn : public BasePopupAddOn {
public:
    explicit PopupClockHoldAddOn(const PopupBaseBehaviour& popup) : _popup(popup) {}
    void OnPopupOpened() override;
    void OnPopupClosed() override;

private:
    void Release();

    const PopupBaseBehaviour& _popup;
    float _scale = 1.f;
    bool _isHolding = false;
    Subscription _stackEmptied;
};

class PopupCommVoteHubAddOn : public BasePopupAddOn {
public:
    void OnPopupOpened() override {}
    void OnPopupClosed() override {}
};

struct PopupEvents {
    Event<> OnOpen;
    Event<> OnBeforeClose;
    Event<> OnAfterClose;
    Event<> OnLoseFocus;
    Event<> OnReGainFocus;
};

class PopupBaseBehaviour : public Component, public IInitializable {
public:
    // Builds its own canvas, in front of the HUD.
    explicit PopupBaseBehaviour(SceneObject& object);

    // Builds the popup, hides it and collects its controls. The popup manager calls it once.
    void Initialize() override;
    void DeInitialize() { OnDeInit(); }

    bool IsOpen() const { return _isOpen; }
    void Open();
    // Returns at once; the popup hides as soon as it is ready to be closed.
    void Close();
    // Hidden under the popup above it, still open.
    void LoseFocus();
    void ReGainFocus();
    // A closing animation may hold the close back with false.
    void SetReadyToBeClosed(bool isReady) { _isReadyToBeClosed = isReady; }

    template <class T>
    bool HasAddOn() const {
        return std::ranges::any_of(_popupAddOns, [](const auto& addOn) { return dynamic_cast<T*>(addOn.get()); });
    }
    // Add-ons run in the order they are added.
    template <class T, class... Args>
    T& AddAddOn(Args&&... args) {
        return static_cast<T&>(*_popupAddOns.emplace_back(std::make_unique<T>(std::forward<Args>(args)...)));
    }

    ui::Canvas& Canvas() const { return _canvas; }

    PopupEvents Events;

protected:
    // Builds the popup's widgets on its canvas.
    virtual void OnInit() {}
    virtual void OnDeInit() {}
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnLoseFocus() { SetActivation(false); }
    virtual void OnRegainFocus() { SetActivation(true); }

    void SetActivation(bool isActive);
    // Each opening pops this frame in, with the theme's opening sound.
    void PopInOnOpen(ui::Box& frame) { _popInFrame = &frame; }

private:
    Task<> CloseWhenReady();

    ui::Canvas& _canvas;
    std::vector<std::unique_ptr<BasePopupAddOn>> _popupAddOns;
    std::vector<Handle<ui::Control>> _selectables;
    bool _isOpen = false;
    bool _isReadyToBeClosed = true;
    ui::Box* _popInFrame = nullptr;
    Tween _popIn;
};

} // namespace velmora
