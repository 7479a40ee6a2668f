/*
 * Implements the controls a player presses, drags and types into, and the layers that dropdowns
 * and tooltips open. Pointer calls pass through Control, which keeps the hover and press state and
 * turns a release inside into Clicked and then OnClick; derived controls hook in by overriding
 * such steps. Setters store the new state, refresh what shows it and then raise OnChanged if asked
 * to, while drawing reads the state again through StatePaint and the current theme's skins. Tab
 * bars, selectors and dropdown lists are made of Buttons whose clicks lead back to one index.
 * Parts that may go away on their own are held by handles and checked before use.
 */
#include "engine/ui/controls.hpp"

#include "engine/input/input.hpp"
#include "engine/math/math.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/scroll_view.hpp"

#include <fmt/format.h>

namespace velmora::ui {
namespace {

constexpr Color kPressedTint{0.82f, 0.78f, 0.86f, 1.f};
// The most rows an open dropdown list shows at once; a list of ten opens six high at most and
// scrolls.
constexpr int kVisibleChoices = 6;
// Between an open list and the edge of the screen.
constexpr float kListMargin = 8.f;
// A field shrinks what is typed in it this far, in canvas pixels: in effect as far as it takes to show it whole.
constexpr float kSmallestFieldText = 1.f;

Color DisabledTint() {
    const Theme& theme = Theme::Current();
    return theme.HasColor("disabled") ? theme.GetColor("disabled") : Color{0.55f, 0.52f, 0.6f, 0.85f};
}

// Draws a skin over a rectangle, if the theme has it.
void DrawSkin(Renderer& renderer, std::string_view name, const Rect& rect, const Paint& paint = {}) {
    const Theme& theme = Theme::Current();
    if (!theme.HasSkin(name))
        return;
    const Skin& skin = theme.GetSkin(name);
    renderer.DrawNineSlice(skin.Art, rect, skin.Slices, paint, skin.BorderScale);
}

Vec2 SkinSize(std::string_view name, Vec2 fallback) {
    const Theme& theme = Theme::Current();
    if (!theme.HasSkin(name))
        return fallback;
    const Skin& skin = theme.GetSkin(name);
    // Only the width decides whether a least size counts. {200, 0} is taken as it stands, while
    // {0, 80} is passed over for the size of the art.
    return skin.MinSize.x > 0.f ? skin.MinSize : skin.Art.Size();
}

// Where the skin's text goes: its role, centred, shrinking rather than spilling.
TextStyle InnerText(std::string_view skinName, TextAlign align = TextAlign::Center) {
    const Theme& theme = Theme::Current();
    TextStyle style = theme.Text(theme.HasSkin(skinName) ? theme.GetSkin(skinName).TextRole : "body");
    style.Align = align;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Wrap = false;
    // Text of size 40 may shrink to 24. Wrapping is off, so a long text has to shrink on its one
    // line instead of breaking into two.
    style.MinSize = style.Size * 0.6f;
    return style;
}

Label& AddInnerLabel(SceneObject& parent, std::string_view skinName, TextAlign align, Insets padding) {
    Label& label = parent.AddChild("Label").Add<Label>(InnerText(skinName, align));
    label.GetBox().Stretch(padding);
    return label;
}

Insets PaddingOf(std::string_view skinName) {
    const Theme& theme = Theme::Current();
    // Padding is per side: the fallback takes 48 pixels off the width and 24 off the height.
    const Vec2 padding = theme.HasSkin(skinName) ? theme.GetSkin(skinName).Padding : Vec2{24.f, 12.f};
    return Insets::Symmetric(padding.x, padding.y);
}

// The first state that holds wins: disabled, then pressed, then hovered or focused. A press whose
// pointer has slid off loses the pressed tint, as letting go there does not click.
Paint StatePaint(const Control& control) {
    if (!control.IsInteractable())
        return Paint(DisabledTint());
    if (control.IsPressed() && control.IsHovered())
        return Paint(kPressedTint);
    if (control.IsHovered() || control.IsFocused())
        return Paint({}, false, Color::White().WithAlpha(0.1f));
    return {};
}

std::size_t CodePoints(std::string_view text) {
    // Counts the bytes that start a UTF-8 character, skipping continuation bytes of the form
    // 10xxxxxx. "é" is 0xc3 0xa9: the first byte counts, the second does not, so the result is 1.
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xc0) != 0x80; }));
}

} // namespace

// ---- Control

Control::Control(SceneObject& object, std::string id) : Element(object), _id(std::move(id)) {}

void Control::SetInteractable(bool interactable) {
    if (_interactable == interactable)
        return;
    _interactable = interactable;
    // A press under way is dropped with no OnUp or click. With _pressed cleared, the PointerUp
    // that follows returns at once, so Release has to spring the scale back here.
    if (!interactable) {
        _hovered = false;
        if (std::exchange(_pressed, false))
            Release();
    }
    OnInteractableChanged(interactable);
}

bool Control::IsInteractable() const {
    // The control's own flag and those of its box and the boxes above must all be on.
    // SetInteractable changes only the first.
    return _interactable && GetBox().IsInteractableInHierarchy();
}

bool Control::IsFocused() const {
    const Ui* ui = Engine::Find<Ui>();
    return ui && ui->FocusedControl() == this && ui->IsFocusVisible();
}

std::string Control::PressText() const {
    if (const Label* label = Object().GetInChildren<Label>())
        return label->Text();
    return {};
}

