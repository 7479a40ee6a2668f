/*
 * Holds the sizing and event wiring shared by the hub's buttons. AddMainHubButton derives three
 * widths from the button's size, Apply eases the box between them as the state changes, and
 * ListenToMainHubButton forwards presses and hovers to the presenter.
 */
#include "progression/mucko/panel/main_hub_button.hpp"

#include "engine/ui/controls.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"

namespace velmora {

float MainHubButtonWidths::WidthOf(MainHubButtonState state) const {
    switch (state) {
    case MainHubButtonState::Squish:
        return SquishedWidth;
    case MainHubButtonState::Hover:
        return HoveredWidth;
    case MainHubButtonState::Normal:
        break;
    }
    return NormalWidth;
}

bool MainHubButtonWidths::Apply(ui::Box& box, const Owner& owner, MainHubButtonState state) {
    // Setting Normal on a button that is already Normal stops here, so it neither restarts the
    // easing nor raises OnNormal again.
    if (state == _lastApplied)
        return false;
    // The old easing is stopped before the width is read, so the new one starts from wherever the
    // box had got to: stopped at 190 on the way to 184, it goes back to 200 from 190.
    _resize.Kill();
    const float from = box.Size().x;
    const float to = WidthOf(state);
    // The tween checks this handle at each step, as the box may be gone before the easing ends.
    // The height is read afresh each time, so only the width is driven here.
    Handle<ui::Box> target = box;
    _resize = tween::Progress(owner, WidthTransitionDuration, [target, from, to](float t) {
                  if (target)
                      target->SetSize({from + (to - from) * t, target->Size().y});
              }).SetEase(Ease::OutQuad);
    switch (state) {
    case MainHubButtonState::Squish:
        OnSquished();
        break;
    case MainHubButtonState::Hover:
        OnHovered();
        break;
    case MainHubButtonState::Normal:
        OnNormal();
        break;
    }
    // Stored after the events, so a listener that reads LastApplied still sees the previous state.
    _lastApplied = state;
    return true;
}

ui::Button& AddMainHubButton(SceneObject& object, MainHubButtonWidths& widths, std::string id, std::string labelKey,
                             Vec2 size, float textSize) {
    ui::Box::Of(object).SetSize(size);
    // Copied before the id is moved into the call, since the skin has the same name.
    const std::string skin = id;
    ui::Button& button = AddMuckoPanelButton(object, std::move(id), std::move(labelKey), skin, size, textSize);
    button.GetBox().Stretch();
    widths.NormalWidth = size.x;
    // A button 200 wide hovers at 212 and squishes to 184.
    widths.HoveredWidth = size.x * 1.06f;
    widths.SquishedWidth = size.x * 0.92f;
    return button;
}

// The hover callbacks keep references to the two events, so these must live as long as the owner
// listens; MainHubButtonPresenter passes its own members.
void ListenToMainHubButton(Owner& owner, ui::Button& button, std::function<void()> click, const Event<>& hoverStart,
                           const Event<>& hoverEnd) {
    owner.Listen(button.OnClick, std::move(click));
    owner.Listen(button.OnHover, [&hoverStart] { hoverStart(); });
    owner.Listen(button.OnLeave, [&hoverEnd] { hoverEnd(); });
}

} // namespace velmora
