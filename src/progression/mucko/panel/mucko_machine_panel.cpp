/*
 * Assembles the machine's whole screen and switches its parts as a spin goes on. The view's OnInit
 * creates the backdrop, counters, tables, bets, buttons and reward spawner; the presenter then
 * builds a presenter for most of them and sends presses to MuckoMachineManager. From there the
 * panel is driven from outside: the Update methods replace data, and the Show methods choose which
 * table and which button the player sees. Updating a table does not show it, so the two calls are
 * separate steps.
 */
#include "progression/mucko/panel/mucko_machine_panel.hpp"

#include "economy/currency/currency_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/counters/currency_counter.hpp" // the panel shows the HUD's Poop counter
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/rewards/mucko_reward_spawner.hpp"

namespace velmora {
namespace {

// The backdrop lies under the cabinet's canvas and the controls and props over it, so that prizes fall in front.
constexpr int kBackdropCanvasOrder = 15;
constexpr int kPanelCanvasOrder = 45;

// The HUD's counter view; its presenter builds it, and then it takes the panel's plate.
CurrencyView& AddCounter(ui::Layout& row, std::string name) {
    CurrencyView& view = row.Object().AddChild(std::move(name)).Add<CurrencyView>();
    return view;
}

// Build overwrites this each time, so Current gives the panel built last.
Handle<MuckoMachinePanelView> gLastBuiltPanel;

} // namespace

MuckoMachinePanelView& MuckoMachinePanelView::Build(SceneObject& parent) {
    MuckoMachinePanelView& view = parent.AddChild("MuckoMachinePanel").Add<MuckoMachinePanelView>();
    gLastBuiltPanel = view;
    return view;
}

MuckoMachinePanelView* MuckoMachinePanelView::Current() {
    return gLastBuiltPanel.Get();
}

void MuckoMachinePanelView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    // The machine's own room: it hides the floor, and takes the presses that would reach it.
    SceneObject& room = Object().AddChild("MuckoMachineBackdrop");
    room.Add<ui::Canvas>(kBackdropCanvasOrder);
    ui::Image& backdrop = ui::AddImage(room, Sprite(look.Backdrop), {}, "Backdrop");
    backdrop.GetBox().Stretch();
    // The picture may distort to cover a screen of any shape, which leaves no strip where the
    // floor would show through.
    backdrop.PreserveAspect = false;

    SceneObject& root = Object().AddChild("MuckoMachineControls");
    root.Add<ui::Canvas>(kPanelCanvasOrder);

    ui::Box& machine = ui::AddBox(root, "MachineArea");
    machine.Place(ui::kCenter, look.MachineAreaOffset, look.MachineAreaSize);
    _machineArea = machine;

    ui::Layout& counters = ui::AddRow(root, 14.f);
    // The zero size is only a start: FitContent below lets the row take its size from the
    // counters.
    counters.GetBox().Place(ui::kTopLeft, {look.Margin, look.Margin}, {0.f, 0.f}).SetPivot(ui::kTopLeft);
    counters.GetBox().FitContent(true, true);
    _muckoCurrency = AddCounter(counters, "MuckoCounter");
    _ramCurrency = AddCounter(counters, "RamCounter");
    _goldCurrency = AddCounter(counters, "GoldCounter");

    // The payout table and the reward rows take turns on the left, under the counters and down to the bottom.
    const float tableTop = look.Margin + look.TableTop;
    // The anchors span the parent's full height, so the height given here is added to that span.
    // With a margin of 40, a tableTop of 160 and a parent 1000 high, the box gets 1000 - 160 - 40
    // = 800 and ends 40 above the bottom.
    auto addTable = [&](std::string name) -> ui::Box& {
        return root.AddChild(std::move(name))
            .Add<ui::Box>()
            .SetAnchors(ui::kTopLeft, ui::kBottomLeft)
            .SetPivot(ui::kTopLeft)
            .SetPosition({look.Margin, tableTop})
            .SetSize({look.TableWidth, -tableTop - look.Margin});
    };
    _payoutInfoPanel = addTable("PayoutInfoPanel").Object().Add<MuckoPayoutInfoPanelView>();
    // At most three rows: on a tall screen it keeps its height rather than stand mostly empty.
    ui::Box& rewards = addTable("RewardPanel");
    // Moving both anchors to the top left makes the size absolute, where it was relative to the
    // parent's height. The position from addTable still holds.
    rewards.SetAnchor(ui::kTopLeft).SetSize({look.TableWidth, look.RewardPanelHeight});
    _rewardPanel = rewards.Object().Add<RewardPanelView>();

