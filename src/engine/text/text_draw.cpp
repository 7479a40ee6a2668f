/*
 * Draws laid-out text into a box and measures the rectangles its marks cover there. Both paths
 * fetch the layout through Laid and take a starting point for each line from LineOrigins, to which
 * the stored positions of glyphs, sprites and strikes are added. Glyph bitmaps come from the
 * layout's FontSet at a rounded pixel size and are scaled back to layout units. Draw follows the
 * renderer's scale and transform, while Ink works at the layout's own size, without snapping, tint
 * or a reveal count.
 */
#include "engine/render/renderer.hpp"
#include "engine/text/laid_text.hpp"

#include <climits>
#include <cmath>
#include <optional>

namespace velmora {
namespace {

// Every pixel size up to this one has bitmaps of its own; above it sizes come in steps of a few percent.
constexpr int kExactPixelSizes = 64;
// Neighbouring steps differ by a factor of 2^(1/16), about 4.4 percent.
constexpr float kStepsPerOctave = 16.f;
// Larger text is drawn from bitmaps of this size, scaled up.
constexpr int kLargestPixelSize = 320;

// Rounds a wanted size to one that bitmaps are made at, so that a smooth zoom reuses a limited set
// of them. 100 pixels lie 10.3 steps above 64, which rounds to 10 and gives 99. The result is at
// least 1, so callers can divide by it.
int PixelBucket(float pixels) {
    pixels = std::min(pixels, static_cast<float>(kLargestPixelSize));
    if (pixels <= kExactPixelSizes)
        return std::max(1, static_cast<int>(std::lround(pixels)));
    const float steps = std::round(std::log2(pixels / kExactPixelSizes) * kStepsPerOctave);
    return std::min(kLargestPixelSize,
                    static_cast<int>(std::lround(kExactPixelSizes * std::exp2(steps / kStepsPerOctave))));
}

// Lines each glyph's pen up with the window's pixels where nothing rotates or mirrors the text, so stems stay sharp.
class PixelSnap {
public:
    explicit PixelSnap(const Transform& toScreen) : _toScreen(toScreen), _toLocal(toScreen.Inverse()) {
        // Requires both axes to stay on their own screen axis with a positive scale; otherwise
        // points pass through unchanged.
        _enabled = toScreen.right.y == 0.f && toScreen.up.x == 0.f && toScreen.right.x > 0.f && toScreen.up.y > 0.f;
    }

