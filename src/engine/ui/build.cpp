/*
 * Builds UI objects by adding a child, giving it one component and setting up its box. The parent
 * is first resolved through Inside(), so the same call works on a plain object and on a scroll
 * view. Label helpers build on one another: the key and centred forms start from AddText and then
 * change its text, style or box. Rows, columns and grids share AddLayout. A modal stays in the
 * scene between showings: ShowModal activates its layer, and HideModal switches it off once the
 * closing tween completes.
 */
#include "engine/ui/build.hpp"

namespace velmora::ui {

SceneObject& Parent::Inside() const {
    // Asked anew at each call, so a Parent made from any component of an object that has a scroll
    // view leads to the content too.
    if (const ScrollView* scroll = _object.Get<ScrollView>())
        return scroll->Content();
    return _object;
}

Box& AddBox(Parent parent, std::string name) {
    return parent.Inside().AddChild(std::move(name)).Add<Box>();
}

Image& AddPanel(Parent parent, std::string_view skin, std::string name) {
    Image& image = parent.Inside().AddChild(std::move(name)).Add<Image>();
    image.SetSkin(Theme::Current().GetSkin(skin));
    return image;
}

Image& AddImage(Parent parent, Sprite art, Vec2 size, std::string name) {
    Image& image = parent.Inside().AddChild(std::move(name)).Add<Image>(std::move(art));
    image.PreserveAspect = true;
    image.GetBox().SetSize(size);
    return image;
}

ColorFill& AddFill(Parent parent, Color top, std::optional<Color> bottom) {
    return parent.Inside().AddChild("Fill").Add<ColorFill>(top, bottom);
}

Label& AddLabel(Parent parent, std::string key, std::string_view role) {
    Label& label = AddText(parent, {}, role);
    label.SetKey(std::move(key));
    return label;
}

Label& AddText(Parent parent, std::string text, std::string_view role) {
    Label& label = parent.Inside().AddChild("Label").Add<Label>(Theme::Current().Text(role));
    // Size is the least a fitted box can be, so the default of 100 by 100 would hold a short
    // text's box open. Zero lets it close round the text.
    label.GetBox().SetSize({}).FitContent(true, true);
    label.SetText(std::move(text));
    return label;
}

namespace {

Label& Centered(Label& label, float width) {
    TextStyle style = label.Style();
    style.Align = TextAlign::Center;
    label.SetStyle(style);
    // Zero leaves the box fitted on both axes, as AddText made it. A width of 300 fixes that axis
    // and lets only the height grow from nothing.
    if (width > 0.f)
        label.GetBox().SetSize({width, 0.f}).FitContent(false, true);
    return label;
}

} // namespace

Label& AddCenteredLabel(Parent parent, std::string key, std::string_view role, float width) {
    return Centered(AddLabel(parent, std::move(key), role), width);
}

Label& AddCenteredText(Parent parent, std::string text, std::string_view role, float width) {
    return Centered(AddText(parent, std::move(text), role), width);
}

Label& AddFittedText(Parent parent, std::string text, std::string_view role, float size, float minSize, Insets inset) {
    Label& label = AddCenteredText(parent, std::move(text), role);
    TextStyle style = label.Style();
    style.Size = size;
    style.MinSize = minSize;
    style.Wrap = false;
    style.VerticalAlign = TextVerticalAlign::Middle;
    label.SetStyle(style);
    // AddText switched fitting on, and a fitted box would grow with its text. It must be off here,
    // so that the stretched box sets the limit the text shrinks to.
    label.GetBox().Stretch(inset).FitContent(false, false);
    return label;
}

namespace {

// Only the first layout goes onto a scroll view's content. Once the content has one, a further
// call on the same view adds a child inside it, like a call on any other parent.
Layout& AddLayout(Parent parent, Layout::Kind kind, float spacing, Insets padding) {
    // A scroll view's content takes the layout itself, so that it measures what it holds.
    if (parent.Object().Get<ScrollView>() && !parent.Inside().Get<Layout>())
        return parent.Inside().Add<Layout>(kind, spacing, padding);
    Layout& layout = parent.Inside().AddChild(std::string(EnumName(kind))).Add<Layout>(kind, spacing, padding);
    layout.GetBox().SetSize({}).FitContent(true, true);
    return layout;
}

} // namespace

Layout& AddRow(Parent parent, float spacing, Insets padding) {
    return AddLayout(parent, Layout::Kind::Row, spacing, padding);
}

Layout& AddColumn(Parent parent, float spacing, Insets padding) {
    return AddLayout(parent, Layout::Kind::Column, spacing, padding);
}

Layout& AddGrid(Parent parent, Vec2 cell, int columns, float spacing, Insets padding) {
    return AddLayout(parent, Layout::Kind::Grid, spacing, padding).SetCell(cell, columns);
}

Button& AddButton(Parent parent, std::string id, std::string labelKey, std::string_view skin) {
    Button& button = parent.Inside().AddChild(id).Add<Button>(id, std::string(skin));
    if (!labelKey.empty())
        button.GetLabel().SetKey(std::move(labelKey));
    // Only the width follows the label. The height stays at what Button::SetSkin took from the
    // skin.
    button.GetBox().FitContent(true, false);
    return button;
}

TabBar& AddTabBar(Parent parent, std::string id, std::vector<std::string> tabKeys, int index) {
    return parent.Inside().AddChild(id).Add<TabBar>(id, Entries(std::move(tabKeys)), index);
}

Toggle& AddToggle(Parent parent, std::string id, bool on) {
    return parent.Inside().AddChild(id).Add<Toggle>(id, on);
}

Slider& AddSlider(Parent parent, std::string id, float min, float max, float value) {
    return parent.Inside().AddChild(id).Add<Slider>(id, min, max, value);
}

Selector& AddSelector(Parent parent, std::string id, std::vector<std::string> choiceKeys, int index) {
    return parent.Inside().AddChild(id).Add<Selector>(id, Entries(std::move(choiceKeys)), index);
}

Dropdown& AddDropdown(Parent parent, std::string id, std::vector<std::string> choiceKeys, int index) {
    // An index out of range leaves the dropdown with nothing chosen, where a selector or tab bar
    // clamps it. With three choices, 5 gives no choice here and the last one there.
    return parent.Inside().AddChild(id).Add<Dropdown>(id, Entries(std::move(choiceKeys)), index);
}

TextField& AddTextField(Parent parent, std::string id, std::size_t maxCharacters) {
    return parent.Inside().AddChild(id).Add<TextField>(id, maxCharacters);
}

ScrollView& AddScrollView(Parent parent, Axis axis) {
    return parent.Inside().AddChild("Scroll").Add<ScrollView>(axis);
}

Tooltip& AddTooltip(Control& control, std::string key) {
    // Goes on the control's own object rather than a child, since the tooltip looks for its
    // control among the elements of its own box.
    return control.Object().Add<Tooltip>(LocalizedEntryData{std::move(key), {}});
}

ModalParts AddModal(Parent parent, std::string name, Vec2 frameSize) {
    Modal& layer = parent.Inside().AddChild(std::move(name)).Add<Modal>();
    layer.GetBox().Stretch();
    Image& frame = AddPanel(layer, "modal", "Frame");
    frame.GetBox().Place(kCenter, {}, frameSize);
    return {layer, frame};
}

Tween ShowModal(const ModalParts& modal) {
    modal.Layer.Object().SetActive(true);
    SceneObject& frame = modal.Frame.Object();
    // Set outright, so that a frame HideModal left at 0.9 starts from the same scale as one shown
    // for the first time.
    frame.SetLocalScale(0.85f);
    Ui::Current().PlaySound(Theme::Current().Sound("open"));
    return tween::Scale(frame, 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
}

Tween HideModal(const ModalParts& modal) {
    SceneObject& layer = modal.Layer.Object();
    Ui::Current().PlaySound(Theme::Current().Sound("close"));
    // The layer stays active for the 0.12 seconds of the tween, or the frame would vanish before
    // it had shrunk.
    return tween::Scale(modal.Frame.Object(), 0.9f, 0.12f).SetEase(Ease::InQuad).SetUnscaled().OnComplete([&layer] {
        layer.SetActive(false);
    });
}

// Keeps the order of the keys, so an index into them is also an index into the entries. The
// strings are moved out of the by-value argument.
std::vector<LocalizedEntryData> Entries(std::vector<std::string> keys) {
    std::vector<LocalizedEntryData> entries;
    for (std::string& key : keys)
        entries.push_back({std::move(key), {}});
    return entries;
}

} // namespace velmora::ui
