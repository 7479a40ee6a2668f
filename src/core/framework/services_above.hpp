// What core asks of the managers of the layers above it. Each contract here is fulfilled by one manager, which stands
// as its provider while it lives, so core reaches it without knowing it: Provided<IHudControl>::Find().
#pragma once

#include "core/framework/hud_state.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"

namespace velmora {

template <class Contract>
class Provided {
public:
    // Null before the provider exists and once it is gone.
    static Contract* Find() { return _provider.Get(); }
    static void Provide(Handle<Contract> provider) { _provider = std::move(provider); }

private:
    static inline Handle<Contract> _provider;
};

enum class CursorState { OnGameScreen = 0, OnUI = 1, None = 2 };

// The game's own cursor, with its hover circle (CursorBehavior).
class IGameCursor {
public:
    virtual bool IsHoveringActive() const = 0;
    // Nothing while the hover circle has not been built.
    virtual void SetHoverPresenterActiveness(bool isActive) = 0;
    virtual void SwitchCursorState(CursorState state) = 0;
    virtual void RefreshCursorState() = 0;
    // The player's preference, which gates every haptic of the game.
    virtual bool IsHapticFeedbackEnabled() const = 0;

protected:
    ~IGameCursor() = default;
};

// The HUD's state (HudManager).
class IHudControl {
public:
    virtual HudState CurrentState() const = 0;
    virtual void ChangeHudState(HudState newState) = 0;
    virtual void ChangeHudStyle(HudStyle style) = 0;

protected:
    ~IHudControl() = default;
};

// Whether a lesson holds the floor (TutorialManager).
class ITutorialStatus {
public:
    virtual bool IsThereActiveTutorial() const = 0;

protected:
    ~ITutorialStatus() = default;
};

// The skill-tree panel of the prestige reboot (RebootManager).
class IRebootPanelStatus {
public:
    virtual bool IsPanelActive() const = 0;

    Event<bool> OnPanelActivationChanged;

protected:
    ~IRebootPanelStatus() = default;
};

// The floor's jackpots, by machine id (SlotMachinesManager).
class IJackpotAnnouncer {
public:
    Event<int> OnJackpotHit;
    Event<int> OnMegaJackpotHit;

protected:
    ~IJackpotAnnouncer() = default;
};

} // namespace velmora
