#include "progression/mucko/panel/mucko_machine_panel.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/counters/currency_counter.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/rewards/mucko_reward_spawner.hpp"

namespace velmora {
namespace {

// The backdrop lies under the cabinet's canvas and the controls and props over it, so that prizes fall in front.
constexpr int kBackdropCanvasOrder = 15;
constexpr int kPanelCanvasOrder = 45;
constexpr float kRowPadding = 10.f;

// The price is all that stands in a spin's way.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::NotAffordable};

Money PoopBalance() {
    return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop);
}

std::string PoopPrice(Money amount) {
    return StringsUtility::FormatCurrency(amount, "<sprite name=Poop_Icon>");
}

TextStyle Style(std::string_view role, float size, TextAlign align = TextAlign::Center) {
    TextStyle style = ui::Theme::Current().Text(role);
    style.Size = size;
    style.MinSize = size * 0.6f;
    style.Align = align;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Wrap = false;
    return style;
}

// A button drawn by one of the panel's skins, with its label set in the given size.
ui::Button& AddPanelButton(ui::Parent parent, std::string id, std::string labelKey, std::string_view skin, Vec2 size,
                           float textSize) {
    ui::Button& button = ui::AddButton(parent, std::move(id), std::move(labelKey), skin);
    button.GetBox().SetSize(size).FitContent(false, false);
    button.GetLabel().SetStyle(Style(ui::Theme::Current().GetSkin(skin).TextRole, textSize));
    return button;
}

// The HUD's counter view; its presenter builds it, and then it takes the panel's plate.
CurrencyView& AddCounter(ui::Layout& row, std::string name) {
    CurrencyView& view = row.Object().AddChild(std::move(name)).Add<CurrencyView>();
    return view;
}

} // namespace

// --- Spin and exit ---------------------------------------------------------------------------------------------

float MainHubButtonWidths::WidthOf(MainHubButtonState state) const {
    switch (state) {
    case MainHubButtonState::Squish:
        return SquishedWidth;
    case MainHubButtonState::Hover:
        return HoveredWidth;
    case MainHubButtonState::Normal:
        break;
    }
    return NormalWidth;
}

bool MainHubButtonWidths::Apply(ui::Box& box, const Owner& owner, MainHubButtonState state) {
    if (state == _lastApplied)
        return false;
    _resize.Kill();
    const float from = box.Size().x;
    const float to = WidthOf(state);
    Handle<ui::Box> target = box;
    _resize = tween::Progress(owner, WidthTransitionDuration, [target, from, to](float t) {
                  if (target)
                      target->SetSize({from + (to - from) * t, target->Size().y});
              }).SetEase(Ease::OutQuad);
    switch (state) {
    case MainHubButtonState::Squish:
        OnSquished();
        break;
    case MainHubButtonState::Hover:
        OnHovered();
        break;
    case MainHubButtonState::Normal:
        OnNormal();
        break;
    }
    _lastApplied = state;
    return true;
}

void SpinButtonView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box& box = ui::Box::Of(Object());
    box.SetSize(look.SpinButtonSize);
    ui::Button& button =
        AddPanelButton(Object(), "mucko.spin", "Mucko.Spin", "mucko.spin", look.SpinButtonSize, look.SpinTextSize);
    button.GetBox().Stretch();
    ui::Label& label = button.GetLabel();
    // The word above the price, inside the rim: a long one shrinks rather than reach past the button or the plate.
    const Vec2 size = look.SpinButtonSize;
    label.GetBox().Stretch({size.x * 0.06f, 8.f, size.x * 0.06f, size.y * 0.4f});
    // The price sits on a dark plate of its own, so that it reads in either colour on the red.
    ui::Image& plate = ui::AddPanel(button, "panel.inset", "CostPlate");
    plate.BlocksPointer = false;
    plate.GetBox().Stretch({size.x * 0.22f, size.y * 0.62f, size.x * 0.22f, 18.f});
    ui::Label& cost = ui::AddText(plate, "", "number");
    cost.SetStyle(Style("number", look.SpinCostSize));
    cost.GetBox().FitContent(false, false);
    cost.GetBox().Stretch({6.f, 2.f, 6.f, 2.f});
    _button = button;
    _cost = cost;
    Widths.NormalWidth = look.SpinButtonSize.x;
    Widths.HoveredWidth = look.SpinButtonSize.x * 1.06f;
    Widths.SquishedWidth = look.SpinButtonSize.x * 0.92f;
    AffordableColor = ui::Theme::Current().GetColor("cream");
    UnaffordableColor = ui::Theme::Current().GetColor("red");
}

