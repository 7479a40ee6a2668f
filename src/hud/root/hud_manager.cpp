/*
 * Builds the HUD in two stages and steers its visibility, its style and its resets. The base, with
 * the canvas, click catcher and descriptions, is made on first use; the widgets follow when
 * Initialize or an accessor that needs them calls Built. Changes of state and style are raised as
 * events, which listener components on the HUD's root turn into ShowHud and ApplyStyle. Initialize
 * also registers the manager for reboots and data resets, which arrive at OnRebootReset and
 * ResetEntity.
 */
#include "hud/root/hud_manager.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/ui/build.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "hud/active_skills/active_skills_hub.hpp"
#include "hud/counters/currency_counter.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/info_tab/info_tab.hpp"
#include "hud/items/item_window.hpp"
#include "hud/root/hud_box.hpp"
#include "hud/root/hud_config.hpp"
#include "hud/root/hud_listeners.hpp"
#include "hud/root/hud_panel.hpp"
#include "hud/root/screen_click_listener.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "hud/trophy_notice/trophy_notice.hpp"
#include "menus/jukebox/jukebox_popup.hpp"            // a HUD button opens it
#include "menus/leaderboard/leaderboard_controls.hpp" // a HUD button opens it
#include "menus/pause/pause_popup.hpp"                // a HUD button opens it

namespace velmora {

namespace {

// Above the floor, below every popup.
constexpr int kHudCanvasOrder = 10;

// Every style but MidasTouch shares the plain plate.
const char* PlateArt(HudStyle style) {
    return style == HudStyle::MidasTouch ? "hud/plate_midas" : "hud/plate";
}

} // namespace

// What exists from first use: the canvas, the click catcher and the description stack.
struct HudManager::Base {
    // Members are initialised in the order they are declared below, so a field must stay beneath
    // those it is built from: root after canvas, bar after root, descriptions after
    // descriptionView. The order of the siblings also decides what covers what: the bar lies
    // lowest, then the click catcher, the side hub and the descriptions.
    explicit Base(SceneObject& owner)
        : canvas(owner.AddChild("HudCanvas").Add<ui::Canvas>(kHudCanvasOrder)),
          root(ui::AddBox(canvas, "Hud").Stretch()), bar(ui::AddBox(root, "Bar").Stretch()),
          screenClicks(root.Object().AddChild("ScreenClickListener").Add<ScreenClickListener>()),
          sideHubView(root.Object().AddChild("SideHub").Add<SideHubView>()),
          descriptionView(root.Object().AddChild("DescriptionHub").Add<DescriptionHubView>()),
          descriptions(descriptionView) {
        const HudConfig& config = HudConfig::Current();
        screenClicks.GetBox().Stretch();
        // With the config's defaults the box's right edge lies 900 + 64 = 964 from the canvas's
        // right edge, clear of the hub's width, and its top at 64 + 104 = 168, one margin beneath
        // the counters. The width is fixed and the height grows with the notes.
        HudBox(descriptionView.Object())
            .SetAnchor(ui::kTopRight)
            .SetPivot(ui::kTopRight)
            .SetPosition({-(config.SideHubWidth + config.Margin * 2.f), config.Margin * 2.f + config.CounterSize.y})
            .SetSize({config.DescriptionWidth, 0.f})
            .FitContent(false, true)
            // Notes on what the pointer rests on, over whatever lies beneath, as tooltips are.
            .SetFloating();
        // Relies on the description view having a Layout on its own object. Stretching gives each
        // note the full width.
        descriptionView.Object().Get<ui::Layout>()->SetCrossAlign(ui::Align::Stretch);
    }

    ui::Canvas& canvas;
    ui::Box& root;
    // The counters and buttons, beneath the click catcher.
    ui::Box& bar;
    ScreenClickListener& screenClicks;
    SideHubView& sideHubView;
    DescriptionHubView& descriptionView;
    DescriptionHubPresenter descriptions;
};

// The views are references bound in the constructor. The presenters are optionals because Built
// fills them afterwards, in an order of its own; until then they are empty and must not be
// dereferenced.
struct HudManager::Widgets {
    explicit Widgets(Base& base);

