// The screen panel of the Mucko machine: spin and exit, Stop and Continue, the bets, the payout table, the reward
// rows of a win and the three balances. The manager feeds it and decides which buttons show; its buttons call the
// manager back.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_fwd.hpp"
#include "progression/mucko/panel/bet_option_hub.hpp"
#include "progression/mucko/panel/main_buttons_hub.hpp"
#include "progression/mucko/panel/mucko_big_button.hpp"
#include "progression/mucko/panel/mucko_payout_info_panel.hpp"
#include "progression/mucko/panel/payout_info_row.hpp"
#include "progression/mucko/panel/reward_panel.hpp"
#include "progression/mucko/panel/reward_panel_info.hpp"

#include <memory>
#include <vector>

namespace velmora {

class CurrencyView;
class CurrencyPresenter;
class MuckoMachineRewardSpawner;

struct MuckoMachinePanelData {
    std::shared_ptr<Model<MuckoPayoutInfoPanelData>> PayoutInfoPanel =
        std::make_shared<Model<MuckoPayoutInfoPanelData>>();
};

class MuckoMachinePanelView : public BaseView<MuckoMachinePanelData> {
public:
    using BaseView::BaseView;

    // Under the parent, hidden until the machine opens: a backdrop canvas below the cabinet's, and one above it for
    // the controls and the falling prizes.
    static MuckoMachinePanelView& Build(SceneObject& parent);
    // The panel built last, for scripts and tools; null before one is built and after it is destroyed.
    static MuckoMachinePanelView* Current();

    void UpdateDisplay(const MuckoMachinePanelData&) override {}

    MainButtonsHubView& MainButtonsHub() const { return *_mainButtonsHub; }
    MuckoBigButton& StopSpinButton() const { return *_stopSpinButton; }
    MuckoBigButton& ContinueButton() const { return *_continueButton; }
    MuckoPayoutInfoPanelView& PayoutInfoPanel() const { return *_payoutInfoPanel; }
    RewardPanelView& RewardPanel() const { return *_rewardPanel; }
    CurrencyView& MuckoCurrency() const { return *_muckoCurrency; }
    CurrencyView& RamCurrency() const { return *_ramCurrency; }
    CurrencyView& GoldCurrency() const { return *_goldCurrency; }
    BetOptionHubView& BetOptionHub() const { return *_betOptionHub; }
    // The props of a win fall here, in front of the machine.
    MuckoMachineRewardSpawner& RewardSpawner() const { return *_rewardSpawner; }
    // The room the cabinet has between the tables and the buttons; a box on the controls' canvas, which the cabinet's
    // own canvas can match.
    ui::Box& MachineArea() const { return *_machineArea; }

protected:
    void OnInit() override;

private:
    Handle<MainButtonsHubView> _mainButtonsHub;
    Handle<MuckoBigButton> _stopSpinButton;
    Handle<MuckoBigButton> _continueButton;
    Handle<MuckoPayoutInfoPanelView> _payoutInfoPanel;
    Handle<RewardPanelView> _rewardPanel;
    Handle<CurrencyView> _muckoCurrency;
    Handle<CurrencyView> _ramCurrency;
    Handle<CurrencyView> _goldCurrency;
    Handle<BetOptionHubView> _betOptionHub;
    Handle<MuckoMachineRewardSpawner> _rewardSpawner;
    Handle<ui::Box> _machineArea;
};

class MuckoMachinePanelPresenter : public Presenter<MuckoMachinePanelData, MuckoMachinePanelView> {
public:
    MuckoMachinePanelPresenter(std::shared_ptr<Model<MuckoMachinePanelData>> model, MuckoMachinePanelView& view);
    ~MuckoMachinePanelPresenter() override;

    // Spin and exit, with the price refreshed; Stop and Continue hidden.
    void ShowMainButtonsHub();
    void ShowStopSpinButton();
    void ShowContinueButton();
    void HideAllButtons();
    void UpdateBets(BetOptionHubData data);
    void UpdatePayoutsPanel(std::vector<PayoutInfoRowData> rows);
    // The payout table in place of the reward rows.
    void ShowPayoutInfoPanel();
    void UpdateRewardsPanel(std::vector<RewardPanelInfoData> rows);
    // The reward rows in place of the payout table.
    void ShowRewardPanel();
    // The spin button's price from the manager's selected bet.
    void RefreshSpinPrice();

    MainButtonsHubPresenter& MainButtonsHub() { return _mainButtonsHub; }
    BetOptionHubPresenter& BetOptionHub() { return _betOptionHub; }

private:
    MuckoPayoutInfoPanelPresenter _payoutInfoPanel;
    MainButtonsHubPresenter _mainButtonsHub;
    std::unique_ptr<CurrencyPresenter> _mucko;
    std::unique_ptr<CurrencyPresenter> _ram;
    std::unique_ptr<CurrencyPresenter> _gold;
    BetOptionHubPresenter _betOptionHub;
    RewardPanelPresenter _rewardPanel;
};

} // namespace velmora