void SpinButtonView::UpdateDisplay(const SpinButtonData& data) {
    _cost->SetText(PoopPrice(data.Cost));
    _cost->SetColor(PoopBalance() < data.Cost ? UnaffordableColor : AffordableColor);
    Widths.Apply(ui::Box::Of(Object()), *this, data.State);
}

SpinButtonPresenter::SpinButtonPresenter(SpinButtonData data, SpinButtonView& view) : Presenter(data, view) {
    ui::Button& button = view.GetButton();
    Listen(button.OnClick, [this] { Click(); });
    Listen(button.OnHover, [this] { OnHoverStart(); });
    Listen(button.OnLeave, [this] { OnHoverEnd(); });
}

void SpinButtonPresenter::SetCost(Money cost) {
    Data().Cost = cost;
    GetModel().UpdateData();
}

void SpinButtonPresenter::SetState(MainHubButtonState state) {
    Data().State = state;
    GetModel().UpdateData();
}

void SpinButtonPresenter::Click() {
    OnSpinButtonClicked();
    const Money cost = Data().Cost;
    MuckoMachineManager& machine = MuckoMachineManager::Instance();
    const Purchase spin{
        .CoinType = CoinType::Poop,
        .Price = cost,
        .Source = "MuckoMachine",
        .Detail = "Spin",
        .TriggerAnalytics = false,
    };
    if (spin.Refusal(kRefusalOrder)) {
        machine.ShowInsufficientFundsFeedback();
        // The red price already says what is short; the button shakes its head.
        tween::Shake(View().GetButton().Object(), {16.f, 0.f}, 0.3f);
        PlayRefusalFeedback({.Sound = "mucko.refuse"});
        GetModel().UpdateData();
        return;
    }
    HapticsManager::Instance().PlayPreset(HapticPreset::Success);
    spin.Pay();
    StatsManager::Instance().AddMuckoBetAmount(cost);
    machine.StartSpin();
}

void ExitButtonView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box& box = ui::Box::Of(Object());
    box.SetSize(look.ExitButtonSize);
    ui::Button& button =
        AddPanelButton(Object(), "mucko.exit", "Mucko.Exit", "mucko.exit", look.ExitButtonSize, look.ExitTextSize);
    button.GetBox().Stretch();
    _button = button;
    Widths.NormalWidth = look.ExitButtonSize.x;
    Widths.HoveredWidth = look.ExitButtonSize.x * 1.06f;
    Widths.SquishedWidth = look.ExitButtonSize.x * 0.92f;
}

void ExitButtonView::UpdateDisplay(const ExitButtonData& data) {
    Widths.Apply(ui::Box::Of(Object()), *this, data.State);
}

ExitButtonPresenter::ExitButtonPresenter(ExitButtonData data, ExitButtonView& view) : Presenter(data, view) {
    ui::Button& button = view.GetButton();
    Listen(button.OnClick, [this] { Click(); });
    Listen(button.OnHover, [this] { OnHoverStart(); });
    Listen(button.OnLeave, [this] { OnHoverEnd(); });
}

void ExitButtonPresenter::SetState(MainHubButtonState state) {
    Data().State = state;
    GetModel().UpdateData();
}

void ExitButtonPresenter::Click() {
    StateManager::Instance().ChangeState<GameMainState>();
    OnClick();
}

void MainButtonsHubView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    // Exit waits at the top corner, away from the thumb that spins.
    SceneObject& exit = Object().AddChild("ExitButton");
    exit.Add<ui::Box>().SetAnchor(ui::kTopRight).SetPivot(ui::kTopRight).SetPosition({-look.Margin, look.Margin});
    _exit = exit.Add<ExitButtonView>();
    SceneObject& spin = Object().AddChild("SpinButton");
    spin.Add<ui::Box>()
        .SetAnchor(ui::kBottomRight)
        .SetPivot(ui::kBottomRight)
        .SetPosition({-look.Margin, -look.Margin});
    _spin = spin.Add<SpinButtonView>();
}

