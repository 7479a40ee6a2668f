/*
 * Builds and drives a panel that slides in from the right edge and shows one of four windows
 * behind a row of tabs. The view creates the frame, tabs and empty window frames and runs the
 * slide, while the presenter fills the frames through the window builder and decides which tab is
 * selected and which dots are lit. A tab click or a direct call goes through SetOpenWindow, which
 * switches frames, tabs and title and then tests each dot again. A window that reports a refresh
 * has just its own dot tested. The tables and arrays here are indexed by the numeric value of
 * WindowType, so the enum and the tab table must keep the same order.
 */
#include "hud/side_hub/side_hub.hpp"

#include "economy/currency/currency_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/items/item_window.hpp"
#include "hud/poop_shop/poop_shop_window.hpp"
#include "hud/prestige/prestige_window.hpp"
#include "hud/root/hud_box.hpp"
#include "hud/root/hud_config.hpp"
#include "hud/root/hud_panel.hpp"
#include "hud/root/screen_click_listener.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/upgrades/upgrades_window.hpp"

namespace velmora {

namespace {

// The test is inclusive: a balance of exactly 1000 qualifies and 999 does not.
constexpr Money kUpgradesTutorialGold = 1000;

struct TabLook {
    const char* Id;
    const char* Icon;
    const char* Title;
};

// Indexed by WindowType, not by position on screen: Prestige is 2 and so reads the third row. A
// row moved here without the enum gives a tab the wrong icon, id and title.
constexpr std::array<TabLook, 4> kTabs{{
    {"hub.items", "hud/tab_items", "Hud.Window.Items"},
    {"hub.upgrades", "hud/tab_upgrades", "Hud.Window.Upgrades"},
    {"hub.prestige", "hud/tab_prestige", "Hud.Window.Prestige"},
    {"hub.poop", "hud/tab_poop", "Hud.Window.Poop"},
}};

// The order in which the hub builds its tabs and windows, and that in which it selects and lights them.
constexpr std::array<WindowType, 4> kBuildOrder{WindowType::Poop, WindowType::Prestige, WindowType::Items,
                                                WindowType::Upgrades};
// The view also adds the tabs to the header row in this order, so a change here moves them on
// screen.
constexpr std::array<WindowType, 4> kActivationOrder{WindowType::Items, WindowType::Upgrades, WindowType::Prestige,
                                                     WindowType::Poop};
// Decides which effect comes first on a switch. From Items to Prestige, the unselected effect of
// Items fires before the selected effect of Prestige; from Poop to Items, the selected effect
// comes first.
constexpr std::array<WindowType, 4> kSelectionOrder{WindowType::Items, WindowType::Prestige, WindowType::Upgrades,
                                                    WindowType::Poop};

std::size_t IndexOf(WindowType type) {
    return static_cast<std::size_t>(type);
}

} // namespace

std::unique_ptr<SideHubWindow> BuildSideHubWindow(WindowType type, SceneObject& frame) {
    switch (type) {
    case WindowType::Items:
        return std::make_unique<ItemWindowPresenter>(frame);
    case WindowType::Upgrades:
        return std::make_unique<UpgradesWindowPresenter>(frame);
    case WindowType::Prestige:
        return std::make_unique<PrestigeWindowPresenter>(frame);
    case WindowType::Poop:
        return std::make_unique<PoopShopWindowPresenter>(frame);
    }
    // Reached only by a value outside the four enumerators. The hub takes a null window as a
    // reason to hide the tab.
    return nullptr;
}

// The button takes the object's name as its id, so the tab object named "hub.items" gives a button
// with that id. The icon has no art until UpdateDisplay picks it by window type. Icon and dot let
// the pointer through, so that a press on them still reaches the button.
void WindowButtonView::OnInit() {
    const HudConfig& config = HudConfig::Current();
    ui::Button& button = Object().Add<ui::Button>(std::string(Object().Name()), "button.tab");
    button.GetBox().SetSize(config.TabSize);
    _buttonRef = button;
    const float iconSize = config.TabSize.y * 0.78f;
    ui::Image& icon = ui::AddImage(*this, Sprite(), {iconSize, iconSize}, "Icon");
    icon.BlocksPointer = false;
    icon.GetBox().Place(ui::kCenter, {0.f, 4.f}, icon.GetBox().Size());
    _icon = icon;
    ui::Image& dot = ui::AddImage(*this, "hud/dot", {44.f, 44.f}, "Dot");
    dot.BlocksPointer = false;
    dot.GetBox().Place(ui::kTopRight, {-6.f, 6.f}, dot.GetBox().Size()).SetPivot(ui::kTopRight);
    dot.Object().SetActive(false);
    _dot = dot;
}

bool WindowButtonView::IsDotShown() const {
    return _dot && _dot->Object().IsActiveSelf();
}

void WindowButtonView::UpdateDisplay(const WindowButtonData& data) {
    _icon->Art = Sprite(kTabs.at(IndexOf(data.WindowType)).Icon);
    data.IsThereNewNotification ? OnNotifActivated() : OnNotifDeactivated();
    data.IsSelected ? OnSelected() : OnUnselected();
}

void WindowButtonView::OnSelected() {
    _buttonRef->SetSelected(true);
    tween::PunchScale(Object(), {0.08f, 0.08f}, 0.25f);
    OnEffect("selected");
}

void WindowButtonView::OnUnselected() {
    _buttonRef->SetSelected(false);
    OnEffect("unselected");
}

// The dot is set to a fifth of its size and grows to full size, with OutBack carrying it a little
// past 1 before it settles. The earlier pop is killed first, or two tweens would drive the same
// scale.
void WindowButtonView::OnNotifActivated() {
    SceneObject& dot = _dot->Object();
    dot.SetActive(true);
    dot.SetLocalScale(0.2f);
    _dotPop.Kill();
    _dotPop = tween::Scale(dot, 1.f, 0.35f).SetEase(Ease::OutBack);
    OnEffect("notif_activated");
}

void WindowButtonView::OnNotifDeactivated() {
    _dotPop.Kill();
    _dot->Object().SetActive(false);
    OnEffect("notif_deactivated");
}

WindowButtonPresenter::WindowButtonPresenter(WindowButtonData data, WindowButtonView& view) : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnButtonClicked(*this); });
}

