/*
 * Builds the popup's widgets in OnInit and fills a fixed set of rows from answers the platform
 * gives through callbacks. Opening, a tab switch, the refresh button and a week rollover go
 * through RefreshBoard, which takes a new generation number, clears the rows and starts Refresh.
 * That waits briefly, then asks for one board or, on the winners tab, for one board per past week.
 * ShowEntries, ShowPlayerRow and PopulateWinners put the answers into rows. Board and avatar
 * callbacks hold a Handle and the number, so an answer for a destroyed popup or an older refresh
 * is dropped. The weekly countdown runs on its own counter.
 */
#include "menus/leaderboard/leaderboard_popup.hpp"

#include "core/censorship/censorship_manager.hpp"
#include "core/platform/platform_wrapper.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

namespace velmora {
namespace {

constexpr Vec2 kFrameSize{1500.f, 990.f};
constexpr Vec2 kTabSize{280.f, 86.f};
constexpr Vec2 kHeaderButtonSize{230.f, 88.f};
constexpr float kHeaderHeight = 112.f;
constexpr float kHeaderGap = 16.f;
// Between the well's edge and its rows, as the list lays them out; the player's own row under it keeps to the same.
constexpr float kWellInset = 10.f;
constexpr float kRowsInset = 8.f;
// The services answer in real time: the floor's clock may stand still under the pause.
constexpr float kRefreshWait = 0.1f;
// Real seconds between two passes of the weekly loop. The countdown shows minutes at the finest,
// but the same loop also notices a new week, so this bounds how late that is seen.
constexpr float kTimerStep = 1.f;

// The order here is the order of the buttons and of _tabPresenters. OnInit selects the front one,
// so AllTime has to stay first to match the button that is created as selected.
constexpr std::array kTabs{
    std::pair{LeaderboardTab::AllTime, "Leaderboard.Tab.AllTime"},
    std::pair{LeaderboardTab::Friends, "Leaderboard.Tab.Friends"},
    std::pair{LeaderboardTab::Weekly, "Leaderboard.Tab.Weekly"},
    std::pair{LeaderboardTab::Winners, "Leaderboard.Tab.Winners"},
};

// A side of the header as wide as the wider of its two buttons, so that the title keeps to the middle of the frame.
class HeaderSide final : public ui::Element {
public:
    using Element::Element;

    // Both sides of the header get the same two boxes, which is what makes their widths come out
    // equal.
    std::array<Handle<ui::Box>, 2> Buttons;

    // Takes the larger preferred width of the two buttons and skips handles that are not set yet.
    // With buttons of 230 and 260 both sides report 260. The height is left at zero because the
    // side's box has a fixed one.
    std::optional<Vec2> ContentSize() const override {
        float width = 0.f;
        for (const Handle<ui::Box>& button : Buttons)
            if (button)
                width = std::max(width, button->PreferredSize().x);
        return Vec2{width, 0.f};
    }
};

// Returns a view into the given text, so the text must outlive the result. For "  Bob " the first
// kept index is 2 and the last is 4, giving a length of 3. Text of nothing but blanks gives an
// empty view; past that check the second search is sure to find something.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == text.npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Compares without regard to case or outer blanks, so " PLAYER " matches and "Player1" does not.
// Letters go through unsigned char because std::tolower is undefined for negative values.
bool IsPlaceholderName(std::string_view name) {
    return std::ranges::equal(Trimmed(name), std::string_view("player"), {},
                              [](unsigned char letter) { return std::tolower(letter); });
}

// Leaves the avatar unset: RequestAvatar fills it in later, once the row is on show. The rank is
// passed in because its meaning differs by board: global rank, place among friends, or weeks back.
LeaderboardRowData RowOf(const LeaderboardEntry& entry, int rank, bool isCurrentPlayer) {
    return {.UserID = entry.PlayerId,
            .IsCurrentPlayer = isCurrentPlayer,
            .Username = LeaderboardPopup::ResolveLeaderboardPlayerName(entry.PlayerId, entry.PlayerName),
            .Score = entry.Score,
            .Rank = rank};
}

} // namespace

// Trimming serves the test alone; a real name keeps its outer blanks. With id 42, both "  " and
// "player" give "Player_42". When there is no censorship manager the name is returned as it is.
std::string LeaderboardPopup::ResolveLeaderboardPlayerName(std::uint64_t playerId, const std::string& platformName) {
    const bool hasName = !Trimmed(platformName).empty() && !IsPlaceholderName(platformName);
    const std::string name = hasName ? platformName : fmt::format("Player_{}", playerId);
    const CensorshipManager* censorship = CensorshipManager::TryInstance();
    return censorship ? censorship->Sanitize(name) : name;
}

// Order matters towards the end: the rows, the status label and its picture must exist before the
// first tab is selected, since RefreshBoard indexes the rows and SetStatus dereferences the other
// two.
void LeaderboardPopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    AddAddOn<PopupHudStateChangeAddOn>();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();