void MainButtonsHubView::UpdateDisplay(const MainButtonsHubData& data) {
    if (data.IsActive)
        Show();
    else
        Hide();
}

MainButtonsHubPresenter::MainButtonsHubPresenter(MainButtonsHubData data, MainButtonsHubView& view)
    : Presenter(data, view), _exit(ExitButtonData{}, view.ExitButton()),
      _spin(SpinButtonData{data.SpinCost, MainHubButtonState::Normal}, view.SpinButton()) {
    // Nothing changes the buttons on hover; the widths are there for the art.
    Listen(_spin.OnHoverStart, [] {});
    Listen(_spin.OnHoverEnd, [] {});
    Listen(_exit.OnHoverStart, [] {});
    Listen(_exit.OnHoverEnd, [] {});
}

void MainButtonsHubPresenter::Show() {
    Data().IsActive = true;
    GetModel().UpdateData();
    _spin.SetState(MainHubButtonState::Normal);
    _exit.SetState(MainHubButtonState::Normal);
}

void MainButtonsHubPresenter::Hide() {
    Data().IsActive = false;
    GetModel().UpdateData();
    _spin.SetState(MainHubButtonState::Normal);
    _exit.SetState(MainHubButtonState::Normal);
}

void MainButtonsHubPresenter::SetSpinCost(Money cost) {
    Data().SpinCost = cost;
    GetModel().UpdateData();
    _spin.SetCost(cost);
}

// --- Stop and Continue -----------------------------------------------------------------------------------------

template <class T>
void MuckoBigButtonView<T>::OnShow() {
    BaseView<T>::OnShow();
    _pop.Complete();
    SceneObject& object = this->Object();
    object.SetLocalScale(0.6f);
    _pop = tween::Scale(object, 1.f, 0.25f).SetEase(Ease::OutBack);
}

void StopSpinButtonView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box::Of(Object()).SetSize(look.SpinButtonSize);
    _button =
        AddPanelButton(Object(), "mucko.stop", "Mucko.Stop", "mucko.stop", look.SpinButtonSize, look.SpinTextSize);
    _button->GetBox().Stretch();
}

StopSpinButtonPresenter::StopSpinButtonPresenter(StopSpinButtonView& view) : Presenter(StopSpinButtonData{}, view) {
    Listen(view.GetButton().OnClick, [this] {
        OnStopSpinClicked();
        MuckoMachineManager::Instance().StopSpin();
    });
}

void ContinueButtonView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box::Of(Object()).SetSize(look.SpinButtonSize);
    _button = AddPanelButton(Object(), "mucko.continue", "Mucko.Continue", "mucko.continue", look.SpinButtonSize,
                             look.ContinueTextSize);
    _button->GetBox().Stretch();
}

ContinueButtonPresenter::ContinueButtonPresenter(ContinueButtonView& view) : Presenter(ContinueButtonData{}, view) {
    Listen(view.GetButton().OnClick, [this] {
        OnContinueClicked();
        MuckoMachineManager::Instance().SkipRewardsSequence();
    });
}

// --- Bets ------------------------------------------------------------------------------------------------------

void BetOptionView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box::Of(Object()).SetSize(look.BetSize);
    ui::Button& button =
        AddPanelButton(Object(), fmt::format("mucko.bet.{}", Index), {}, "mucko.bet", look.BetSize, look.BetTextSize);
    button.GetBox().Stretch();
    const float chipSize = look.BetSize.y * 0.62f;
    const float textLeft = 28.f + chipSize + 14.f;
    ui::Label& label = button.GetLabel();
    label.SetEntry({"Mucko.BetOption", {{"number", std::to_string(Index + 1)}}});
    label.SetStyle(Style("button", look.BetTextSize, TextAlign::Left));
    // The name over the price, each in a band of its own: the price's digits and icon stand taller than the name.
    const float split = look.BetSize.y * 0.45f;
    label.GetBox().Stretch({textLeft, 8.f, 20.f, look.BetSize.y - split});
    const std::vector<SpriteRef>& chips = look.BetChipArt;
    ui::Image& chip =
        ui::AddImage(button, chips.empty() ? Sprite() : Sprite(chips[static_cast<std::size_t>(Index) % chips.size()]),
                     {chipSize, chipSize}, "Chip");
    chip.BlocksPointer = false;
    chip.PreserveAspect = true;
    chip.GetBox().Place(ui::kLeft, {26.f, 0.f}, {chipSize, chipSize}).SetPivot(ui::kLeft);
    ui::Label& amount = ui::AddText(button, "", "number");
    amount.SetStyle(Style("number", look.BetAmountSize, TextAlign::Left));
    amount.GetBox().FitContent(false, false);
    amount.GetBox().Stretch({textLeft, split, 20.f, 6.f});
    _button = button;
    _amount = amount;
    _chip = chip;
}

