/*
 * Slides a panel in from the left and switches it between three pages, each picked by its own tab
 * button. The controller decides when the panel opens or closes and runs the slide, the presenter
 * keeps the current tab and turns pages and buttons on or off, and the view builds the boxes they
 * work on. A tab press travels from the button's view through its presenter to
 * SetCurrentActiveTab, which stores the tab and refreshes the title. Initialize has to run before
 * the panel can open or close, since it builds the presenter that the slide's completion uses.
 */
#include "hud/info_tab/info_tab.hpp"

#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/ui/build.hpp"
#include "hud/active_skills/active_skills_hub.hpp"
#include "hud/info_tab/info_tab_look.hpp"
#include "hud/root/hud_box.hpp"
#include "hud/root/hud_config.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/root/hud_panel.hpp"
#include "hud/root/screen_click_listener.hpp"
#include "progression/achievements/achievements_manager.hpp"

#include <algorithm>

namespace velmora {

namespace {

struct TabLook {
    const char* Id;
    const char* Icon;
    // The page's title, which is also the tab's name.
    const char* Title;
};

// The fields point to string literals, so a pointer read off the temporary result, as in
// LookOf(tab).Id, stays valid.
TabLook LookOf(InfoTabType tab) {
    switch (tab) {
    case InfoTabType::PassiveHub:
        return {"info.tab.passives", "info_tab/tab_passives", "InfoTab.PassiveHub"};
    case InfoTabType::Stats:
        return {"info.tab.stats", "info_tab/tab_stats", "InfoTab.Stats"};
    case InfoTabType::Achievements:
        return {"info.tab.achievements", "info_tab/tab_achievements", "InfoTab.Achievements"};
    }
    return {};
}

} // namespace

void InfoTabLook::Validate(const DataNode& node) const {
    node.Require(PanelWidth > 0.f, "PanelWidth needs to be positive");
    node.Require(OpenPositionX > IdlePositionX, "OpenPositionX needs to lie right of IdlePositionX");
    // The panel hangs from its left edge, so it is out of sight once its X is at or below minus
    // its width: the default -840 clears a width of 780 by 60.
    node.Require(IdlePositionX <= -PanelWidth, "IdlePositionX needs to put the panel off the canvas");
    node.Require(TweenDuration > 0.f, "TweenDuration needs to be positive");
    node.Require(TabSize.x > 0.f && TabSize.y > 0.f, "TabSize needs a positive width and height");
    node.Require(Spacing >= 0.f, "Spacing needs 0 or more");
    node.Require(GroupIconSize > 0.f && RowHeight > 0.f && RowIconSize > 0.f && RowNameSize > 0.f,
                 "the row sizes need to be positive");
}

const InfoTabLook& InfoTabLook::Current() {
    return LoadData<InfoTabLook>("info_tab");
}

// ---- Tab buttons ----

void TabButtonView::OnInit() {
    const InfoTabLook& look = InfoTabLook::Current();
    ui::Button& button = Object().Add<ui::Button>(std::string(Object().Name()), "button.tab");
    button.GetBox().SetSize(look.TabSize);
    _button = button;
    // Reacts to the press and not to the release, unlike the open and close buttons, which wait
    // for OnClick.
    Listen(button.OnDown, [this] { OnClickDown(); });
    // The icon is a square sized from the tab's height: the default 124 gives about 92, which
    // leaves room above and below.
    const float iconSize = look.TabSize.y * 0.74f;
    ui::Image& icon = ui::AddImage(*this, {}, {iconSize, iconSize}, "Icon");
    // The icon and the dot lie over the button, so both let the pointer through; otherwise a press
    // on them would not reach it.
    icon.BlocksPointer = false;
    icon.PreserveAspect = true;
    icon.GetBox().Place(ui::kCenter, {0.f, 4.f}, {iconSize, iconSize});
    _icon = icon;
    ui::Image& dot = ui::AddImage(*this, "hud/dot", {40.f, 40.f}, "Dot");
    dot.BlocksPointer = false;
    dot.GetBox().Place(ui::kTopRight, {-6.f, 6.f}, {40.f, 40.f}).SetPivot(ui::kTopRight);
    dot.Object().SetActive(false);
    _dot = dot;
}

// Goes through the same four effect methods that the presenter calls directly, so a full redraw
// replays the punch of a selected tab and the pop of a lit dot.
void TabButtonView::UpdateDisplay(const TabButtonData& data) {
    _icon->Art = Sprite(LookOf(data.TabType).Icon);
    data.IsThereNewNotification ? OnNotifActivated() : OnNotifDeactivated();
    data.IsSelected ? OnSelected() : OnUnselected();
}

void TabButtonView::OnSelected() {
    _button->SetSelected(true);
    tween::PunchScale(Object(), {0.08f, 0.08f}, 0.25f);
}

void TabButtonView::OnUnselected() {
    _button->SetSelected(false);
}

void TabButtonView::OnNotifActivated() {
    _dot->Object().SetActive(true);
    // Starts small on each call, so the OutBack ease has a distance to cover: the dot grows from
    // 0.2 a little past full size and settles at 1.
    _dot->Object().SetLocalScale(0.2f);
    tween::Scale(_dot->Object(), 1.f, 0.35f).SetEase(Ease::OutBack);
}

void TabButtonView::OnNotifDeactivated() {
    _dot->Object().SetActive(false);
}

// Passes the press on with the presenter itself as the argument, so the listener can read which
// tab it was. The button does not select itself; the info tab's presenter does that for all three
// at once.
TabButtonPresenter::TabButtonPresenter(TabButtonData data, TabButtonView& view) : Presenter(data, view) {
    Listen(view.OnClickDown, [this] { OnButtonClicked(*this); });
}

// Changes the flag in place and does not call UpdateData, so only the one matching effect plays
// here. With invokeEffect false the flag still changes and the button keeps its old look.
void TabButtonPresenter::SetSelectiveness(bool isSelected, bool invokeEffect) {
    if (Data().IsSelected == isSelected)
        return;
    Data().IsSelected = isSelected;
    if (invokeEffect)
        isSelected ? View().OnSelected() : View().OnUnselected();
}

void TabButtonPresenter::SetNotification(bool isThereNewNotification, bool invokeEffect) {
    if (Data().IsThereNewNotification == isThereNewNotification)
        return;
    Data().IsThereNewNotification = isThereNewNotification;
    if (invokeEffect)
        isThereNewNotification ? View().OnNotifActivated() : View().OnNotifDeactivated();
}

// ---- Panel ----

ui::Box& InfoTabView::TargetTransform() const {
    return HudBox(Object());
}

void InfoTabView::OnInit() {
    const HudConfig& hud = HudConfig::Current();
    const InfoTabLook& look = InfoTabLook::Current();
    // Below the counters, so that the balances stay in sight, and down to the bottom edge, so that a page shows several
    // rows at once: the skill bar steps aside while the panel is out.
    const float top = hud.Margin * 1.5f + hud.CounterSize.y;
    const float bottom = hud.Margin;
    // The anchors span the parent's full height, so the size's y is the amount taken off that
    // height. With a margin of 20 and counters 80 high, top is 110 and bottom 20: the panel starts
    // 110 down and is 130 shorter than its parent.
    HudBox(Object())
        .SetAnchors({0.f, 0.f}, {0.f, 1.f})
        .SetPivot({0.f, 0.f})
        .SetSize({look.PanelWidth, -(top + bottom)})
        .SetPosition({look.IdlePositionX, top});
    const HudPanelParts parts =
        BuildHudPanel(Object(), "info.close", "button.arrow.left", "Pages", [this](SceneObject& header) {
            // In the order a player reads them: the figures first, the trophies last.
            for (const InfoTabType tab : {InfoTabType::Stats, InfoTabType::PassiveHub, InfoTabType::Achievements}) {
                // The last branch of the choice below takes whatever is not Stats or PassiveHub,
                // so a further tab type needs a branch of its own or it would replace the
                // achievements handle.
                TabButtonView& button = header.AddChild(LookOf(tab).Id).Add<TabButtonView>();
                (tab == InfoTabType::Stats        ? _statsTabButton
                 : tab == InfoTabType::PassiveHub ? _passivesTabButton
                                                  : _achivementsTabButton) = button;
            }
        });
    _closeButton = parts.Close;
    _titleText = parts.Title;
    ui::Box& pages = parts.Pages;
    // All three pages are built at once and share the same parent; switching tabs shows and hides
    // them and does not build them again.
    _statsHubView = pages.Object().AddChild("StatsHub").Add<StatsHubView>();
    _achievementsHubView = pages.Object().AddChild("AchievementsHub").Add<AchievementsHubView>();
    _passiveSkillsHubView = pages.Object().AddChild("PassiveSkillsHub").Add<PassiveSkillsHubView>();
}

void InfoTabView::UpdateDisplay(const InfoTabData& data) {
    _titleText->SetKey(LookOf(data.TabType).Title);
}

InfoTabPresenter::InfoTabPresenter(std::shared_ptr<Model<InfoTabData>> model, InfoTabView& view)
    : Presenter(std::move(model), view) {
    // Starts out selected although Stats is the first page. The SetCurrentActiveTab call at the
    // end flips this flag off and the Stats flag on, which brings buttons, pages and stored tab
    // into line.
    _achievementsTabButtonPresenter.emplace(TabButtonData{true, false, InfoTabType::Achievements},
                                            view.AchievementsTabButton());
    _statsTabButtonPresenter.emplace(TabButtonData{false, false, InfoTabType::Stats}, view.StatsTabButton());
    _passiveTabButtonPresenter.emplace(TabButtonData{false, false, InfoTabType::PassiveHub}, view.PassivesTabButton());
    for (TabButtonPresenter* button :
         {&*_achievementsTabButtonPresenter, &*_statsTabButtonPresenter, &*_passiveTabButtonPresenter})
        Listen(button->OnButtonClicked, [this](TabButtonPresenter& clicked) { OnTabButtonClick(clicked); });

    _statsHubPresenter.emplace(StatsHubData{}, view.StatsHub());
    const AchievementsManager& achievements = AchievementsManager::Instance();
    // Taken once, in the manager's order, to give the page its first content.
    AchievementsHubData rows;
    for (const AchievementContentData& achievement : achievements.GetAchievements())
        rows.AchievementRows.push_back(
            MakeAchievementRow(achievement, achievements.IsAchievementUnlocked(achievement)));
    _achievementsHubPresenter.emplace(std::move(rows), view.AchievementsHub());
    _passiveSkillsHubPresenter.emplace(PassiveSkillsHubData{}, view.PassiveSkillsHub());
    // Has to come last: it reaches into all six presenters, and each of these optionals is empty
    // until its emplace above.
    SetCurrentActiveTab(InfoTabType::Stats);
}

// Stats leaves the switch and shares the final return, so the Stats button is also the fallback.
TabButtonPresenter& InfoTabPresenter::TabButton(InfoTabType tab) {
    switch (tab) {
    case InfoTabType::PassiveHub:
        return *_passiveTabButtonPresenter;
    case InfoTabType::Achievements:
        return *_achievementsTabButtonPresenter;
    case InfoTabType::Stats:
        break;
    }
    return *_statsTabButtonPresenter;
}

// Tests each page and button against the same tab, so one page is on and the other two are off.
// Choosing the current tab again flips no flag and so plays no button effect, but it still sets
// the pages and updates the title.
void InfoTabPresenter::SetCurrentActiveTab(InfoTabType tab) {
    _achievementsHubPresenter->SetActivation(tab == InfoTabType::Achievements);
    _achievementsTabButtonPresenter->SetSelectiveness(tab == InfoTabType::Achievements, true);
    _statsTabButtonPresenter->SetSelectiveness(tab == InfoTabType::Stats, true);
    _statsHubPresenter->SetActive(tab == InfoTabType::Stats);
    _passiveTabButtonPresenter->SetSelectiveness(tab == InfoTabType::PassiveHub, true);
    _passiveSkillsHubPresenter->SetActivation(tab == InfoTabType::PassiveHub);
    Data().TabType = tab;
    // Changing the field alone notifies nobody; this call is what brings the new title to the
    // view.
    GetModel().UpdateData();
}

// Hiding leaves the stored tab and the button flags alone, so the panel opens again on the page it
// was closed on. Showing also refreshes that page, as its content may have changed in the
// meantime.
void InfoTabPresenter::SetActivation(bool active) {
    if (active) {
        View().Show();
        SetCurrentActiveTab(Data().TabType);
        PingCurrentActiveTab();
        return;
    }
    _achievementsHubPresenter->SetActivation(false);
    _statsHubPresenter->SetActive(false);
    _passiveSkillsHubPresenter->SetActivation(false);
    View().Hide();
}

void InfoTabPresenter::PingCurrentActiveTab() {
    switch (Data().TabType) {
    case InfoTabType::PassiveHub:
        _passiveSkillsHubPresenter->PingForUpdates();
        break;
    case InfoTabType::Stats:
        _statsHubPresenter->RefreshStats();
        break;
    case InfoTabType::Achievements:
        _achievementsHubPresenter->PingForUpdates();
        break;
    }
}

// Selects even when the tab is already current; the unchanged flags keep the buttons still.
void InfoTabPresenter::OnTabButtonClick(TabButtonPresenter& button) {
    SetCurrentActiveTab(button.Data().TabType);
}

void InfoTabPresenter::Reset() {
    _passiveSkillsHubPresenter->ResetPassiveSkills();
}

// ---- Controller ----

namespace {

ui::Button& AddOpenButton(ui::Box& bar) {
    ui::Button& button = AddRoundButton(bar, "info.open", "info_tab/ledger", "InfoTab.Open");
    button.GetBox().SetAnchor(ui::kLeft).SetPivot(ui::kLeft).SetPosition({HudConfig::Current().Margin, 0.f});
    return button;
}

} // namespace

InfoTabController::InfoTabController(SceneObject& object, ui::Box& buttonBar, ScreenClickListener& screenClicks)
    : Component(object), _screenClicks(screenClicks) {
    // The slide's settings are copied here once, while FollowWithSkillBar reads the panel's width
    // from the current look at each step.
    const InfoTabLook& look = InfoTabLook::Current();
    _idlePositionX = look.IdlePositionX;
    _openPositionX = look.OpenPositionX;
    _tweenDuration = look.TweenDuration;
    _tweenCurve = look.TweenCurve;
    _openButton_v2 = AddOpenButton(buttonBar);
    HudBox(object).Stretch();
    _view = object.AddChild("InfoTabPanel").Add<InfoTabView>();
    // The open ledger slides over the button that opens it.
    HudBox(_view->Object()).SetLiesOn(_openButton_v2->GetBox());
}

void InfoTabController::Initialize() {
    // Comes before HidePanel, whose slide ends by calling into the presenter.
    _presenter.emplace(std::make_shared<Model<InfoTabData>>(InfoTabData{InfoTabType::Stats}), *_view);
    _closeButton_v2 = _view->CloseButton();
    // Called directly because TryToClose would return at once: _isOpen is still false. It sends
    // the panel to its idle place, and the end of that slide switches off the page that the
    // presenter's constructor turned on.
    HidePanel();
    Listen(_openButton_v2->OnClick, [this] { TryToOpen(); });
    Listen(_closeButton_v2->OnClick, [this] { TryToClose(); });
    Listen(StateManager::Instance().OnStateChanged, [this](IVelmState& state) { OnStateChanged(state); });
    Listen(HudManager::Instance().OnHudStateChanged, [this](HudState state) { OnHudStateChanged(state); });
}

void InfoTabController::TryToOpen() {
    if (_isOpen)
        return;
    // Set before ShowPanel raises _onOpen, so a listener sees the panel as open and a nested call
    // returns early. During a closing slide the flag is already false, so the panel can be opened
    // again halfway.
    _isOpen = true;
    ShowPanel();
}

void InfoTabController::TryToClose() {
    if (!_isOpen)
        return;
    _isOpen = false;
    HidePanel();
}

float InfoTabController::PositionX() const {
    return _view->TargetTransform().PositionOffset().x;
}

void InfoTabController::ShowPanel() {
    _onOpen();
    Ui::Current().PlaySound(ui::Theme::Current().Sound("open"));
    // Has to run before SetActivation(true). If a closing slide is still under way, TweenPosition
    // first runs its pending completion, which hides the panel; in the other order the panel would
    // slide in hidden.
    TweenPosition(_openPositionX, {});
    _presenter->SetActivation(true);
    _screenClickSubscription = _screenClicks.OnScreenClick.Subscribe([this] { TryToClose(); });
    _screenClicks.Activate();
}

void InfoTabController::HidePanel() {
    _onClose();
    if (_view->Object().IsActiveSelf() && _presenter && _presenter->View().IsActive())
        Ui::Current().PlaySound(ui::Theme::Current().Sound("close"));
    // The pages stay on until the slide has ended, so the panel leaves the screen with its content
    // still showing.
    TweenPosition(_idlePositionX, [this] { _presenter->SetActivation(false); });
    _screenClickSubscription.Reset();
    _screenClicks.Deactivate();
}

// Starts from wherever the box is now, so a slide can turn round midway. An interrupted slide's
// completion is run and not dropped, which keeps its SetActivation(false) from being lost.
void InfoTabController::TweenPosition(float targetX, std::function<void()> onComplete) {
    if (_slide.IsActive()) {
        if (std::function<void()> previous = std::exchange(_slideCompletion, {}))
            previous();
        _slide.Kill();
    }
    _slideCompletion = std::move(onComplete);
    ui::Box& box = _view->TargetTransform();
    _slide = tween::To<float>(
                 *this, [&box] { return box.PositionOffset().x; },
                 [this, &box](float x) {
                     box.SetPosition({x, box.PositionOffset().y});
                     FollowWithSkillBar(x);
                 },
                 targetX, _tweenDuration)
                 .SetEase(_tweenCurve)
                 .OnComplete([this] {
                     // Emptied before it is called, so a completion runs at most once, even if it
                     // starts another slide itself.
                     if (std::function<void()> completion = std::exchange(_slideCompletion, {}))
                         completion();
                 });
}

// The skill bar stands at the panel's right edge while the panel reaches past its place, so both stay in sight.
void InfoTabController::FollowWithSkillBar(float panelX) {
    ActiveSkillsHubPresenter* skills = HudManager::Instance().ActiveSkills();
    if (!skills)
        return;
    const float margin = HudConfig::Current().Margin;
    ui::Box& bar = HudBox(skills->View().Object());
    // With the defaults, an open panel at 24 puts the bar at 24 + 780 + margin, or 804 plus the
    // margin. At the idle -840 the sum is 60 short of the margin, so max holds the bar at the
    // margin; it starts to move once panelX passes -780.
    bar.SetPosition({std::max(margin, panelX + InfoTabLook::Current().PanelWidth + margin), bar.PositionOffset().y});
}

// Closes for any state but Normal. Coming back to Normal does not open the panel again.
void InfoTabController::OnHudStateChanged(HudState state) {
    if (state != HudState::Normal && _isOpen) {
        _isOpen = false;
        HidePanel();
    }
}

void InfoTabController::OnStateChanged(IVelmState& state) {
    // The cast also accepts classes derived from GameMainState; a change to any other state closes
    // the panel.
    if (dynamic_cast<const GameMainState*>(&state))
        return;
    if (_isOpen) {
        _isOpen = false;
        HidePanel();
    }
}

} // namespace velmora
