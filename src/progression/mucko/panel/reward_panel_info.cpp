/*
 * Lays out one prize as an icon beside two lines of text, and pops the row in with a sound when it
 * is shown. The labels are built empty and get their text from the update, which overwrites all
 * three parts because rows are reused.
 */
#include "progression/mucko/panel/reward_panel_info.hpp"

#include "core/sound/audio_event.hpp"
#include "engine/ui/build.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"

namespace velmora {

void RewardPanelInfoView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Box& box = ui::Box::Of(Object());
    box.SetSize({0.f, look.RewardRowHeight});
    ui::Image& backdrop = ui::AddPanel(Object(), "mucko.row", "Backdrop");
    backdrop.GetBox().Stretch();
    backdrop.BlocksPointer = false;
    ui::Layout& row = ui::AddRow(Object(), 18.f, ui::Insets::Symmetric(18.f, 8.f));
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    // With a row of 120 the icon is 96, inside the 104 that the padding of 8 above and below
    // leaves.
    const float iconSize = look.RewardRowHeight - 24.f;
    ui::Image& icon = ui::AddImage(row, {}, {iconSize, iconSize}, "Icon");
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    ui::Layout& texts = ui::AddColumn(row, 2.f);
    texts.GetBox().SetGrow(1.f).FitContent(false, true);
    texts.SetCrossAlign(ui::Align::Stretch);
    ui::Label& amount = ui::AddText(texts, "", "number");
    amount.SetStyle(MuckoPanelTextStyle("number", look.RewardAmountSize, TextAlign::Left));
    // Heights follow the text sizes: 40 gives 50 here, and 28 gives 36.4 for the line below.
    amount.GetBox().SetSize({0.f, look.RewardAmountSize * 1.25f});
    ui::Label& line = ui::AddText(texts, "", "caption");
    line.SetStyle(MuckoPanelTextStyle("caption", look.RewardLineSize, TextAlign::Left));
    line.GetBox().SetSize({0.f, look.RewardLineSize * 1.3f});
    _icon = icon;
    _amount = amount;
    _line = line;
}

void RewardPanelInfoView::OnShow() {
    BaseView::OnShow();
    // Ends a pop still under way before the scale is set, so that two tweens never drive the row
    // at once.
    _pop.Complete();
    Object().SetLocalScale(0.7f);
    // OutBack swells a little past full size before it settles at 1.
    _pop = tween::Scale(Object(), 1.f, 0.3f).SetEase(Ease::OutBack);
    PlaySound("mucko.payout_row");
}

void RewardPanelInfoView::UpdateDisplay(const RewardPanelInfoData& data) {
    // An empty name clears the icon left by an earlier prize.
    _icon->Art = data.RewardIcon.empty() ? Sprite() : Sprite(data.RewardIcon);
    _amount->SetText(data.RewardText);
    _line->SetText(data.PayoutLineText);
}

} // namespace velmora
