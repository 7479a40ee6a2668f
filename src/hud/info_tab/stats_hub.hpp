// The info tab's statistics page: a group of rows for each kind of machine on the floor and one for the casino as a
// whole, rebuilt at most twice a second while it is shown and never while it is hidden.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class Image;
class Label;
class Layout;
} // namespace ui

struct StatRowData {
    // A string-table key.
    std::string StatName;
    // As shown.
    std::string StatValue;
    bool operator==(const StatRowData&) const = default;
};

struct StatsGroupData {
    Sprite Icon;
    // A string-table key.
    std::string Name;
    std::vector<StatRowData> Stats;
    // The machine's payouts and chances; empty in the general group.
    std::vector<StatRowData> Infos;
};

struct StatsHubData {
    std::vector<StatsGroupData> StatsGroups;
};

// "hh:mm:ss", with whole days in front once there are any: "1d 02:03:04".
std::string FormatPlayTime(std::int64_t seconds);
// Gold earned over the minutes played, or over one minute when none are recorded; saturates at the money's range.
Money ChipsPerMinute(Money goldEarned, double secondsPlayed);
// "%12.50".
std::string FormatChance(float percentage);
// The page's rows from the managers as they stand.
StatsHubData BuildStatsHubData();

class StatRowView : public BaseView<StatRowData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const StatRowData& data) override;
    const ui::Label& NameText() const { return *_statNameText; }
    const ui::Label& ValueText() const { return *_statValueText; }

protected:
    void OnInit() override;

private:
    Handle<ui::Label> _statNameText;
    Handle<ui::Label> _statValueText;
};

using StatRowPresenter = Presenter<StatRowData, StatRowView>;

class StatsGroupView : public BaseView<StatsGroupData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const StatsGroupData& data) override;

    std::vector<Handle<StatRowView>> StatRows;
    std::vector<Handle<StatRowView>> InfoRows;
    const ui::Label& GroupNameText() const { return *_groupNameText; }

protected:
    void OnInit() override;

private:
    Handle<ui::Label> _groupNameText;
    Handle<ui::Image> _groupIconImage;
    Handle<ui::Layout> _statRowContainer;
    Handle<ui::Layout> _infoRowContainer;
    Handle<SceneObject> _infoBlock;
};

class StatsGroupPresenter : public Presenter<StatsGroupData, StatsGroupView> {
public:
    StatsGroupPresenter(StatsGroupData data, StatsGroupView& view);

private:
    void BindRows();

    std::vector<std::unique_ptr<StatRowPresenter>> _statRowPresenters;
    std::vector<std::unique_ptr<StatRowPresenter>> _infoRowPresenters;
};

class StatsHubView : public BaseView<StatsHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const StatsHubData& data) override;

    // Pooled per place; it only grows.
    std::vector<Handle<StatsGroupView>> StatsGroupViews;

protected:
    void OnInit() override;

private:
    Handle<SceneObject> _statsGroupContainer;
};

class StatsHubPresenter : public Presenter<StatsHubData, StatsHubView> {
public:
    static constexpr float RefreshInterval = 0.5f;

    StatsHubPresenter(StatsHubData data, StatsHubView& view);

    // Showing refreshes at once, also when already shown; one listener and one refresh loop whatever the number of
    // times it is shown.
    void SetActive(bool active);
    void RefreshStats();
    void PingForUpdates() { RefreshStats(); }
    void MarkDirty() { _isDirty = true; }
    bool IsShown() const { return _statsSubscription.operator bool(); }

    const std::vector<std::unique_ptr<StatsGroupPresenter>>& GroupPresenters() const { return _statsGroupPresenters; }

private:
    Task<> ThrottledRefreshLoop();
    void OnDataChanged();

    std::vector<std::unique_ptr<StatsGroupPresenter>> _statsGroupPresenters;
    bool _isDirty = false;
    Subscription _statsSubscription;
    Job _refreshLoop;
};

} // namespace velmora
