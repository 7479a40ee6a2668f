/*
 * Lays text out into lines of placed glyphs and keeps the results. Composer parses the markup,
 * picks a font for each character and shapes the words once, in ems; its At then multiplies by a
 * scale and breaks lines, so that LayText can try many sizes when it shrinks text to its box.
 * Typesetter caches finished layouts by text, style and box, and drops them and raises its
 * generation when a locale changes the fonts. TextLayout keeps its source beside the shared result
 * and compares generations at each read, laying itself again when it is stale.
 */
#include "engine/text/text.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/log.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/text/laid_text.hpp"
#include "engine/text/markup.hpp"

#include <cmath>
#include <fmt/format.h>
#include <hb.h>

namespace velmora {
namespace {

// Advances are sums of floats, so a box taken from a measured Size may come out a hair too small;
// without this slack its last word could wrap.
constexpr float kFitTolerance = 0.01f;
// Each step halves the gap between the scales tried: from 0.5 to 1, ten steps leave about 0.0005,
// or 0.02 at size 40.
constexpr int kShrinkSteps = 10;
constexpr float kLargestSize = 10000.f;

bool InRange(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// Where a line may break after it, and where nothing is drawn.
bool IsSpace(char32_t c) {
    // U+200B, the zero-width space, ends the range and does break. U+2007, U+00A0 and U+202F are
    // no-break spaces and are left to IsBlank.
    return c == ' ' || c == '\t' || c == 0x3000 || c == 0x205f || c == 0x1680 ||
           (InRange(c, 0x2000, 0x200b) && c != 0x2007);
}

// Drawn as nothing, so the typewriter skips it.
bool IsBlank(char32_t c) {
    return IsSpace(c) || c == '\n' || c == 0xa0 || c == 0x2007 || c == 0x202f || c == 0xfeff;
}

// Belongs to the character before it: it never starts a line nor counts for the typewriter.
bool IsJoining(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return c == 0x200c || c == 0x200d || InRange(c, 0xfe00, 0xfe0f) || InRange(c, 0xe0100, 0xe01ef);
    }
}

// Han and Kana may break between any two characters. Hangul and Thai break only at spaces (Thai writes a zero-width
// space between its words), since a break between their letters splits a word.
bool BreaksAnywhere(char32_t c) {
    // The gaps keep Hangul out: its compatibility letters lie between U+3100 and U+31EF, and its
    // half-width ones begin at U+FFA0.
    return InRange(c, 0x2e80, 0x2fff) || InRange(c, 0x3001, 0x30ff) || InRange(c, 0x31f0, 0x9fff) ||
           InRange(c, 0xf900, 0xfaff) || InRange(c, 0xff00, 0xff9f) || InRange(c, 0x20000, 0x3ffff);
}

hb_unicode_general_category_t CategoryOf(char32_t c) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
}

// Closing punctuation and small kana. Brackets and quotes go by their category, so that none is left out.
bool NoBreakBefore(char32_t c) {
    const hb_unicode_general_category_t category = CategoryOf(c);
    if (category == HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION ||
        category == HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION)
        return true;
    static constexpr std::u32string_view kSet =
        U"!),.:;?]}、。〉》」』】〕〗〙〛ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ・"
        U"！），．：；？］｝｡｣､･ｰ…‥";
    return kSet.find(c) != kSet.npos;
}

// Opening brackets and quotes.
bool NoBreakAfter(char32_t c) {
    const hb_unicode_general_category_t category = CategoryOf(c);
    return category == HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION ||
           category == HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION;
}

// One for each markup piece, at the same index. Its glyphs are the run of GlyphCount entries in
// _glyphs from FirstGlyph on, which means nothing while GlyphCount is 0, as for the later
// characters of a ligature.
struct Character {
    char32_t Code = 0;
    int Style = 0;
    int Sprite = -1;
    int Font = -1;
    // In ems of the character's own size.
    float Advance = 0.f;
    int Reveal = 0;
    bool Space = false;
    bool BreakBefore = false;
    bool Joining = false;
    int FirstGlyph = 0;
    int GlyphCount = 0;
};

struct PreparedGlyph {
    int Font = 0;
    std::uint32_t Id = 0;
    // Ems from the character's pen position.
    Vec2 Pen;
};

// The text shaped once; laying it out at any shrink factor only multiplies and breaks lines.
class Composer {
public:
    // _metrics is read through the member _fonts, which is declared before it, because the
    // parameter has been moved from by then.
    Composer(std::shared_ptr<FontSet> fonts, std::string_view text, const TextStyle& style)
        : _fonts(std::move(fonts)), _style(style), _metrics(_fonts->Metrics(style.Face)) {
        MarkupLookups lookups;
        lookups.ColorNamed = [this](std::string_view name) {
            auto color = _fonts->NamedColor(name);
            if (!color)
                Log::Error(fmt::format("Text: <color={}> names no colour of the theme", name));
            return color;
        };
        lookups.SpriteNamed = [](std::string_view name) {
            return Engine::IsRunning() ? Sprite("icons/" + std::string(name)) : Sprite();
        };
        _markup = ParseMarkup(text, style.Literal, {style.Size, style.Fill, false}, lookups);
        Prepare();
    }

