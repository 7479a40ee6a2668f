// The info tab: a panel that slides in from the left with three pages, the statistics, the passive skills and the
// achievements, behind three tab buttons.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/hud_state.hpp"
#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "hud/info_tab/achievements_hub.hpp"
#include "hud/info_tab/passive_skills_hub.hpp"
#include "hud/info_tab/stats_hub.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

namespace ui {
class Box;
class Button;
class Image;
class Label;
} // namespace ui

class IVelmState;
class ScreenClickListener;

enum class InfoTabType { PassiveHub = 0, Stats = 1, Achievements = 2 };

struct InfoTabData {
    InfoTabType TabType = InfoTabType::Stats;
};

struct TabButtonData {
    bool IsSelected = false;
    // Never set by the game; the mark is there for a page that wants attention.
    bool IsThereNewNotification = false;
    InfoTabType TabType = InfoTabType::Stats;
};

class TabButtonView : public BaseView<TabButtonData> {
public:
    using BaseView::BaseView;

    // Plays the stored mark and selection, which only happens when the presenter is built.
    void UpdateDisplay(const TabButtonData& data) override;
    ui::Button& ButtonRef() const { return *_button; }

    void OnSelected();
    void OnUnselected();
    void OnNotifActivated();
    void OnNotifDeactivated();

    // A press of the tab, as soon as it goes down.
    Event<> OnClickDown;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
    Handle<ui::Image> _icon;
    Handle<ui::Image> _dot;
};

class TabButtonPresenter : public Presenter<TabButtonData, TabButtonView> {
public:
    TabButtonPresenter(TabButtonData data, TabButtonView& view);

    // Effects play only when the stored flag flips, and only when asked to.
    void SetSelectiveness(bool isSelected, bool invokeEffect);
    void SetNotification(bool isThereNewNotification, bool invokeEffect);

    Event<TabButtonPresenter&> OnButtonClicked;
};

class InfoTabView : public BaseView<InfoTabData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const InfoTabData& data) override;

    TabButtonView& AchievementsTabButton() const { return *_achivementsTabButton; }
    TabButtonView& StatsTabButton() const { return *_statsTabButton; }
    TabButtonView& PassivesTabButton() const { return *_passivesTabButton; }
    StatsHubView& StatsHub() const { return *_statsHubView; }
    AchievementsHubView& AchievementsHub() const { return *_achievementsHubView; }
    PassiveSkillsHubView& PassiveSkillsHub() const { return *_passiveSkillsHubView; }
    ui::Button& CloseButton() const { return *_closeButton; }
    const ui::Label& TitleText() const { return *_titleText; }
    // The sliding rectangle.
    ui::Box& TargetTransform() const;

protected:
    void OnInit() override;

private:
    Handle<TabButtonView> _achivementsTabButton;
    Handle<TabButtonView> _statsTabButton;
    Handle<TabButtonView> _passivesTabButton;
    Handle<StatsHubView> _statsHubView;
    Handle<AchievementsHubView> _achievementsHubView;
    Handle<PassiveSkillsHubView> _passiveSkillsHubView;
    Handle<ui::Button> _closeButton;
    Handle<ui::Label> _titleText;
};

class InfoTabPresenter : public Presenter<InfoTabData, InfoTabView> {
public:
    InfoTabPresenter(std::shared_ptr<Model<InfoTabData>> model, InfoTabView& view);

    void SetCurrentActiveTab(InfoTabType tab);
    void SetActivation(bool active);
    void PingCurrentActiveTab();
    // At a full data reset: the passive skills are gone with the skill tree.
    void Reset();

    velmora::StatsHubPresenter& StatsHubPresenter() { return *_statsHubPresenter; }
    velmora::AchievementsHubPresenter& AchievementsHubPresenter() { return *_achievementsHubPresenter; }
    velmora::PassiveSkillsHubPresenter& PassiveSkillsHubPresenter() { return *_passiveSkillsHubPresenter; }
    TabButtonPresenter& TabButton(InfoTabType tab);

private:
    void OnTabButtonClick(TabButtonPresenter& button);

    std::optional<TabButtonPresenter> _achievementsTabButtonPresenter;
    std::optional<TabButtonPresenter> _statsTabButtonPresenter;
    std::optional<TabButtonPresenter> _passiveTabButtonPresenter;
    std::optional<velmora::StatsHubPresenter> _statsHubPresenter;
    std::optional<velmora::AchievementsHubPresenter> _achievementsHubPresenter;
    std::optional<velmora::PassiveSkillsHubPresenter> _passiveSkillsHubPresenter;
};

// Owns the slide and the rules for opening and closing. The open button goes in the HUD's bar; the screen clicks
// are the HUD's own, shared with the side hub.
class InfoTabController : public Component, public IInitializable {
public:
    InfoTabController(SceneObject& object, ui::Box& buttonBar, ScreenClickListener& screenClicks);

    void Initialize() override;

    void TryToOpen();
    void TryToClose();
    bool IsOpen() const { return _isOpen; }
    bool IsSliding() const { return _slide.IsActive(); }
    // The panel's anchored X.
    float PositionX() const;

    // Null until Initialize.
    velmora::InfoTabPresenter* InfoTabPresenter() { return _presenter ? &*_presenter : nullptr; }
    InfoTabView& View() const { return *_view; }
    ui::Button& OpenButton() const { return *_openButton_v2; }

    Event<> _onOpen;
    Event<> _onClose;

private:
    void ShowPanel();
    void HidePanel();
    void TweenPosition(float targetX, std::function<void()> onComplete);
    void FollowWithSkillBar(float panelX);
    void OnHudStateChanged(HudState state);
    void OnStateChanged(IVelmState& state);

    Handle<InfoTabView> _view;
    Handle<ui::Button> _openButton_v2;
    Handle<ui::Button> _closeButton_v2;
    ScreenClickListener& _screenClicks;
    float _idlePositionX;
    float _openPositionX;
    float _tweenDuration;
    Ease _tweenCurve;
    std::optional<velmora::InfoTabPresenter> _presenter;
    Tween _slide;
    std::function<void()> _slideCompletion;
    Subscription _screenClickSubscription;
    bool _isOpen = false;
};

} // namespace velmora
