/*
 * Keeps a text, style and box together with the layout made from them, laying it out again when a
 * setter receives a different value. Drawing only places that layout, so Offset and VisibleGlyphs
 * can change without a new one.
 */
#include "engine/text/world_text.hpp"

namespace velmora {

WorldText::WorldText(SceneObject& object, std::string_view text, const TextStyle& style, Vec2 box, int order,
                     SortingLayer layer)
    : WorldDrawable(object, order, layer), _text(text), _style(style), _box(box) {
    Relayout();
}

void WorldText::SetText(std::string_view text) {
    if (text == _text)
        return;
    _text = text;
    Relayout();
}

void WorldText::SetStyle(const TextStyle& style) {
    if (style == _style)
        return;
    _style = style;
    Relayout();
}

void WorldText::SetBox(Vec2 box) {
    if (box == _box)
        return;
    _box = box;
    Relayout();
}

Rect WorldText::Bounds() const {
    const Vec2 fitted = _layout.Size();
    // Each side is decided separately: a box of 200 by 0 is 200 wide and as high as its lines.
    return Rect::FromCenter(Offset, {_box.x > 0.f ? _box.x : fitted.x, _box.y > 0.f ? _box.y : fitted.y});
}

void WorldText::Draw(Renderer& renderer) const {
    _layout.Draw(renderer, Bounds(), VisibleGlyphs);
}

} // namespace velmora
