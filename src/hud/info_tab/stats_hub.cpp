/*
 * Gathers machine counts, payouts, chances and casino totals into ready-made text rows and keeps
 * them on screen through three nested levels of model, view and presenter: hub, group and row. A
 * refresh rebuilds the whole data tree and hands it to the hub's model; the views grow their
 * pools, and the presenters bind each entry to the view at the same index. That order matters,
 * because binding indexes the pools without checking their size. While the page is shown, a stats
 * event only sets a dirty flag, and a timed loop turns a burst of such events into one rebuild.
 */
#include "hud/info_tab/stats_hub.hpp"

#include "core/framework/view_pool.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/ui/build.hpp"
#include "hud/info_tab/info_tab_look.hpp"
#include "hud/root/hud_box.hpp"

#include <fmt/format.h>

namespace velmora {

namespace {

struct MachineGroup {
    SlotMachineType Type;
    const char* Name;
    std::string_view Icon;
};

// The order here is the order of the groups on the page. Keep the size equal to the number of
// entries: a larger one still compiles, but the spare entry has a null Name, which
// MachineGroupData would assign to a std::string.
constexpr std::array<MachineGroup, 6> kMachineGroups{{
    {SlotMachineType::Cherry, "InfoTab.Group.CherryMachine", StatsManager::CherryStatsIcon},
    {SlotMachineType::Bell, "InfoTab.Group.BellMachine", StatsManager::BellStatsIcon},
    {SlotMachineType::Diamond, "InfoTab.Group.DiamondMachine", StatsManager::DiamondStatsIcon},
    {SlotMachineType::Clover, "InfoTab.Group.CloverMachine", StatsManager::CloverStatsIcon},
    {SlotMachineType::Dice, "InfoTab.Group.DiceMachine", StatsManager::DiceStatsIcon},
    {SlotMachineType::Dragon, "InfoTab.Group.DragonMachine", StatsManager::DragonStatsIcon},
}};

// Counts are looked up by machine type, payouts and chances by the numeric id that MachineId gives
// for it. The figures become text here, so the views need no knowledge of money or odds.
StatsGroupData MachineGroupData(const MachineGroup& group) {
    const velmora::StatsData& stats = StatsManager::Instance().StatsData();
    StatsGroupData data;
    data.Icon = Sprite(group.Icon);
    data.Name = group.Name;
    data.Stats = {
        {"InfoTab.Stat.TotalSpinCount", fmt::format("{}", stats.TotalSpinsPerMachineType.Value().ValueOr(group.Type))},
        {"InfoTab.Stat.TotalJackpotCount", fmt::format("{}", stats.TotalJackpotPerMachine.Value().ValueOr(group.Type))},
        {"InfoTab.Stat.TotalMegaJackpotHit",
         fmt::format("{}", stats.TotalMegaJackpotPerMachine.Value().ValueOr(group.Type))},
    };
    const int id = MachineId(group.Type);
    PayoutManager& payouts = PayoutManager::Instance();
    const RngManager& chances = RngManager::Instance();
    const std::string gold = CurrencyTag(CoinType::Gold);
    data.Infos = {
        {"InfoTab.Stat.StandardPayoutAmount",
         StringsUtility::FormatCurrency(payouts.GetPayoutFor(id, SlotOutcomeType::NormalPayout), gold)},
        {"InfoTab.Stat.JackpotAmount",
         StringsUtility::FormatCurrency(payouts.GetPayoutFor(id, SlotOutcomeType::Jackpot), gold)},
        {"InfoTab.Stat.StandardPayoutChance",
         FormatChance(chances.GetOutcomeChancePercentage(id, SlotOutcomeType::NormalPayout))},
        {"InfoTab.Stat.MegaJackpotChance",
         FormatChance(chances.GetOutcomeChancePercentage(id, SlotOutcomeType::MegaJackpot))},
        {"InfoTab.Stat.JackpotPayoutChance",
         FormatChance(chances.GetOutcomeChancePercentage(id, SlotOutcomeType::Jackpot))},
    };
    return data;
}

// Leaves Infos empty, which is what makes StatsGroupView fold away its block of payouts and
// chances.
StatsGroupData GeneralGroupData() {
    const StatsManager& manager = StatsManager::Instance();
    const velmora::StatsData& stats = manager.StatsData();
    // With no currency tag the amount keeps only its figures, not the blank that would follow a tag.
    const auto amount = [](Money value) {
        std::string text = StringsUtility::FormatCurrency(value, "");
        // In " 250" the first non-blank is at 1, so one character goes; without a leading blank
        // the count is 0 and nothing is erased.
        text.erase(0, text.find_first_not_of(' '));
        return text;
    };
    StatsGroupData data;
    data.Icon = Sprite(StatsManager::GeneralStatsIcon);
    data.Name = "InfoTab.Group.GeneralStats";
    data.Stats = {
        {"InfoTab.Stat.TotalPlayTime", FormatPlayTime(manager.GetTotalPlayTime())},
        {"InfoTab.Stat.Chipspermin",
         amount(ChipsPerMinute(manager.GetTotalEarned(CoinType::Gold), stats.TotalTimePlayedSeconds.Value()))},
        {"InfoTab.Stat.TotalMuckoCurrencyEarned", amount(manager.GetTotalEarned(CoinType::Poop))},
        {"InfoTab.Stat.TotalMuckoCurrencySpent", amount(manager.GetTotalSpent(CoinType::Poop))},
        {"InfoTab.Stat.TotalGamblerWakenUp", amount(stats.TotalGamblerPokeCount.Value())},
        {"InfoTab.Stat.TotalChipsEarned", amount(manager.GetTotalEarned(CoinType::Gold))},
        {"InfoTab.Stat.TotalChipsSpent", amount(manager.GetTotalSpent(CoinType::Gold))},
        {"InfoTab.Stat.TotalBetMuckoMachine", amount(stats.TotalMuckoMachineBetAmount.Value())},
    };
    return data;
}

// Both labels of a row scale with the look's RowHeight: at 40 the text size is 24.8 and its
// minimum 17.36. The width stays zero here; the caller settles it by growth or by a fixed size.
ui::Label& AddRowText(ui::Layout& row, std::string_view role, TextAlign align) {
    ui::Label& label = ui::AddText(row, "", role);
    TextStyle style = label.Style();
    style.Size = InfoTabLook::Current().RowHeight * 0.62f;
    style.MinSize = style.Size * 0.7f;
    style.Wrap = false;
    style.Align = align;
    style.VerticalAlign = TextVerticalAlign::Middle;
    label.SetStyle(style);
    label.GetBox().SetSize({0.f, InfoTabLook::Current().RowHeight});
    return label;
}

// Entry, view and presenter belong together by index, and there must already be at least as many
// views as rows. Presenters are added but not removed: after three rows, a list of two updates
// presenters 0 and 1 and hides view 2, and a later list of four reuses all three and makes one
// more.
template <class View, class Data>
void BindPooled(const std::vector<Data>& rows, std::vector<Handle<View>>& views,
                std::vector<std::unique_ptr<Presenter<Data, View>>>& presenters) {
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // A presenter is made just when index equals presenters.size(), so push_back puts it at
        // its own index.
        if (index < presenters.size())
            presenters[index]->GetModel().UpdateData(rows[index]);
        else
            presenters.push_back(std::make_unique<Presenter<Data, View>>(rows[index], *views[index]));
        views[index]->Show();
    }
    // Runs over presenters, not views: a view without a presenter is still hidden, as GrowViewPool
    // left it.
    for (std::size_t index = rows.size(); index < presenters.size(); ++index)
        views[index]->Hide();
}

} // namespace

