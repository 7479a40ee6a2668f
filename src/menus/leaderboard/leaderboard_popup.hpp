// The Mucko boards of the platform's game services: all time, friends, this week and past weeks' winners. Opening it
// sends the player's scores first; 100 rows hold the best and one more holds the player when they are further down.
#pragma once

#include "core/popups/popup_base_behaviour.hpp"
#include "engine/base/handle.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"
#include "menus/leaderboard/leaderboard_controls.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct LeaderboardEntry;
enum class LeaderboardRequestType;

class LeaderboardPopup : public PopupBaseBehaviour {
public:
    using LeaderboardTab = velmora::LeaderboardTab;
    static constexpr int kRowCount = 101;
    static constexpr int kPlayerRow = 100;

    // What the list area says.
    enum class Status { Unavailable, Fetching, Empty, NotEmpty, WeeklyUnavailable, LoadFailed };

    using PopupBaseBehaviour::PopupBaseBehaviour;

    void RefreshBoard();
    void SwitchTab(LeaderboardTab tab);
    void ClosePopup();

    // A blank name or "Player" becomes "Player_" and the id; either way censored.
    static std::string ResolveLeaderboardPlayerName(std::uint64_t playerId, const std::string& platformName);

    LeaderboardTab CurrentTab() const { return _currentTab; }
    Status CurrentStatus() const { return _status; }
    int LeaderboardPlacement() const { return _leaderboardPlacement; }
    const LeaderboardRowPresenter& Row(int index) const { return *_leaderboardRowPresenters.at(index); }
    int VisibleRows() const;
    // How far the list is scrolled, in canvas pixels.
    float ListOffset() const;
    int WinnersWeeksLookback = 26;

protected:
    void OnInit() override;
    void OnDeInit() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnTabSelection(LeaderboardTabButtonPresenter& tab);
    bool TryGetActiveBoard(std::string& board, LeaderboardRequestType& requestType, bool& isFriends) const;
    Task<> Refresh(int generation);
    void ShowEntries(int generation, bool isFriends, std::uint64_t localId, std::vector<LeaderboardEntry> entries);
    void ShowPlayerRow(int generation, std::optional<LeaderboardEntry> entry);
    void RefreshWinnersBoard(int generation);
    void PopulateWinners(int generation, std::vector<std::optional<LeaderboardRowData>> winners);
    void RequestAvatar(int generation, int row);
    void HideAllRows();
    void SetStatus(Status status);
    void UpdateWeeklyTimerDisplay();
    void StartWeeklyTimer();
    void StopWeeklyTimer();
    Task<> RunWeeklyTimerLoop(int generation);
    bool IsCurrent(int generation) const { return generation == _refreshGeneration && IsOpen(); }

    ui::Box* _frame = nullptr;
    Handle<ui::ScrollView> _list;
    Handle<ui::Label> _statusText;
    Handle<ui::Image> _statusArt;
    Handle<ui::Box> _weeklyTimerRoot;
    Handle<ui::Label> _weeklyTimerText;
    Handle<ui::Button> _refreshButton;
    Handle<ui::Button> _closeButton;
    std::vector<std::unique_ptr<LeaderboardRowPresenter>> _leaderboardRowPresenters;
    std::vector<std::unique_ptr<LeaderboardTabButtonPresenter>> _tabPresenters;
    // Each refresh and each timer loop takes a new number; answers carrying an older one are dropped.
    int _refreshGeneration = 0;
    int _timerGeneration = 0;
    int _leaderboardPlacement = -1;
    LeaderboardTab _currentTab = LeaderboardTab::AllTime;
    Status _status = Status::Unavailable;
    bool _weeklyBoardUnavailable = false;
    Tween _motion;
    Tween _spin;
};

} // namespace velmora
