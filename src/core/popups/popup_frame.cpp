/*
 * Builds the common popup layout in two steps: AddDimmedFrame makes the panel on the canvas, and
 * that panel is passed to AddHeadedColumn, which returns the column for the popup's own widgets.
 */
#include "core/popups/popup_frame.hpp"

#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/widgets.hpp"

namespace velmora {

ui::Image& AddDimmedFrame(ui::Canvas& canvas, std::string name, Vec2 size) {
    ui::ColorFill& dim = ui::AddFill(canvas, ui::Theme::Current().GetColor("midnight").WithAlpha(0.72f));
    dim.GetBox().Stretch().SetDimsBeneath();
    // Catches presses beside the panel, which would otherwise reach what lies behind the popup.
    dim.BlocksPointer = true;
    ui::Image& frame = ui::AddPanel(canvas, "panel", std::move(name));
    frame.GetBox().Place(ui::kCenter, {}, size);
    return frame;
}

ui::Layout& AddHeadedColumn(ui::Image& frame, float spacing, ui::Insets padding, const ColumnHead& head) {
    ui::Layout& column = ui::AddColumn(frame, spacing, padding);
    column.GetBox().Stretch();
    column.SetCrossAlign(ui::Align::Center);
    column.SetMainAlign(ui::Align::Center);
    ui::Label& title = ui::AddCenteredLabel(column, head.TitleKey, head.TitleRole, head.TitleWidth);
    if (head.TitleMinScale > 0.f) {
        TextStyle style = title.Style();
        style.Wrap = false;
        // A size of 40 with a TitleMinScale of 0.6 may shrink to 24. At 0 the role's own style
        // stays untouched.
        style.MinSize = style.Size * head.TitleMinScale;
        title.SetStyle(style);
    }
    ui::AddCenteredLabel(column, head.CaptionKey, "caption", head.CaptionWidth);
    return column;
}

} // namespace velmora
