/*
 * Takes the theme's text styles and overrides what the panel fixes, then uses the result to label
 * skinned buttons of a set size.
 */
#include "progression/mucko/panel/mucko_panel_style.hpp"

#include "core/utility/strings_utility.hpp"
#include "engine/ui/build.hpp"

namespace velmora {

TextStyle MuckoPanelTextStyle(std::string_view role, float size, TextAlign align) {
    TextStyle style = ui::Theme::Current().Text(role);
    style.Size = size;
    // A label of size 40 may shrink to 24 and no further.
    style.MinSize = size * 0.6f;
    style.Align = align;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Wrap = false;
    return style;
}

ui::Button& AddMuckoPanelButton(SceneObject& parent, std::string id, std::string labelKey, std::string_view skin,
                                Vec2 size, float textSize) {
    ui::Button& button = ui::AddButton(parent, std::move(id), std::move(labelKey), skin);
    // Fitting is off on both axes, so a long label can't widen the button.
    button.GetBox().SetSize(size).FitContent(false, false);
    button.GetLabel().SetStyle(MuckoPanelTextStyle(ui::Theme::Current().GetSkin(skin).TextRole, textSize));
    return button;
}

std::string MuckoPoopPrice(Money amount) {
    return StringsUtility::FormatCurrency(amount, "<sprite name=Poop_Icon>");
}

} // namespace velmora
