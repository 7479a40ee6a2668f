#include "hud/root/hud_panel.hpp"

#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "hud/root/hud_config.hpp"

namespace velmora {

ui::Button& AddRoundButton(ui::Box& bar, std::string id, std::string_view icon, std::string labelKey) {
    const HudConfig& config = HudConfig::Current();
    const bool labelled = !labelKey.empty();
    ui::Button& button = ui::AddButton(bar, std::move(id), std::move(labelKey), "button.primary");
    button.GetBox().SetSize(config.ButtonSize).FitContent(false, false);
    const float iconSize = config.ButtonSize.y * (labelled ? 0.54f : 0.7f);
    ui::Image& art = ui::AddImage(button, icon, {iconSize, iconSize}, "Icon");
    art.BlocksPointer = false;
    art.PreserveAspect = true;
    art.GetBox().Place(ui::kTop, {0.f, labelled ? 8.f : config.ButtonSize.y * 0.15f}, {iconSize, iconSize});
    art.GetBox().SetPivot(ui::kTop);
    // The caption has a band of its own under the icon, clear of it even in scripts whose letters stand tall, and a
    // long word shrinks to the button's width rather than run out of it.
    ui::Label& label = button.GetLabel();
    TextStyle style = label.Style();
    style.Size = 26.f;
    style.MinSize = 18.f;
    style.Wrap = false;
    style.Align = TextAlign::Center;
    style.VerticalAlign = TextVerticalAlign::Bottom;
    label.SetStyle(style);
    label.GetBox().Stretch({8.f, 8.f + iconSize + 6.f, 8.f, 10.f});
    return button;
}

HudPanelParts BuildHudPanel(SceneObject& panel, std::string closeId, std::string_view closeSkin, std::string pagesName,
                            const std::function<void(SceneObject& header)>& addTabs) {
    ui::Image& frame = panel.Add<ui::Image>();
    frame.SetSkin(ui::Theme::Current().GetSkin("panel"));
    // Opened over the floor, it hides the coin labels under it as it hides the floor.
    frame.GetBox().SetCoversWorld();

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
