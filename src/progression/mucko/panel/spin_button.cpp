#include "progression/mucko/panel/spin_button.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"

namespace velmora {
namespace {

// The price is all that stands in a spin's way.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::NotAffordable};

Money PoopBalance() {
    return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop);
}

} // namespace

void SpinButtonView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Button& button =
        AddMainHubButton(Object(), Widths, "mucko.spin", "Mucko.Spin", look.SpinButtonSize, look.SpinTextSize);
    ui::Label& label = button.GetLabel();
    // The word above the price, inside the rim: a long one shrinks rather than reach past the button or the plate.
    const Vec2 size = look.SpinButtonSize;
    label.GetBox().Stretch({size.x * 0.06f, 8.f, size.x * 0.06f, size.y * 0.4f});
    // The price sits on a dark plate of its own, so that it reads in either colour on the red.
    ui::Image& plate = ui::AddPanel(button, "panel.inset", "CostPlate");
    plate.BlocksPointer = false;
    plate.GetBox().Stretch({size.x * 0.22f, size.y * 0.62f, size.x * 0.22f, 18.f});
    ui::Label& cost = ui::AddText(plate, "", "number");
    cost.SetStyle(MuckoPanelTextStyle("number", look.SpinCostSize));
    cost.GetBox().FitContent(false, false);
    cost.GetBox().Stretch({6.f, 2.f, 6.f, 2.f});
    _button = button;
    _cost = cost;
    AffordableColor = ui::Theme::Current().GetColor("cream");
    UnaffordableColor = ui::Theme::Current().GetColor("red");
}

void SpinButtonView::UpdateDisplay(const SpinButtonData& data) {
    _cost->SetText(MuckoPoopPrice(data.Cost));
    _cost->SetColor(PoopBalance() < data.Cost ? UnaffordableColor : AffordableColor);
    Widths.Apply(ui::Box::Of(Object()), *this, data.State);
}

void SpinButtonPresenter::SetCost(Money cost) {
    Data().Cost = cost;
    GetModel().UpdateData();
}

void SpinButtonPresenter::Click() {
    OnSpinButtonClicked();
    const Money cost = Data().Cost;
    MuckoMachineManager& machine = MuckoMachineManager::Instance();
    const Purchase spin{
        .CoinType = CoinType::Poop,
        .Price = cost,
        .Source = "MuckoMachine",
        .Detail = "Spin",
        .TriggerAnalytics = false,
    };
    if (spin.Refusal(kRefusalOrder)) {
        machine.ShowInsufficientFundsFeedback();
        // The red price already says what is short; the button shakes its head.
        tween::Shake(View().GetButton().Object(), {16.f, 0.f}, 0.3f);
        PlayRefusalFeedback({.Sound = "mucko.refuse"});
        GetModel().UpdateData();
        return;
    }
    HapticsManager::Instance().PlayPreset(HapticPreset::Success);
    spin.Pay();
    StatsManager::Instance().AddMuckoBetAmount(cost);
    machine.StartSpin();
}

} // namespace velmora