std::string FormatPlayTime(std::int64_t seconds) {
    // A negative count would give negative remainders, and so a minus sign in the clock's fields.
    seconds = std::max<std::int64_t>(seconds, 0);
    const std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    // For 93784 seconds, days is 1 and rest is 7384: 7384 / 3600 is 2, 7384 % 3600 / 60 is 184 /
    // 60 or 3, and 7384 % 60 is 4, hence "1d 02:03:04".
    const std::string clock = fmt::format("{:02}:{:02}:{:02}", rest / 3600, rest % 3600 / 60, rest % 60);
    return days > 0 ? fmt::format("{}d {}", days, clock) : clock;
}

Money ChipsPerMinute(Money goldEarned, double secondsPlayed) {
    // 900 gold in 90 seconds is 900 / 1.5, or 600 a minute. With no time recorded the divisor is
    // 1, which avoids a division by zero and gives back the total itself.
    const double minutes = secondsPlayed > 0. ? secondsPlayed / 60. : 1.;
    return RoundToMoney(static_cast<double>(goldEarned) / minutes);
}

// The value is already a percentage and is not multiplied by 100. The percent sign is plain text
// to fmt, where only braces are special.
std::string FormatChance(float percentage) {
    return fmt::format("%{:.2f}", percentage);
}

