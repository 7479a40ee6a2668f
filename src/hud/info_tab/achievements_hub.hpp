// The info tab's page of achievements: every one of them, unlocked first, then the hidden ones as mysteries, then
// the rest, rebuilt on every unlock and every time the page is shown.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class Image;
class Label;
} // namespace ui

struct AchievementContentData;

struct AchievementRowData {
    // String-table keys.
    std::string NameEntry;
    std::string DescriptionEntry;
    bool IsUnlocked = false;
    Sprite UnlockedIcon;
    Sprite LockedIcon;
    // Locked and kept secret; an unlocked achievement is never hidden.
    bool IsHidden = false;
};

struct AchievementsHubData {
    std::vector<AchievementRowData> AchievementRows;
};

AchievementRowData MakeAchievementRow(const AchievementContentData& achievement, bool isUnlocked);
// Stable: unlocked before locked, and within each, hidden before visible.
void SortAchievementRows(std::vector<AchievementRowData>& rows);

class AchievementRowView : public BaseView<AchievementRowData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const AchievementRowData& data) override;
    const ui::Label& NameText() const { return *_achievementNameText.front(); }
    const ui::Label& DescriptionText() const { return *_achievementDescriptionText.front(); }
    bool ShowsUnlockedIcon() const;

protected:
    void OnInit() override;

private:
    void OnLocked();
    void OnUnlocked();
    void OnHidden();
    void OnShown(const AchievementRowData& data);

    std::vector<Handle<ui::Label>> _achievementNameText;
    std::vector<Handle<ui::Label>> _achievementDescriptionText;
    Handle<ui::Image> _frame;
    Handle<ui::Image> _achievementIcon;
    Handle<ui::Image> _achievementLockedIcon;
    Handle<ui::Image> _check;
};

using AchievementRowPresenter = Presenter<AchievementRowData, AchievementRowView>;

class AchievementsHubView : public BaseView<AchievementsHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const AchievementsHubData& data) override;

    // Pooled per place; it only grows.
    std::vector<Handle<AchievementRowView>> AchievementRowViews;

protected:
    void OnInit() override;

private:
    Handle<SceneObject> _achievementsContainer;
    Handle<ui::Label> _summary;
};

class AchievementsHubPresenter : public Presenter<AchievementsHubData, AchievementsHubView> {
public:
    // Follows the unlocks for its whole life, shown or not.
    AchievementsHubPresenter(AchievementsHubData data, AchievementsHubView& view);

    void SetActivation(bool active);
    void RefreshAchievements();
    void PingForUpdates() { RefreshAchievements(); }

    const std::vector<std::unique_ptr<AchievementRowPresenter>>& RowPresenters() const {
        return _achievementRowPresenters;
    }

private:
    void BindRows();

    std::vector<std::unique_ptr<AchievementRowPresenter>> _achievementRowPresenters;
};

} // namespace velmora