void BetOptionView::UpdateDisplay(const BetOptionData& data) {
    _amount->SetText(PoopPrice(data.Amount));
    _button->SetSelected(data.IsSelected);
    // Dark letters on the chosen option's gold.
    _button->GetLabel().SetStyle(
        Style(data.IsSelected ? "button.dark" : "button", MuckoPanelLook::Current().BetTextSize, TextAlign::Left));
    const bool changed = _shownSelected.has_value() && *_shownSelected != data.IsSelected;
    _shownSelected = data.IsSelected;
    if (data.IsSelected)
        OnSelected();
    else
        OnDeselected();
    if (changed && data.IsSelected) {
        _effect.Complete();
        _effect = tween::PunchScale(Object(), {0.12f, 0.12f}, 0.3f);
        PlaySound("mucko.bet");
    }
}

BetOptionPresenter::BetOptionPresenter(BetOptionData data, BetOptionView& view) : Presenter(data, view) {
    Listen(view.GetButton().OnClick, [this] { OnClick(*this); });
}

void BetOptionHubView::OnInit() {
    ui::Layout& column = Object().Add<ui::Layout>(ui::Layout::Kind::Column, MuckoPanelLook::Current().BetSpacing);
    column.SetCrossAlign(ui::Align::Center);
    column.GetBox().FitContent(true, true);
    for (int index = 0; index < static_cast<int>(kMuckoBets.size()); ++index) {
        SceneObject& option = Object().AddChild(fmt::format("BetOption{}", index + 1));
        option.Add<ui::Box>();
        BetOptionView& view = option.Add<BetOptionView>();
        view.Index = index;
        _options.push_back(view);
    }
}

BetOptionHubPresenter::BetOptionHubPresenter(BetOptionHubData data, BetOptionHubView& view)
    : Presenter(std::move(data), view) {
    Refresh();
}

void BetOptionHubPresenter::Update(BetOptionHubData data) {
    GetModel().UpdateData(std::move(data));
    Refresh();
}

void BetOptionHubPresenter::Refresh() {
    const std::vector<BetOptionData>& options = Data().BetOptions;
    const auto& views = View().BetOptionViews();
    for (std::size_t index = 0; index < options.size() && index < views.size(); ++index) {
        if (index < _options.size()) {
            _options[index]->GetModel().UpdateData(options[index]);
            continue;
        }
        auto& option = _options.emplace_back(std::make_unique<BetOptionPresenter>(options[index], *views[index]));
        Listen(option->OnClick, [](BetOptionPresenter& clicked) {
            MuckoMachineManager::Instance().SetSelectedBetType(clicked.Data().BetType);
        });
    }
}

// --- Payout table ----------------------------------------------------------------------------------------------

void InfoRowContentView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box& box = ui::Box::Of(Object());
    box.SetSize({0.f, look.PayoutEntryHeight});
    ui::Layout& row = Object().Add<ui::Layout>(ui::Layout::Kind::Row, 10.f);
    row.SetCrossAlign(ui::Align::Center);
    ui::Label& count = ui::AddText(Object(), "", "number");
    count.SetStyle(Style("number", look.PayoutEntryTextSize, TextAlign::Left));
    count.GetBox().SetSize({look.PayoutMatchWidth, look.PayoutEntryHeight});
    ui::Label& payout = ui::AddText(Object(), "", "body");
    payout.SetStyle(Style("body", look.PayoutEntryTextSize, TextAlign::Left));
    payout.GetBox().SetSize({0.f, look.PayoutEntryHeight}).SetGrow(1.f);
    _matchCount = count;
    _payout = payout;
}

