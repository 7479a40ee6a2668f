/*
 * Draws the UI's pictures, fills and texts inside their boxes, and keeps a label's text layout
 * between frames. A label's setters end in Changed, which drops the layout and marks the box
 * dirty; the next measure, query or draw rebuilds it through LayoutFor. Text comes either straight
 * from the caller or from a string-table entry, and setting one kind ends the other. The measured
 * size depends on whether the box has been arranged since the last change.
 */
#include "engine/ui/widgets.hpp"

#include "engine/engine.hpp"
#include "engine/math/math.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/ui/theme.hpp"

namespace velmora::ui {

Image::Image(SceneObject& object, Sprite art, Color tint) : Element(object), Art(std::move(art)), Tint(tint) {}

void Image::SetSkin(const Skin& skin) {
    Art = skin.Art;
    SetSlices(skin.Slices, skin.BorderScale);
}

void Image::SetSlices(Borders slices, float borderScale) {
    _slices = slices;
    _borderScale = borderScale;
    _sliced = true;
}

// With PreserveAspect the smaller of the two ratios wins, and the result is centred: art of 100 by
// 100 in a box of 200 by 100 gets scale 1 and leaves 50 free on either side. Art without a size
// would divide by zero, so it takes the whole box.
Rect Image::ArtRect() const {
    const Rect box = GetBox().LocalRect();
    const Vec2 art = Art.Size();
    if (!PreserveAspect || art.x <= 0.f || art.y <= 0.f)
        return box;
    const float scale = std::min(box.Width() / art.x, box.Height() / art.y);
    return Rect::FromCenter(box.Center(), art * scale);
}

void Image::Draw(Renderer& renderer) const {
    if (!Art || Tint.a <= 0.f)
        return;
    const Rect rect = ArtRect();
    const Paint paint(Tint);
    // Slices win over Fill: a sliced image ignores FillAmount.
    if (_sliced) {
        renderer.DrawNineSlice(Art, rect, _slices, paint, _borderScale);
        return;
    }
    const float amount = Clamp01(FillAmount);
    switch (Fill) {
    case FillMethod::None:
        renderer.Draw(Art, rect, paint);
        break;
    case FillMethod::Horizontal:
        // The target and the source are cut by the same amount, so the art is revealed, not
        // squeezed: at 0.25 a rect 200 wide draws its first 50 from the left quarter of the art.
        renderer.Draw(Art, {rect.min, {Lerp(rect.min.x, rect.max.x, amount), rect.max.y}}, paint,
                      {{0.f, 0.f}, {amount, 1.f}});
        break;
    case FillMethod::Vertical:
        // The top edge moves and the bottom stays: at 0.25 a rect from 0 to 100 draws 75 to 100,
        // from source 0.75 to 1.
        renderer.Draw(Art, {{rect.min.x, Lerp(rect.max.y, rect.min.y, amount)}, rect.max}, paint,
                      {{0.f, 1.f - amount}, {1.f, 1.f}});
        break;
    case FillMethod::Radial:
        renderer.DrawRadial(Art, rect, amount, paint);
        break;
    }
}

void ColorFill::Draw(Renderer& renderer) const {
    const Rect rect = GetBox().LocalRect();
    if (Bottom)
        renderer.FillGradient(rect, Top, *Bottom);
    else
        renderer.Fill(rect, Paint(Top));
}

Label::Label(SceneObject& object, TextStyle style) : Element(object), _style(style) {}

void Label::SetText(std::string text) {
    // The entry and its subscription go before the equality test, so that even an unchanged text
    // stops following the language.
    _entry.reset();
    _localeChanged.Reset();
    if (_text == text && !_literal)
        return;
    _literal = false;
    _text = std::move(text);
    Changed();
}

void Label::SetLiteral(std::string text) {
    _entry.reset();
    _localeChanged.Reset();
    if (_text == text && _literal)
        return;
    _literal = true;
    _text = std::move(text);
    Changed();
}

void Label::SetEntry(LocalizedEntryData entry) {
    if (_entry == entry)
        return;
    _entry = std::move(entry);
    _literal = false;
    // One subscription serves every later entry, since Relocalize reads whichever entry is
    // current.
    if (!_localeChanged)
        _localeChanged = StringTables::Current().OnLocaleChanged.Subscribe([this] { Relocalize(); });
    Relocalize();
}

void Label::Relocalize() {
    std::string text = _entry ? _entry->Text() : std::string();
    if (text == _text)
        return;
    _text = std::move(text);
    Changed();
}

void Label::SetStyle(const TextStyle& style) {
    if (_style == style)
        return;
    _style = style;
    Changed();
}

// The colour is part of the laid-out style, so a change costs a new layout. Tint is applied at
// drawing and costs none.
void Label::SetColor(Color fill) {
    if (_style.Fill == fill)
        return;
    _style.Fill = fill;
    Changed();
}

void Label::Changed() {
    _layout.reset();
    _measuredFree = true;
    GetBox().MarkDirty();
}

int Label::GlyphCount() const {
    return LayoutFor(GetBox().ArrangedSize()).GlyphCount();
}

Tween Label::TypeOut(float glyphsPerSecond) {
    // The count and duration are fixed here: 60 glyphs at 30 a second take 2 seconds, and halfway
    // 30 show. Rates below 1 count as 1. The end sets -1, which shows everything, rather than the
    // count.
    const int count = GlyphCount();
    _visibleGlyphs = 0;
    return tween::Progress(*this, static_cast<float>(count) / std::max(glyphsPerSecond, 1.f),
                           [this, count](float t) { _visibleGlyphs = t >= 1.f ? -1 : RoundToInt(t * count); })
        .SetEase(Ease::Linear)
        .SetUnscaled();
}

// Holds one layout at a time, so asking with another bound replaces it and ends the reference
// returned before.
const TextLayout& Label::LayoutFor(Vec2 box) const {
    // Text that neither wraps nor shrinks keeps one layout whatever its box.
    const Vec2 bound = _style.Wrap || _style.MinSize > 0.f ? box : Vec2{};
    if (!_layout || bound != _layoutBox) {
        TextStyle style = _style;
        style.Literal = _literal;
        _layout.emplace(_text, style, bound);
        _layoutBox = bound;
        ++_layoutCount;
    }
    return *_layout;
}

Vec2 Label::LaidSize() const {
    return _text.empty() ? Vec2{} : LayoutFor(GetBox().ArrangedSize()).Size();
}

float Label::LaidFontSize() const {
    return LayoutFor(GetBox().ArrangedSize()).FontSize();
}

TextLayout::InkMarks Label::Ink() const {
    if (_text.empty())
        return {};
    const Rect box = GetBox().LocalRect();
    return LayoutFor(box.Size()).Ink(box);
}

std::optional<Vec2> Label::ContentSize() const {
    // A wrapped text measures at the width it was last given, so its height follows that width.
    const Vec2 arranged = GetBox().ArrangedSize();
    // Without wrapping, or before the box is arranged after a change, the bound is zero and the
    // text gives its natural size, unshrunk even where MinSize allows shrinking.
    return LayoutFor(_style.Wrap && arranged.x > 0.f && !_measuredFree ? arranged : Vec2{}).Size();
}

void Label::Draw(Renderer& renderer) const {
    if (_text.empty() || Tint.a <= 0.f)
        return;
    const Rect box = GetBox().LocalRect();
    LayoutFor(box.Size()).Draw(renderer, box, _visibleGlyphs, Tint);
}

} // namespace velmora::ui