    LaidText At(float scale, Vec2 box) const;

    int GlyphCount() const { return _glyphCount; }

private:
    void Prepare();
    void ShapeSegment(std::size_t begin, std::size_t end);
    float SizeOf(const Character& character, float scale) const { return _markup.Styles[character.Style].Size * scale; }

    std::shared_ptr<FontSet> _fonts;
    TextStyle _style;
    FontMetrics _metrics;
    ParsedMarkup _markup;
    std::vector<Character> _characters;
    std::vector<PreparedGlyph> _glyphs;
    int _glyphCount = 0;
};

// Three passes in a fixed order: the first gives the characters their font and flags, the second
// finds the breaks from those flags, and the third cuts the text into segments by font, style and
// space and has them shaped.
void Composer::Prepare() {
    _characters.reserve(_markup.Pieces.size());
    int font = -1;
    for (const MarkupPiece& piece : _markup.Pieces) {
        Character character;
        character.Code = piece.Character;
        character.Style = piece.Style;
        character.Sprite = piece.Sprite;
        if (piece.Sprite < 0) {
            character.Space = IsSpace(piece.Character);
            character.Joining = IsJoining(piece.Character);
            font = piece.Character == '\n' ? font : _fonts->FontFor(_style.Face, piece.Character, font);
            character.Font = font;
        } else if (const Sprite& sprite = _markup.Sprites[piece.Sprite]; sprite && sprite.Size().y > 0.f) {
            // As tall as the ascent with its proportions kept: 64 by 32 pixels at an ascent of 0.8
            // is 1.6 ems wide.
            character.Advance = _metrics.Ascent * sprite.Size().x / sprite.Size().y;
        }
        const bool counted = piece.Sprite >= 0 || (!character.Joining && !IsBlank(piece.Character));
        // The count so far, so "a b" gets 1, 1, 2 and a blank appears together with the character
        // before it.
        character.Reveal = counted ? ++_glyphCount : _glyphCount;
        _characters.push_back(character);
    }
    for (std::size_t index = 1; index < _characters.size(); ++index) {
        const Character& before = _characters[index - 1];
        Character& after = _characters[index];
        if (after.Joining || after.Space || after.Code == '\n')
            continue;
        const bool afterSpace = before.Space;
        const bool betweenLetters =
            (before.Sprite < 0 && BreaksAnywhere(before.Code)) || (after.Sprite < 0 && BreaksAnywhere(after.Code));
        // After a space the punctuation rules are not asked. Without one, a single Han or Kana
        // neighbour is enough, so a line may break between Latin and Han.
        after.BreakBefore = afterSpace || (betweenLetters && !NoBreakBefore(after.Code) && !NoBreakAfter(before.Code) &&
                                           before.Code != '\n');
    }
    // Words are shaped one at a time, so that a word seen before costs a look-up.
    std::size_t begin = 0;
    for (std::size_t index = 0; index <= _characters.size(); ++index) {
        // The loop goes one past the end to close the last segment, so the size test must come
        // first: the others read _characters[index]. Spaces stay with the word before them, so
        // "one two" gives "one " and "two".
        const bool ends = index == _characters.size() || _characters[index].Sprite >= 0 ||
                          _characters[index].Code == '\n' || _characters[index].Font != _characters[begin].Font ||
                          _characters[index].Style != _characters[begin].Style ||
                          (index > begin && _characters[index - 1].Space && !_characters[index].Space);
        if (!ends)
            continue;
        if (index > begin && _characters[begin].Sprite < 0 && _characters[begin].Code != '\n')
            ShapeSegment(begin, index);
        begin = index;
        if (index < _characters.size() && (_characters[index].Sprite >= 0 || _characters[index].Code == '\n'))
            begin = index + 1;
    }
}

void Composer::ShapeSegment(std::size_t begin, std::size_t end) {
    const int font = _characters[begin].Font;
    if (font < 0) {
        // No font of the face was found: keep the text's extent so that the rest of the layout stays sane.
        for (std::size_t index = begin; index < end; ++index)
            _characters[index].Advance = _characters[index].Space ? 0.25f : 0.5f;
        return;
    }
    std::u32string codes;
    codes.reserve(end - begin);
    for (std::size_t index = begin; index < end; ++index)
        codes.push_back(_characters[index].Code == '\t' ? U' ' : _characters[index].Code);
    const std::vector<ShapedGlyph>& shaped = _fonts->Shape(font, codes);
    for (const ShapedGlyph& glyph : shaped) {
        // A glyph goes to the first character of its cluster. When "fi" becomes one glyph, 'f'
        // gets the whole advance and 'i' none.
        Character& owner = _characters[begin + std::min<std::size_t>(glyph.Cluster, end - begin - 1)];
        if (owner.GlyphCount == 0)
            owner.FirstGlyph = static_cast<int>(_glyphs.size());
        ++owner.GlyphCount;
        // Advance holds the width so far, so a second glyph of the same character starts where the
        // first ended; it must be read here before it grows.
        _glyphs.push_back({font, glyph.Glyph, {owner.Advance + glyph.Offset.x, glyph.Offset.y}});
        owner.Advance += glyph.Advance;
    }
}

LaidText Composer::At(float scale, Vec2 box) const {
    LaidText laid;
    laid.Fonts = _fonts;
    laid.Style = _style;
    laid.Scale = scale;
    laid.FontSize = _style.Size * scale;
    laid.GlyphCount = _glyphCount;
    const std::size_t count = _characters.size();
    // Empty text has no line at all, whereas a lone line break gives two empty ones.
    if (count == 0)
        return laid;

    // Running widths as if all stood on one endless line, so the width from a to b is x[b] - x[a].
    // The extra entry serves ranges that end, or are empty, at the end of the text.
    std::vector<float> x(count + 1, 0.f);
    for (std::size_t index = 0; index < count; ++index)
        x[index + 1] = x[index] + _characters[index].Advance * SizeOf(_characters[index], scale);
    const bool wrap = _style.Wrap && box.x > 0.f;
    float bottom = 0.f;
    float previousDescent = 0.f;

    const auto emit = [&](std::size_t begin, std::size_t end) {
        float ascent = 0.f, descent = 0.f;
        std::size_t last = begin;
        for (std::size_t index = begin; index < end; ++index) {
            const float size = SizeOf(_characters[index], scale);
            ascent = std::max(ascent, _metrics.Ascent * size);
            descent = std::max(descent, _metrics.Descent * size);
            if (!_characters[index].Space)
                last = index + 1;
        }
        if (begin == end) {
            ascent = _metrics.Ascent * laid.FontSize;
            descent = _metrics.Descent * laid.FontSize;
        }
        const int line = static_cast<int>(laid.Lines.size());
        // With ascent 0.8, descent 0.2 and size 20 the first baseline is 16 and the second 16 + (4
        // + 16) = 36; a spacing of 1.5 makes that 46. LineSpacing does not touch the first line,
        // so the text starts at the top.
        const float baseline =
            line == 0 ? ascent : laid.Lines.back().Baseline + (previousDescent + ascent) * _style.LineSpacing;
        laid.Lines.push_back(
            {x[last] - x[begin], x[end] - x[begin], baseline, static_cast<int>(begin), static_cast<int>(end)});
        previousDescent = descent;
        bottom = baseline + descent;
        for (std::size_t index = begin; index < end; ++index) {
            const Character& character = _characters[index];
            const float size = SizeOf(character, scale);
            const float left = x[index] - x[begin];
            for (int glyph = character.FirstGlyph; glyph < character.FirstGlyph + character.GlyphCount; ++glyph) {
                const PreparedGlyph& prepared = _glyphs[glyph];
                laid.Glyphs.push_back({prepared.Font, prepared.Id, Vec2{left, baseline} + prepared.Pen * size, size,
                                       _markup.Styles[character.Style].Fill, character.Reveal, line});
            }
            if (character.Sprite >= 0 && _markup.Sprites[character.Sprite]) {
                const float height = _metrics.Ascent * size;
                laid.Sprites.push_back({_markup.Sprites[character.Sprite],
                                        Rect::FromSize({left, baseline - height}, {x[index + 1] - x[index], height}),
                                        character.Reveal, line});
            }
            if (_markup.Styles[character.Style].Strike && index < last) {
                const float thickness = _metrics.StrikeSize * size;
                const float middle = baseline - _metrics.StrikeOffset * size;
                laid.Strikes.push_back(
                    {{{left, middle - thickness / 2.f}, {x[index + 1] - x[begin], middle + thickness / 2.f}},
                     _markup.Styles[character.Style].Fill,
                     character.Reveal,
                     line});
            }
        }
    };

    std::size_t start = 0;
    while (true) {
        std::size_t paragraphEnd = start;
        while (paragraphEnd < count && _characters[paragraphEnd].Code != '\n')
            ++paragraphEnd;
        if (start == paragraphEnd)
            emit(start, start);
        // A line takes at least its first character, however narrow the box, so start moves on and
        // the loop ends.
        while (start < paragraphEnd) {
            std::size_t lineEnd = paragraphEnd;
            std::size_t lastBreak = start;
            for (std::size_t index = start; index < paragraphEnd; ++index) {
                const Character& character = _characters[index];
                // Noted before the width is tested, so that a break right in front of the
                // overflowing character counts. With characters 10 wide and a box of 35, "aa bb"
                // overflows at the first 'b', whose own break ends the line: Width 20, Advance 30.
                if (index > start && character.BreakBefore)
                    lastBreak = index;
                // Spaces may run over the edge, as Width leaves them out at a line's end, and a
                // mark stays with its base.
                if (!wrap || character.Space || character.Joining || index == start ||
                    x[index + 1] - x[start] <= box.x + kFitTolerance)
                    continue;
                // Break at the last chance, or else inside the word that is too long for the line on its own.
                lineEnd = lastBreak > start ? lastBreak : index;
                laid.SplitsWord = laid.SplitsWord || lastBreak == start;
                break;
            }
            emit(start, lineEnd);
            start = lineEnd;
        }
        if (paragraphEnd == count)
            break;
        start = paragraphEnd + 1;
        // A line break at the very end still opens an empty line, so "a" with a break after it has
        // two.
        if (start == count) {
            emit(start, start);
            break;
        }
    }
    float width = 0.f;
    for (const LaidLine& line : laid.Lines)
        width = std::max(width, line.Width);
    laid.Size = {width, bottom};
    return laid;
}

bool Fits(const LaidText& laid, Vec2 box) {
    return (box.x <= 0.f || laid.Size.x <= box.x + kFitTolerance) &&
           (box.y <= 0.f || laid.Size.y <= box.y + kFitTolerance);
}

template <class T>
void Mix(std::size_t& hash, const T& value) {
    hash ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15u + (hash << 6) + (hash >> 2);
}

void MixColor(std::size_t& hash, Color color) {
    for (const float channel : {color.r, color.g, color.b, color.a})
        Mix(hash, channel);
}

} // namespace

