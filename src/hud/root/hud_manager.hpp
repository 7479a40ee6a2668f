// The root of the in-game HUD: builds its presenters, owns the HUD state with the lock on it and the HUD style, and
// puts the windows back to their first view at a reboot or a full reset.
#pragma once

#include "core/framework/hud_state.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/framework/services_above.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "hud/counters/passive_income.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/side_hub/side_hub.hpp"

namespace velmora {

namespace ui {
class Button;
}

class ActiveSkillsHubPresenter;
class CurrencyPresenter;
class InfoTabController;
class RamCapacityFieldPresenter;
class ScreenClickListener;

class HudManager : public ManagerSingleton<HudManager>,
                   public IInitializable,
                   public IRebootListener,
                   public IResettableEntity,
                   public IHudControl {
public:
    explicit HudManager(SceneObject& object);
    ~HudManager() override;

    void Initialize() override;
    bool IsInitialized() const;

    HudState CurrentState() const override { return _currentState; }
    // Ignored while the HUD is locked, and for the state it is in.
    void ChangeHudState(HudState newState) override;
    void SetLockMechanism(bool isLocked) { _isLockedOnState = isLocked; }
    bool IsLocked() const { return _isLockedOnState; }
    // Always notifies: the choice itself is kept with the workshop's data.
    void ChangeHudStyle(HudStyle hudStyle) override { OnHudStyleChanged(hudStyle); }
    HudStyle CurrentStyle() const { return _currentStyle; }
    // Ends a running fade in or out at once: a screen that opens over the HUD must not have it fading behind.
    void FinishFade();

    void OpenSidePanel();
    void OpenPauseMenu();
    // One pop-up for each call, even several in a frame.
    void ShowPassiveIncome(const PassiveIncomeData& data);
    std::size_t PassiveIncomePopUpCount() const;

    // The description stack exists from first use, so that states may clear it before start-up built the rest.
    DescriptionHubPresenter& Descriptions();
    // These build the HUD when start-up has not yet done so.
    SideHubPresenter& SideHub();
    ScreenClickListener& ScreenClicks();
    CurrencyPresenter& GoldCurrencyPresenter();
    CurrencyPresenter& PoopCurrencyPresenter();
    CurrencyPresenter& RamCurrencyPresenter();
    RamCapacityFieldPresenter& RamCapacityPresenter();
    InfoTabController& InfoTab();
    // Null while that screen does not exist yet.
    ui::Button* HudButton(std::string_view id) const;
    ActiveSkillsHubPresenter* ActiveSkills() const;

    void OnRebootReset() override;
    void ResetEntity() override;

    Event<HudState> OnHudStateChanged;
    Event<HudStyle> OnHudStyleChanged;

private:
    struct Base;
    struct Widgets;

    Base& BuiltBase();
    Widgets& Built();
    void ShowHud(bool active);
    void PingForEndGameMachine();
    void ApplyStyle(HudStyle style);

    std::unique_ptr<Base> _base;
    std::unique_ptr<Widgets> _widgets;
    bool _isLockedOnState = false;
    HudState _currentState = HudState::None;
    HudStyle _currentStyle = HudStyle::Default;
};

} // namespace velmora
