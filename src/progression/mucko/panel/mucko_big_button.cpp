/*
 * Builds a button of the spin button's size from the id, label and text size kept by the
 * constructor, and replays a short pop each time it is shown. The button does not exist until
 * OnInit, so GetButton needs an initialized view.
 */
#include "progression/mucko/panel/mucko_big_button.hpp"

#include "engine/ui/controls.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"

namespace velmora {

MuckoBigButton::MuckoBigButton(SceneObject& object, std::string id, std::string labelKey, float textSize)
    : ViewBase(object), _id(std::move(id)), _labelKey(std::move(labelKey)), _textSize(textSize) {}

void MuckoBigButton::OnInit() {
    const Vec2 size = MuckoPanelLook::Current().SpinButtonSize;
    ui::Box::Of(Object()).SetSize(size);
    _button = AddMuckoPanelButton(Object(), _id, _labelKey, _id, size, _textSize);
    _button->GetBox().Stretch();
}

void MuckoBigButton::OnShow() {
    ViewBase::OnShow();
    // A pop still running is finished before the scale is reset; done afterwards, it could
    // overwrite the 0.6 that the new pop starts from.
    _pop.Complete();
    SceneObject& object = Object();
    object.SetLocalScale(0.6f);
    _pop = tween::Scale(object, 1.f, 0.25f).SetEase(Ease::OutBack);
}

} // namespace velmora
