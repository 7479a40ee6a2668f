// Lays out and draws text: wrapping, alignment, outline, a fallback font for every script, and a few inline tags.
//
// Tags, unless the style is Literal: <sprite name=Gold_Icon> (art/icons/Gold_Icon), <size=40> or <size=150%>,
// <color=#ff3c8e> or <color=pink> (a theme colour), <s> for a strike through, each closed by </size>, </color>, </s>.
// &lt;, &gt; and &amp; stand for <, > and &. An unknown or broken tag is drawn as it stands. Player names and other
// outside text go in Literal or through EscapeMarkup, so that they can never open a tag.
#pragma once

#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Renderer;
struct LaidText;

// Families by role; each falls back through the same chain of scripts (Greek, Cyrillic, CJK, Hangul, Thai).
enum class FontFace { Regular, Bold, Display };
enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    FontFace Face = FontFace::Regular;
    // The em size, in the units of the renderer's current transform (canvas pixels in the UI, art pixels in the world).
    float Size = 32.f;
    Color Fill = Color::White();
    Color Outline = Color::Clear();
    float OutlineWidth = 0.f;
    Color Shadow = Color::Clear();
    Vec2 ShadowOffset{0.f, 3.f};
    TextAlign Align = TextAlign::Left;
    TextVerticalAlign VerticalAlign = TextVerticalAlign::Top;
    float LineSpacing = 1.f;
    // Breaks lines at the box's width; off keeps each line whole.
    bool Wrap = true;
    // Shrinks the size, down to this, until the text fits the box. 0 never shrinks.
    float MinSize = 0.f;
    // Tags are shown as written.
    bool Literal = false;

    bool operator==(const TextStyle&) const = default;
};

// One laid-out text, cheap to draw again. Make it anew when the text, style or box changes.
class TextLayout {
public:
    TextLayout();
    // A box side of 0 or less is unbounded.
    TextLayout(std::string_view text, const TextStyle& style, Vec2 box);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    // The extent of the lines, at the size it was laid out at: the widest line without its trailing spaces, and the
    // lines' height. Outlines and shadows may reach a little beyond it.
    Vec2 Size() const;
    // After any shrinking to fit.
    float FontSize() const;
    int LineCount() const;
    // Visible characters and inline sprites, the units of a typewriter.
    int GlyphCount() const;
    // The last line's width with the spaces at its end: where a caret after the text stands in left-aligned text.
    float EndAdvance() const;

    // Where the drawn glyphs, inline sprites and strikes stand once placed in the box as Draw places them, outlines
    // included: what a reader sees of the text, not the box it is given.
    struct InkMarks {
        // One rectangle around each line.
        std::vector<Rect> Lines;
        // One for each glyph, sprite and strike.
        std::vector<Rect> Marks;
    };
    InkMarks Ink(const Rect& box) const;

    // Into the box, aligned by the style; a negative count shows everything.
    void Draw(Renderer& renderer, const Rect& box, int visibleGlyphs = -1, Color tint = Color::White()) const;

    struct Data;

private:
    // Laid again first when the language's fonts have changed since.
    const LaidText* Laid() const;

    std::unique_ptr<Data> _data;
};

// Makes outside text safe inside marked-up text: it reads as written.
std::string EscapeMarkup(std::string_view text);
// Removes the tags, leaving what a reader sees (an inline sprite leaves nothing).
std::string StripMarkup(std::string_view text);

} // namespace velmora
