/*
 * Places the exit and spin buttons and drives them as a pair. Showing or hiding goes through the
 * hub's own data and its model, whose display update shows or hides the whole view, while price
 * and button state are passed on to the two button presenters.
 */
#include "progression/mucko/panel/main_buttons_hub.hpp"

#include "engine/ui/box.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"

namespace velmora {

void MainButtonsHubView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    // Exit waits at the top corner, away from the thumb that spins.
    SceneObject& exit = Object().AddChild("ExitButton");
    // Both offsets point inward: y grows downward, so the top corner takes a positive margin and
    // the bottom corner a negative one.
    exit.Add<ui::Box>().SetAnchor(ui::kTopRight).SetPivot(ui::kTopRight).SetPosition({-look.Margin, look.Margin});
    _exit = exit.Add<ExitButtonView>();
    SceneObject& spin = Object().AddChild("SpinButton");
    spin.Add<ui::Box>()
        .SetAnchor(ui::kBottomRight)
        .SetPivot(ui::kBottomRight)
        .SetPosition({-look.Margin, -look.Margin});
    _spin = spin.Add<SpinButtonView>();
}

void MainButtonsHubView::UpdateDisplay(const MainButtonsHubData& data) {
    if (data.IsActive)
        Show();
    else
        Hide();
}

// The base comes first because the button presenters need the views that OnInit creates. The spin
// button starts with the hub's own cost, so the two agree from the beginning.
MainButtonsHubPresenter::MainButtonsHubPresenter(MainButtonsHubData data, MainButtonsHubView& view)
    : Presenter(data, view), _exit(ExitButtonData{}, view.ExitButton()),
      _spin(SpinButtonData{data.SpinCost, MainHubButtonState::Normal}, view.SpinButton()) {
    // Nothing changes the buttons on hover; the widths are there for the art.
    Listen(_spin.OnHoverStart, [] {});
    Listen(_spin.OnHoverEnd, [] {});
    Listen(_exit.OnHoverStart, [] {});
    Listen(_exit.OnHoverEnd, [] {});
}

void MainButtonsHubPresenter::Show() {
    SetActive(true);
}

void MainButtonsHubPresenter::Hide() {
    SetActive(false);
}

void MainButtonsHubPresenter::SetActive(bool isActive) {
    Data().IsActive = isActive;
    GetModel().UpdateData();
    _spin.SetState(MainHubButtonState::Normal);
    _exit.SetState(MainHubButtonState::Normal);
}

void MainButtonsHubPresenter::SetSpinCost(Money cost) {
    // The hub's display update ignores the cost; the new price reaches the screen through the spin
    // presenter below.
    Data().SpinCost = cost;
    GetModel().UpdateData();
    _spin.SetCost(cost);
}

} // namespace velmora
