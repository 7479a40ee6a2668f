// The screen panel of the Mucko machine: spin and exit, Stop and Continue, the bets, the payout table, the reward
// rows of a win and the three balances. The manager feeds it and decides which buttons show; its buttons call the
// manager back.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/math/color.hpp"
#include "engine/tween/tween.hpp"
#include "progression/mucko/mucko_machine_data.hpp"

#include <optional>

namespace velmora {

namespace ui {
class Box;
class Button;
class Canvas;
class Image;
class Label;
class Layout;
class ScrollView;
} // namespace ui

class CurrencyView;
class CurrencyPresenter;
class MuckoMachineRewardSpawner;

enum class MainHubButtonState { Squish = 0, Hover = 1, Normal = 2 };

// --- Spin and exit ---------------------------------------------------------------------------------------------

struct SpinButtonData {
    Money Cost = 0;
    MainHubButtonState State = MainHubButtonState::Normal;
};

struct ExitButtonData {
    MainHubButtonState State = MainHubButtonState::Normal;
};

// The squish and hover widths of the spin and exit buttons, eased to whenever their state changes.
class MainHubButtonWidths {
public:
    float NormalWidth = 0.f;
    float HoveredWidth = 0.f;
    float SquishedWidth = 0.f;
    float WidthTransitionDuration = 0.15f;

    float WidthOf(MainHubButtonState state) const;
    MainHubButtonState LastApplied() const { return _lastApplied; }
    // Eases the box's width when the state differs from the last applied one; true when it started to.
    bool Apply(ui::Box& box, const Owner& owner, MainHubButtonState state);

    Event<> OnNormal;
    Event<> OnHovered;
    Event<> OnSquished;

private:
    MainHubButtonState _lastApplied = MainHubButtonState::Normal;
    Tween _resize;
};

class SpinButtonView : public BaseView<SpinButtonData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const SpinButtonData& data) override;
    ui::Button& GetButton() const { return *_button; }
    const ui::Label& CostLabel() const { return *_cost; }

    MainHubButtonWidths Widths;
    Color AffordableColor = Color::White();
    Color UnaffordableColor{1.f, 0.f, 0.f, 1.f};

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
    Handle<ui::Label> _cost;
};

class SpinButtonPresenter : public Presenter<SpinButtonData, SpinButtonView> {
public:
    SpinButtonPresenter(SpinButtonData data, SpinButtonView& view);

    void SetCost(Money cost);
    void SetState(MainHubButtonState state);
    // Takes the stake and starts the spin, or refuses when the Poop balance is short.
    void Click();

    Event<> OnSpinButtonClicked;
    Event<> OnHoverStart;
    Event<> OnHoverEnd;
};

class ExitButtonView : public BaseView<ExitButtonData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const ExitButtonData& data) override;
    ui::Button& GetButton() const { return *_button; }

    MainHubButtonWidths Widths;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
};

class ExitButtonPresenter : public Presenter<ExitButtonData, ExitButtonView> {
public:
    ExitButtonPresenter(ExitButtonData data, ExitButtonView& view);

    void SetState(MainHubButtonState state);
    void Click();

    Event<> OnClick;
    Event<> OnHoverStart;
    Event<> OnHoverEnd;
};

struct MainButtonsHubData {
    bool IsActive = true;
    Money SpinCost = 5;
};

class MainButtonsHubView : public BaseView<MainButtonsHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const MainButtonsHubData& data) override;
    SpinButtonView& SpinButton() const { return *_spin; }
    ExitButtonView& ExitButton() const { return *_exit; }

protected:
    void OnInit() override;

private:
    Handle<SpinButtonView> _spin;
    Handle<ExitButtonView> _exit;
};

class MainButtonsHubPresenter : public Presenter<MainButtonsHubData, MainButtonsHubView> {
public:
    MainButtonsHubPresenter(MainButtonsHubData data, MainButtonsHubView& view);

    void Show();
    void Hide();
    void SetSpinCost(Money cost);
    SpinButtonPresenter& SpinButton() { return _spin; }
    ExitButtonPresenter& ExitButton() { return _exit; }

private:
    ExitButtonPresenter _exit;
    SpinButtonPresenter _spin;
};

