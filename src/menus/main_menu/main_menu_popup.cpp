#include "menus/main_menu/main_menu_popup.hpp"

#include "core/dialogs/exit_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/ui/build.hpp"

namespace velmora {

void MainMenuPopup::OnInit() {
    // No input add-on: a reset closes the menu, and must not switch game input on as it does.
    AddAddOn<PopupHudStateChangeAddOn>();
    ui::Image& panel = ui::AddPanel(Canvas(), "panel", "Menu");
    panel.GetBox().Place(ui::kCenter, {}, {760.f, 760.f});
    ui::Layout& column = ui::AddColumn(panel, 28.f, ui::Insets::Symmetric(80.f, 70.f));
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);
    column.SetMainAlign(ui::Align::Center);
    ui::Label& title = ui::AddLabel(column, "Title.Name", "title");
    TextStyle style = title.Style();
    style.Align = TextAlign::Center;
    title.SetStyle(style);
    ui::Button& play = ui::AddButton(column, "menu.play", "Menu.Play", "button.gold");
    Listen(play.OnClick, [this] { OnPlayButtonClicked(); });
    ui::Button& reset = ui::AddButton(column, "menu.reset", "Menu.Reset", "button.secondary");
    Listen(reset.OnClick, [] { DataResetManager::Instance().ShowWarning(); });
    ui::Button& quit = ui::AddButton(column, "menu.quit", "Menu.Quit", "button.secondary");
    Listen(quit.OnClick, [] { ExitManager::Instance().ShowExitWarning(); });
}

void MainMenuPopup::OnPlayButtonClicked() {
    PopupManager::Instance().CloseActivePopup();
    StateManager::Instance().ChangeState<GameMainState>();
}

} // namespace velmora