void Control::PointerEnter() {
    // A repeated enter while already hovered does nothing, so the sound and OnHover come once per
    // visit.
    if (std::exchange(_hovered, true))
        return;
    // The pointer has come back during a press it began here, so the control squashes again
    // instead of sounding like a new hover.
    if (_pressed)
        Squash();
    else if (Input::Current().GetPointer().Device == InputDevice::Mouse)
        PlaySound("hover");
    OnHover();
}

void Control::PointerLeave() {
    if (!std::exchange(_hovered, false))
        return;
    // The control springs back but _pressed stays set. Sliding back on squashes it again, and a
    // release there still clicks.
    if (_pressed)
        Release();
    OnLeave();
}

void Control::PointerDown(Vec2) {
    _pressed = true;
    // Without PressFeedback the press is silent and still, but OnDown and the later click run as
    // usual.
    if (PressFeedback) {
        Squash();
        PlaySound("press");
    }
    OnDown();
}

void Control::PointerUp(bool inside) {
    // Only a press that is still open can end. After PointerCancel or SetInteractable(false) the
    // release comes too late to click.
    if (!std::exchange(_pressed, false))
        return;
    Release();
    OnUp();
    if (inside) {
        // Clicked comes before OnClick, so subscribers meet the control in its new state: a toggle
        // has already flipped when they hear of it.
        Clicked();
        OnClick();
        Ui::Current().OnControlClicked(*this);
    }
}

// Ends a press as PointerUp does, but with no click. The tooltip uses it when a long touch has
// brought up its note.
void Control::PointerCancel() {
    if (!std::exchange(_pressed, false))
        return;
    Release();
    OnUp();
}

// A whole click in one call, with no pointer. The hooks run in the same order as for a real press
// and release, and _pressed is left alone.
void Control::Submit() {
    Squash();
    Release();
    PlaySound("press");
    OnDown();
    OnUp();
    Clicked();
    OnClick();
    Ui::Current().OnControlClicked(*this);
}

void Control::Squash() {
    if (!PressFeedback)
        return;
    // The tween before it must go first, or two would drive the scale at once when presses follow
    // closely.
    _squash.Kill();
    const float squash = Theme::Current().Number("PressSquash", 0.9f);
    // The control widens as it flattens. With the fallback of 0.9 the scale goes to 2 - 0.945 =
    // 1.055 across and 0.9 down.
    _squash = tween::Scale(Object(), Vec2{2.f - squash * 1.05f, squash}, 0.05f).SetEase(Ease::OutQuad).SetUnscaled();
}