// Cherry is listed even when none is owned, the others from the first machine on, and the general
// group comes last. A group's place is therefore not fixed: with Cherry and Dice the general group
// is at index 2, and adding a Bell moves it to 3, so a view must be able to take over another
// group's data.
StatsHubData BuildStatsHubData() {
    const SlotMachinesManager& machines = SlotMachinesManager::Instance();
    StatsHubData data;
    for (const MachineGroup& group : kMachineGroups)
        if (group.Type == SlotMachineType::Cherry || machines.GetMachineCountByID(MachineId(group.Type)) > 0)
            data.StatsGroups.push_back(MachineGroupData(group));
    data.StatsGroups.push_back(GeneralGroupData());
    return data;
}

// ---- Rows ----

void StatRowView::OnInit() {
    ui::Box& box = HudBox(Object());
    box.SetSize({0.f, InfoTabLook::Current().RowHeight});
    ui::Layout& row = ui::AddRow(*this, 12.f);
    row.GetBox().Stretch().FitContent(false, false);
    row.SetCrossAlign(ui::Align::Center);
    ui::Label& name = AddRowText(row, "body", TextAlign::Left);
    // The name takes the width that the fixed 260 of the value leaves, so values line up from row
    // to row.
    name.GetBox().SetGrow(1.f);
    _statNameText = name;
    ui::Label& value = AddRowText(row, "number", TextAlign::Right);
    value.GetBox().SetSize({260.f, InfoTabLook::Current().RowHeight});
    _statValueText = value;
}

// The name is a key for the string table, while the value is finished text and must not be looked
// up.
void StatRowView::UpdateDisplay(const StatRowData& data) {
    _statNameText->SetKey(data.StatName);
    _statValueText->SetText(data.StatValue);
}

// ---- Groups ----

void StatsGroupView::OnInit() {
    const InfoTabLook& look = InfoTabLook::Current();
    Object().DestroyChildren();
    ui::Box& box = HudBox(Object());
    box.FitContent(false, true);
    ui::Image& frame = Object().Add<ui::Image>();
    frame.SetSkin(ui::Theme::Current().GetSkin("panel.inset"));
    frame.BlocksPointer = false;

    // The frame and the column share the object, so that the frame fits the rows.
    ui::Layout& column = Object().Add<ui::Layout>(ui::Layout::Kind::Column, 4.f, ui::Insets::Symmetric(24.f, 18.f));
    column.SetCrossAlign(ui::Align::Stretch);

    ui::Layout& header = ui::AddRow(column, 18.f);
    header.SetCrossAlign(ui::Align::Center);
    header.GetBox().FitContent(false, true);
    // Starts without art; UpdateDisplay supplies it with the group's data.
    ui::Image& icon = ui::AddImage(header, {}, {look.GroupIconSize, look.GroupIconSize}, "Icon");
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    _groupIconImage = icon;
    ui::Label& name = ui::AddText(header, "", "heading");
    name.GetBox().SetGrow(1.f).FitContent(false, true);
    _groupNameText = name;

    ui::Layout& stats = ui::AddColumn(column, 0.f);
    stats.GetBox().FitContent(false, true);
    stats.SetCrossAlign(ui::Align::Stretch);
    _statRowContainer = stats;

    // The machine's payouts and chances, set off from its counts by a rule.
    ui::Layout& infoBlock = ui::AddColumn(column, 6.f, ui::Insets{0.f, 10.f, 0.f, 0.f});
    infoBlock.GetBox().FitContent(false, true);
    infoBlock.SetCrossAlign(ui::Align::Stretch);
    ui::ColorFill& rule = ui::AddFill(infoBlock, ui::Theme::Current().GetColor("brass").WithAlpha(0.6f));
    rule.GetBox().SetSize({0.f, 3.f});
    ui::Layout& infos = ui::AddColumn(infoBlock, 0.f);
    infos.GetBox().FitContent(false, true);
    infos.SetCrossAlign(ui::Align::Stretch);
    _infoRowContainer = infos;
    // Holds the whole block, rule included, so that hiding it leaves no stray line under a group
    // without payouts.
    _infoBlock = infoBlock.Object();
}

