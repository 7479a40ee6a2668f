// The UI's pictures and texts: images, nine-slice panels and labels.
#pragma once

#include "engine/base/event.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/text/text.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/box.hpp"

#include <optional>
#include <string>
#include <utility>

namespace velmora::ui {

struct Skin;

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Element {
public:
    explicit Image(SceneObject& object, Sprite art = {}, Color tint = {});

    // A panel: the drawing's corners keep their size and its edges stretch.
    void SetSkin(const Skin& skin);
    void SetSlices(Borders slices, float borderScale = 1.f);
    void ClearSlices() { _sliced = false; }
    // Drawn as a panel, whose corners keep their size, rather than as a picture.
    bool IsSliced() const { return _sliced; }
    // Where the drawing lands in the box's own space: all of it, or less where it keeps its aspect.
    Rect ArtRect() const;

    void Draw(Renderer& renderer) const override;
    bool TakesPointer() const override { return BlocksPointer && Art; }

    Sprite Art;
    Color Tint;
    // Fits the drawing inside the box without stretching it.
    bool PreserveAspect = false;
    // Only part of the drawing shows: from the left, from the bottom, or clockwise from twelve o'clock.
    FillMethod Fill = FillMethod::None;
    float FillAmount = 1.f;
    bool BlocksPointer = true;

private:
    Borders _slices;
    float _borderScale = 1.f;
    bool _sliced = false;
};

// A plain coloured rectangle or a vertical gradient, for dims, bars and carets.
class ColorFill : public Element {
public:
    explicit ColorFill(SceneObject& object, Color top, std::optional<Color> bottom = std::nullopt)
        : Element(object), Top(top), Bottom(bottom) {}

    void Draw(Renderer& renderer) const override;
    bool TakesPointer() const override { return BlocksPointer; }
    bool PassesGestures() const override { return LetsGesturesThrough; }

    Color Top;
    std::optional<Color> Bottom;
    bool BlocksPointer = false;
    bool LetsGesturesThrough = false;
};

// Text in a box. It is laid out again only when its text, style or box size changes, never just because time passes.
class Label : public Element {
public:
    explicit Label(SceneObject& object, TextStyle style = {});

    // Marked-up text as it stands.
    void SetText(std::string text);
    // Outside text, such as a player's name: tags show as written.
    void SetLiteral(std::string text);
    // A string-table entry, which follows the language.
    void SetEntry(LocalizedEntryData entry);
    void SetKey(std::string key) { SetEntry({std::move(key), {}}); }
    const std::string& Text() const { return _text; }

    void SetStyle(const TextStyle& style);
    const TextStyle& Style() const { return _style; }
    void SetColor(Color fill);

    // Shows only the first characters; negative shows all.
    void SetVisibleGlyphs(int count) { _visibleGlyphs = count; }
    int VisibleGlyphs() const { return _visibleGlyphs; }
    int GlyphCount() const;
    // Reveals the text a character at a time, from nothing.
    Tween TypeOut(float glyphsPerSecond);

    Color Tint;

    // How many times it has been laid out: the cost that idle hours must not add to.
    int LayoutCount() const { return _layoutCount; }
    // The text as laid out in its box, after any wrapping and shrinking: wider or taller than the box overflows.
    Vec2 LaidSize() const;
    // The size it is drawn at in its box, after any shrinking to fit.
    float LaidFontSize() const;
    // Where its lines and glyphs are drawn in the box's own space: see TextLayout::Ink.
    TextLayout::InkMarks Ink() const;

    void Draw(Renderer& renderer) const override;
    std::optional<Vec2> ContentSize() const override;
    void OnArranged() override { _measuredFree = false; }

private:
    const TextLayout& LayoutFor(Vec2 box) const;
    void Changed();
    void Relocalize();

    std::string _text;
    TextStyle _style;
    std::optional<LocalizedEntryData> _entry;
    bool _literal = false;
    int _visibleGlyphs = -1;
    Subscription _localeChanged;

    // A new text, or one in a new language, measures at its own width until it is given one, as on the first
    // frame: the width that the old words were given says nothing of the new.
    bool _measuredFree = true;
    mutable std::optional<TextLayout> _layout;
    mutable Vec2 _layoutBox{-1.f, -1.f};
    mutable int _layoutCount = 0;
};

} // namespace velmora::ui
