#include "hud/root/hud_panel.hpp"

#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"

namespace velmora {

HudPanelParts BuildHudPanel(SceneObject& panel, std::string closeId, std::string_view closeSkin, std::string pagesName,
                            const std::function<void(SceneObject& header)>& addTabs) {
    ui::Image& frame = panel.Add<ui::Image>();
    frame.SetSkin(ui::Theme::Current().GetSkin("panel"));

    ui::Layout& column = ui::AddColumn(panel, 14.f, ui::Insets::Symmetric(28.f, 30.f));
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);

    ui::Layout& header = ui::AddRow(column, 12.f);
    header.SetCrossAlign(ui::Align::Center);
    header.GetBox().FitContent(false, true);
    addTabs(header.Object());
    ui::AddBox(header).SetSize({0.f, 0.f}).SetGrow(1.f);
    ui::Button& close = ui::AddButton(header, std::move(closeId), {}, closeSkin);
    close.GetBox().SetSize({96.f, 96.f}).FitContent(false, false);

    ui::Label& title = ui::AddText(column, {}, "heading");
    title.GetBox().FitContent(false, true);

    ui::Box& pages = ui::AddBox(column, std::move(pagesName));
    pages.SetSize({0.f, 0.f}).SetGrow(1.f);
    return {frame, close, title, pages};
}

} // namespace velmora
