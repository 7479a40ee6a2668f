// A text shown in the world, centred on its object: the labels that float over machines and gamblers.
#pragma once

#include "engine/math/vector.hpp"
#include "engine/render/world_drawable.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/text/text.hpp"

#include <string>
#include <string_view>

namespace velmora {

class WorldText : public WorldDrawable {
public:
    // The style's sizes and the box are in art pixels, 100 to a unit.
    explicit WorldText(SceneObject& object, std::string_view text = {}, const TextStyle& style = {}, Vec2 box = {},
                       int order = 0, SortingLayer layer = SortingLayer::WorldUi);

    // Each setter lays the text out again, and only when something has changed.
    void SetText(std::string_view text);
    void SetStyle(const TextStyle& style);
    // A side of 0 or less fits the text.
    void SetBox(Vec2 box);

    const std::string& Text() const { return _text; }
    const TextStyle& Style() const { return _style; }
    Vec2 Box() const { return _box; }
    const TextLayout& Layout() const { return _layout; }
    // Where the text is drawn, in art pixels around the object, y down.
    Rect Bounds() const;

    void Draw(Renderer& renderer) const override;

    // Moves the box in art pixels, y down.
    Vec2 Offset;
    // The typewriter's count; a negative one shows everything.
    int VisibleGlyphs = -1;

private:
    void Relayout() { _layout = TextLayout(_text, _style, _box); }

    std::string _text;
    TextStyle _style;
    Vec2 _box;
    TextLayout _layout;
};

} // namespace velmora