void Control::Release() {
    if (!PressFeedback)
        return;
    _squash.Kill();
    // Returns to a scale of exactly 1, not to the one before the press, so a lasting scale on a
    // control's own object does not outlive a click.
    _squash = tween::Scale(Object(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
}

void Control::PlaySound(std::string_view name) const {
    PlayThemeSound(name);
}

// ---- Button

Button::Button(SceneObject& object, std::string id, std::string skin) : Control(object, std::move(id)) {
    // The label has to exist before SetSkin, which styles it and sets its margins.
    _label = AddInnerLabel(object, skin, TextAlign::Center, PaddingOf(skin));
    SetSkin(std::move(skin));
}

void Button::SetSkin(std::string skin) {
    const Theme& theme = Theme::Current();
    _skin = std::move(skin);
    // A theme without a skin for the selected state draws the normal one, so the button does not
    // vanish when it is selected.
    _selectedSkin = theme.HasSkin(_skin + ".selected") ? _skin + ".selected" : _skin;
    // The skin's least size is where the box starts; a box that fits its content grows from there.
    GetBox().SetSize(SkinSize(_skin, {240.f, 96.f}));
    // Replaces the label's whole style. A caller who wants another one must set it after the skin,
    // as the dropdown does for its rows.
    _label->SetStyle(InnerText(_skin));
    _label->GetBox().Stretch(PaddingOf(_skin));
}

void Button::SetSelected(bool selected) {
    // Only the drawing changes. The size came from the normal skin, so selecting a tab does not
    // move its neighbours.
    _selected = selected;
}

std::string Button::PressText() const {
    return _label ? _label->Text() : std::string();
}

void Button::Draw(Renderer& renderer) const {
    DrawSkin(renderer, _selected ? _selectedSkin : _skin, GetBox().LocalRect(), StatePaint(*this));
    // Draw comes before the box's children, so the label is drawn with this tint in the same
    // picture.
    if (_label)
        _label->Tint = IsInteractable() ? Color::White() : Color::White().WithAlpha(0.55f);
}

Rect Button::DrawnRect() const {
    return Theme::Current().HasSkin(_selected ? _selectedSkin : _skin) ? GetBox().LocalRect() : Rect{};
}

std::optional<Vec2> Button::ContentSize() const {
    if (!_label)
        return std::nullopt;
    const Insets padding = PaddingOf(_skin);
    TextStyle style = _label->Style();
    // Measured at full size. With shrinking allowed, the width asked for could be that of a
    // smaller text, and the box would not grow to fit the label.
    style.MinSize = 0.f;
    const Vec2 text = TextLayout(_label->Text(), style, {}).Size();
    // Leaves 16 pixels of slack in the width. A text 100 wide with 24 of padding on either side
    // asks for 164.
    return text + padding.Total() + Vec2{16.f, 0.f};
}

// ---- TabBar

TabBar::TabBar(SceneObject& object, std::string id, std::vector<LocalizedEntryData> tabs, int index) : Element(object) {
    object.Add<Layout>(Layout::Kind::Row, 6.f).SetCrossAlign(Align::End);
    GetBox().SetSize({}).FitContent(true, true);
    for (std::size_t at = 0; at < tabs.size(); ++at) {
        Button& tab = object.AddChild("Tab").Add<Button>(fmt::format("{}.{}", id, at), std::string("button.tab"));
        tab.GetLabel().SetEntry(std::move(tabs[at]));
        tab.GetBox().FitContent(true, false);
        // The comparison must come before SetIndex, which overwrites _index. Clicking the tab
        // already shown is silent, and so is a change made from code.
        tab.Listen(tab.OnClick, [this, at] {
            if (static_cast<int>(at) != _index)
                Ui::Current().PlaySound(Theme::Current().Sound("tab"));
            SetIndex(static_cast<int>(at));
        });
        _tabs.emplace_back(tab);
    }
    // No valid index equals -1, so the call below cannot stop at its check for an unchanged index,
    // and the first tab gets marked. It does not notify, since this is the starting state and no
    // change.
    _index = -1;
    SetIndex(index, false);
}

void TabBar::SetIndex(int index, bool notify) {
    if (_tabs.empty())
        return;
    // Out of range goes to the nearest tab: with three tabs, 7 becomes 2. The empty bar was turned
    // away above, as its upper bound would be -1.
    index = std::clamp(index, 0, Count() - 1);
    if (index == _index)
        return;
    _index = index;
    // Goes through the whole bar, so the tab left behind is unmarked in the same pass. A tab that
    // has been destroyed is skipped.
    for (int at = 0; at < Count(); ++at)
        if (Button* tab = _tabs[static_cast<std::size_t>(at)].Get())
            tab->SetSelected(at == index);
    if (notify)
        OnChanged(index);
}

// ---- Toggle

Toggle::Toggle(SceneObject& object, std::string id, bool on)
    : Control(object, std::move(id)), _on(on), _knob(on ? 1.f : 0.f) {
    GetBox().SetSize(SkinSize("toggle.track.off", {150.f, 76.f}));
}

void Toggle::SetOn(bool on, bool notify) {
    if (_on == on)
        return;
    _on = on;
    // Starts from where the knob is now, so a toggle flipped back in mid slide turns round without
    // a jump.
    const float from = _knob;
    const float to = on ? 1.f : 0.f;
    _slide.Kill();
    _slide = tween::Progress(*this, 0.22f, [this, from, to](float t) { _knob = Lerp(from, to, t); })
                 .SetEase(Ease::OutBack)
                 .SetUnscaled();
    // The state has changed already, so listeners hear of it at once and not when the knob
    // arrives.
    if (notify)
        OnChanged(on);
}

void Toggle::Clicked() {
    PlaySound("toggle");
    SetOn(!_on);
}

void Toggle::Draw(Renderer& renderer) const {
    const Rect box = GetBox().LocalRect();
    // The track never outgrows the box. In one of 120 by 100, a track of 150 by 76 is cut to 120
    // by 76, at the left edge and halfway down.
    const Vec2 trackSize = Min(SkinSize("toggle.track.off", {150.f, 76.f}), box.Size());
    const Rect track = Rect::FromSize({box.min.x, box.Center().y - trackSize.y / 2.f}, trackSize);
    const Paint paint = StatePaint(*this);
    DrawSkin(renderer, "toggle.track.off", track, paint);
    // The "on" track fades in over the "off" one as the knob slides. OutBack carries _knob a
    // little past its end, so the opacity is clamped while the knob's position may overshoot.
    if (_knob > 0.f)
        DrawSkin(renderer, "toggle.track.on", track,
                 Paint(paint.Tint.WithAlpha(paint.Tint.a * Clamp01(_knob)), false, paint.Flash));
    const float knobSide = trackSize.y * 1.08f;
    // Half a track height stays free at either end. On a track of 150 by 76 the travel is 74, and
    // the knob's centre runs from 38 to 112.
    const float travel = trackSize.x - trackSize.y;
    const Vec2 center{track.min.x + trackSize.y / 2.f + travel * _knob, track.Center().y};
    DrawSkin(renderer, "toggle.knob", Rect::FromCenter(center, {knobSide, knobSide}), paint);
}

// ---- Slider

Slider::Slider(SceneObject& object, std::string id, float min, float max, float value)
    : Control(object, std::move(id)), _min(min), _max(std::max(max, min)), _value(std::clamp(value, _min, _max)) {
    GetBox().SetSize({520.f, 72.f});
}

void Slider::SetValue(float value, bool notify) {
    // The constructor raised _max to at least _min, which std::clamp needs.
    value = std::clamp(value, _min, _max);
    // Steps count from _min, not from zero: from 5 in steps of 10, 22 becomes 25. The second clamp
    // catches rounding past the end: from 0 to 11 in steps of 4, the value 11 rounds to 12 and is
    // brought back to 11.
    if (Step > 0.f)
        value = std::clamp(_min + static_cast<float>(RoundHalfToEven((value - _min) / Step)) * Step, _min, _max);
    // Compared after snapping, so a drag within one step raises no OnChanged.
    if (value == _value)
        return;
    _value = value;
    if (notify)
        OnChanged(value);
}

std::string Slider::PressText() const {
    return fmt::format("{:g}", _value);
}

Rect Slider::TrackRect() const {
    const Rect box = GetBox().LocalRect();
    const float knob = std::min(SkinSize("slider.knob", {64.f, 64.f}).y, box.Height());
    const float height = std::min(SkinSize("slider.track", {400.f, 32.f}).y, box.Height());
    // Inset by half a knob at both ends, so that the knob stays inside the box at the least and
    // greatest values. A box 520 wide with a knob of 64 has its track from 32 to 488.
    return {{box.min.x + knob / 2.f, box.Center().y - height / 2.f},
            {box.max.x - knob / 2.f, box.Center().y + height / 2.f}};
}

void Slider::SetFromPoint(Vec2 local) {
    const Rect track = TrackRect();
    const float before = _value;
    // On a track from 32 to 488 and a range of 0 to 100, a pointer at 260 gives 50. SetValue
    // bounds and snaps the result.
    SetValue(Lerp(_min, _max, InverseLerp(track.min.x, track.max.x, local.x)));
    // A slider without steps changes with nearly every move of the pointer, so only a stepped one
    // ticks.
    if (Step > 0.f && _value != before)
        PlaySound("tick");
}

void Slider::PointerDown(Vec2 local) {
    // The base call opens the press first; then the value jumps to the point pressed, with no drag
    // needed.
    Control::PointerDown(local);
    SetFromPoint(local);
}

void Slider::PointerDrag(Vec2 local) {
    SetFromPoint(local);
}

bool Slider::Navigate(Direction direction) {
    if (direction != Direction::Left && direction != Direction::Right)
        return false;
    // Without a step, one stroke moves a tenth of the range: 5 on a slider from 0 to 50. Up and
    // Down are refused above and left to the caller.
    const float step = Step > 0.f ? Step : (_max - _min) / 10.f;
    SetValue(_value + (direction == Direction::Right ? step : -step));
    PlaySound("tick");
    return true;
}

void Slider::Draw(Renderer& renderer) const {
    const Rect track = TrackRect();
    const Paint paint = StatePaint(*this);
    // The same limit as in TrackRect. If the two differed, the knob would stick out of the box or
    // stop short of its ends.
    const float knobSide = std::min(SkinSize("slider.knob", {64.f, 64.f}).y, GetBox().LocalRect().Height());
    DrawSkin(renderer, "slider.track", track.Grown(0.f), paint);
    const float at = Lerp(track.min.x, track.max.x, InverseLerp(_min, _max, _value));
    // Starts a quarter of a knob before the track and ends beneath the knob's centre, which hides
    // the join.
    const Rect fill{{track.min.x - knobSide / 4.f, track.min.y}, {at, track.max.y}};
    // Too narrow a fill is left out. With a knob of 64 and a track 32 high, the fill at the least
    // value is 16 wide, not more than half the height, so nothing is drawn.
    if (fill.Width() > track.Height() * 0.5f)
        DrawSkin(renderer, "slider.fill", fill, paint);
    DrawSkin(renderer, "slider.knob", Rect::FromCenter({at, track.Center().y}, {knobSide, knobSide}), paint);
}

// ---- Selector

Selector::Selector(SceneObject& object, std::string id, std::vector<LocalizedEntryData> choices, int index)
    : Control(object, std::move(id)), _choices(std::move(choices)), _index(index) {
    GetBox().SetSize(SkinSize("selector", {520.f, 96.f}));
    object.Add<Layout>(Layout::Kind::Row, 8.f, Insets::All(8.f)).SetCrossAlign(Align::Stretch);
    const Vec2 arrow = SkinSize("button.arrow.left", {80.f, 80.f});
    const auto addArrow = [&](std::string suffix, std::string skin, int step) {
        Button& button = object.AddChild("Arrow").Add<Button>(Id() + suffix, std::move(skin));
        button.GetBox().SetSize({arrow.x, arrow.y});
        // Focus stays on the selector as a whole, which answers Left and Right itself in Navigate.
        button.Focusable = false;
        Listen(button.OnClick, [this, step] { Step(step); });
        return Handle<Button>(button);
    };
    // The order of creation is the order in the row: arrow, choice, arrow.
    _previous = addArrow(".previous", "button.arrow.left", -1);
    Label& label = object.AddChild("Choice").Add<Label>(InnerText("selector"));
    // The label takes what the arrows leave. In a width of 520 with 8 of padding and spacing and
    // arrows of 80, that is 520 - 16 - 160 - 16 = 328.
    label.GetBox().SetGrow(1.f);
    _label = label;
    _next = addArrow(".next", "button.arrow.right", 1);
    // The index is still as the caller gave it, and ShowChoice uses it as a subscript, so it has
    // to be brought into range first.
    _index = _choices.empty() ? 0 : std::clamp(index, 0, static_cast<int>(_choices.size()) - 1);
    ShowChoice();
}

void Selector::SetChoices(std::vector<LocalizedEntryData> choices) {
    _choices = std::move(choices);
    // Keeps the old place where it can: at index 4, a new list of three moves it to 2. OnChanged
    // is not raised, even when the index moves.
    _index = _choices.empty() ? 0 : std::clamp(_index, 0, static_cast<int>(_choices.size()) - 1);
    ShowChoice();
}

void Selector::SetIndex(int index, bool notify) {
    if (_choices.empty())
        return;
    index = std::clamp(index, 0, static_cast<int>(_choices.size()) - 1);
    if (index == _index)
        return;
    _index = index;
    ShowChoice();
    if (notify)
        OnChanged(index);
}

void Selector::Step(int by) {
    const int count = static_cast<int>(_choices.size());
    if (count == 0)
        return;
    int next = _index + by;
    // The remainder in C++ keeps the sign of the left side, hence the added count: from 0 back by
    // 1 among 3 gives -1, then 2. Without Wraps the same step stays at 0.
    next = Wraps ? ((next % count) + count) % count : std::clamp(next, 0, count - 1);
    if (next != _index)
        PlaySound("tick");
    SetIndex(next);
}

void Selector::ShowChoice() {
    if (_label)
        _label->SetEntry(_choices.empty() ? LocalizedEntryData{} : _choices[static_cast<std::size_t>(_index)]);
    const int count = static_cast<int>(_choices.size());
    // When wrapping, both arrows work as soon as there are two choices. Otherwise each goes off at
    // its own end, and an empty list turns off both.
    if (_previous)
        _previous->SetInteractable(Wraps ? count > 1 : _index > 0);
    if (_next)
        _next->SetInteractable(Wraps ? count > 1 : _index < count - 1);
}

std::string Selector::PressText() const {
    return _label ? _label->Text() : std::string();
}

bool Selector::Navigate(Direction direction) {
    if (direction != Direction::Left && direction != Direction::Right)
        return false;
    Step(direction == Direction::Right ? 1 : -1);
    return true;
}

void Selector::Draw(Renderer& renderer) const {
    DrawSkin(renderer, "selector", GetBox().LocalRect(), StatePaint(*this));
}

// ---- Dropdown

Dropdown::Dropdown(SceneObject& object, std::string id, std::vector<LocalizedEntryData> choices, int index)
    : Control(object, std::move(id)), _choices(std::move(choices)), _index(index) {
    GetBox().SetSize(SkinSize("dropdown", {520.f, 96.f}));
    Insets padding = PaddingOf("dropdown");
    // Keeps the text clear of the chevron. With the fallback sizes, the right margin is 24 + 48 +
    // 8 = 80.
    padding.Right += SkinSize("dropdown.chevron", {48.f, 48.f}).x + 8.f;
    _label = AddInnerLabel(object, "dropdown", TextAlign::Left, padding);
    // Moves the member out into the argument, and SetChoices moves it back in after checking the
    // index. The label must exist by then.
    SetChoices(std::move(_choices), index);
}

void Dropdown::SetChoices(std::vector<LocalizedEntryData> choices, int index) {
    // An open list has rows that stand for the old choices, so it must go before they are
    // replaced.
    Close();
    _choices = std::move(choices);
    // Out of range means nothing chosen, shown as an empty entry. SetIndex clamps instead, so it
    // cannot bring that state back.
    _index = index >= 0 && index < Count() ? index : -1;
    _label->SetEntry(_index < 0 ? LocalizedEntryData{} : _choices[static_cast<std::size_t>(_index)]);
}

void Dropdown::SetIndex(int index, bool notify) {
    if (_choices.empty())
        return;
    index = std::clamp(index, 0, Count() - 1);
    if (index == _index)
        return;
    _index = index;
    _label->SetEntry(_choices[static_cast<std::size_t>(index)]);
    if (notify)
        OnChanged(index);
}

std::string Dropdown::PressText() const {
    return _label ? _label->Text() : std::string();
}

void Dropdown::Clicked() {
    IsOpen() ? Close() : Open();
}

// The list is built from scratch at each opening, under the overlay and not under the field, so
// the boxes above the field do not clip it.
void Dropdown::Open() {
    if (IsOpen() || _choices.empty())
        return;
    Ui& ui = Ui::Current();
    PlaySound("open");
    SceneObject& catcher = ui.Overlay().Object().AddChild(Id() + ".list");
    // A clear dim draws nothing, but the stretched layer still lies around the list, and a press
    // outside closes it.
    Modal& modal = catcher.Add<Modal>(Color::Clear());
    modal.GetBox().Stretch();
    // The list's parts hold their own subscriptions, so that they go with it.
    modal.Listen(modal.OnOutsidePressed, [this] { Close(); });
    _list = catcher;

    // The list does not share the field's parent, so it is placed from the field's bounds on the
    // canvas.
    const Rect field = GetBox().CanvasBounds();
    const Vec2 optionSize = SkinSize("dropdown.option", {field.Width(), 84.f});
    const float spacing = 4.f;
    const Insets padding = PaddingOf("dropdown.list");
    const auto heightOf = [&](int choices) {
        // There is one gap fewer than there are rows. Six rows of 84 with gaps of 4 and 12 of
        // padding above and below make 504 + 20 + 24 = 548.
        return choices * optionSize.y + (choices - 1) * spacing + padding.Total().y;
    };
    int shown = std::min(static_cast<int>(_choices.size()), kVisibleChoices);
    // Below the field where the list fits, else on the roomier side, with fewer rows where even that is short: the
    // last choices scroll into view instead of running off the screen.
    const float roomBelow = ui.CanvasSize().y - field.max.y - 6.f - kListMargin;
    const float roomAbove = field.min.y - 6.f - kListMargin;
    // On a canvas 1080 high, a field from 700 to 796 has 270 below and 686 above, so a list of 548
    // opens upward with its top at 146.
    const bool below = heightOf(shown) <= roomBelow || roomBelow >= roomAbove;
    // With 390 to spare on the chosen side, 548 is cut to four rows, 372 high. One row is kept
    // however little room there is.
    while (shown > 1 && heightOf(shown) > (below ? roomBelow : roomAbove))
        --shown;
    const float height = heightOf(shown);
    const float top = below ? field.max.y + 6.f : field.min.y - 6.f - height;

    Image& panel = catcher.AddChild("Panel").Add<Image>();
    if (Theme::Current().HasSkin("dropdown.list"))
        panel.SetSkin(Theme::Current().GetSkin("dropdown.list"));
    panel.GetBox().Place(kTopLeft, {field.min.x, top}, {field.Width(), height});
    ScrollView& scroll = panel.Object().AddChild("Choices").Add<ScrollView>(Axis::Vertical);
    scroll.GetBox().Stretch(padding);
    scroll.GetBox().SetClipsChildren(true);
    Layout& rows = scroll.Content().Add<Layout>(Layout::Kind::Column, spacing);
    Button* chosen = nullptr;
    for (std::size_t index = 0; index < _choices.size(); ++index) {
        Button& option = scroll.Content().AddChild("Choice").Add<Button>(fmt::format("{}.{}", Id(), index),
                                                                         std::string("dropdown.option"));
        option.GetBox().SetSize({optionSize.x, optionSize.y});
        option.GetLabel().SetEntry(_choices[index]);
        // The button's constructor gave its label a centred style, so the left-aligned one has to
        // come after it.
        option.GetLabel().SetStyle(InnerText("dropdown.option", TextAlign::Left));
        option.SetSelected(static_cast<int>(index) == _index);
        option.Listen(option.OnClick, [this, index] { Choose(static_cast<int>(index)); });
        if (static_cast<int>(index) == _index)
            chosen = &option;
    }
    catcher.SetActive(true);
    // A list longer than it shows keeps its rows clear of the bar that scrolls it.
    ui.RefreshLayout();
    if (scroll.MaxOffset() > 0.f)
        rows.SetPadding({0.f, 0.f, ScrollView::BarRoom(), 0.f});
    panel.GetBox().SetAlpha(0.f);
    tween::Progress(panel, 0.12f, [&panel](float t) { panel.GetBox().SetAlpha(t); }).SetUnscaled();
    // With nothing chosen there is no row to go to: focus is not moved here, and the list is not
    // scrolled either.
    if (ui.IsFocusVisible() && chosen)
        ui.SetFocus(chosen);
    if (chosen) {
        // The rows have no place until a layout pass, and a list that scrolled then would open on its first rows.
        ui.RefreshLayout();
        const Box& row = chosen->GetBox();
        // Both tops are taken on the canvas, so their difference is the row's place within the
        // content, wherever the content is scrolled to.
        const float rowTop = row.CanvasBounds().min.y - scroll.ContentBox().CanvasBounds().min.y;
        const float shownHeight = scroll.GetBox().ArrangedSize().y;
        // The chosen row in the middle, where the list can scroll that far.
        scroll.ScrollTo(rowTop - (shownHeight - row.ArrangedSize().y) / 2.f);
    }
}

void Dropdown::Close() {
    if (SceneObject* list = _list.Get()) {
        // Cleared before the list is destroyed, so that a Close reached on the way finds nothing
        // left to do.
        _list.Reset();
        list->Destroy();
        PlaySound("close");
        // Focus returns to the field only while the field is active, and only if a Ui can still be
        // found.
        if (Ui* ui = Engine::Find<Ui>(); ui && IsActiveAndEnabled())
            ui->SetFocus(this);
    }
}

void Dropdown::Choose(int index) {
    // The choice is made first, so OnChanged runs with the list still open. If a listener swaps
    // the choices, SetChoices closes the list and the Close below does nothing.
    SetIndex(index);
    Close();
}

bool Dropdown::Back() {
    if (!IsOpen())
        return false;
    Close();
    return true;
}

void Dropdown::Draw(Renderer& renderer) const {
    const Rect box = GetBox().LocalRect();
    const Paint paint = StatePaint(*this);
    DrawSkin(renderer, "dropdown", box, paint);
    const Vec2 chevron = SkinSize("dropdown.chevron", {48.f, 48.f});
    const Insets padding = PaddingOf("dropdown");
    // Sits in the room the constructor kept free of text. In a box 520 wide with the fallback
    // sizes, the centre is at 472 and the chevron spans 448 to 496, 8 past the end of the text.
    const Vec2 center{box.max.x - padding.Right - chevron.x / 2.f, box.Center().y};
    DrawSkin(renderer, IsOpen() ? "dropdown.chevron.open" : "dropdown.chevron", Rect::FromCenter(center, chevron),
             paint);
}

// ---- TextField

TextField::TextField(SceneObject& object, std::string id, std::size_t maxCharacters)
    : Control(object, std::move(id)), MaxCharacters(maxCharacters) {
    GetBox().SetSize(SkinSize("textfield", {520.f, 96.f}));
    GetBox().SetClipsChildren(true);
    // The placeholder and the typed text fill the same place; ShowText decides whether the
    // placeholder can be seen.
    _placeholder = AddInnerLabel(object, "textfield", TextAlign::Left, PaddingOf("textfield"));
    _placeholder->Tint = Color::White().WithAlpha(0.45f);
    _label = AddInnerLabel(object, "textfield", TextAlign::Left, PaddingOf("textfield"));
    // All that is typed shows whole inside the field: a name too long for it shrinks as far as it must, rather than
    // running past the field's edge.
    TextStyle style = _label->Style();
    style.MinSize = kSmallestFieldText;
    _label->SetStyle(style);
    ShowText();
}

void TextField::SetPlaceholder(LocalizedEntryData entry) {
    _placeholder->SetEntry(std::move(entry));
}

void TextField::SetText(std::string text, bool notify) {
    // Cut at a whole character.
    std::size_t characters = 0;
    std::size_t end = 0;
    // Stops at the byte that would start one character too many. With a limit of 3, "añbc" is cut
    // before the "c", which leaves four bytes.
    for (; end < text.size(); ++end)
        if ((text[end] & 0xc0) != 0x80 && characters++ == MaxCharacters)
            break;
    text.resize(end);
    if (text == _text)
        return;
    _text = std::move(text);
    // The old caret could lie past the end of a shorter text or inside a character, so it goes to
    // the end.
    _caret = _text.size();
    ShowText();
    if (notify)
        OnChanged(_text);
}

bool TextField::IsEditing() const {
    const Ui* ui = Engine::Find<Ui>();
    return ui && ui->EditingControl() == this;
}

void TextField::BeginEditing() {
    if (IsEditing() || !IsInteractable())
        return;
    Ui& ui = Ui::Current();
    // The other field must finish before this one is registered, since its EndEditing sets the
    // editing control to null. What was typed there stays, without OnSubmit.
    if (auto* other = dynamic_cast<TextField*>(ui.EditingControl()))
        other->EndEditing(false);
    ui.SetEditing(this);
    _caret = _text.size();
    // Restarts the blink, so the caret is lit from the first moment.
    _editStarted = Time::RealNow();
    ShowText();
}

void TextField::EndEditing(bool submit) {
    if (!IsEditing())
        return;
    // Comes first, so that ShowText and the listeners find the field no longer editing, and an
    // EndEditing called from one of them returns at once.
    Ui::Current().SetEditing(nullptr);
    ShowText();
    if (submit) {
        PlaySound("submit");
        OnSubmit(_text);
    }
    // Raised on submit and on cancel alike. Neither puts back the text from before the edit.
    OnEndEdit();
}

void TextField::Insert(std::string_view typed) {
    std::string text = _text;
    std::size_t caret = _caret;
    for (std::size_t at = 0; at < typed.size();) {
        std::size_t next = at + 1;
        // Takes in the continuation bytes, so that a character is inserted whole or not at all.
        while (next < typed.size() && (typed[next] & 0xc0) == 0x80)
            ++next;
        const std::string_view character = typed.substr(at, next - at);
        at = next;
        // Control characters such as tabs and line breaks are dropped, as is what goes past the
        // limit. Without the cast, the first byte of "é" would be negative where char is signed
        // and would be taken for a control character.
        if (static_cast<unsigned char>(character[0]) < 0x20 || CodePoints(text) >= MaxCharacters)
            continue;
        text.insert(caret, character);
        caret += character.size();
    }
    _caret = caret;
    if (text != _text) {
        _text = std::move(text);
        OnChanged(_text);
    }
}

void TextField::TakeTyping(std::string_view typed, std::span<const Key> strokes) {
    const std::string before = _text;
    const std::size_t caretBefore = _caret;
    // The typed text goes in before the strokes, so a Backspace in the same batch removes the last
    // character just typed.
    Insert(typed);
    const auto previous = [this](std::size_t at) {
        // Steps back to the first byte of the character before. In "añ", from 3 it passes the
        // continuation byte at 2 and stops at 1; at 0 it stays.
        while (at > 0 && (_text[--at] & 0xc0) == 0x80) {
        }
        return at;
    };
    const auto next = [this](std::size_t at) {
        // May read the byte at size(), which std::string guarantees to be a null. That is no
        // continuation byte, so the loop ends there.
        while (at < _text.size() && (_text[++at] & 0xc0) == 0x80) {
        }
        return std::min(at, _text.size());
    };
    for (const Key key : strokes) {
        switch (key) {
        case Key::Backspace:
            if (_caret > 0) {
                const std::size_t from = previous(_caret);
                _text.erase(from, _caret - from);
                _caret = from;
                OnChanged(_text);
            }
            break;
        case Key::Delete:
            if (_caret < _text.size()) {
                _text.erase(_caret, next(_caret) - _caret);
                OnChanged(_text);
            }
            break;
        case Key::Left:
            _caret = previous(_caret);
            break;
        case Key::Right:
            _caret = next(_caret);
            break;
        case Key::Home:
            _caret = 0;
            break;
        case Key::End:
            _caret = _text.size();
            break;
        case Key::Enter:
            // The strokes after this one are dropped. EndEditing calls ShowText itself, so what
            // changed before it still reaches the label.
            EndEditing(true);
            return;
        case Key::Escape:
            EndEditing(false);
            return;
        default:
            break;
        }
    }
    // Moving the caret counts as much as typing: the caret stays lit while keys arrive, and its
    // cached place has to be worked out again.
    if (_text != before || _caret != caretBefore) {
        _editStarted = Time::RealNow();
        ShowText();
    }
}

void TextField::ShowText() {
    // The cached place belongs to one text and one caret position. Code that changes either must
    // come through here, or the caret is drawn in the old place.
    _caretX.reset();
    if (_label)
        _label->SetLiteral(_text);
    if (_placeholder)
        _placeholder->GetBox().SetAlpha(_text.empty() && !IsEditing() ? 1.f : 0.f);
}

bool TextField::Back() {
    if (!IsEditing())
        return false;
    EndEditing(false);
    return true;
}

void TextField::OnDisable() {
    // A field switched off in mid edit lets go of the typing without submitting. When it was not
    // editing, this does nothing.
    EndEditing(false);
}

void TextField::Draw(Renderer& renderer) const {
    DrawSkin(renderer, IsEditing() ? "textfield.active" : "textfield", GetBox().LocalRect(), StatePaint(*this));
}

void TextField::DrawOver(Renderer& renderer) const {
    if (!IsEditing() || !_label)
        return;
    // Lit for the first 0.55 of each second since the last stroke, dark for the rest.
    if (std::fmod(Time::RealNow() - _editStarted, 1.0) >= 0.55)
        return;
    const Label& label = *_label;
    // At the size the text is drawn at, which a long text has shrunk.
    const float size = label.LaidFontSize();
    // The size can change with the layout while the text stays the same, so it is kept beside the
    // cached place and compared.
    if (!_caretX || _caretX->first != size) {
        TextStyle style = label.Style();
        style.Literal = true;
        style.Size = size;
        // The part before the caret is shorter than the whole text and would shrink less, or not
        // at all, by itself. Fixing the size makes its width match the drawn letters.
        style.MinSize = 0.f;
        const std::string before = _text.substr(0, _caret);
        _caretX = std::pair{size, before.empty() ? 0.f : TextLayout(before, style, {}).EndAdvance()};
    }
    // The label's arranged rectangle is in its parent's space, which is the space this field draws
    // in.
    const Rect text = label.GetBox().ArrangedRect();
    // The caret shrinks less than the text. For a style of 40 it is 44 high, and with letters
    // shrunk to 10 it is still 24 * 1.1 = 26.4.
    const float height = std::max(size, label.Style().Size * 0.6f) * 1.1f;
    const float x = std::min(text.min.x + _caretX->second + 3.f, text.max.x);
    const Theme& theme = Theme::Current();
    const Color caret = theme.HasColor("caret") ? theme.GetColor("caret") : Color::White();
    renderer.Fill({{x, text.Center().y - height / 2.f}, {x + 4.f, text.Center().y + height / 2.f}}, Paint(caret));
}

// ---- Tooltip

Tooltip::Tooltip(SceneObject& object, LocalizedEntryData entry)
    : Element(object), Delay(Theme::Current().Number("TooltipDelay", 0.5f)), _entry(std::move(entry)) {}

void Tooltip::Update() {
    if (!_control)
        _control = GetBox().GetElement<Control>();
    const Control* control = _control.Get();
    const Pointer& pointer = Input::Current().GetPointer();
    const bool touch = pointer.Device == InputDevice::Touchscreen;
    // A mouse has to hover with its button up, a finger has to be held down on the control. Either
    // must have moved less than 2 units since the last reading.
    const bool resting = control && control->IsHovered() && (!touch || control->IsPressed()) &&
                         (touch || !pointer.IsDown) && pointer.Delta.LengthSquared() < 4.f;
    if (!resting) {
        // Once shown, the note stays through small moves as long as the control is hovered; before
        // that, a move only starts the wait again.
        if (!(control && control->IsHovered() && IsShown()))
            Hide();
        _restingSince = -1.;
        return;
    }
    if (_restingSince < 0.)
        _restingSince = Time::RealNow();
    if (!IsShown() && Time::RealNow() - _restingSince >= Delay) {
        Show();
        // A long press that shows the note is no click.
        if (touch && _control)
            _control->PointerCancel();
    }
}

void Tooltip::Show() {
    Ui& ui = Ui::Current();
    const Theme& theme = Theme::Current();
    SceneObject& note = ui.Overlay().Object().AddChild("Tooltip");
    Image& panel = note.Add<Image>();
    // A note that took the pointer could end the hover that brought it up, and so hide itself.
    panel.BlocksPointer = false;
    if (theme.HasSkin("tooltip"))
        panel.SetSkin(theme.GetSkin("tooltip"));
    const Vec2 padding = theme.HasSkin("tooltip") ? theme.GetSkin("tooltip").Padding : Vec2{24.f, 16.f};
    note.Add<Layout>(Layout::Kind::Column, 0.f, Insets::Symmetric(padding.x, padding.y));
    TextStyle style = theme.Text("tooltip");
    style.Wrap = false;
    Label& label = note.AddChild("Text").Add<Label>(style);
    label.SetEntry(_entry);
    label.GetBox().SetSize({}).FitContent(true, true);

    const Rect control = GetBox().CanvasBounds();
    // Worked out by hand, because the note needs its place before a layout has run. A text of 200
    // by 30 with padding of 24 and 16 makes 248 by 62.
    const Vec2 size = label.ContentSize().value_or(Vec2{}) + padding * 2.f;
    const Vec2 canvas = ui.CanvasSize();
    // Above the control if it fits there with a gap of 12, else below. A note 62 high over a
    // control at 60 would start at -14, so it goes below.
    const bool above = control.min.y - size.y - 12.f >= 0.f;
    const float top = above ? control.min.y - size.y - 12.f : control.max.y + 12.f;
    // Centred on the control but 8 from the edges: on a canvas 1920 wide, a note of 248 centred at
    // 1900 moves from 1776 to 1664. The inner max keeps the upper bound from falling under the
    // lower when the note is wider than the canvas.
    const float left = std::clamp(control.Center().x - size.x / 2.f, 8.f, std::max(8.f, canvas.x - size.x - 8.f));
    note.Get<Box>()->Place(kTopLeft, {left, top}, size);
    note.Get<Box>()->SetAlpha(0.f);
    tween::Progress(note, 0.12f, [&note](float t) { note.Get<Box>()->SetAlpha(t); }).SetUnscaled();
    _note = note;
    ui.PlaySound(theme.Sound("tooltip"));
}

void Tooltip::Hide() {
    if (SceneObject* note = _note.Get())
        note->Destroy();
    _note.Reset();
}

// ---- Modal

Modal::Modal(SceneObject& object, Color dim) : Element(object), Dim(dim) {}

void Modal::OnEnable() {
    // Starts from nothing at each enabling, so a modal that was hidden and is shown again fades in
    // anew.
    _fade = 0.f;
    _fadeIn.Kill();
    _fadeIn = tween::Progress(*this, 0.18f, [this](float t) { _fade = t; }).SetUnscaled();
}

void Modal::Draw(Renderer& renderer) const {
    if (Dim.a <= 0.f)
        return;
    // Reaches far past the box on all sides, so the dim still covers the canvas if the layer is
    // moved or scaled. Its strength follows the fade: a dim of 0.6 is at 0.3 halfway.
    renderer.Fill({{-1e5f, -1e5f}, {1e5f, 1e5f}}, Paint(Dim.WithAlpha(Dim.a * _fade)));
}

} // namespace velmora::ui
