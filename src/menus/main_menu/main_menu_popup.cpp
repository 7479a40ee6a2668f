#include "menus/main_menu/main_menu_popup.hpp"

#include "menus/leaderboard/leaderboard_controls.hpp"

#include "core/dialogs/exit_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
#include "menus/help_us/help_us_popup.hpp"
#include "menus/jukebox/jukebox_popup.hpp"
#include "menus/settings/settings_popup.hpp"
#include "menus/title/title_screen.hpp"

namespace velmora {

void MainMenuPopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    // No input add-on: a reset closes the menu, and must not switch game input on as it does.
    AddAddOn<PopupHudStateChangeAddOn>();
    _title = &ui::AddBox(Canvas(), "TitleScreen").Object().Add<TitleScreen>();

    // One row on the red carpet, the doors' button in the middle, so that the casino's entrance stays in sight.
    ui::Layout& row = ui::AddRow(_title->ButtonArea(), 24.f);
    row.GetBox().Place(ui::kCenter, {}, {0.f, 0.f}).FitContent(true, true);
    row.SetCrossAlign(ui::Align::Center);
    ui::Button& reset = ui::AddButton(row, "menu.reset", "Menu.Reset", "button.secondary");
    reset.GetBox().SetSize({390.f, 112.f});
    Listen(reset.OnClick, [this] { OnResetProgressButtonClicked(); });
    ui::Button& play = ui::AddButton(row, "menu.play", "Menu.Play", "button.gold");
    play.GetBox().SetSize({560.f, 140.f});
    Listen(play.OnClick, [this] { OnPlayButtonClicked(); });
    _playButton = &play;
    ui::Button& quit = ui::AddButton(row, "menu.quit", "Menu.Quit", "button.secondary");
    quit.GetBox().SetSize({390.f, 112.f});
    Listen(quit.OnClick, [this] { OnQuitClicked(); });
    // Round icon buttons at the ends, so that the doors stay the middle of the row.
    const auto addIcon = [this, &row](std::string id, std::string_view icon, std::string tip, bool first) {
        ui::Button& button = ui::AddButton(row, std::move(id), "", "button.secondary");
        button.GetBox().SetSize({128.f, 112.f});
        ui::Image& art = ui::AddImage(button, std::string(icon), {84.f, 84.f}, "Icon");
        art.GetBox().Place(ui::kCenter, {}, {84.f, 84.f});
        art.BlocksPointer = false;
        ui::AddTooltip(button, std::move(tip));
        if (first)
            button.Object().SetSiblingIndex(0);
        return &button;
    };
    Listen(addIcon("menu.language", "settings/globe", "Menu.Language", true)->OnClick,
           [] { OnLanguageButtonClicked(); });
    Listen(addIcon("menu.settings", "settings/gear", "Menu.Settings", false)->OnClick,
           [] { PopupManager::Instance().PushPopup<SettingsPopup>(true); });
    // In the corner, so that the doors' row keeps its three buttons.
    if (ui::Button* community = AddCommunityButton(_title->Object(), "menu.community", "button.secondary"))
        community->GetBox().Place(ui::kTopRight, {-40.f, 40.f}, {420.f, 100.f});
    ui::Button& jukebox = ui::AddButton(*_title, "menu.jukebox", "Menu.Jukebox", "button.primary");
    // In front of the right wing, clear of the doors and of the curtains at every shape of screen.
    jukebox.GetBox().Place(ui::kCenter, {690.f, 150.f}, {150.f, 150.f});
    ui::Image& jukeboxArt = ui::AddImage(jukebox, "jukebox/button", {84.f, 84.f}, "Icon");
    jukeboxArt.GetBox().Place(ui::kTop, {0.f, 12.f}, {84.f, 84.f}).SetPivot(ui::kTop);
    jukeboxArt.BlocksPointer = false;
    TextStyle jukeboxText = jukebox.GetLabel().Style();
    jukeboxText.Size = 28.f;
    jukeboxText.VerticalAlign = TextVerticalAlign::Bottom;
    jukebox.GetLabel().SetStyle(jukeboxText);
    jukebox.GetLabel().GetBox().Stretch({4.f, 0.f, 4.f, 12.f});
    Listen(jukebox.OnClick, [] { PopupManager::Instance().PushPopup<JukeBoxPopup>(true); });
    // In front of the left wing, across the stage from the jukebox.
    AddLeaderboardButton(*_title, "menu.leaderboard", {150.f, 150.f})
        .GetBox()
        .Place(ui::kCenter, {-690.f, 150.f}, {150.f, 150.f});
}

void MainMenuPopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    _title->PlayEntrance();
    // A pad's first press lands on the doors, not on starting over.
    Ui::Current().SetFocus(_playButton);
}

void MainMenuPopup::OnPlayButtonClicked() {
    PopupManager::Instance().CloseActivePopup();
    StateManager::Instance().ChangeState<GameMainState>();
}

void MainMenuPopup::OnLanguageButtonClicked() {
    if (SettingsPopup* settings = PopupManager::Instance().PushPopup<SettingsPopup>(true))
        settings->SetActiveWindow(SettingsTabType::Game);
}

void MainMenuPopup::OnQuitClicked() {
    ExitManager::Instance().ShowExitWarning();
}

void MainMenuPopup::OnResetProgressButtonClicked() {
    DataResetManager::Instance().ShowWarning();
}

} // namespace velmora