// The flag is stored even when no effect is wanted. A silent call with true followed by a call
// with true and effects therefore shows nothing, because the second finds the flag already set.
void WindowButtonPresenter::SetSelectiveness(bool isSelected, bool invokeEffect) {
    if (Data().IsSelected == isSelected)
        return;
    Data().IsSelected = isSelected;
    if (!invokeEffect)
        return;
    isSelected ? View().OnSelected() : View().OnUnselected();
}

// The hub calls this after each window refresh, so the early return is what keeps a lit dot from
// popping again each time.
void WindowButtonPresenter::SetNotification(bool isThereNewNotification, bool invokeEffect) {
    if (Data().IsThereNewNotification == isThereNewNotification)
        return;
    Data().IsThereNewNotification = isThereNewNotification;
    if (!invokeEffect)
        return;
    isThereNewNotification ? View().OnNotifActivated() : View().OnNotifDeactivated();
}

void SideHubView::OnInit() {
    const HudConfig& config = HudConfig::Current();
    _tweenDuration = config.SideHubTweenDuration;
    _idlePositionX = config.SideHubIdlePositionX;
    _hiddenPositionX = config.SideHubHiddenPositionX;
    _tweenCurve = config.SideHubTweenCurve;

    ui::Box& box = HudBox(Object());
    // Below the counters, so that the balances stay in sight while shopping.
    const float top = config.Margin * 2.f + config.CounterSize.y;
    // Anchored to the full height of the right edge, so the height given is a difference from the
    // parent's. With a margin of 20 and counters 80 high, top is 120 and the height is the
    // parent's less 140, which leaves 20 free at the bottom. The panel starts at its hidden X.
    box.SetAnchors({1.f, 0.f}, {1.f, 1.f})
        .SetPivot({1.f, 0.f})
        .SetSize({config.SideHubWidth, -(top + config.Margin)})
        .SetPosition({_hiddenPositionX, top});
    const HudPanelParts parts =
        BuildHudPanel(Object(), "hub.close", "button.arrow.right", "Windows", [this](SceneObject& header) {
            // Runs inside BuildHudPanel, before the close button is added, which puts the tabs to
            // its left.
            for (const WindowType type : kActivationOrder) {
                SceneObject& tab = header.AddChild(kTabs.at(IndexOf(type)).Id);
                _buttonViews.at(IndexOf(type)) = tab.Add<WindowButtonView>();
            }
        });
    _frame = parts.Frame;
    _closeButton = parts.Close;
    _title = parts.Title;
    ui::Box& windows = parts.Pages;
    // The frames lie over each other, each filling the pages box, and stay inactive until
    // SetOpenWindow turns one on.
    for (const WindowType type : kActivationOrder) {
        SceneObject& frameObject = windows.Object().AddChild(std::string(EnumName(type)) + "Window");
        frameObject.Add<ui::Box>().Stretch();
        frameObject.SetActive(false);
        _windowFrames.at(IndexOf(type)) = frameObject;
    }
}