    // The views stand in the order a player reads them; the presenters are built in the order of start-up, so that
    // those built earlier hear a manager's event first.
    ui::Layout& counters;
    CurrencyView& goldView;
    CurrencyView& poopView;
    CurrencyView& ramView;
    RamCapacityFieldView& ramCapacityView;
    ui::Box& passiveIncomeContainer;
    ui::Button& sidePanelButton;
    ui::Button& pauseMenuButton;
    ui::Button& jukeboxButton;
    ActiveSkillsHubView& activeSkillsView;
    std::optional<ActiveSkillsHubPresenter> activeSkills;
    std::optional<CurrencyPresenter> gold;
    std::optional<CurrencyPresenter> ram;
    std::optional<RamCapacityFieldPresenter> ramCapacity;
    std::optional<CurrencyPresenter> poop;
    std::optional<SideHubPresenter> sideHub;
    // A handle, since the info tab is a component living on a scene object and not held by this
    // struct.
    Handle<InfoTabController> infoTab;
    Tween fade;
};

namespace {

ui::Layout& AddCounterRow(ui::Box& bar) {
    const HudConfig& config = HudConfig::Current();
    ui::Layout& row = ui::AddRow(bar, config.CounterSpacing);
    row.SetCrossAlign(ui::Align::Center);
    row.GetBox().SetAnchor(ui::kTopLeft).SetPivot(ui::kTopLeft).SetPosition({config.Margin, config.Margin});
    return row;
}

// The row places counters in the order of these calls, so the order of the views in Widgets is
// also their order on screen.
template <class View>
View& AddCounter(ui::Layout& row, std::string name) {
    return row.Object().AddChild(std::move(name)).Add<View>();
}

} // namespace

HudManager::Widgets::Widgets(Base& base)
    : counters(AddCounterRow(base.bar)), goldView(AddCounter<CurrencyView>(counters, "GoldCounter")),
      poopView(AddCounter<CurrencyView>(counters, "PoopCounter")),
      ramView(AddCounter<CurrencyView>(counters, "RamCounter")),
      ramCapacityView(AddCounter<RamCapacityFieldView>(counters, "RamCapacityField")),
      passiveIncomeContainer(ui::AddBox(base.bar, "PassiveIncome")),
      sidePanelButton(AddRoundButton(base.bar, "hub.open", "hud/shop", "Hud.Shop")),
      pauseMenuButton(AddRoundButton(base.bar, "hud.pause", "hud/pause", {})),
      jukeboxButton(AddRoundButton(base.bar, "hud.jukebox", "jukebox/button", {})),
      activeSkillsView(base.bar.Object().AddChild("ActiveSkillsHub").Add<ActiveSkillsHubView>()) {
    const HudConfig& config = HudConfig::Current();
    // Starts to the right of the first counter's icon and 8 below the counters: with the defaults
    // at x 32 + 92 = 124 and y 32 + 104 + 8 = 144. It needs no height, as the pop-ups hang from
    // its top left corner.
    passiveIncomeContainer.SetAnchor(ui::kTopLeft)
        .SetPivot(ui::kTopLeft)
        .SetPosition({config.Margin + config.CounterIconSize, config.Margin + config.CounterSize.y + 8.f})
        .SetSize({config.CounterSize.x, 0.f});
    sidePanelButton.GetBox().SetAnchor(ui::kRight).SetPivot(ui::kRight).SetPosition({-config.Margin, 0.f});
    // The open shop slides over the button that opens it.
    HudBox(base.sideHubView.Object()).SetLiesOn(sidePanelButton.GetBox());
    pauseMenuButton.GetBox()
        .SetAnchor(ui::kTopRight)
        .SetPivot(ui::kTopRight)
        .SetPosition({-config.Margin, config.Margin});
    // Stands left of the pause button. With the defaults its right edge is at -48 - 136 = -184,
    // while a pause button of ButtonSize ends at -32 - 136 = -168, which leaves half a margin
    // between them.
    jukeboxButton.GetBox()
        .SetAnchor(ui::kTopRight)
        .SetPivot(ui::kTopRight)
        .SetPosition({-config.Margin * 1.5f - config.ButtonSize.x, config.Margin});
    HudBox(activeSkillsView.Object())
        .SetAnchor(ui::kBottomLeft)
        .SetPivot(ui::kBottomLeft)
        .SetPosition({config.Margin, -config.Margin})
        .FitContent(true, true);
}

HudManager::HudManager(SceneObject& object) : ManagerSingleton(object) {
    // Offered from construction on, before anything is built, so users of the interface need not
    // wait for Initialize.
    Provided<IHudControl>::Provide(*this);
}
// Defaulted here because Base and Widgets are complete types in this file, which their unique_ptrs
// need in order to delete them.
HudManager::~HudManager() = default;

bool HudManager::IsInitialized() const {
    // Turns true as soon as the widgets exist, which an accessor such as SideHub can bring about
    // before Initialize has run.
    return _widgets != nullptr;
}

HudManager::Base& HudManager::BuiltBase() {
    // Touches neither wallet nor machines, so descriptions and the click catcher can be had before
    // those managers are needed.
    if (!_base)
        _base = std::make_unique<Base>(Object());
    return *_base;
}

HudManager::Widgets& HudManager::Built() {
    if (_widgets)
        return *_widgets;
    Base& base = BuiltBase();
    // Stored before the presenters are made, so a call back into Built from here on returns this
    // set and does not build a second one. Such a call must not reach for a presenter that is
    // still to come.
    _widgets = std::make_unique<Widgets>(base);
    Widgets& widgets = *_widgets;

    // From here the order of the emplace calls is the order in which the presenters subscribe;
    // moving one changes who hears a shared event first.
    widgets.activeSkills.emplace(std::make_shared<Model<ActiveSkillsHubData>>(), widgets.activeSkillsView);

    Listen(widgets.pauseMenuButton.OnClick, [this] { OpenPauseMenu(); });
    Listen(widgets.sidePanelButton.OnClick, [this] { OpenSidePanel(); });
    Listen(widgets.jukeboxButton.OnClick, [] { PopupManager::Instance().PushPopup<JukeBoxPopup>(true); });
    ui::Button& leaderboard = AddRoundButton(base.bar, "hud.leaderboard", "leaderboard/trophy", {});
    // Under the pause: the row of counters reaches the top corner on a narrow screen.
    leaderboard.GetBox()
        .SetAnchor(ui::kTopRight)
        .SetPivot(ui::kTopRight)
        .SetPosition(
            {-HudConfig::Current().Margin, HudConfig::Current().Margin * 2.f + HudConfig::Current().ButtonSize.y});
    // The button is made on every platform and switched off where leaderboards are not supported.
    leaderboard.Object().SetActive(LeaderboardAvailability::IsSupported());
    Listen(leaderboard.OnClick, [] { LeaderboardAvailability::OpenLeaderboard(); });

    InfoTabController& infoTab =
        base.root.Object().AddChild("InfoTab").Add<InfoTabController>(base.bar, base.screenClicks);
    widgets.infoTab = infoTab;
    infoTab.Initialize();
    // Last, so that it stands over the HUD's windows.
    base.root.Object().AddChild("TrophyNotice").Add<TrophyNotice>();

    CurrencyManager& wallet = CurrencyManager::Instance();
    widgets.gold.emplace(CurrencyCounterData{CoinType::Gold, wallet.GetCurrencyAmount(CoinType::Gold), true},
                         widgets.goldView);
    // Takes the current style and not the default one, because a style may have been set before
    // the widgets were built.
    widgets.goldView.SetLook(PlateArt(_currentStyle), "icons/Gold_Icon");
    widgets.ram.emplace(CurrencyCounterData{CoinType::RAM, wallet.GetCurrencyAmount(CoinType::RAM), true},
                        widgets.ramView);
    widgets.ramView.SetLook(PlateArt(_currentStyle), "icons/RAM_Icon");
    const SlotMachinesManager& machines = SlotMachinesManager::Instance();
    // Read once, so that the capacity and the flag beside it agree: a capacity of 0 gives false, 5
    // gives true.
    const Money maxTokens = machines.GetMaxVipTokenCapacity();
    widgets.ramCapacity.emplace(
        RamCapacityFieldData{machines.GetCurrentMachineResourceTotal(), maxTokens, maxTokens > 0},
        widgets.ramCapacityView);
    widgets.poop.emplace(CurrencyCounterData{CoinType::Poop, wallet.GetCurrencyAmount(CoinType::Poop), true},
                         widgets.poopView);
    widgets.poopView.SetLook(PlateArt(_currentStyle), "icons/Poop_Icon");

    // Comes after the counters, so they hear a change of balance before the hub does.
    widgets.sideHub.emplace(base.sideHubView, base.screenClicks, base.descriptions);

    // The handler has a reaction for both styles before Built returns, so the first change made by
    // Initialize already finds them.
    MachineHudStyleHandler& styles = base.root.Object().Add<MachineHudStyleHandler>();
    styles.On(HudStyle::Default, [this] { ApplyStyle(HudStyle::Default); });
    styles.On(HudStyle::MidasTouch, [this] { ApplyStyle(HudStyle::MidasTouch); });
    HudStateListener& states = base.root.Object().Add<HudStateListener>();
    Listen(states.OnHudEnabled, [this] { ShowHud(true); });
    Listen(states.OnHudDisabled, [this] { ShowHud(false); });
    return widgets;
}

void HudManager::Initialize() {
    // Must come first: the state and style changes below are events, and Built creates the
    // listeners that act on them.
    Built();
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
    ChangeHudState(HudState::Disable);
    // The style chosen for the floor carries over to the HUD; without a tilemap manager the
    // default style applies.
    if (const RuntimeTilemapManager* floors = RuntimeTilemapManager::TryInstance())
        ChangeHudStyle(floors->EditorData().ActiveSelectedStyle);
    else
        ChangeHudStyle(HudStyle::Default);
    // The catcher lies over the bar, so it starts inactive to leave the counters' buttons within
    // reach.
    ScreenClicks().Deactivate();
}

void HudManager::ChangeHudState(HudState newState) {
    // A request made while the state is locked is dropped and not kept for later. Asking for the
    // present state raises no event, so listeners do not start the same fade twice.
    if (_isLockedOnState || newState == _currentState)
        return;
    // Stored before the event, so a listener that asks for the state gets the new one.
    _currentState = newState;
    OnHudStateChanged(newState);
}

void HudManager::ShowHud(bool active) {
    if (!_widgets)
        return;
    ui::Box& root = BuiltBase().root;
    const float seconds = HudConfig::Current().FadeSeconds;
    // An earlier fade must end first; otherwise a fade-out still running could switch the root off
    // after it has been shown again.
    _widgets->fade.Kill();
    if (active) {
        // The root is switched on before the fade-in and, below, switched off once the fade-out
        // has completed, so the fade can be seen both ways. Each fade starts from the present
        // alpha: one interrupted at 0.4 goes on from 0.4, over the full FadeSeconds.
        root.Object().SetActive(true);
        _widgets->fade = tween::To<float>(
            root, [&root] { return root.Alpha(); }, [&root](float alpha) { root.SetAlpha(alpha); }, 1.f, seconds);
    } else {
        _widgets->fade =
            tween::To<float>(
                root, [&root] { return root.Alpha(); }, [&root](float alpha) { root.SetAlpha(alpha); }, 0.f, seconds)
                .OnComplete([&root] { root.Object().SetActive(false); });
    }
}

void HudManager::FinishFade() {
    if (_widgets)
        _widgets->fade.Complete();
}

void HudManager::ApplyStyle(HudStyle style) {
    // Set before Built, so that widgets made by that very call are already given the new style.
    _currentStyle = style;
    Widgets& widgets = Built();
    widgets.goldView.SetLook(PlateArt(style), "icons/Gold_Icon");
    widgets.ramView.SetLook(PlateArt(style), "icons/RAM_Icon");
    widgets.poopView.SetLook(PlateArt(style), "icons/Poop_Icon");
    widgets.ramCapacityView.SetPlate(PlateArt(style));
    // The hub's view belongs to the base and not to the widgets, hence the different route.
    BuiltBase().sideHubView.SetFrameArt(style == HudStyle::MidasTouch ? "hud/window_midas" : "ui/panel");
}

void HudManager::OpenSidePanel() {
    SideHub().OpenPanel();
}

void HudManager::OpenPauseMenu() {
    PopupManager::Instance().PushPopup<PausePopup>(true);
}

void HudManager::ShowPassiveIncome(const PassiveIncomeData& data) {
    Widgets& widgets = Built();
    // Each call adds a child of its own, so several pop-ups can rise at the same time, all from
    // the same corner.
    SceneObject& popUp = widgets.passiveIncomeContainer.Object().AddChild("PassiveIncome");
    PassiveIncomeView& view = popUp.Add<PassiveIncomeView>();
    HudBox(view.Object()).SetAnchor(ui::kTopLeft).SetPivot(ui::kTopLeft);
    popUp.Add<PassiveIncomePopUp>(data, view);
    const HudConfig& config = HudConfig::Current();
    view.StartSequence(config.PassiveIncomeRise, config.PassiveIncomeSeconds);
}

std::size_t HudManager::PassiveIncomePopUpCount() const {
    if (!_widgets)
        return 0;
    std::size_t count = 0;
    // A child that is still listed but no longer alive adds 0, so the count covers the pop-ups
    // still living.
    for (const auto& child : _widgets->passiveIncomeContainer.Object().Children())
        count += child->Get<PassiveIncomeView>() && child->IsAlive();
    return count;
}

DescriptionHubPresenter& HudManager::Descriptions() {
    // Stops at the base, unlike SideHub and the presenter accessors below, which build the widgets
    // if need be.
    return BuiltBase().descriptions;
}
SideHubPresenter& HudManager::SideHub() {
    return *Built().sideHub;
}
ScreenClickListener& HudManager::ScreenClicks() {
    return BuiltBase().screenClicks;
}
CurrencyPresenter& HudManager::GoldCurrencyPresenter() {
    return *Built().gold;
}
CurrencyPresenter& HudManager::PoopCurrencyPresenter() {
    return *Built().poop;
}
CurrencyPresenter& HudManager::RamCurrencyPresenter() {
    return *Built().ram;
}
RamCapacityFieldPresenter& HudManager::RamCapacityPresenter() {
    return *Built().ramCapacity;
}
InfoTabController& HudManager::InfoTab() {
    return *Built().infoTab;
}

ui::Button* HudManager::HudButton(std::string_view id) const {
    // Looking up a button builds nothing: before the widgets exist, and for an id not found below,
    // the result is null, which callers must expect.
    if (!_widgets)
        return nullptr;
    for (ui::Button* button : {&_widgets->sidePanelButton, &_widgets->pauseMenuButton, &_widgets->jukeboxButton})
        if (button->Id() == id)
            return button;
    // The handle is empty until Built has created the info tab, so it is tested before use.
    if (_widgets->infoTab && _widgets->infoTab->OpenButton().Id() == id)
        return &_widgets->infoTab->OpenButton();
    return nullptr;
}

ActiveSkillsHubPresenter* HudManager::ActiveSkills() const {
    // Null until the presenter exists; like HudButton, it does not build the HUD to answer.
    return _widgets && _widgets->activeSkills ? &*_widgets->activeSkills : nullptr;
}

void HudManager::OnRebootReset() {
    SideHubPresenter& sideHub = SideHub();
    // The item window is made the open one before the hub resets, and the ping follows the reset,
    // so it reaches the window in its new condition.
    sideHub.SetOpenWindow(WindowType::Items, true);
    sideHub.Reset();
    PingForEndGameMachine();
    Built().activeSkills->OnRebootReset();
}

void HudManager::ResetEntity() {
    SideHubPresenter& sideHub = SideHub();
    sideHub.SetOpenWindow(WindowType::Items, true);
    sideHub.Reset();
    // A data reset goes further than a reboot: it also clears the descriptions, resets the info
    // tab and, after the skills' reboot reset, runs their data reset.
    Descriptions().ClearAllDescriptions();
    InfoTab().InfoTabPresenter()->Reset();
    ActiveSkillsHubPresenter& activeSkills = *Built().activeSkills;
    activeSkills.OnRebootReset();
    activeSkills.OnDataReset();
    PingForEndGameMachine();
}

void HudManager::PingForEndGameMachine() {
    // The cast yields null both for a missing window and for one of another type, and the ping is
    // then left out.
    if (auto* items = dynamic_cast<ItemWindowPresenter*>(SideHub().Window(WindowType::Items)))
        items->PingForEndGameMachine();
}

} // namespace velmora
