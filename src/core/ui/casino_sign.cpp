/*
 * Builds a centred column of two labels whose styles start from the theme's title and heading and
 * then take the sign's own sizes.
 */
#include "core/ui/casino_sign.hpp"

#include "engine/ui/theme.hpp"

namespace velmora {

ui::Layout& AddCasinoSignLettering(ui::Parent sign, float lineSpacing) {
    ui::Layout& lettering = ui::AddColumn(sign, lineSpacing);
    lettering.GetBox().Place(ui::kCenter, {0.f, 6.f}, {760.f, 300.f});
    const ui::Theme& theme = ui::Theme::Current();
    // A copy of the theme's style, so the changes below stay on this label.
    TextStyle name = theme.Text("title");
    name.Size = 150.f;
    name.OutlineWidth = 9.f;
    name.Align = TextAlign::Center;
    ui::AddLabel(lettering, "Title.Name", "title").SetStyle(name);
    TextStyle casino = theme.Text("heading");
    casino.Size = 64.f;
    casino.Fill = theme.GetColor("pink");
    casino.Align = TextAlign::Center;
    ui::AddLabel(lettering, "Title.Casino", "heading").SetStyle(casino);
    return lettering;
}

} // namespace velmora
