/*
 * Builds one bet's button and keeps it in step with the bet's data. OnInit lays out the name, chip
 * and price and stores handles to them; UpdateDisplay writes through those handles, so it needs
 * OnInit to have run. A press goes the other way: the presenter raises its own OnClick with itself
 * as the argument, and the selected look changes when new data comes back.
 */
#include "progression/mucko/panel/bet_option.hpp"

#include "core/sound/audio_event.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"

namespace velmora {

void BetOptionView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box::Of(Object()).SetSize(look.BetSize);
    ui::Button& button = AddMuckoPanelButton(Object(), fmt::format("mucko.bet.{}", Index), {}, "mucko.bet",
                                             look.BetSize, look.BetTextSize);
    button.GetBox().Stretch();
    // The chip starts 26 from the left edge, so the text starts 16 past the chip's right edge.
    // With a height of 100 the chip is 62 wide and spans 26 to 88, and the text begins at 104.
    const float chipSize = look.BetSize.y * 0.62f;
    const float textLeft = 28.f + chipSize + 14.f;
    ui::Label& label = button.GetLabel();
    label.SetEntry({"Mucko.BetOption", {{"number", std::to_string(Index + 1)}}});
    label.SetStyle(MuckoPanelTextStyle("button", look.BetTextSize, TextAlign::Left));
    // The name over the price, each in a band of its own: the price's digits and icon stand taller than the name.
    const float split = look.BetSize.y * 0.45f;
    label.GetBox().Stretch({textLeft, 8.f, 20.f, look.BetSize.y - split});
    // The index wraps round the art list, so with three pictures the fourth bet shows the first
    // one again. An empty list gives an empty sprite and never reaches the modulo.
    const std::vector<SpriteRef>& chips = look.BetChipArt;
    ui::Image& chip =
        ui::AddImage(button, chips.empty() ? Sprite() : Sprite(chips[static_cast<std::size_t>(Index) % chips.size()]),
                     {chipSize, chipSize}, "Chip");
    chip.BlocksPointer = false;
    chip.PreserveAspect = true;
    chip.GetBox().Place(ui::kLeft, {26.f, 0.f}, {chipSize, chipSize}).SetPivot(ui::kLeft);
    ui::Label& amount = ui::AddText(button, "", "number");
    amount.SetStyle(MuckoPanelTextStyle("number", look.BetAmountSize, TextAlign::Left));
    amount.GetBox().FitContent(false, false);
    amount.GetBox().Stretch({textLeft, split, 20.f, 6.f});
    _button = button;
    _amount = amount;
    _chip = chip;
}

void BetOptionView::UpdateDisplay(const BetOptionData& data) {
    _amount->SetText(MuckoPoopPrice(data.Amount));
    _button->SetSelected(data.IsSelected);
    // Dark letters on the chosen option's gold.
    _button->GetLabel().SetStyle(MuckoPanelTextStyle(data.IsSelected ? "button.dark" : "button",
                                                     MuckoPanelLook::Current().BetTextSize, TextAlign::Left));
    // Compared before the stored value is overwritten. The first update has no earlier value, so a
    // bet that starts out selected neither punches nor plays its sound.
    const bool changed = _shownSelected.has_value() && *_shownSelected != data.IsSelected;
    _shownSelected = data.IsSelected;
    if (data.IsSelected)
        OnSelected();
    else
        OnDeselected();
    if (changed && data.IsSelected) {
        _effect.Complete();
        _effect = tween::PunchScale(Object(), {0.12f, 0.12f}, 0.3f);
        PlaySound("mucko.bet");
    }
}

BetOptionPresenter::BetOptionPresenter(BetOptionData data, BetOptionView& view) : Presenter(data, view) {
    Listen(view.GetButton().OnClick, [this] { OnClick(*this); });
}

} // namespace velmora
