/*
 * Builds a framed popup with a row of four tabs over one scrolling well, and shows one of four
 * settings windows in it. Tab clicks and calls from other menus both go through SetActiveWindow,
 * which stores the tab, marks its button and switches the windows. The windows and tabs therefore
 * have to be built before the first such call, at the end of OnInit. Opening switches the windows
 * again for the stored tab, and the close button starts a save before it closes the popup.
 */
#include "menus/settings/settings_popup.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "engine/base/names.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"

#include <cctype>

namespace velmora {
namespace {

constexpr Vec2 kFrameSize{1400.f, 1040.f};
constexpr Vec2 kTabSize{300.f, 112.f};

// The button's id from the enum's name in lower case: Audio gives settings.tab.audio. Renaming an
// enum value changes the id too.
std::string TabId(SettingsTabType tab) {
    std::string name(EnumName(tab));
    for (char& letter : name)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    // The prefix is added after the loop, so only the enum's name is lowered.
    return "settings.tab." + name;
}

} // namespace

SettingsTabButtonView::SettingsTabButtonView(SceneObject& object, ui::Button& button, ui::Image& icon)
    : BaseView(object), _button(button), _icon(icon) {}

void SettingsTabButtonView::OnInit() {
    Listen(_onTabSelected, [this] {
        _button.SetSelected(true);
        // Every change of tab refreshes all four buttons, so a tab that is already selected hears
        // this event again. The flag lets the icon hop only on the step from unselected to
        // selected.
        if (!_wasSelected) {
            // The icon hops when its tab is picked, so the change is seen where the finger is.
            _pop.Kill();
            _icon.Object().SetLocalScale(0.7f);
            // Runs on real time, so the hop also plays when the popup is opened over the pause
            // menu, which holds the game's clock.
            _pop = tween::Scale(_icon.Object(), 1.f, 0.28f).SetEase(Ease::OutBack).SetUnscaled();
        }
        _wasSelected = true;
    });
    Listen(_onTabDeselected, [this] {
        _button.SetSelected(false);
        _wasSelected = false;
    });
}

void SettingsTabButtonView::UpdateDisplay(const SettingsTabButtonData& data) {
    _button.GetLabel().SetKey(data.Name);
    data.IsSelected ? _onTabSelected() : _onTabDeselected();
}

SettingsTabButtonPresenter::SettingsTabButtonPresenter(SettingsTabButtonData data, SettingsTabButtonView& view)
    : Presenter(std::move(data), view) {
    // Hands over the presenter itself, so that the popup can read the clicked tab's type from its
    // data.
    Listen(view.Button().OnClick, [this] { OnTabButtonClicked(*this); });
}

void SettingsTabButtonPresenter::SetSelected(bool isSelected) {
    Data().IsSelected = isSelected;
    GetModel().UpdateData();
}

void SettingsPopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    // Effects stay audible here, so that their slider can be heard.
    AddAddOn<PopupHudStateChangeAddOn>();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();

    const ui::Theme& theme = ui::Theme::Current();
    ui::ColorFill& dim = ui::AddFill(Canvas(), theme.GetColor("midnight").WithAlpha(0.76f));
    dim.GetBox().Stretch();
    // Presses beside the frame stop at the dimmed backdrop instead of reaching what lies under it.
    dim.BlocksPointer = true;

    ui::Image& frame = ui::AddPanel(Canvas(), "panel", "Settings");
    frame.GetBox().Place(ui::kCenter, {}, kFrameSize);
    _frame = &frame.GetBox();
    ui::Image& badge = ui::AddImage(frame, "settings/badge", {180.f, 180.f}, "Badge");
    badge.GetBox().Place(ui::kTopLeft, {-76.f, -14.f}, {180.f, 180.f});
    badge.PreserveAspect = true;
    badge.BlocksPointer = false;

    ui::Label& title = ui::AddCenteredLabel(frame, "Settings.Title", "title");
    TextStyle titleStyle = title.Style();
    titleStyle.Size = 72.f;
    title.SetStyle(titleStyle);
    title.GetBox().Place(ui::kTop, {0.f, 30.f}, {900.f, 96.f}).FitContent(false, false);