    const ui::Theme& theme = ui::Theme::Current();
    // The dimmed layer covers the whole canvas and takes the pointer, so clicks beside the frame
    // do not reach what lies beneath.
    ui::ColorFill& dim = ui::AddFill(Canvas(), theme.GetColor("midnight").WithAlpha(0.78f));
    dim.GetBox().Stretch();
    dim.BlocksPointer = true;

    ui::Image& frame = ui::AddPanel(Canvas(), "panel", "Leaderboard");
    frame.GetBox().Place(ui::kCenter, {}, kFrameSize);
    _frame = &frame.GetBox();
    ui::Layout& column = ui::AddColumn(frame, 16.f, {.Left = 56.f, .Top = 40.f, .Right = 56.f, .Bottom = 56.f});
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);

    // The header: refresh, the trophy and the title, close. The title's letters shrink where a language's words would
    // run into the buttons.
    ui::Layout& header = ui::AddRow(column, kHeaderGap);
    header.GetBox().SetSize({0.f, kHeaderHeight}).FitContent(false, false);
    header.SetCrossAlign(ui::Align::Center);
    // Both sides grow by the same factor and fit the same content width, so the room left over is
    // split evenly around the title.
    const auto addSide = [&header](std::string name) -> HeaderSide& {
        ui::Box& side = ui::AddBox(header, std::move(name));
        side.SetSize({0.f, kHeaderButtonSize.y}).FitContent(true, false).SetGrow(1.f);
        return side.Object().Add<HeaderSide>();
    };
    HeaderSide& left = addSide("RefreshSide");
    ui::Layout& title = ui::AddRow(header, 18.f);
    title.GetBox().SetShrink(1.f);
    title.SetCrossAlign(ui::Align::Center);
    ui::Image& trophy = ui::AddImage(title, "leaderboard/trophy", {104.f, 104.f}, "Trophy");
    trophy.PreserveAspect = true;
    trophy.BlocksPointer = false;
    ui::Label& titleText = ui::AddLabel(title, "Leaderboard.Title", "title");
    TextStyle titleStyle = titleText.Style();
    // With wrapping off, the title stays on one line and may shrink to 60 percent of its theme
    // size. The shrink set on its box is what lets the row give it less width.
    titleStyle.Wrap = false;
    titleStyle.VerticalAlign = TextVerticalAlign::Middle;
    titleStyle.MinSize = titleStyle.Size * 0.6f;
    titleText.SetStyle(titleStyle);
    titleText.GetBox().SetShrink(1.f);
    HeaderSide& right = addSide("CloseSide");
    ui::Button& refresh = ui::AddButton(left, "leaderboard.refresh", "Leaderboard.Refresh", "button.secondary");
    refresh.GetBox().Place(ui::kLeft, {}, kHeaderButtonSize);
    Listen(refresh.OnClick, [this] {
        ui::PlayThemeSound("open");
        RefreshBoard();
    });
    _refreshButton = refresh;
    ui::Button& close = ui::AddButton(right, "leaderboard.close", "Leaderboard.Close", "button.gold");
    close.GetBox().Place(ui::kRight, {}, kHeaderButtonSize);
    Listen(close.OnClick, [this] { ClosePopup(); });
    _closeButton = close;
    // This has to wait until both buttons exist. Until then the handles are empty and the sides
    // would report a width of zero.
    left.Buttons = right.Buttons = {refresh.GetBox(), close.GetBox()};

    ui::Layout& tabs = ui::AddRow(column, 14.f);
    tabs.SetMainAlign(ui::Align::Center);
    tabs.SetCrossAlign(ui::Align::Center);
    tabs.GetBox().SetSize({0.f, kTabSize.y}).FitContent(false, false);
    for (const auto& [tab, key] : kTabs) {
        ui::Button& button =
            ui::AddButton(tabs, fmt::format("leaderboard.tab.{}", static_cast<int>(tab)), key, "button.tab");
        button.GetBox().SetSize(kTabSize);
        auto& view = button.Object().Add<LeaderboardTabButtonView>();
        view.ButtonRef = button;
        // The presenters are held by unique_ptr, so the reference taken here and the ones handed
        // to listeners stay valid while the vector grows.
        auto& presenter = *_tabPresenters.emplace_back(std::make_unique<LeaderboardTabButtonPresenter>(
            LeaderboardTabButtonData{tab, tab == LeaderboardTab::AllTime}, view));
        Listen(presenter.OnTabSelected, [this](LeaderboardTabButtonPresenter& chosen) { OnTabSelection(chosen); });
        // Weekly and Winners both read weekly boards, so they are hidden together. Their
        // presenters are still made, which keeps _tabPresenters in step with kTabs.
        if ((tab == LeaderboardTab::Weekly || tab == LeaderboardTab::Winners) &&
            !LeaderboardAvailability::IsWeeklySupported())
            button.Object().SetActive(false);
    }

    // Starts without text and hidden; UpdateWeeklyTimerDisplay fills it in and shows it on the
    // weekly tab.
    ui::Label& timer = ui::AddCenteredText(column, "", "caption");
    _weeklyTimerText = timer;
    _weeklyTimerRoot = timer.GetBox();
    timer.Object().SetActive(false);

    // The list, and what it says when it has no rows.
    ui::Image& well = ui::AddPanel(column, "panel.inset", "List");
    well.GetBox().SetGrow(1.f);
    well.BlocksPointer = false;
    ui::ScrollView& scroll = ui::AddScrollView(well);
    scroll.GetBox().Stretch(ui::Insets::All(kWellInset));
    _list = scroll;
    // The rows keep clear of the bar at the list's side.
    const ui::Insets rowsPadding{
        .Left = kRowsInset, .Top = kRowsInset, .Right = ui::ScrollView::BarRoom(), .Bottom = kRowsInset};
    ui::Layout& rows = ui::AddColumn(scroll, 8.f, rowsPadding);
    rows.SetCrossAlign(ui::Align::Stretch);
    // The player's own row, when they are not among the best, sits under the list, as wide as the rows in it.
    ui::Layout& ownRow =
        ui::AddColumn(column, 0.f, {.Left = kWellInset + rowsPadding.Left, .Right = kWellInset + rowsPadding.Right});
    ownRow.SetCrossAlign(ui::Align::Stretch);
    // Rows 0 to 99 go into the scrolling list and row 100 goes into the box beneath it. They are
    // made here once and afterwards just filled, shown or hidden, so an index stays good for the
    // popup's life.
    for (int index = 0; index < kRowCount; ++index) {
        SceneObject& parent = index == kPlayerRow ? ownRow.Object() : scroll.Content();
        auto& view = parent.AddChild(fmt::format("Row{}", index)).Add<LeaderboardRowView>();
        view.Id = fmt::format("leaderboard.row.{}", index);
        if (index == kPlayerRow)
            view.Holder = ownRow.GetBox();
        _leaderboardRowPresenters.push_back(std::make_unique<LeaderboardRowPresenter>(view));
    }
    // A child of the well and not of the scroll view, so the message stays centred and does not
    // scroll with the rows.
    ui::Layout& status = ui::AddColumn(well, 20.f);
    status.GetBox().Place(ui::kCenter, {}, {900.f, 0.f}).FitContent(false, true);
    status.SetCrossAlign(ui::Align::Center);
    ui::Image& statusArt = ui::AddImage(status, "leaderboard/trophy", {150.f, 150.f}, "StatusArt");
    statusArt.PreserveAspect = true;
    statusArt.BlocksPointer = false;
    _statusArt = statusArt;
    ui::Label& statusText = ui::AddCenteredLabel(status, "Leaderboard.Unavailable", "heading", 900.f);
    _statusText = statusText;

    if (LeaderboardAvailability::IsSupported())
        OnTabSelection(*_tabPresenters.front());
    else
        SetStatus(Status::Unavailable);
}