void InfoRowContentView::UpdateDisplay(const InfoRowContentData& data) {
    _matchCount->SetText(fmt::format("X{}", data.MatchCount));
    // A payout text may also be a string-table key.
    if (!data.PayoutInfo.empty() && Assets::Current().Exists(AssetKind::String, data.PayoutInfo))
        _payout->SetKey(data.PayoutInfo);
    else
        _payout->SetText(data.PayoutInfo);
}

void PayoutInfoRowView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box::Of(Object()).SetSize({0.f, look.PayoutIconSize + 2.f * kRowPadding});
    ui::Image& backdrop = ui::AddPanel(Object(), "mucko.row", "Backdrop");
    backdrop.GetBox().Stretch();
    backdrop.BlocksPointer = false;
    ui::Layout& row = ui::AddRow(Object(), 16.f, ui::Insets::Symmetric(16.f, kRowPadding));
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    ui::Box& iconFrame = ui::AddBox(row, "IconFrame");
    iconFrame.SetSize({look.PayoutIconSize, look.PayoutIconSize});
    ui::Image& icon = ui::AddImage(iconFrame, {}, {look.PayoutIconSize, look.PayoutIconSize}, "Icon");
    icon.GetBox().Stretch();
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    const float lockSize = look.PayoutIconSize * 0.5f;
    ui::Image& lock = ui::AddImage(iconFrame, Sprite(look.LockArt), {lockSize, lockSize}, "Lock");
    lock.GetBox().Place(ui::kBottomRight, {4.f, 4.f}, {lockSize, lockSize}).SetPivot(ui::kBottomRight);
    lock.BlocksPointer = false;
    ui::Layout& entries = ui::AddColumn(row, 2.f);
    entries.GetBox().SetGrow(1.f).FitContent(false, true);
    entries.SetCrossAlign(ui::Align::Stretch);
    _icon = icon;
    _lock = lock;
    _entryContainer = entries;
}

void PayoutInfoRowView::UpdateDisplay(const PayoutInfoRowData& data) {
    _icon->Art = data.Icon.empty() ? Sprite() : Sprite(data.Icon);
    _icon->Tint = data.IsLocked ? Color{0.35f, 0.3f, 0.42f, 1.f} : Color::White();
    _lock->Object().SetActive(data.IsLocked);
    while (_entries.size() < data.PayoutInfoByMatchCount.size()) {
        SceneObject& entry = _entryContainer->Object().AddChild(fmt::format("Entry{}", _entries.size()));
        entry.Add<ui::Box>();
        _entries.push_back(entry.Add<InfoRowContentView>());
    }
    // As tall as its icon or its entries, whichever needs more.
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    const float entries = static_cast<float>(data.PayoutInfoByMatchCount.size()) * (look.PayoutEntryHeight + 2.f);
    ui::Box::Of(Object()).SetSize({0.f, std::max(look.PayoutIconSize, entries) + 2.f * kRowPadding});
    if (data.IsLocked)
        OnLocked();
    else
        OnUnlocked();
}

PayoutInfoRowPresenter::PayoutInfoRowPresenter(PayoutInfoRowData data, PayoutInfoRowView& view)
    : Presenter(std::move(data), view) {
    Refresh();
}

void PayoutInfoRowPresenter::Update(PayoutInfoRowData data) {
    GetModel().UpdateData(std::move(data));
    Refresh();
}

void PayoutInfoRowPresenter::Refresh() {
    const auto& views = View().InfoRowContentViews();
    std::size_t index = 0;
    for (const auto& [matchCount, payout] : Data().PayoutInfoByMatchCount) {
        InfoRowContentData entry{matchCount, payout};
        if (index < _entries.size())
            _entries[index]->GetModel().UpdateData(std::move(entry));
        else
            _entries.push_back(std::make_unique<InfoRowContentPresenter>(std::move(entry), *views[index]));
        views[index]->Show();
        ++index;
    }
    for (; index < views.size(); ++index)
        views[index]->Hide();
}

