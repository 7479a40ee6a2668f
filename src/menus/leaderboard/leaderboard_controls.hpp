// The pieces around the leaderboard popup: whether the platform has leaderboards at all, the buttons that open the
// popup, and the popup's tab buttons and rows.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

class IPlatformWrapper;

namespace ui {
class Box;
class Button;
class Image;
class Label;
class Parent;
class ScrollView;
} // namespace ui

enum class LeaderboardTab { AllTime = 0, Friends = 1, Weekly = 2, Winners = 3 };

// The one place that asks the platform whether there are leaderboards.
struct LeaderboardAvailability {
    // None while the game starts or quits.
    static IPlatformWrapper* Wrapper();
    static bool IsSupported();
    static bool IsWeeklySupported();
    // Pushes the popup over whatever is open; nothing without leaderboards.
    static void OpenLeaderboard();
};

// A button with the trophy on it, for the menus and the HUD. It is built hidden while there are no leaderboards and
// stays so: sign-in that ends later does not show it.
ui::Button& AddLeaderboardButton(ui::Parent parent, std::string id, Vec2 size, std::string labelKey = {});

struct LeaderboardTabButtonData {
    LeaderboardTab RequestType = LeaderboardTab::AllTime;
    bool IsSelected = false;
};

class LeaderboardTabButtonView : public BaseView<LeaderboardTabButtonData> {
public:
    using BaseView::BaseView;

    // Set before the presenter is made.
    Handle<ui::Button> ButtonRef;

    void UpdateDisplay(const LeaderboardTabButtonData& data) override;
};

class LeaderboardTabButtonPresenter : public Presenter<LeaderboardTabButtonData, LeaderboardTabButtonView> {
public:
    LeaderboardTabButtonPresenter(LeaderboardTabButtonData data, LeaderboardTabButtonView& view);

    void SetSelected(bool isSelected);

    Event<LeaderboardTabButtonPresenter&> OnTabSelected;
};

struct LeaderboardRowData {
    std::uint64_t UserID = 0;
    bool IsCurrentPlayer = false;
    // A sprite's address; none until the platform answers with one.
    std::optional<std::string> Avatar;
    // Resolved and censored, but still a stranger's text: drawn literally.
    std::string Username;
    std::int64_t Score = 0;
    int Rank = 0;
    // Our own marked-up text, shown instead of the rank.
    std::string RankLabelOverride;
};

class LeaderboardRowView : public BaseView<LeaderboardRowData> {
public:
    using BaseView::BaseView;

    // Set before the presenter is made: the name by which a script reads the row, as "#rank name score".
    std::string Id;
    // A box that holds the row alone and shows and hides with it, so that it takes no room while the row is hidden.
    Handle<ui::Box> Holder;

    void UpdateDisplay(const LeaderboardRowData& data) override;
    void SetActiveness(bool isActive) override;

    const ui::Label& RankText() const { return *_rankText; }
    const ui::Label& NameText() const { return *_nameText; }
    const ui::Label& ScoreText() const { return *_scoreText; }
    bool ShowsAvatar() const;
    bool IsMarkedAsPlayer() const { return _isMarkedAsPlayer; }

protected:
    void OnInit() override;

private:
    Handle<ui::Image> _plate;
    Handle<ui::Label> _rankText;
    Handle<ui::Label> _nameText;
    Handle<ui::Label> _scoreText;
    Handle<ui::Image> _avatarImage;
    bool _isMarkedAsPlayer = false;
};

class LeaderboardRowPresenter : public Presenter<LeaderboardRowData, LeaderboardRowView> {
public:
    explicit LeaderboardRowPresenter(LeaderboardRowView& view);

    // Shows the row with it.
    void SetData(LeaderboardRowData data);
    void Hide() { View().Hide(); }
};

} // namespace velmora
