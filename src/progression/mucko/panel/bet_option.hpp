// One of the four bets: its name and spin price on a chip button, gold while it is the chosen one.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_fwd.hpp"
#include "progression/mucko/mucko_machine_data.hpp"

#include <optional>

namespace velmora {

struct BetOptionData {
    MuckoMachineBetType BetType = MuckoMachineBetType::BetOption_1;
    bool IsSelected = false;
    // The spin price of this bet, in Poop.
    int Amount = 0;
};

class BetOptionView : public BaseView<BetOptionData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const BetOptionData& data) override;
    ui::Button& GetButton() const { return *_button; }
    const ui::Label& AmountLabel() const { return *_amount; }
    // Which option of the four it is; set before it is initialized.
    int Index = 0;

    Event<> OnSelected;
    Event<> OnDeselected;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
    Handle<ui::Label> _amount;
    Handle<ui::Image> _chip;
    std::optional<bool> _shownSelected;
    Tween _effect;
};

class BetOptionPresenter : public Presenter<BetOptionData, BetOptionView> {
public:
    BetOptionPresenter(BetOptionData data, BetOptionView& view);

    Event<BetOptionPresenter&> OnClick;
};

} // namespace velmora