void MuckoPayoutInfoPanelView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Image& frame = ui::AddPanel(Object(), "mucko.table", "Frame");
    frame.GetBox().Stretch();
    ui::Label& title = ui::AddLabel(Object(), "Mucko.Payouts", "heading");
    title.SetStyle(Style("heading", look.TableTitleSize));
    title.GetBox().Place(ui::kTop, {0.f, 26.f}, {0.f, look.TableTitleSize * 1.3f});
    title.GetBox().SetAnchors(ui::kTopLeft, ui::kTopRight).SetPivot(ui::kTop);
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    scroll.GetBox().Stretch({26.f, 40.f + look.TableTitleSize * 1.3f, 26.f, 30.f});
    ui::Layout& column = ui::AddColumn(scroll, 10.f);
    column.SetCrossAlign(ui::Align::Stretch);
    // The rows keep clear of the bar that scrolls them.
    column.SetPadding({0.f, 0.f, ui::ScrollView::BarRoom(), 0.f});
    _scroll = scroll;
    _container = column;
}

void MuckoPayoutInfoPanelView::UpdateDisplay(const MuckoPayoutInfoPanelData& data) {
    while (_rows.size() < data.PayoutInfoRowDataList.size()) {
        SceneObject& row = _container->Object().AddChild(fmt::format("Row{}", _rows.size()));
        row.Add<ui::Box>();
        // Nothing in a row is pressed, but the keys and the pad walk the rows, and the list scrolls to each.
        row.Add<ui::Control>(fmt::format("mucko.payout.{}", _rows.size())).PressFeedback = false;
        _rows.push_back(row.Add<PayoutInfoRowView>());
    }
}

MuckoPayoutInfoPanelPresenter::MuckoPayoutInfoPanelPresenter(std::shared_ptr<Model<MuckoPayoutInfoPanelData>> model,
                                                             MuckoPayoutInfoPanelView& view)
    : Presenter(std::move(model), view) {
    Listen(GetModel().OnDataChanged, [this](const MuckoPayoutInfoPanelData&) { Refresh(); });
    Refresh();
}

void MuckoPayoutInfoPanelPresenter::Refresh() {
    const auto& rows = Data().PayoutInfoRowDataList;
    const auto& views = View().PayoutInfoRowViews();
    std::size_t index = 0;
    for (; index < rows.size(); ++index) {
        if (index < _rows.size())
            _rows[index]->Update(rows[index]);
        else
            _rows.push_back(std::make_unique<PayoutInfoRowPresenter>(rows[index], *views[index]));
        views[index]->Show();
    }
    for (; index < views.size(); ++index)
        views[index]->Hide();
}

// --- Reward rows -----------------------------------------------------------------------------------------------

void RewardPanelInfoView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box& box = ui::Box::Of(Object());
    box.SetSize({0.f, look.RewardRowHeight});
    ui::Image& backdrop = ui::AddPanel(Object(), "mucko.row", "Backdrop");
    backdrop.GetBox().Stretch();
    backdrop.BlocksPointer = false;
    ui::Layout& row = ui::AddRow(Object(), 18.f, ui::Insets::Symmetric(18.f, 8.f));
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    const float iconSize = look.RewardRowHeight - 24.f;
    ui::Image& icon = ui::AddImage(row, {}, {iconSize, iconSize}, "Icon");
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    ui::Layout& texts = ui::AddColumn(row, 2.f);
    texts.GetBox().SetGrow(1.f).FitContent(false, true);
    texts.SetCrossAlign(ui::Align::Stretch);
    ui::Label& amount = ui::AddText(texts, "", "number");
    amount.SetStyle(Style("number", look.RewardAmountSize, TextAlign::Left));
    amount.GetBox().SetSize({0.f, look.RewardAmountSize * 1.25f});
    ui::Label& line = ui::AddText(texts, "", "caption");
    line.SetStyle(Style("caption", look.RewardLineSize, TextAlign::Left));
    line.GetBox().SetSize({0.f, look.RewardLineSize * 1.3f});
    _icon = icon;
    _amount = amount;
    _line = line;
}

void RewardPanelInfoView::OnShow() {
    BaseView::OnShow();
    _pop.Complete();
    Object().SetLocalScale(0.7f);
    _pop = tween::Scale(Object(), 1.f, 0.3f).SetEase(Ease::OutBack);
    PlaySound("mucko.payout_row");
}

void RewardPanelInfoView::UpdateDisplay(const RewardPanelInfoData& data) {
    _icon->Art = data.RewardIcon.empty() ? Sprite() : Sprite(data.RewardIcon);
    _amount->SetText(data.RewardText);
    _line->SetText(data.PayoutLineText);
}

