// Short ways to assemble a UI: each adds one child under a parent and returns its main part.
//
//     ui::Canvas& hud = ui::Canvas::Create("Hud");
//     ui::Image& panel = ui::AddPanel(hud, "panel");
//     panel.GetBox().Place(ui::kCenter, {}, {900, 640});
//     ui::Layout& column = ui::AddColumn(panel, 24.f, ui::Insets::All(48.f));
//     ui::AddLabel(column, "menu.title", "title");
//     ui::AddButton(column, "menu.play", "menu.play").OnClick.Subscribe(...);
#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/box.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/widgets.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

// An object, or any component on one, to put new UI under.
class Parent {
public:
    Parent(SceneObject& object) : _object(object) {}
    Parent(const Component& component) : _object(component.Object()) {}

    SceneObject& Object() const { return _object; }
    // Where the children go: a scroll view's content, or the object itself.
    SceneObject& Inside() const;

private:
    SceneObject& _object;
};

Box& AddBox(Parent parent, std::string name = "Box");
// A nine-slice drawing from the theme's skins.
Image& AddPanel(Parent parent, std::string_view skin = "panel", std::string name = "Panel");
Image& AddImage(Parent parent, Sprite art, Vec2 size, std::string name = "Image");
ColorFill& AddFill(Parent parent, Color top, std::optional<Color> bottom = std::nullopt);

// A string-table key, shown in the theme's text role; the box fits the text.
Label& AddLabel(Parent parent, std::string key, std::string_view role = "body");
// Marked-up text as it stands.
Label& AddText(Parent parent, std::string text, std::string_view role = "body");
// The same two, each line centred. Given a width, the label keeps it, wraps inside it and grows down to fit.
Label& AddCenteredLabel(Parent parent, std::string key, std::string_view role = "body", float width = 0.f);
Label& AddCenteredText(Parent parent, std::string text, std::string_view role = "body", float width = 0.f);
// One centred line over the whole of its parent, shrinking down to minSize rather than wrapping: a count on a badge.
Label& AddFittedText(Parent parent, std::string text, std::string_view role, float size, float minSize,
                     Insets inset = {});

// A new child that arranges what is put in it and fits around it; in a scroll view, the content itself.
Layout& AddRow(Parent parent, float spacing = 16.f, Insets padding = {});
Layout& AddColumn(Parent parent, float spacing = 16.f, Insets padding = {});
Layout& AddGrid(Parent parent, Vec2 cell, int columns = 0, float spacing = 16.f, Insets padding = {});

Button& AddButton(Parent parent, std::string id, std::string labelKey, std::string_view skin = "button.primary");
TabBar& AddTabBar(Parent parent, std::string id, std::vector<std::string> tabKeys, int index = 0);
Toggle& AddToggle(Parent parent, std::string id, bool on = false);
Slider& AddSlider(Parent parent, std::string id, float min, float max, float value);
Selector& AddSelector(Parent parent, std::string id, std::vector<std::string> choiceKeys, int index = 0);
Dropdown& AddDropdown(Parent parent, std::string id, std::vector<std::string> choiceKeys, int index = 0);
TextField& AddTextField(Parent parent, std::string id, std::size_t maxCharacters = 24);
ScrollView& AddScrollView(Parent parent, Axis axis = Axis::Vertical);
Tooltip& AddTooltip(Control& control, std::string key);

// A dimmed, blocking layer over the whole canvas, with a framed panel of the given size in its middle. Put the
// content in the returned frame.
struct ModalParts {
    Modal& Layer;
    Image& Frame;
};
ModalParts AddModal(Parent parent, std::string name, Vec2 frameSize);
// Pops a modal frame in, or fades and shrinks it away and then deactivates the layer.
Tween ShowModal(const ModalParts& modal);
Tween HideModal(const ModalParts& modal);

std::vector<LocalizedEntryData> Entries(std::vector<std::string> keys);

} // namespace velmora::ui