// Fills the heading and makes room for the rows, but leaves their text to
// StatsGroupPresenter::BindRows.
void StatsGroupView::UpdateDisplay(const StatsGroupData& data) {
    _groupNameText->SetKey(data.Name);
    _groupIconImage->Art = data.Icon;
    GrowViewPool(InfoRows, _infoRowContainer->Object(), data.Infos.size(), "InfoRow");
    // Shows the payouts and chances, or folds their block away.
    _infoBlock->SetActive(!data.Infos.empty());
    GrowViewPool(StatRows, _statRowContainer->Object(), data.Stats.size(), "StatRow");
}

// The first data arrives through the constructor and not through OnDataChanged, so the rows are
// bound by hand once. BindRows indexes the view's pools, which must have been grown for this data
// by then.
StatsGroupPresenter::StatsGroupPresenter(StatsGroupData data, StatsGroupView& view) : Presenter(std::move(data), view) {
    BindRows();
    Listen(GetModel().OnDataChanged, [this] { BindRows(); });
}

void StatsGroupPresenter::BindRows() {
    StatsGroupView& view = View();
    BindPooled(Data().Stats, view.StatRows, _statRowPresenters);
    BindPooled(Data().Infos, view.InfoRows, _infoRowPresenters);
}

// ---- Hub ----

void StatsHubView::OnInit() {
    Object().DestroyChildren();
    ui::Box& box = HudBox(Object());
    box.Stretch();
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    scroll.GetBox().Stretch();
    ui::Layout& column = ui::AddColumn(scroll, InfoTabLook::Current().Spacing, ui::Insets{4.f, 4.f, 30.f, 4.f});
    column.SetCrossAlign(ui::Align::Stretch);
    _statsGroupContainer = scroll.Content();
}

void StatsHubView::UpdateDisplay(const StatsHubData& data) {
    GrowViewPool(StatsGroupViews, *_statsGroupContainer, data.StatsGroups.size(), "StatsGroup");
}

// Only listens: groups in the data passed in get no presenters until the model is next updated, as
// SetActive(true) does through RefreshStats.
StatsHubPresenter::StatsHubPresenter(StatsHubData data, StatsHubView& view) : Presenter(std::move(data), view) {
    Listen(GetModel().OnDataChanged, [this] { OnDataChanged(); });
}

void StatsHubPresenter::SetActive(bool active) {
    if (active) {
        // Cleared before the refresh, which reads the managers afresh and so covers earlier
        // changes. The refresh in turn precedes Show, so the page does not appear with old
        // figures.
        _isDirty = false;
        RefreshStats();
        View().Show();
        // Replacing them drops the ones of an earlier showing.
        _statsSubscription = StatsManager::Instance().StatsUpdated.Subscribe([this] { MarkDirty(); });
        _refreshLoop.Cancel();
        _refreshLoop = Start(ThrottledRefreshLoop());
        return;
    }
    // IsShown reads this subscription, so it turns false here, before the view is hidden.
    _statsSubscription.Reset();
    _refreshLoop.Cancel();
    _isDirty = false;
    View().Hide();
}

// Has no end of its own and runs until SetActive cancels the job. It waits first because SetActive
// has just refreshed.
Task<> StatsHubPresenter::ThrottledRefreshLoop() {
    while (true) {
        co_await Delay(RefreshInterval);
        // The flag is cleared before the rebuild, so a change reported during it is kept for the
        // next round. Forty events within one interval cost one rebuild, and none cost nothing.
        if (std::exchange(_isDirty, false))
            RefreshStats();
    }
}

// Rebuilds at once, outside the loop's throttle, and leaves the dirty flag as it is.
void StatsHubPresenter::RefreshStats() {
    GetModel().UpdateData(BuildStatsHubData());
}

// Follows the same scheme as BindPooled, which cannot serve here: it makes plain Presenter
// objects, and these would fill a group's heading but not its rows. StatsGroupPresenter adds that
// binding.
void StatsHubPresenter::OnDataChanged() {
    StatsHubView& view = View();
    const std::vector<StatsGroupData>& groups = Data().StatsGroups;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        if (index < _statsGroupPresenters.size())
            _statsGroupPresenters[index]->GetModel().UpdateData(groups[index]);
        else
            _statsGroupPresenters.push_back(
                std::make_unique<StatsGroupPresenter>(groups[index], *view.StatsGroupViews[index]));
        view.StatsGroupViews[index]->Show();
    }
    // Reached when a machine type drops out of the list; its place keeps view and presenter for
    // later use.
    for (std::size_t index = groups.size(); index < _statsGroupPresenters.size(); ++index)
        view.StatsGroupViews[index]->Hide();
}

} // namespace velmora
