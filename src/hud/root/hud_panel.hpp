// What the HUD's side panels (the shop and the ledger) and its round buttons are built of.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class SceneObject;

namespace ui {
class Box;
class Button;
class Image;
class Label;
} // namespace ui

// A panel skin over a column: a row of tabs ending in a close arrow, a title, and a box for the pages that takes
// the rest of the height.
struct HudPanelParts {
    ui::Image& Frame;
    ui::Button& Close;
    ui::Label& Title;
    ui::Box& Pages;
};

// A round button of the HUD's bar: an icon, with the label under it when there is one.
ui::Button& AddRoundButton(ui::Box& bar, std::string id, std::string_view icon, std::string labelKey);

// `addTabs` builds the tabs into the header row, left of the close arrow.
HudPanelParts BuildHudPanel(SceneObject& panel, std::string closeId, std::string_view closeSkin, std::string pagesName,
                            const std::function<void(SceneObject& header)>& addTabs);

} // namespace velmora