// Moving both counters on makes a waiting Refresh or timer loop stop at its next check, and makes
// late answers count as stale.
void LeaderboardPopup::OnDeInit() {
    StopWeeklyTimer();
    ++_refreshGeneration;
}

// Scores are sent before the boards are asked for. The RefreshBoard call takes a newer number than
// the one OnInit started, so that earlier fetch ends at its check after the wait.
void LeaderboardPopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    if (IPlatformWrapper* wrapper = LeaderboardAvailability::Wrapper(); wrapper && wrapper->SupportsLeaderboards()) {
        if (TutorialManager* tutorial = TutorialManager::TryInstance()) {
            tutorial->SetMuckoBoardTutorialCompleted();
            tutorial->DismissTutorialPanel<MuckoBoardTutorialPanel>();
        }
        StatsManager& stats = StatsManager::Instance();
        wrapper->UploadLeaderboardScore(stats.GetLeaderboardID(),
                                        ClampToPlatformInt(stats.GetTotalEarned(CoinType::Poop)));
        // The weekly board is taken to be usable until the upload reports otherwise. The answer
        // changes the flag and nothing on screen; RefreshBoard reads it the next time it runs on
        // the weekly tab.
        _weeklyBoardUnavailable = false;
        if (wrapper->SupportsWeeklyLeaderboards()) {
            Handle<LeaderboardPopup> self(*this);
            stats.UploadWeeklyMuckoScore(*wrapper, [self](bool uploaded) {
                if (LeaderboardPopup* popup = self.Get())
                    popup->_weeklyBoardUnavailable = !uploaded;
            });
            StartWeeklyTimer();
        }
    }
    RefreshBoard();
    ui::PlayThemeSound("open");
    Ui::Current().SetFocus(_closeButton.Get());
    // The previous opening animation is ended first, so that two tweens never write the same
    // scale. The new one runs on unscaled time because the popup adds an input pause.
    _motion.Kill();
    _frame->Object().SetLocalScale(0.85f);
    _motion = tween::Scale(_frame->Object(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
}

// IsCurrent also asks whether the popup is open, but that alone would let an answer from before
// through once the popup is open again. The new number rules that out.
void LeaderboardPopup::OnClose() {
    PopupBaseBehaviour::OnClose();
    StopWeeklyTimer();
    ++_refreshGeneration;
    if (IPlatformWrapper* wrapper = LeaderboardAvailability::Wrapper())
        wrapper->CancelPendingAvatarRequests();
}

void LeaderboardPopup::ClosePopup() {
    ui::PlayThemeSound("close");
    PopupManager::Instance().CloseActivePopup();
}

// The tab is stored first because the timer display and RefreshBoard both read _currentTab.
// Comparing addresses then leaves exactly one button selected.
void LeaderboardPopup::OnTabSelection(LeaderboardTabButtonPresenter& tab) {
    _currentTab = tab.Data().RequestType;
    UpdateWeeklyTimerDisplay();
    RefreshBoard();
    for (const auto& presenter : _tabPresenters)
        presenter->SetSelected(presenter.get() == &tab);
}

void LeaderboardPopup::SwitchTab(LeaderboardTab tab) {
    _currentTab = tab;
    UpdateWeeklyTimerDisplay();
    RefreshBoard();
}

// Counts rows by their own active flag, the player's separate row included, so the result runs
// from 0 to 101.
int LeaderboardPopup::VisibleRows() const {
    return static_cast<int>(std::ranges::count_if(_leaderboardRowPresenters,
                                                  [](const auto& row) { return row->View().Object().IsActiveSelf(); }));
}

float LeaderboardPopup::ListOffset() const {
    return _list ? _list->Offset() : 0.f;
}

// Returns false just when the weekly board has no name at present. Winners has no branch here and
// would get the all-time board, so Refresh must divert that tab before calling this.
bool LeaderboardPopup::TryGetActiveBoard(std::string& board, LeaderboardRequestType& requestType,
                                         bool& isFriends) const {
    const StatsManager& stats = StatsManager::Instance();
    isFriends = _currentTab == LeaderboardTab::Friends;
    if (_currentTab == LeaderboardTab::Weekly) {
        board = stats.GetWeeklyMuckoLeaderboardName();
        requestType = LeaderboardRequestType::Global;
        return !board.empty();
    }
    board = stats.GetLeaderboardID();
    requestType = isFriends ? LeaderboardRequestType::Friends : LeaderboardRequestType::Global;
    return true;
}

// The number is taken before any early return, so even a refresh that ends in an "unavailable"
// message makes earlier requests stale. A placement of -1 means that the player's place is not
// known.
void LeaderboardPopup::RefreshBoard() {
    const int generation = ++_refreshGeneration;
    _leaderboardPlacement = -1;
    IPlatformWrapper* wrapper = LeaderboardAvailability::Wrapper();
    if (!wrapper || !wrapper->SupportsLeaderboards()) {
        HideAllRows();
        SetStatus(Status::Unavailable);
        return;
    }
    wrapper->CancelPendingAvatarRequests();
    _leaderboardRowPresenters[kPlayerRow]->Hide();
    if (_currentTab == LeaderboardTab::Weekly && _weeklyBoardUnavailable) {
        HideAllRows();
        SetStatus(Status::WeeklyUnavailable);
        return;
    }
    HideAllRows();
    SetStatus(Status::Fetching);
    Start(Refresh(generation));
}

// The short wait gathers quick tab changes: three clicks within a tenth of a second start three of
// these, but the first two find a newer number and leave without a request. The wrapper is looked
// up again because it may have gone during the wait.
Task<> LeaderboardPopup::Refresh(int generation) {
    co_await DelayRealtime(kRefreshWait);
    IPlatformWrapper* wrapper = LeaderboardAvailability::Wrapper();
    if (!IsCurrent(generation) || !wrapper)
        co_return;
    if (_currentTab == LeaderboardTab::Winners) {
        RefreshWinnersBoard(generation);
        co_return;
    }
    std::string board;
    LeaderboardRequestType requestType = LeaderboardRequestType::Global;
    bool isFriends = false;
    if (!TryGetActiveBoard(board, requestType, isFriends)) {
        SetStatus(Status::WeeklyUnavailable);
        co_return;
    }
    const std::uint64_t localId = wrapper->GetPlayerUniqueId();
    Handle<LeaderboardPopup> self(*this);
    // The callback copies what it needs, since this coroutine's locals may be gone when the answer
    // comes. No value means that the request failed, while an empty list is a valid answer and
    // leads to the Empty status.
    wrapper->TryDownloadLeaderboardEntries(
        board, requestType, 0, 100,
        [self, generation, isFriends, localId, board](std::optional<std::vector<LeaderboardEntry>> entries) {
            LeaderboardPopup* popup = self.Get();
            if (!popup || !popup->IsCurrent(generation))
                return;
            if (!entries) {
                popup->SetStatus(Status::LoadFailed);
                return;
            }
            popup->ShowEntries(generation, isFriends, localId, std::move(*entries));
            // ShowEntries has just set the placement if the player was among the entries. If it is
            // still -1, the player's own entry is asked for separately, except on the friends
            // board.
            IPlatformWrapper* platform = LeaderboardAvailability::Wrapper();
            if (isFriends || popup->_leaderboardPlacement != -1 || !platform)
                return;
            platform->DownloadLocalPlayerLeaderboardEntry(board,
                                                          [self, generation](std::optional<LeaderboardEntry> own) {
                                                              if (LeaderboardPopup* again = self.Get())
                                                                  again->ShowPlayerRow(generation, std::move(own));
                                                          });
        });
}

// Goes over the 100 list rows: those past the end of the answer are hidden, and entries beyond the
// hundredth are ignored. The player's own row is left alone.
void LeaderboardPopup::ShowEntries(int generation, bool isFriends, std::uint64_t localId,
                                   std::vector<LeaderboardEntry> entries) {
    for (int index = 0; index < kPlayerRow; ++index) {
        LeaderboardRowPresenter& row = *_leaderboardRowPresenters[index];
        if (index >= std::ssize(entries)) {
            row.Hide();
            continue;
        }
        const LeaderboardEntry& entry = entries[index];
        const bool isPlayer = entry.PlayerId == localId;
        // Friends are ranked among themselves by their order in the answer: the third friend shows
        // 3 even with a global rank of 5400.
        const int rank = isFriends ? index + 1 : entry.GlobalRank;
        if (isPlayer)
            _leaderboardPlacement = rank;
        row.SetData(RowOf(entry, rank, isPlayer));
        RequestAvatar(generation, index);
    }
    SetStatus(entries.empty() ? Status::Empty : Status::NotEmpty);
}

// Comes from a second request, so the generation is checked anew. A player without an entry leaves
// the row hidden and the placement at -1.
void LeaderboardPopup::ShowPlayerRow(int generation, std::optional<LeaderboardEntry> entry) {
    if (!IsCurrent(generation) || !entry)
        return;
    _leaderboardRowPresenters[kPlayerRow]->SetData(RowOf(*entry, entry->GlobalRank, true));
    _leaderboardPlacement = entry->GlobalRank;
    RequestAvatar(generation, kPlayerRow);
}

// Call this after SetData, as the user id is read back from the row. A missing avatar leaves the
// row as it was.
void LeaderboardPopup::RequestAvatar(int generation, int row) {
    IPlatformWrapper* wrapper = LeaderboardAvailability::Wrapper();
    if (!wrapper)
        return;
    const std::uint64_t id = _leaderboardRowPresenters[row]->Data().UserID;
    Handle<LeaderboardPopup> self(*this);
    wrapper->GetPlayerAvatar(id, [self, generation, row, id](std::optional<std::string> avatar) {
        LeaderboardPopup* popup = self.Get();
        if (!popup || !popup->IsCurrent(generation) || !avatar)
            return;
        LeaderboardRowPresenter& presenter = *popup->_leaderboardRowPresenters[row];
        // A row index does not say who is in the row, so the id is compared as well before the
        // picture is set. The data is then changed in place, and the model has to be told of it.
        if (presenter.Data().UserID != id)
            return;
        presenter.Data().Avatar = std::move(avatar);
        presenter.GetModel().UpdateData();
    });
}

// The caller must have checked that the wrapper exists, as it is used here without a test.
void LeaderboardPopup::RefreshWinnersBoard(int generation) {
    IPlatformWrapper* wrapper = LeaderboardAvailability::Wrapper();
    HideAllRows();
    // At least one week and at most one per row: 0 gives 1, 26 stays 26 and 500 gives 101.
    const int weeks = WinnersWeeksLookback <= 0 ? 1 : std::min(WinnersWeeksLookback, kRowCount);
    std::vector<std::pair<int, std::string>> boards;
    // Goes back from last week and stops at the first week without a key, so the boards kept are
    // an unbroken run, newest first.
    for (int back = 1; back <= weeks; ++back) {
        const std::string key = wrapper->GetLeaderboardWeekKey(-back);
        if (key.empty())
            break;
        boards.emplace_back(back, std::string(StatsManager::WeeklyMuckoLeaderboardPrefix) + key);
    }
    if (boards.empty()) {
        SetStatus(Status::WeeklyUnavailable);
        return;
    }
    // The answers join here, each in its week's slot.
    struct Join {
        std::vector<std::optional<LeaderboardRowData>> Winners;
        std::size_t Remaining = 0;
        std::size_t Failed = 0;
    };
    auto join = std::make_shared<Join>();
    // The slots and the count are set in full before the first request. If the count grew inside
    // the loop, an answer arriving during the call could bring it to zero too early.
    join->Winners.resize(boards.size());
    join->Remaining = boards.size();
    const std::uint64_t localId = wrapper->GetPlayerUniqueId();
    Handle<LeaderboardPopup> self(*this);
    // Each answer writes to its own slot, so the weeks keep their order whichever comes first. The
    // callbacks share ownership of the join, which lives until the last of them is released.
    for (std::size_t slot = 0; slot < boards.size(); ++slot) {
        const int back = boards[slot].first;
        wrapper->TryDownloadLeaderboardEntries(
            boards[slot].second, LeaderboardRequestType::Global, 1, 1,
            [self, generation, join, slot, back, localId](std::optional<std::vector<LeaderboardEntry>> entries) {
                LeaderboardPopup* popup = self.Get();
                if (!popup || !popup->IsCurrent(generation))
                    return;
                if (!entries)
                    ++join->Failed;
                else if (!entries->empty()) {
                    // The weeks back go in as the rank, but the label set next is what the row
                    // shows in its place.
                    LeaderboardRowData row = RowOf(entries->front(), back, entries->front().PlayerId == localId);
                    row.RankLabelOverride = LocalizedEntryData{"Leaderboard.WeeksAgo"}.With("weeks", back).Text();
                    join->Winners[slot] = std::move(row);
                }
                // Failed and empty answers count down too, so the last one finishes the board. Of
                // three weeks, one failed and two empty gives Empty; three failed gives
                // LoadFailed.
                if (--join->Remaining > 0)
                    return;
                // Not one week could be loaded: that says nothing about who won.
                if (join->Failed == join->Winners.size())
                    popup->SetStatus(Status::LoadFailed);
                else
                    popup->PopulateWinners(generation, std::move(join->Winners));
            });
    }
}

// Closes the gaps left by weeks without a winner. Slots {A, none, C} fill rows 0 and 1, and C
// keeps its own week because the label travels with the data. The remaining rows are hidden.
void LeaderboardPopup::PopulateWinners(int generation, std::vector<std::optional<LeaderboardRowData>> winners) {
    if (!IsCurrent(generation))
        return;
    int filled = 0;
    for (std::optional<LeaderboardRowData>& winner : winners)
        if (winner && filled < kRowCount) {
            _leaderboardRowPresenters[filled]->SetData(std::move(*winner));
            RequestAvatar(generation, filled++);
        }
    for (int index = filled; index < kRowCount; ++index)
        _leaderboardRowPresenters[index]->Hide();
    SetStatus(filled > 0 ? Status::NotEmpty : Status::Empty);
}

void LeaderboardPopup::HideAllRows() {
    for (const auto& row : _leaderboardRowPresenters)
        row->Hide();
}

// The spin is stopped and the rotation reset before anything else, otherwise the trophy would keep
// the tilt at which the fetching icon was left. With NotEmpty the text and picture are hidden and
// their last contents do not matter.
void LeaderboardPopup::SetStatus(Status status) {
    _status = status;
    _spin.Kill();
    _statusArt->Object().SetLocalRotation(0.f);
    const bool hasText = status != Status::NotEmpty;
    _statusText->Object().SetActive(hasText);
    _statusArt->Object().SetActive(hasText);
    switch (status) {
    case Status::Unavailable:
        _statusText->SetKey("Leaderboard.Unavailable");
        _statusArt->Art = Sprite("leaderboard/trophy");
        break;
    case Status::Fetching:
        _statusText->SetKey("Leaderboard.Fetching");
        _statusArt->Art = Sprite("icons/Poop_Icon");
        // Turns once in 1.2 seconds and repeats until the next SetStatus ends it. Unscaled time
        // keeps it moving during a pause.
        _spin = tween::Progress(*this, 1.2f, [this](float t) { _statusArt->Object().SetLocalRotation(-360.f * t); })
                    .SetEase(Ease::Linear)
                    .SetLoops(-1)
                    .SetUnscaled();
        break;
    case Status::Empty:
        _statusText->SetKey(_currentTab == LeaderboardTab::Friends ? "Leaderboard.EmptyFriends" : "Leaderboard.Empty");
        _statusArt->Art = Sprite("leaderboard/trophy");
        break;
    case Status::WeeklyUnavailable:
        _statusText->SetKey("Leaderboard.WeeklyUnavailable");
        _statusArt->Art = Sprite("leaderboard/trophy");
        break;
    case Status::LoadFailed:
        _statusText->SetKey("Leaderboard.LoadFailed");
        _statusArt->Art = Sprite("leaderboard/trophy");
        break;
    case Status::NotEmpty:
        break;
    }
}

void LeaderboardPopup::UpdateWeeklyTimerDisplay() {
    const bool onWeekly = _currentTab == LeaderboardTab::Weekly && LeaderboardAvailability::IsWeeklySupported();
    if (_weeklyTimerRoot)
        _weeklyTimerRoot->Object().SetActive(onWeekly);
    if (!onWeekly || !_weeklyTimerText || !StatsManager::TryInstance())
        return;
    // Without trusted time the countdown reads zero.
    const std::int64_t left = std::max<std::int64_t>(StatsManager::Instance().GetSecondsUntilWeeklyReset(), 0);
    // Whole days, then the hours and minutes left over, with seconds dropped. For 200000 seconds
    // this gives 2 days, 7 hours (55 % 24) and 33 minutes (3333 % 60).
    _weeklyTimerText->SetEntry(LocalizedEntryData{"Leaderboard.TimeDurationFormat"}
                                   .With("d", left / 86400)
                                   .With("h", left / 3600 % 24)
                                   .With("m", left / 60 % 60));
}

// Stopping first gives a new number, which the loop started here takes as its own. A loop from
// before no longer matches, so two never run on together.
void LeaderboardPopup::StartWeeklyTimer() {
    StopWeeklyTimer();
    Start(RunWeeklyTimerLoop(_timerGeneration));
}

void LeaderboardPopup::StopWeeklyTimer() {
    ++_timerGeneration;
}

// A new week is noticed by the change of the board's name. Empty names are not remembered, so "A",
// then empty, then "B" still counts as a change when "B" appears, while a first name after none
// does not.
Task<> LeaderboardPopup::RunWeeklyTimerLoop(int generation) {
    std::string last = StatsManager::Instance().GetWeeklyMuckoLeaderboardName();
    while (generation == _timerGeneration) {
        UpdateWeeklyTimerDisplay();
        const std::string name = StatsManager::Instance().GetWeeklyMuckoLeaderboardName();
        if (!name.empty() && !last.empty() && name != last) {
            // The flag spoke of the old week's upload, so it is cleared before the refresh that
            // reads it. Winners is refreshed as well, since "one week ago" now means another
            // board.
            _weeklyBoardUnavailable = false;
            if (_currentTab == LeaderboardTab::Weekly || _currentTab == LeaderboardTab::Winners)
                RefreshBoard();
        }
        if (!name.empty())
            last = name;
        co_await DelayRealtime(kTimerStep);
    }
}

} // namespace velmora