    SceneObject& bets = root.AddChild("BetOptionHub");
    // Half the difference in width centres the bets over the spin button. With a margin of 40, a
    // spin button 400 wide and bets 300 wide, the column sits 90 from the right edge, and both
    // centres lie 240 from it. Vertically it clears the button by two bet spacings.
    bets.Add<ui::Box>()
        .SetAnchor(ui::kBottomRight)
        .SetPivot(ui::kBottomRight)
        .SetPosition({-look.Margin - (look.SpinButtonSize.x - look.BetSize.x) * 0.5f,
                      -look.Margin - look.SpinButtonSize.y - look.BetSpacing * 2.f})
        .FitContent(true, true);
    _betOptionHub = bets.Add<BetOptionHubView>();

    SceneObject& hub = root.AddChild("MainButtonsHub");
    // The hub covers the whole canvas because its children anchor to opposite corners of it: exit
    // at the top right, spin at the bottom right.
    hub.Add<ui::Box>().Stretch();
    _mainButtonsHub = hub.Add<MainButtonsHubView>();
    // Stop and Continue take the spin button's place, so that one thumb finds each in turn.
    auto addBigButton = [&](std::string name) -> SceneObject& {
        SceneObject& object = root.AddChild(std::move(name));
        object.Add<ui::Box>()
            .SetAnchor(ui::kBottomRight)
            .SetPivot(ui::kBottomRight)
            .SetPosition({-look.Margin, -look.Margin});
        return object;
    };
    _stopSpinButton = addBigButton("StopSpinButton").Add<MuckoBigButton>("mucko.stop", "Mucko.Stop", look.SpinTextSize);
    _continueButton =
        addBigButton("ContinueButton").Add<MuckoBigButton>("mucko.continue", "Mucko.Continue", look.ContinueTextSize);

    SceneObject& drops = root.AddChild("RewardSpawnPoint");
    // A point of no size at the same centre offset as the machine area, so the spawner's origin
    // moves with the machine when the look changes.
    ui::Box& spawnPoint = drops.Add<ui::Box>().Place(ui::kCenter, look.MachineAreaOffset, {0.f, 0.f});
    _rewardSpawner = drops.Add<MuckoMachineRewardSpawner>(spawnPoint, MuckoRewardsLook::Current());
    // The panel starts hidden, so whoever builds it has to show it.
    Hide();
}

// The base is built first, since the child presenters take their views from the getters that
// OnInit fills. The payout table shares the model held in this panel's data, while the others get
// models of their own. The price of 5 is a placeholder until RefreshSpinPrice asks the manager.
MuckoMachinePanelPresenter::MuckoMachinePanelPresenter(std::shared_ptr<Model<MuckoMachinePanelData>> model,
                                                       MuckoMachinePanelView& view)
    : Presenter(std::move(model), view), _payoutInfoPanel(Data().PayoutInfoPanel, view.PayoutInfoPanel()),
      _mainButtonsHub(MainButtonsHubData{true, 5}, view.MainButtonsHub()),
      _betOptionHub(BetOptionHubData{}, view.BetOptionHub()), _rewardPanel(RewardPanelData{}, view.RewardPanel()) {
    // Stop and Continue keep no state of their own, so the panel answers their presses itself.
    view.ContinueButton().Initialize();
    // Initialize has to come before this, because GetButton dereferences a handle that the
    // button's OnInit sets.
    Listen(view.ContinueButton().GetButton().OnClick, [] { MuckoMachineManager::Instance().SkipRewardsSequence(); });
    view.StopSpinButton().Initialize();
    Listen(view.StopSpinButton().GetButton().OnClick, [] { MuckoMachineManager::Instance().StopSpin(); });
    CurrencyManager& wallet = CurrencyManager::Instance();
    const std::string& plate = MuckoPanelLook::Current().CounterPlate;
    auto counter = [&wallet, &plate](CoinType type, CurrencyView& counterView, std::string_view icon) {
        auto presenter = std::make_unique<CurrencyPresenter>(
            CurrencyCounterData{type, wallet.GetCurrencyAmount(type), true}, counterView);
        counterView.SetLook(plate, icon);
        return presenter;
    };
    _mucko = counter(CoinType::Poop, view.MuckoCurrency(), "icons/Poop_Icon");
    _ram = counter(CoinType::RAM, view.RamCurrency(), "icons/RAM_Icon");
    _gold = counter(CoinType::Gold, view.GoldCurrency(), "icons/Gold_Icon");
    // The reward panel's title follows the manager's matches directly, without passing through the
    // panel's model.
    Listen(MuckoMachineManager::Instance().OnMatchAppeared,
           [this](int matchCount) { View().RewardPanel().ShowTitleFor(matchCount); });
    // Leaves the payout table and the idle buttons as the starting layout, the same one that
    // ShowPayoutInfoPanel and ShowMainButtonsHub return to.
    view.RewardPanel().Hide();
    view.StopSpinButton().Hide();
    view.ContinueButton().Hide();
}