// Lays out at full size first and shrinks only when MinSize allows it and the text overflows or
// cuts a word. It then closes in on the largest scale that fits between MinSize / Size and 1; text
// that overflows even at the smallest scale is returned at that scale.
LaidText LayText(const std::shared_ptr<FontSet>& fonts, std::string_view text, const TextStyle& style, Vec2 box) {
    // Numbers from a tween or a data file may be anything; none of them may break the layout.
    TextStyle sane = style;
    const auto finite = [](float value, float fallback) { return std::isfinite(value) ? value : fallback; };
    // The finite test comes first because clamp lets NaN through. Size must be settled before
    // MinSize and OutlineWidth, which take it as their upper bound.
    sane.Size = std::clamp(finite(sane.Size, 1.f), 0.01f, kLargestSize);
    sane.MinSize = std::clamp(finite(sane.MinSize, 0.f), 0.f, sane.Size);
    sane.LineSpacing = std::clamp(finite(sane.LineSpacing, 1.f), -10.f, 10.f);
    sane.OutlineWidth = std::clamp(finite(sane.OutlineWidth, 0.f), 0.f, sane.Size);
    sane.ShadowOffset = {finite(sane.ShadowOffset.x, 0.f), finite(sane.ShadowOffset.y, 0.f)};
    box = {finite(box.x, 0.f), finite(box.y, 0.f)};
    const Composer composer(fonts, text, sane);
    LaidText laid = composer.At(1.f, box);
    const auto whole = [&box](const LaidText& tried) { return Fits(tried, box) && !tried.SplitsWord; };
    if (sane.MinSize <= 0.f || sane.MinSize >= sane.Size || whole(laid))
        return laid;
    // A scale, not a size: 20 of 40 is 0.5, and sizes set by tags shrink by the same factor.
    float low = sane.MinSize / sane.Size;
    float high = 1.f;
    LaidText smallest = composer.At(low, box);
    if (!Fits(smallest, box))
        return smallest;
    // A word cut in two does not fit either, while shrinking can keep it whole; where even the smallest size cuts
    // it, the largest size that fits the box is the best there is.
    const bool keepsWords = !smallest.SplitsWord;
    if (!keepsWords && Fits(laid, box))
        return laid;
    // Bisection: smallest holds the layout at low, which passed the test, and high is a scale not
    // known to pass. From 0.5 and 1 it tries 0.75; if that passes, 0.875, else 0.625.
    for (int step = 0; step < kShrinkSteps; ++step) {
        const float middle = (low + high) / 2.f;
        LaidText tried = composer.At(middle, box);
        if (keepsWords ? whole(tried) : Fits(tried, box)) {
            low = middle;
            smallest = std::move(tried);
        } else {
            high = middle;
        }
    }
    return smallest;
}