    ui::Layout& tabs = ui::AddRow(frame, 16.f);
    tabs.GetBox().Place(ui::kTop, {0.f, 136.f}, {}).FitContent(true, true);
    _tabRow = &tabs;

    ui::Image& well = ui::AddPanel(frame, "panel.inset", "Well");
    // Leaves 1300 by 636 of the 1400 by 1040 frame, with the tabs above and the close button and
    // version below. The scroll view's inset of 14 on each side makes that 1272 by 608.
    well.GetBox().Stretch({.Left = 50.f, .Top = 268.f, .Right = 50.f, .Bottom = 136.f});
    ui::ScrollView& scroll = ui::AddScrollView(well);
    scroll.GetBox().Stretch(ui::Insets::All(14.f));
    // Without clipping, rows scrolled out of the well would be drawn over the tabs and the close
    // button.
    scroll.GetBox().SetClipsChildren(true);
    // All four window columns hang in this one stack and so share one scroll position.
    ui::Layout& stack = ui::AddColumn(scroll, 0.f, ui::Insets::Symmetric(0.f, 4.f));
    stack.SetCrossAlign(ui::Align::Center);
    _scroll = &scroll;
    _stack = &stack;

    ui::Button& close = ui::AddButton(frame, "settings.close", "Settings.Close", "button.gold");
    close.GetBox().Place(ui::kBottom, {0.f, -22.f}, {480.f, 96.f});
    Listen(close.OnClick, [this] { CloseSettings(); });

    ui::Label& version = ui::AddLabel(frame, "", "caption");
    version.SetEntry(Entry("Settings.Version", Engine::Current().Options().Version));
    version.GetBox().Place(ui::kBottomLeft, {56.f, -62.f}, {}).FitContent(true, true);

    ui::Layout& gameColumn = AddWindowColumn("GameWindow");
    _gameWindowPresenter = std::make_unique<GameWindowPresenter>(gameColumn.Object().Add<GameWindowView>(gameColumn));
    // The video manager restored its record in the wave before; a first run without one starts from the defaults.
    VideoManager& video = VideoManager::Instance();
    if (!video.CurrentVideoSettingsData()) {
        VideoSettingsData fresh;
        video.ApplySettings(&fresh);
    }
    ui::Layout& videoColumn = AddWindowColumn("VideoWindow");
    // The record is dereferenced here, so the check for a missing one has to run first.
    _videoWindowPresenter = std::make_unique<VideoWindowPresenter>(
        videoColumn.Object().Add<VideoWindowView>(videoColumn), *video.CurrentVideoSettingsData());
    ui::Layout& audioColumn = AddWindowColumn("AudioWindow");
    _audioWindowPresenter =
        std::make_unique<AudioWindowPresenter>(audioColumn.Object().Add<AudioWindowView>(audioColumn));
    ui::Layout& graphicColumn = AddWindowColumn("GraphicWindow");
    _graphicWindowPresenter =
        std::make_unique<GraphicWindowPresenter>(graphicColumn.Object().Add<GraphicWindowView>(graphicColumn));
    InitializeTabButtons();
    // Only a starting point: a menu that wants another tab calls SetActiveWindow on the popup that
    // PushPopup returns, as the language buttons do with Game.
    SetActiveWindow(SettingsTabType::Audio);
}

ui::Layout& SettingsPopup::AddWindowColumn(std::string name) {
    ui::Layout& column = ui::AddColumn(*_stack, 8.f);
    column.Object().SetName(std::move(name));
    column.SetCrossAlign(ui::Align::Center);
    return column;
}

