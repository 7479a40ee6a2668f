/*
 * Builds the exit button at the look's size, eases its width with its state, and on a press
 * switches the game to GameMainState.
 */
#include "progression/mucko/panel/exit_button.hpp"

#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/ui/controls.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"

namespace velmora {

void ExitButtonView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    _button = AddMainHubButton(Object(), Widths, "mucko.exit", "Mucko.Exit", look.ExitButtonSize, look.ExitTextSize);
}

void ExitButtonView::UpdateDisplay(const ExitButtonData& data) {
    Widths.Apply(ui::Box::Of(Object()), *this, data.State);
}

void ExitButtonPresenter::Click() {
    // The change of state is requested before OnClick is raised, so listeners run after that call.
    StateManager::Instance().ChangeState<GameMainState>();
    OnClick();
}

} // namespace velmora
