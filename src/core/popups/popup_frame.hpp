// The ground that most popups stand on: the screen dimmed behind, a framed panel in its middle, and in it a column
// headed by a title and a caption.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/ui/box.hpp"

#include <string>
#include <string_view>

namespace velmora {

namespace ui {
class Canvas;
class Image;
class Layout;
} // namespace ui

// The floor stays in sight behind, dimmed, and takes no press.
ui::Image& AddDimmedFrame(ui::Canvas& canvas, std::string name, Vec2 size);

struct ColumnHead {
    std::string TitleKey;
    std::string CaptionKey;
    float CaptionWidth = 0.f;
    std::string_view TitleRole = "title";
    float TitleWidth = 0.f;
    // Above 0 the title keeps to one line of TitleWidth and shrinks, down to this share of its size, to fit it.
    float TitleMinScale = 0.f;
};

// Fills the frame; what is put in it is centred both ways.
ui::Layout& AddHeadedColumn(ui::Image& frame, float spacing, ui::Insets padding, const ColumnHead& head);

} // namespace velmora