void SettingsPopup::InitializeTabButtons() {
    const auto add = [this](std::string key, SettingsTabType tab, std::string_view icon, bool isSelected) {
        ui::Button& button = ui::AddButton(*_tabRow, TabId(tab), "", "button.tab");
        button.GetBox().SetSize(kTabSize);
        // Leaves 300 - 96 - 16 = 188 for the text; the wide left inset makes room for the icon.
        button.GetLabel().GetBox().Stretch({.Left = 96.f, .Right = 16.f});
        ui::Image& art = ui::AddImage(button, std::string(icon), {76.f, 76.f}, "Icon");
        art.GetBox().Place(ui::kLeft, {22.f, 0.f}, {76.f, 76.f});
        art.PreserveAspect = true;
        // The icon lies on top of the button and would otherwise swallow presses meant for it.
        art.BlocksPointer = false;
        AddNewTabButton(std::move(key), tab, button.Object().Add<SettingsTabButtonView>(button, art), isSelected);
    };
    // The one tab that starts selected is the one OnInit activates right after; keep the two in
    // step.
    add("Settings.Tab.Audio", SettingsTabType::Audio, "settings/tab_audio", true);
    add("Settings.Tab.Video", SettingsTabType::Video, "settings/tab_video", false);
    add("Settings.Tab.Graphics", SettingsTabType::Graphics, "settings/tab_graphics", false);
    add("Settings.Tab.Game", SettingsTabType::Game, "settings/tab_game", false);
}

void SettingsPopup::AddNewTabButton(std::string labelKey, SettingsTabType tab, SettingsTabButtonView& view,
                                    bool isSelected) {
    auto presenter =
        std::make_unique<SettingsTabButtonPresenter>(SettingsTabButtonData{std::move(labelKey), tab, isSelected}, view);
    Listen(presenter->OnTabButtonClicked, [this](SettingsTabButtonPresenter& clicked) {
        // Played here and not in SetActiveWindow, so a tab chosen by code changes without a sound.
        ui::PlayThemeSound("tab");
        SetActiveWindow(clicked.Data().TabType);
    });
    // The presenter's click handler holds its own address. The vector stores pointers, so growing
    // it moves only those and the presenters stay where they are.
    _settingsTabButtonPresenters.push_back(std::move(presenter));
}

void SettingsPopup::SetActiveWindow(SettingsTabType tab) {
    // Stored first, because ShowActiveWindow reads it, both below and at the next opening.
    _activeTab = tab;
    // Goes over all the buttons, so the old tab is cleared in the same pass: from Audio to Game,
    // Audio gets false, Game gets true and the other two get false again.
    for (const auto& presenter : _settingsTabButtonPresenters)
        presenter->SetSelected(presenter->Data().TabType == tab);
    ShowActiveWindow();
    // The scroll position is shared, so a window would otherwise open as far down as the last one
    // was left.
    _scroll->ScrollTo(0.f);
}

// A tab type added to the enum needs its own line here, or choosing it would switch off all four
// windows and leave the well empty.
void SettingsPopup::ShowActiveWindow() {
    _audioWindowPresenter->SetActive(_activeTab == SettingsTabType::Audio);
    _videoWindowPresenter->SetActive(_activeTab == SettingsTabType::Video);
    _graphicWindowPresenter->SetActive(_activeTab == SettingsTabType::Graphics);
    _gameWindowPresenter->SetActive(_activeTab == SettingsTabType::Game);
}

void SettingsPopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    // What the tab shows may have changed while the popup was closed: a reset, or another screen.
    ShowActiveWindow();
    ui::PlayThemeSound("open");
    // SetActiveWindow leaves one tab selected, so focus is set once, and a pad starts on the tab
    // whose window is showing.
    for (const auto& presenter : _settingsTabButtonPresenters)
        if (presenter->Data().IsSelected)
            Ui::Current().SetFocus(&presenter->View().Button());
    _motion.Kill();
    // Put back to 0.88 on each opening, after the old tween is stopped, so a quick reopening grows
    // from the same size and no two tweens pull at the scale.
    _frame->Object().SetLocalScale(0.88f);
    _motion = tween::Scale(_frame->Object(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
}

void SettingsPopup::CloseSettings() {
    ui::PlayThemeSound("close");
    // The service is passed as an argument, not captured. A coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, which is gone at the end of this
    // statement, though the save may still be waiting. Closing does not wait for the result.
    Start([](LocalDataService* service) -> Task<> { co_await service->SaveAll(); }(&Service<LocalDataService>()));
    PopupManager::Instance().CloseActivePopup();
}

} // namespace velmora
