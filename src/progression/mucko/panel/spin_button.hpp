// The spin button: its price in Poop, red while the balance falls short, and a press that takes the stake and starts
// the reels.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/color.hpp"
#include "engine/ui/ui_fwd.hpp"
#include "progression/mucko/panel/main_hub_button.hpp"

namespace velmora {

struct SpinButtonData {
    Money Cost = 0;
    MainHubButtonState State = MainHubButtonState::Normal;
};

class SpinButtonView : public BaseView<SpinButtonData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const SpinButtonData& data) override;
    ui::Button& GetButton() const { return *_button; }
    const ui::Label& CostLabel() const { return *_cost; }

    MainHubButtonWidths Widths;
    Color AffordableColor = Color::White();
    Color UnaffordableColor{1.f, 0.f, 0.f, 1.f};

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
    Handle<ui::Label> _cost;
};

class SpinButtonPresenter : public MainHubButtonPresenter<SpinButtonData, SpinButtonView> {
public:
    using MainHubButtonPresenter::MainHubButtonPresenter;

    void SetCost(Money cost);
    // Takes the stake and starts the spin, or refuses when the Poop balance is short.
    void Click() override;

    Event<> OnSpinButtonClicked;
};

} // namespace velmora