void RewardPanelView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Image& frame = ui::AddPanel(Object(), "mucko.table", "Frame");
    frame.GetBox().Stretch();
    ui::Label& title = ui::AddLabel(Object(), "Mucko.YouWin", "title");
    title.SetStyle(Style("title", look.TableTitleSize * 1.3f));
    title.GetBox().SetAnchors(ui::kTopLeft, ui::kTopRight).SetPivot(ui::kTop).SetPosition({0.f, 26.f});
    title.GetBox().SetSize({0.f, look.TableTitleSize * 1.7f});
    ui::Layout& column = ui::AddColumn(Object(), 14.f);
    column.SetCrossAlign(ui::Align::Stretch);
    column.GetBox().Stretch({26.f, 50.f + look.TableTitleSize * 1.7f, 26.f, 30.f});
    // The machine's mascot cheers under the prizes.
    const float mascotSize = look.RewardMascotSize;
    ui::Image& mascot = ui::AddImage(Object(), Sprite(look.RewardMascot), {mascotSize, mascotSize}, "Mascot");
    mascot.GetBox().Place(ui::kBottom, {0.f, -40.f}, {mascotSize, mascotSize}).SetPivot(ui::kBottom);
    mascot.PreserveAspect = true;
    mascot.BlocksPointer = false;
    _title = title;
    _container = column;
    _mascot = mascot;
}

void RewardPanelView::OnShow() {
    BaseView::OnShow();
    _pop.Complete();
    _pop = tween::PunchScale(_title->Object(), {0.2f, 0.2f}, 0.4f);
    _cheer.Kill();
    _mascot->Object().SetLocalScale(1.f);
    _cheer = tween::PunchScale(_mascot->Object(), {0.12f, -0.1f}, 0.6f).SetLoops(Tween::kForever);
}

void RewardPanelView::OnHide() {
    _cheer.Kill();
    BaseView::OnHide();
}

void RewardPanelView::ShowTitleFor(int matchCount) {
    // The more cells a win covers, the louder its headline.
    const char* key = matchCount >= 15   ? "Mucko_Win15"
                      : matchCount >= 10 ? "Mucko_Win10"
                      : matchCount >= 5  ? "Mucko_Win5"
                      : matchCount >= 3  ? "Mucko_Win3"
                                         : "Mucko.YouWin";
    _title->SetKey(key);
}

void RewardPanelView::UpdateDisplay(const RewardPanelData& data) {
    while (_rows.size() < data.RewardInfoDataList.size()) {
        SceneObject& row = _container->Object().AddChild(fmt::format("Reward{}", _rows.size()));
        row.Add<ui::Box>();
        _rows.push_back(row.Add<RewardPanelInfoView>());
    }
}

RewardPanelPresenter::RewardPanelPresenter(RewardPanelData data, RewardPanelView& view)
    : Presenter(std::move(data), view) {
    Refresh();
}

void RewardPanelPresenter::Update(RewardPanelData data) {
    GetModel().UpdateData(std::move(data));
    Refresh();
}

void RewardPanelPresenter::Refresh() {
    const auto& rows = Data().RewardInfoDataList;
    const auto& views = View().RewardInfoFields();
    std::size_t index = 0;
    for (; index < rows.size(); ++index) {
        if (index < _rows.size())
            _rows[index]->GetModel().UpdateData(rows[index]);
        else
            _rows.push_back(std::make_unique<RewardPanelInfoPresenter>(rows[index], *views[index]));
        views[index]->Show();
    }
    for (; index < views.size(); ++index)
        views[index]->Hide();
}

// --- The whole panel -------------------------------------------------------------------------------------------

namespace {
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
    backdrop.PreserveAspect = false;

    SceneObject& root = Object().AddChild("MuckoMachineControls");
    root.Add<ui::Canvas>(kPanelCanvasOrder);

    ui::Box& machine = ui::AddBox(root, "MachineArea");
    machine.Place(ui::kCenter, look.MachineAreaOffset, look.MachineAreaSize);
    _machineArea = machine;

    ui::Layout& counters = ui::AddRow(root, 14.f);
    counters.GetBox().Place(ui::kTopLeft, {look.Margin, look.Margin}, {0.f, 0.f}).SetPivot(ui::kTopLeft);
    counters.GetBox().FitContent(true, true);
    _muckoCurrency = AddCounter(counters, "MuckoCounter");
    _ramCurrency = AddCounter(counters, "RamCounter");
    _goldCurrency = AddCounter(counters, "GoldCounter");