void SideHubView::ShowTitle(WindowType type) {
    _title->SetKey(kTabs.at(IndexOf(type)).Title);
}

float SideHubView::PositionX() const {
    const ui::Box* box = ui::Box::Find(Object());
    return box ? box->PositionOffset().x : 0.f;
}

void SideHubView::SetFrameArt(std::string_view art) {
    _frame->Art = Sprite(art);
}

// A move that interrupts another first runs the completion of the old one, so that work such as
// deactivating the panel is not lost, and then starts from wherever the panel stands. The duration
// is the same however short the remaining way is.
void SideHubView::MoveTo(float targetX, std::function<void()> onComplete) {
    if (_moveTween.IsActive()) {
        if (std::function<void()> previous = std::exchange(_moveCompletion, {}))
            previous();
        _moveTween.Kill();
    }
    _moveCompletion = std::move(onComplete);
    ui::Box& box = HudBox(Object());
    _moveTween = tween::To<float>(
                     *this, [&box] { return box.PositionOffset().x; },
                     [&box](float x) {
                         box.SetPosition({x, box.PositionOffset().y});
                     },
                     targetX, _tweenDuration)
                     .SetEase(_tweenCurve)
                     .OnComplete([this] {
                         // The member is emptied before the call, so a completion that starts
                         // another move can store its own without having it wiped afterwards.
                         if (std::function<void()> completion = std::exchange(_moveCompletion, {}))
                             completion();
                     });
}

// A slide still under way is settled before the panel is activated. If a hide was running, its
// completion deactivates the panel; left to MoveTo, that would happen after SetActiveness(true)
// and the panel would slide in inactive.
void SideHubView::OnShow() {
    if (_moveTween.IsActive()) {
        if (std::function<void()> previous = std::exchange(_moveCompletion, {}))
            previous();
        _moveTween.Kill();
    }
    SetActiveness(true);
    Ui::Current().PlaySound(ui::Theme::Current().Sound("open"));
    MoveTo(_idlePositionX, {});
}

// Silent when the panel is already inactive. The panel stays active while it slides out and is
// deactivated only at the end.
void SideHubView::OnHide() {
    if (Object().IsActiveSelf())
        Ui::Current().PlaySound(ui::Theme::Current().Sound("close"));
    MoveTo(_hiddenPositionX, [this] { SetActiveness(false); });
}

