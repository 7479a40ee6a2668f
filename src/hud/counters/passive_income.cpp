/*
 * Builds, fills and animates a green "+amount" label with an optional icon beside it. OnInit has
 * to run first, because UpdateDisplay writes through both handles without checking them.
 * StartSequence then plays on the filled object and ends its life.
 */
#include "hud/counters/passive_income.hpp"

#include "core/utility/strings_utility.hpp"
#include "engine/ui/build.hpp"
#include "hud/root/hud_box.hpp"

namespace velmora {

void PassiveIncomeView::OnInit() {
    ui::Layout& row = Object().Add<ui::Layout>(ui::Layout::Kind::Row, 8.f);
    row.SetCrossAlign(ui::Align::Center);
    HudBox(Object()).SetSize({}).FitContent(true, true);
    ui::Label& text = ui::AddText(*this, {}, "number");
    TextStyle style = text.Style();
    style.Size = 44.f;
    style.Fill = ui::Theme::Current().GetColor("green");
    style.Wrap = false;
    text.SetStyle(style);
    _passiveIncomeText = text;
    ui::Image& icon = ui::AddImage(*this, Sprite(), {52.f, 52.f}, "Icon");
    icon.BlocksPointer = false;
    _passiveIncomeIcon = icon;
}

void PassiveIncomeView::UpdateDisplay(const PassiveIncomeData& data) {
    _passiveIncomeText->SetText("+" + StringsUtility::FormatCurrency(data.Amount, ""));
    _passiveIncomeIcon->Art = data.Icon.empty() ? Sprite() : Sprite(data.Icon);
    // HasIcon reads this same active flag, so data without an icon both hides the image and makes
    // HasIcon answer false.
    _passiveIncomeIcon->Object().SetActive(!data.Icon.empty());
}

bool PassiveIncomeView::HasIcon() const {
    return _passiveIncomeIcon && _passiveIncomeIcon->Object().IsActiveSelf();
}

void PassiveIncomeView::StartSequence(float rise, float seconds) {
    SceneObject& object = Object();
    object.SetLocalScale(0.6f);
    // y points down on the canvas. It rises from below into its place under the gold counter and stops there, clear
    // of the digits it adds to.
    object.SetLocalPosition({0.f, rise});
    tween::Scale(object, 1.f, 0.18f).SetEase(Ease::OutBack);
    tween::LocalMove(object, {0.f, 0.f}, seconds).SetEase(Ease::OutCubic);
    // The fade takes the last 40% of the time. With seconds = 1 the label rises opaque for 0.6 s,
    // fades over the remaining 0.4 s, and is destroyed at 1 s.
    tween::Progress(*this, seconds * 0.4f, [&object](float t) {
        ui::Box::Of(object).SetAlpha(1.f - t);
    }).SetDelay(seconds * 0.6f);
    tween::DelayedCall(*this, seconds, [this] { SelfDestruct(); });
}

} // namespace velmora