    // The payout table and the reward rows take turns on the left, under the counters and down to the bottom.
    const float tableTop = look.Margin + look.TableTop;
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
    rewards.SetAnchor(ui::kTopLeft).SetSize({look.TableWidth, look.RewardPanelHeight});
    _rewardPanel = rewards.Object().Add<RewardPanelView>();

    SceneObject& bets = root.AddChild("BetOptionHub");
    bets.Add<ui::Box>()
        .SetAnchor(ui::kBottomRight)
        .SetPivot(ui::kBottomRight)
        .SetPosition({-look.Margin - (look.SpinButtonSize.x - look.BetSize.x) * 0.5f,
                      -look.Margin - look.SpinButtonSize.y - look.BetSpacing * 2.f})
        .FitContent(true, true);
    _betOptionHub = bets.Add<BetOptionHubView>();

    SceneObject& hub = root.AddChild("MainButtonsHub");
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
    _stopSpinButton = addBigButton("StopSpinButton").Add<StopSpinButtonView>();
    _continueButton = addBigButton("ContinueButton").Add<ContinueButtonView>();

    SceneObject& drops = root.AddChild("RewardSpawnPoint");
    ui::Box& spawnPoint = drops.Add<ui::Box>().Place(ui::kCenter, look.MachineAreaOffset, {0.f, 0.f});
    _rewardSpawner = drops.Add<MuckoMachineRewardSpawner>(spawnPoint, MuckoRewardsLook::Current());
    Hide();
}

MuckoMachinePanelPresenter::MuckoMachinePanelPresenter(std::shared_ptr<Model<MuckoMachinePanelData>> model,
                                                       MuckoMachinePanelView& view)
    : Presenter(std::move(model), view), _payoutInfoPanel(Data().PayoutInfoPanel, view.PayoutInfoPanel()),
      _mainButtonsHub(MainButtonsHubData{true, 5}, view.MainButtonsHub()),
      _betOptionHub(BetOptionHubData{}, view.BetOptionHub()), _rewardPanel(RewardPanelData{}, view.RewardPanel()),
      _continueButton(view.ContinueButton()), _stopSpinButton(view.StopSpinButton()) {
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
    Listen(MuckoMachineManager::Instance().OnMatchAppeared,
           [this](int matchCount) { View().RewardPanel().ShowTitleFor(matchCount); });
    view.RewardPanel().Hide();
    view.StopSpinButton().Hide();
    view.ContinueButton().Hide();
}

MuckoMachinePanelPresenter::~MuckoMachinePanelPresenter() = default;

void MuckoMachinePanelPresenter::ShowMainButtonsHub() {
    RefreshSpinPrice();
    _mainButtonsHub.Show();
    View().StopSpinButton().Hide();
    View().ContinueButton().Hide();
}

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

void MuckoMachinePanelPresenter::HideAllButtons() {
    _mainButtonsHub.Hide();
    View().StopSpinButton().Hide();
    View().ContinueButton().Hide();
}

void MuckoMachinePanelPresenter::UpdateBets(BetOptionHubData data) {
    _betOptionHub.Update(std::move(data));
    RefreshSpinPrice();
}

void MuckoMachinePanelPresenter::UpdatePayoutsPanel(std::vector<PayoutInfoRowData> rows) {
    Data().PayoutInfoPanel->UpdateData(MuckoPayoutInfoPanelData{std::move(rows)});
}

void MuckoMachinePanelPresenter::ShowPayoutInfoPanel() {
    View().PayoutInfoPanel().Show();
    View().RewardPanel().Hide();
}

void MuckoMachinePanelPresenter::UpdateRewardsPanel(std::vector<RewardPanelInfoData> rows) {
    _rewardPanel.Update(RewardPanelData{std::move(rows)});
}

void MuckoMachinePanelPresenter::ShowRewardPanel() {
    View().PayoutInfoPanel().Hide();
    View().RewardPanel().Show();
}

void MuckoMachinePanelPresenter::RefreshSpinPrice() {
    _mainButtonsHub.SetSpinCost(MuckoMachineManager::Instance().GetSpinPrice());
}

} // namespace velmora