// Equality decides in the cache, so a field left out here would cost collisions but not mix up
// layouts.
std::size_t Typesetter::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::string>{}(key.Text);
    const TextStyle& style = key.Style;
    Mix(hash, static_cast<int>(style.Face));
    for (const float value : {style.Size, style.OutlineWidth, style.ShadowOffset.x, style.ShadowOffset.y,
                              style.LineSpacing, style.MinSize, key.Box.x, key.Box.y})
        Mix(hash, value);
    for (const Color color : {style.Fill, style.Outline, style.Shadow})
        MixColor(hash, color);
    // The alignments start at bits 0 and 4 and the flags take bits 8 and 9, so they do not overlap
    // while the enum values stay below 16.
    Mix(hash, static_cast<int>(style.Align) | static_cast<int>(style.VerticalAlign) << 4 | style.Wrap << 8 |
                  style.Literal << 9);
    return hash;
}

namespace {

std::map<std::string, Color, std::less<>> ReadPalette(const std::string& file) {
    std::map<std::string, Color, std::less<>> palette;
    const Assets& assets = Assets::Current();
    if (file.empty())
        return palette;
    if (!std::filesystem::exists(assets.PathOf(file))) {
        Log::Warning(fmt::format("Text: there is no {} to take the theme's colours from", file));
        return palette;
    }
    if (const auto colors = assets.ReadJson(file).Find("Palette"))
        for (auto& [name, color] : colors->As<std::map<std::string, Color>>())
            palette.emplace(name, color);
    return palette;
}

} // namespace