    Vec2 operator()(Vec2 point) const {
        if (!_enabled)
            return point;
        const Vec2 screen = _toScreen.Apply(point);
        // Rounds on the screen, then returns to local units, as the renderer applies the transform
        // again. At a scale of 2, 10.3 becomes 20.6, then 21, then 10.5.
        return _toLocal.Apply({std::round(screen.x), std::round(screen.y)});
    }

private:
    Transform _toScreen;
    Transform _toLocal;
    bool _enabled = false;
};

// Where each line's left end and the text's top stand in the box, by the style's alignment.
std::vector<Vec2> LineOrigins(const LaidText& text, const Rect& box) {
    const TextStyle& style = text.Style;
    float top = box.min.y;
    if (style.VerticalAlign == TextVerticalAlign::Middle)
        top = box.Center().y - text.Size.y / 2.f;
    else if (style.VerticalAlign == TextVerticalAlign::Bottom)
        top = box.max.y - text.Size.y;
    std::vector<Vec2> origins;
    origins.reserve(text.Lines.size());
    for (const LaidLine& line : text.Lines) {
        float left = box.min.x;
        if (style.Align == TextAlign::Center)
            left = box.Center().x - line.Width / 2.f;
        else if (style.Align == TextAlign::Right)
            left = box.max.x - line.Width;
        origins.push_back({left, top});
    }
    return origins;
}

} // namespace

void TextLayout::Draw(Renderer& renderer, const Rect& box, int visibleGlyphs, Color tint) const {
    const LaidText* laid = Laid();
    if (!laid || laid->Lines.empty())
        return;
    const LaidText& text = *laid;
    const TextStyle& style = text.Style;
    const float pixelScale = renderer.PixelScale();
    // Written as a negation so that NaN is turned away too; the scale is a divisor below.
    if (!(pixelScale > 0.f) || !std::isfinite(pixelScale))
        return;
    // A mark shows when its Reveal is no greater than this count, so INT_MAX lets every one
    // through.
    const int visible = visibleGlyphs < 0 ? INT_MAX : visibleGlyphs;

    const std::vector<Vec2> lineOrigins = LineOrigins(text, box);

    FontSet& fonts = *text.Fonts;
    const PixelSnap snap(renderer.GetState().ToScreen);
    // Outline and shadow offset follow the layout's Scale, so they keep their proportion to the
    // text.
    const float outline = style.OutlineWidth * text.Scale;
    const bool outlined = outline > 0.f && style.Outline.a > 0.f;
    const Vec2 shadowOffset = style.ShadowOffset * text.Scale;

    // Draws one glyph for any of the three passes; stroked asks for the outlined shape. A glyph of
    // size 50 at a pixel scale of 2 wants 100 pixels and gets the 99 bitmap, so unit is 50/99,
    // about 0.505.
    const auto drawGlyph = [&](const LaidGlyph& glyph, Vec2 offset, bool stroked, Color color) {
        const int pixels = PixelBucket(glyph.Size * pixelScale);
        if (glyph.Size * pixelScale < 1.f)
            return;
        // Units of the layout for one pixel of the bitmap.
        const float unit = glyph.Size / static_cast<float>(pixels);
        // No wider than the em, which is already more than any design asks for.
        const float radius = std::min(outline / unit, static_cast<float>(pixels));
        // The stroke radius goes to the font set in quarter pixels of the bitmap: an outline of 3
        // at that unit is 5.94 pixels, or 24 quarters. Zero means no stroke, so a stroked glyph
        // asks for at least 1.
        const int quarters = stroked ? std::max(1, static_cast<int>(std::lround(radius * 4.f))) : 0;
        const GlyphBitmap& bitmap = fonts.Glyph(glyph.Font, glyph.Glyph, pixels, quarters);
        if (!bitmap.Picture)
            return;
        // The pen is snapped before the bitmap's offset is added, so the outline and the fill of a
        // glyph, which share a pen, stay aligned.
        const Vec2 pen = snap(lineOrigins[glyph.Line] + glyph.Pen + offset);
        renderer.Draw(bitmap.Picture, Rect::FromSize(pen + bitmap.Offset * unit, bitmap.Size * unit), Paint(color));
    };
    // A hairline thinner than a pixel would cover no pixel's centre and vanish.
    const float thinnest = 1.f / pixelScale;
    // Grows a strike for its outline, then thickens it evenly about its middle if needed. At a
    // pixel scale of 2 the least height is 0.5, so a box 0.2 high gains 0.15 above and below.
    const auto strikeBox = [&](const LaidStrike& strike, Vec2 offset, float grow) {
        Rect box = strike.Box.Moved(lineOrigins[strike.Line] + offset).Grown(grow);
        const float missing = thinnest - box.Height();
        if (missing > 0.f)
            box = {{box.min.x, box.min.y - missing / 2.f}, {box.max.x, box.max.y + missing / 2.f}};
        return box;
    };

    // Each pass covers the whole text before the next begins, so no glyph's shadow or outline
    // lands on a neighbour's fill.
    if (style.Shadow.a > 0.f) {
        const Color shadow = style.Shadow * tint;
        // With an outline on, the shadow takes the stroked shape to match it. The glyph's own
        // alpha fades its shadow as well.
        for (const LaidGlyph& glyph : text.Glyphs)
            if (glyph.Reveal <= visible)
                drawGlyph(glyph, shadowOffset, outlined, shadow.WithAlpha(shadow.a * glyph.Fill.a));
        for (const LaidSprite& sprite : text.Sprites)
            if (sprite.Reveal <= visible)
                renderer.Draw(sprite.Picture, sprite.Box.Moved(lineOrigins[sprite.Line] + shadowOffset),
                              Paint(Color::White().WithAlpha(shadow.a), false, shadow.WithAlpha(1.f)));
        for (const LaidStrike& strike : text.Strikes)
            if (strike.Reveal <= visible)
                renderer.Fill(strikeBox(strike, shadowOffset, outlined ? outline : 0.f), Paint(shadow));
    }
    if (outlined) {
        const Color color = style.Outline * tint;
        for (const LaidGlyph& glyph : text.Glyphs)
            if (glyph.Reveal <= visible)
                drawGlyph(glyph, {}, true, color.WithAlpha(color.a * glyph.Fill.a));
        for (const LaidStrike& strike : text.Strikes)
            if (strike.Reveal <= visible)
                renderer.Fill(strikeBox(strike, {}, outline), Paint(color));
    }
    for (const LaidGlyph& glyph : text.Glyphs)
        if (glyph.Reveal <= visible)
            drawGlyph(glyph, {}, false, glyph.Fill * tint);
    for (const LaidSprite& sprite : text.Sprites)
        if (sprite.Reveal <= visible)
            renderer.Draw(sprite.Picture, sprite.Box.Moved(lineOrigins[sprite.Line]), Paint(tint));
    for (const LaidStrike& strike : text.Strikes)
        if (strike.Reveal <= visible)
            renderer.Fill(strikeBox(strike, {}, 0.f), Paint(strike.Fill * tint));
}

// Covers the full text, whatever part of it a typewriter currently shows.
TextLayout::InkMarks TextLayout::Ink(const Rect& box) const {
    const LaidText* laid = Laid();
    if (!laid || laid->Lines.empty())
        return {};
    const LaidText& text = *laid;
    const std::vector<Vec2> origins = LineOrigins(text, box);
    InkMarks ink;
    // Stays empty for a line without marks, such as one of spaces only, and such a line gets no
    // rectangle in the result.
    std::vector<std::optional<Rect>> lines(text.Lines.size());
    const auto add = [&](int line, const Rect& rect) {
        ink.Marks.push_back(rect);
        std::optional<Rect>& around = lines[static_cast<std::size_t>(line)];
        around = around ? Rect{Min(around->min, rect.min), Max(around->max, rect.max)} : rect;
    };
    // Each glyph's bitmap at the size it is laid out at, which lies within a pixel of where any window draws it.
    const float outline = text.Style.Outline.a > 0.f ? text.Style.OutlineWidth * text.Scale : 0.f;
    for (const LaidGlyph& glyph : text.Glyphs) {
        if (glyph.Fill.a <= 0.f || glyph.Size < 1.f)
            continue;
        const int pixels = PixelBucket(glyph.Size);
        const GlyphBitmap& bitmap = text.Fonts->Glyph(glyph.Font, glyph.Glyph, pixels, 0);
        if (!bitmap.Picture)
            continue;
        const float unit = glyph.Size / static_cast<float>(pixels);
        const Vec2 pen = origins[glyph.Line] + glyph.Pen;
        // The plain bitmap is grown by the outline, instead of fetching a stroked one.
        add(glyph.Line, Rect::FromSize(pen + bitmap.Offset * unit, bitmap.Size * unit).Grown(outline));
    }
    // An inline picture by where it is solid, as a glyph by its bitmap.
    for (const LaidSprite& sprite : text.Sprites) {
        const Rect box = sprite.Box.Moved(origins[sprite.Line]);
        // Strips are fractions of the picture: in a box 20 wide starting at 10, a strip from 0.25
        // to 0.75 covers 15 to 25. Each strip adds a mark of its own.
        for (const Rect& strip : sprite.Picture.SolidArea())
            add(sprite.Line, {box.min + strip.min * box.Size(), box.min + strip.max * box.Size()});
    }
    for (const LaidStrike& strike : text.Strikes)
        add(strike.Line, strike.Box.Moved(origins[strike.Line]).Grown(outline));
    for (const std::optional<Rect>& line : lines)
        if (line)
            ink.Lines.push_back(*line);
    return ink;
}

} // namespace velmora