// --- Stop and Continue -----------------------------------------------------------------------------------------

struct StopSpinButtonData {};
struct ContinueButtonData {};

// One big button that pops in whenever it is shown.
template <class T>
class MuckoBigButtonView : public BaseView<T> {
public:
    using BaseView<T>::BaseView;

    void UpdateDisplay(const T&) override {}
    ui::Button& GetButton() const { return *_button; }

protected:
    void OnShow() override;
    Handle<ui::Button> _button;
    Tween _pop;
};

class StopSpinButtonView : public MuckoBigButtonView<StopSpinButtonData> {
public:
    using MuckoBigButtonView::MuckoBigButtonView;

protected:
    void OnInit() override;
};

class StopSpinButtonPresenter : public Presenter<StopSpinButtonData, StopSpinButtonView> {
public:
    explicit StopSpinButtonPresenter(StopSpinButtonView& view);

    Event<> OnStopSpinClicked;
};

class ContinueButtonView : public MuckoBigButtonView<ContinueButtonData> {
public:
    using MuckoBigButtonView::MuckoBigButtonView;

protected:
    void OnInit() override;
};

class ContinueButtonPresenter : public Presenter<ContinueButtonData, ContinueButtonView> {
public:
    explicit ContinueButtonPresenter(ContinueButtonView& view);

    Event<> OnContinueClicked;
};

// --- Bets ------------------------------------------------------------------------------------------------------

struct BetOptionData {
    MuckoMachineBetType BetType = MuckoMachineBetType::BetOption_1;
    bool IsSelected = false;
    // The spin price of this bet, in Poop.
    int Amount = 0;
};

class BetOptionView : public BaseView<BetOptionData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const BetOptionData& data) override;
    ui::Button& GetButton() const { return *_button; }
    const ui::Label& AmountLabel() const { return *_amount; }
    // Which option of the four it is; set before it is initialized.
    int Index = 0;

    Event<> OnSelected;
    Event<> OnDeselected;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
    Handle<ui::Label> _amount;
    Handle<ui::Image> _chip;
    std::optional<bool> _shownSelected;
    Tween _effect;
};

class BetOptionPresenter : public Presenter<BetOptionData, BetOptionView> {
public:
    BetOptionPresenter(BetOptionData data, BetOptionView& view);

    Event<BetOptionPresenter&> OnClick;
};

struct BetOptionHubData {
    std::vector<BetOptionData> BetOptions;
};

class BetOptionHubView : public BaseView<BetOptionHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const BetOptionHubData&) override {}
    // One for each bet, in the bets' order.
    const std::vector<Handle<BetOptionView>>& BetOptionViews() const { return _options; }

protected:
    void OnInit() override;

private:
    std::vector<Handle<BetOptionView>> _options;
};

class BetOptionHubPresenter : public Presenter<BetOptionHubData, BetOptionHubView> {
public:
    BetOptionHubPresenter(BetOptionHubData data, BetOptionHubView& view);

    void Update(BetOptionHubData data);
    std::size_t OptionCount() const { return _options.size(); }

private:
    void Refresh();

    std::vector<std::unique_ptr<BetOptionPresenter>> _options;
};

// --- Payout table ----------------------------------------------------------------------------------------------

struct InfoRowContentData {
    int MatchCount = 0;
    std::string PayoutInfo;
};

class InfoRowContentView : public BaseView<InfoRowContentData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const InfoRowContentData& data) override;
    const ui::Label& MatchCountLabel() const { return *_matchCount; }
    const ui::Label& PayoutLabel() const { return *_payout; }

protected:
    void OnInit() override;

private:
    Handle<ui::Label> _matchCount;
    Handle<ui::Label> _payout;
};

using InfoRowContentPresenter = Presenter<InfoRowContentData, InfoRowContentView>;

struct PayoutInfoRowData {
    std::string Icon;
    bool IsLocked = false;
    // Match count to what that many cells pay, in the tiers' order.
    OrderedMap<int, std::string> PayoutInfoByMatchCount;
};