Typesetter::Typesetter() {
    const FontsData& data = LoadData<FontsData>("fonts");
    _fonts = std::make_shared<FontSet>(data, Assets::Current().PathOf(""), ReadPalette(data.Palette));
    StringTables& strings = StringTables::Current();
    _fonts->SelectLocale(strings.Locale());
    _localeChanged = strings.OnLocaleChanged.Subscribe([this] { SelectLocale(StringTables::Current().Locale()); });
}

Typesetter::Typesetter(std::shared_ptr<FontSet> fonts) : _fonts(std::move(fonts)) {}

void Typesetter::SelectLocale(std::string_view locale) {
    if (!_fonts->SelectLocale(locale))
        return;
    // A TextLayout still holds its old result by shared pointer; the raised generation makes it
    // lay itself again at the next read.
    _layouts.Clear();
    ++_generation;
}

std::shared_ptr<const LaidText> Typesetter::Lay(std::string_view text, const TextStyle& style, Vec2 box) {
    Key key{std::string(text), style, box};
    if (const auto* found = _layouts.Find(key))
        return *found;
    ++_layoutsMade;
    auto laid = std::make_shared<const LaidText>(LayText(_fonts, text, style, box));
    _layouts.Insert(key, laid);
    return laid;
}

TextLayout::TextLayout() = default;