// Defaulted here, where the counter header is included, so that the counters' unique_ptr members
// are destroyed with their type complete.
MuckoMachinePanelPresenter::~MuckoMachinePanelPresenter() = default;

void MuckoMachinePanelPresenter::ShowMainButtonsHub() {
    // The price is refreshed before the hub appears, so the spin button does not come back with an
    // old one.
    RefreshSpinPrice();
    _mainButtonsHub.Show();
    View().StopSpinButton().Hide();
    View().ContinueButton().Hide();
}

// This and its neighbours set all three of hub, Stop and Continue, whichever was showing before,
// so that no two of them overlap in the same corner. A new button in that place has to be added to
// each of these methods.
void MuckoMachinePanelPresenter::ShowStopSpinButton() {
    _mainButtonsHub.Hide();
    View().StopSpinButton().Show();
    View().ContinueButton().Hide();
}

void MuckoMachinePanelPresenter::ShowContinueButton() {
    _mainButtonsHub.Hide();
    View().StopSpinButton().Hide();
    View().ContinueButton().Show();
}

// Hides the exit button too, as it belongs to the hub; until another Show call the panel offers
// neither spin nor exit.
void MuckoMachinePanelPresenter::HideAllButtons() {
    _mainButtonsHub.Hide();
    View().StopSpinButton().Hide();
    View().ContinueButton().Hide();
}

void MuckoMachinePanelPresenter::UpdateBets(BetOptionHubData data) {
    _betOptionHub.GetModel().UpdateData(std::move(data));
    // The spin price depends on the chosen bet, so a change of bets has to refresh the button as
    // well.
    RefreshSpinPrice();
}

void MuckoMachinePanelPresenter::UpdatePayoutsPanel(std::vector<PayoutInfoRowData> rows) {
    // Goes through the shared model, so the table's presenter gets the rows without being called
    // here.
    Data().PayoutInfoPanel->UpdateData(MuckoPayoutInfoPanelData{std::move(rows)});
}

void MuckoMachinePanelPresenter::ShowPayoutInfoPanel() {
    View().PayoutInfoPanel().Show();
    View().RewardPanel().Hide();
}

void MuckoMachinePanelPresenter::UpdateRewardsPanel(std::vector<RewardPanelInfoData> rows) {
    _rewardPanel.GetModel().UpdateData(RewardPanelData{std::move(rows)});
}

// Mirrors ShowPayoutInfoPanel: the two tables stand in the same place, so showing one must hide
// the other.
void MuckoMachinePanelPresenter::ShowRewardPanel() {
    View().PayoutInfoPanel().Hide();
    View().RewardPanel().Show();
}

void MuckoMachinePanelPresenter::RefreshSpinPrice() {
    // The price comes from the manager and not from the bet data on screen, so the button shows
    // the manager's own figure.
    _mainButtonsHub.SetSpinCost(MuckoMachineManager::Instance().GetSpinPrice());
}

} // namespace velmora