class PayoutInfoRowView : public BaseView<PayoutInfoRowData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PayoutInfoRowData& data) override;
    // Made as they are first needed, and kept.
    const std::vector<Handle<InfoRowContentView>>& InfoRowContentViews() const { return _entries; }

    Event<> OnLocked;
    Event<> OnUnlocked;

protected:
    void OnInit() override;

private:
    Handle<ui::Image> _icon;
    Handle<ui::Image> _lock;
    Handle<ui::Layout> _entryContainer;
    std::vector<Handle<InfoRowContentView>> _entries;
};

class PayoutInfoRowPresenter : public Presenter<PayoutInfoRowData, PayoutInfoRowView> {
public:
    PayoutInfoRowPresenter(PayoutInfoRowData data, PayoutInfoRowView& view);

    void Update(PayoutInfoRowData data);

private:
    void Refresh();

    std::vector<std::unique_ptr<InfoRowContentPresenter>> _entries;
};

struct MuckoPayoutInfoPanelData {
    std::vector<PayoutInfoRowData> PayoutInfoRowDataList;
};

class MuckoPayoutInfoPanelView : public BaseView<MuckoPayoutInfoPanelData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const MuckoPayoutInfoPanelData& data) override;
    const std::vector<Handle<PayoutInfoRowView>>& PayoutInfoRowViews() const { return _rows; }

protected:
    void OnInit() override;

private:
    Handle<ui::ScrollView> _scroll;
    Handle<ui::Layout> _container;
    std::vector<Handle<PayoutInfoRowView>> _rows;
};

class MuckoPayoutInfoPanelPresenter : public Presenter<MuckoPayoutInfoPanelData, MuckoPayoutInfoPanelView> {
public:
    MuckoPayoutInfoPanelPresenter(std::shared_ptr<Model<MuckoPayoutInfoPanelData>> model,
                                  MuckoPayoutInfoPanelView& view);

private:
    void Refresh();

    std::vector<std::unique_ptr<PayoutInfoRowPresenter>> _rows;
};

// --- Reward rows -----------------------------------------------------------------------------------------------

struct RewardPanelInfoData {
    std::string RewardIcon;
    std::string RewardText;
    // Which symbol on how many cells; may be empty.
    std::string PayoutLineText;
};

class RewardPanelInfoView : public BaseView<RewardPanelInfoData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const RewardPanelInfoData& data) override;
    const ui::Label& AmountLabel() const { return *_amount; }
    const ui::Label& LineLabel() const { return *_line; }

protected:
    void OnInit() override;
    void OnShow() override;

private:
    Handle<ui::Image> _icon;
    Handle<ui::Label> _amount;
    Handle<ui::Label> _line;
    Tween _pop;
};

using RewardPanelInfoPresenter = Presenter<RewardPanelInfoData, RewardPanelInfoView>;

struct RewardPanelData {
    std::vector<RewardPanelInfoData> RewardInfoDataList;
};

class RewardPanelView : public BaseView<RewardPanelData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const RewardPanelData& data) override;
    const std::vector<Handle<RewardPanelInfoView>>& RewardInfoFields() const { return _rows; }
    // The headline for a win over that many cells.
    void ShowTitleFor(int matchCount);
    const ui::Label& Title() const { return *_title; }

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    Handle<ui::Layout> _container;
    Handle<ui::Label> _title;
    Handle<ui::Image> _mascot;
    std::vector<Handle<RewardPanelInfoView>> _rows;
    Tween _pop;
    Tween _cheer;
};

class RewardPanelPresenter : public Presenter<RewardPanelData, RewardPanelView> {
public:
    RewardPanelPresenter(RewardPanelData data, RewardPanelView& view);

    void Update(RewardPanelData data);

private:
    void Refresh();

    std::vector<std::unique_ptr<RewardPanelInfoPresenter>> _rows;
};

// --- The whole panel -------------------------------------------------------------------------------------------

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
    StopSpinButtonView& StopSpinButton() const { return *_stopSpinButton; }
    ContinueButtonView& ContinueButton() const { return *_continueButton; }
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
    Handle<StopSpinButtonView> _stopSpinButton;
    Handle<ContinueButtonView> _continueButton;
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
    ContinueButtonPresenter _continueButton;
    StopSpinButtonPresenter _stopSpinButton;
};

} // namespace velmora