// All four tab presenters must exist before SetOpenWindow runs, since it reaches each of them,
// with or without a window. It also tests each dot and the tutorial condition, so the currency,
// upgrades and tutorial managers must be available by the time the hub is built.
SideHubPresenter::SideHubPresenter(SideHubView& view, ScreenClickListener& screenClicks,
                                   DescriptionHubPresenter& descriptions, const SideHubWindowBuilder& buildWindow)
    : Presenter(SideHubData{}, view), _screenClicks(screenClicks), _descriptions(descriptions) {
    Listen(view.CloseButtonRef().OnClick, [this] { ClosePanel(); });
    for (const WindowType type : kBuildOrder) {
        WindowButtonView& buttonView = view.ButtonView(type);
        auto& button = _buttonPresenters.at(IndexOf(type));
        // Items starts out as selected, which matches the window opened below; that call then
        // flips no selection flag.
        button = std::make_unique<WindowButtonPresenter>(
            WindowButtonData{.IsSelected = type == WindowType::Items, .WindowType = type}, buttonView);
        Listen(button->OnButtonClicked, [this](WindowButtonPresenter& clicked) { OnTabButtonClicked(clicked); });
        auto& window = _windows.at(IndexOf(type));
        window = buildWindow ? buildWindow(type, view.WindowFrame(type)) : nullptr;
        // A tab without its window would open an empty page.
        buttonView.Object().SetActive(window != nullptr);
        if (window)
            Listen(window->OnWindowRefreshed, [this, type] { OnWindowDataUpdated(type); });
    }
    ClosePanel();
    SetOpenWindow(WindowType::Items, false);
}

SideHubPresenter::~SideHubPresenter() = default;

void SideHubPresenter::OpenPanel() {
    _screenClickSubscription = _screenClicks.OnScreenClick.Subscribe([this] { ClosePanel(); });
    _screenClicks.Activate();
    View().Show();
}

void SideHubPresenter::ClosePanel() {
    _screenClickSubscription.Reset();
    _screenClicks.Deactivate();
    _descriptions.ClearAllDescriptions();
    View().Hide();
}

// The open window is recorded first because the dot test compares against it, also when a window
// refreshes during its own activation. The closing loop puts out the dot of the window just opened
// and may light that of the one just left.
void SideHubPresenter::SetOpenWindow(WindowType windowType, bool invokeEffects) {
    _currentOpenWindow = windowType;
    for (const WindowType type : kActivationOrder) {
        View().WindowFrame(type).SetActive(type == windowType);
        if (SideHubWindow* window = Window(type))
            window->SetActivation(type == windowType);
    }
    for (const WindowType type : kSelectionOrder)
        TabButton(type).SetSelectiveness(type == windowType, invokeEffects);
    View().ShowTitle(windowType);
    OnWindowChanged(windowType);
    for (const WindowType type : kActivationOrder)
        OnWindowDataUpdated(type);
}

// Touches the windows only: the open tab and the panel's position stay as they are.
void SideHubPresenter::Reset() {
    for (const WindowType type : kActivationOrder)
        if (SideHubWindow* window = Window(type))
            window->Reset();
}

void SideHubPresenter::OnTabButtonClicked(WindowButtonPresenter& button) {
    _descriptions.ClearAllDescriptions();
    SetOpenWindow(button.Data().WindowType, true);
}

// The open window never has a dot. With Items open, an offer in Upgrades lights its tab, and
// switching to Upgrades puts the dot out although the offer still stands.
void SideHubPresenter::OnWindowDataUpdated(WindowType type) {
    const SideHubWindow* window = Window(type);
    TabButton(type).SetNotification(window && type != _currentOpenWindow && window->HasOffer(), true);
    if (type == WindowType::Upgrades)
        CheckUpgradesTabTutorial();
}

// Checked on a refresh of the upgrades window and on each SetOpenWindow, whichever tab that opens.
// One upgrade already bought, or the introduced flag in the tutorial data, rules the panel out.
void SideHubPresenter::CheckUpgradesTabTutorial() {
    TutorialManager& tutorial = TutorialManager::Instance();
    if (CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold) >= kUpgradesTutorialGold &&
        !UpgradesManager::Instance().DidUpgradedAnything() && !tutorial.Data().UpgradeTabIntroduced)
        tutorial.OpenTutorialPanel<UpgradesTabTutorialPanel>();
}

} // namespace velmora
