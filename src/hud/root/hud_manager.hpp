// The root of the in-game HUD: builds its presenters, and owns the HUD state and the lock on it.
#pragma once

#include "core/framework/hud_state.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "hud/counters/passive_income.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/root/screen_click_listener.hpp"
#include "hud/side_hub/side_hub.hpp"

namespace velmora {

class HudManager : public ManagerSingleton<HudManager>,
                   public IInitializable,
                   public IRebootListener,
                   public IResettableEntity {
public:
    explicit HudManager(SceneObject& object);
    ~HudManager() override;

    void Initialize() override;
    bool IsInitialized() const { return _widgets != nullptr; }

    HudState CurrentState() const { return _currentState; }
    // Ignored while the HUD is locked.
    void ChangeHudState(HudState newState);
    void SetLockMechanism(bool isLocked) { _isLockedOnState = isLocked; }
    // Always notifies: the choice itself is kept with the workshop's data.
    void ChangeHudStyle(HudStyle hudStyle) { OnHudStyleChanged(hudStyle); }

    void OpenSidePanel();
    void OpenPauseMenu();
    void ShowPassiveIncome(const PassiveIncomeData& data);

    // These build the HUD when start-up has not yet done so.
    DescriptionHubPresenter& Descriptions();
    SideHubPresenter& SideHub();
    ScreenClickListener& ScreenClicks();

    void OnRebootReset() override;
    void ResetEntity() override;

    Event<HudState> OnHudStateChanged;
    Event<HudStyle> OnHudStyleChanged;

private:
    struct Widgets;

    Widgets& Built();

    std::unique_ptr<Widgets> _widgets;
    bool _isLockedOnState = false;
    HudState _currentState = HudState::None;
};

} // namespace velmora