// Without a running engine _data stays null, and the getters below answer zero.
TextLayout::TextLayout(std::string_view text, const TextStyle& style, Vec2 box) {
    if (!Engine::IsRunning()) {
        Log::Error("Text: a layout needs a running engine for its fonts");
        return;
    }
    Typesetter& typesetter = Typesetter::Current();
    _data = std::make_unique<Data>(
        Data{typesetter.Lay(text, style, box), std::string(text), style, box, typesetter.Generation()});
}

// Const, yet it may renew what _data points to, so the result of an earlier call can be gone after
// the next one. Without a running engine the last layout is returned as it is.
const LaidText* TextLayout::Laid() const {
    if (!_data)
        return nullptr;
    if (Engine::IsRunning()) {
        Typesetter& typesetter = Typesetter::Current();
        if (_data->Generation != typesetter.Generation()) {
            _data->Text = typesetter.Lay(_data->Source, _data->Style, _data->Box);
            _data->Generation = typesetter.Generation();
        }
    }
    return _data->Text.get();
}

// Defined where Data is a complete type, as destroying it needs. A layout that was moved from
// reads as empty.
TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

Vec2 TextLayout::Size() const {
    const LaidText* laid = Laid();
    return laid ? laid->Size : Vec2{};
}

float TextLayout::FontSize() const {
    const LaidText* laid = Laid();
    return laid ? laid->FontSize : 0.f;
}

int TextLayout::LineCount() const {
    const LaidText* laid = Laid();
    return laid ? static_cast<int>(laid->Lines.size()) : 0;
}

// Typewriter units, not font glyphs: a mark adds nothing and a sprite adds one.
int TextLayout::GlyphCount() const {
    const LaidText* laid = Laid();
    return laid ? laid->GlyphCount : 0;
}

// Counts the spaces at the end of the last line, which Size leaves out.
float TextLayout::EndAdvance() const {
    const LaidText* laid = Laid();
    return laid && !laid->Lines.empty() ? laid->Lines.back().Advance : 0.f;
}

} // namespace velmora
