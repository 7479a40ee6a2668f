// The machine's idle controls: the spin button at the thumb and the exit button in the top corner, shown and hidden
// together.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"
#include "engine/base/handle.hpp"
#include "progression/mucko/panel/exit_button.hpp"
#include "progression/mucko/panel/spin_button.hpp"

namespace velmora {

struct MainButtonsHubData {
    bool IsActive = true;
    Money SpinCost = 5;
};

class MainButtonsHubView : public BaseView<MainButtonsHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const MainButtonsHubData& data) override;
    SpinButtonView& SpinButton() const { return *_spin; }
    ExitButtonView& ExitButton() const { return *_exit; }

protected:
    void OnInit() override;

private:
    Handle<SpinButtonView> _spin;
    Handle<ExitButtonView> _exit;
};

class MainButtonsHubPresenter : public Presenter<MainButtonsHubData, MainButtonsHubView> {
public:
    MainButtonsHubPresenter(MainButtonsHubData data, MainButtonsHubView& view);

    void Show();
    void Hide();
    void SetSpinCost(Money cost);
    SpinButtonPresenter& SpinButton() { return _spin; }
    ExitButtonPresenter& ExitButton() { return _exit; }

private:
    // Either way both buttons go back to their normal width.
    void SetActive(bool isActive);

    ExitButtonPresenter _exit;
    SpinButtonPresenter _spin;
};

} // namespace velmora
