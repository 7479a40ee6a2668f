/*
 * Checks the text engine from raw bytes to pixels: UTF-8 decoding, markup parsing, line layout,
 * drawing and the text label of a scene object. The tests that need no fonts call the free
 * functions directly, while those on the TextTest fixture lay text out through the current
 * Typesetter. Drawing is mostly observed through RecordingRenderer, which turns the vertices a
 * layout emits back into boxes, sprites and tints. The last fixture renders an offscreen frame and
 * counts pixels by colour. Expected widths are measured by laying out reference strings rather
 * than written down, so they follow the fonts in use.
 */
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/text/laid_text.hpp"
#include "engine/text/markup.hpp"
#include "engine/text/utf8.hpp"
#include "engine/text/world_text.hpp"
#include "engine/ui/theme.hpp"
#include "support/test_game.hpp"

#include <random>

namespace velmora {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Le;

// The number of replacements follows how far a sequence stays valid. In ED A0 80 the A0 may not
// follow ED, so the decoder gives up after one byte, and the two left over are stray
// continuations: three replacements. E2 82 is a valid start that merely ends too soon, so both
// bytes together become one, and the x after it survives.
TEST(Utf8, BrokenBytesBecomeOneReplacementEachAndValidTextRoundTrips) {
    const struct {
        std::string_view bytes;
        std::u32string codePoints;
    } cases[] = {
        {"A\xC3\xA9", U"Aé"},
        {"\xF0\x9F\x8E\xB0", U"\U0001F3B0"},
        {"\xE0\xB8\x81\xE0\xB8\xB1", U"กั"},
        // Overlong, surrogate, past U+10FFFF, a stray continuation, a lead byte that is cut short.
        {"\xC0\xAF", U"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a\x80z", U"a\uFFFDz"},
        {"\xE2\x82", U"\uFFFD"},
        {"\xE2\x82x", U"\uFFFDx"},
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
    };
    for (const auto& [bytes, codePoints] : cases) {
        EXPECT_EQ(ToUtf32(bytes), codePoints) << testing::PrintToString(bytes);
        // Replaced bytes cannot be recovered from U+FFFD, so only rows that decode without a
        // replacement have to encode back to the same bytes.
        if (codePoints.find(kReplacementCharacter) == codePoints.npos) {
            EXPECT_EQ(ToUtf8(ToUtf32(bytes)), bytes);
        }
    }
    // A lone surrogate is no valid code point, so the encoder writes U+FFFD, which is EF BF BD,
    // instead of three bytes that the decoder would reject.
    EXPECT_EQ(ToUtf8(U"\xD800"), "\xEF\xBF\xBD");
}

struct TagCase {
    std::string_view text;
    std::string_view shown;
};

// A tag disappears only if its name and value both parse; otherwise its characters stay. A closer
// with nothing of its kind open is broken too, so "<s>a</s></s>" keeps the second "</s>". In
// "<<s>x" the first bracket is plain text and scanning resumes right after it, which still finds
// the tag. Entities are decoded once and the result is not read again: "&lt;s&gt;" shows as "<s>"
// and does not strike anything.
TEST(Markup, WellFormedTagsVanishAndBrokenOnesReadAsWritten) {
    const TagCase cases[] = {
        {"<color=#ff3c8e>Hot</color> deal", "Hot deal"},
        {"<COLOR=\"#ff3c8e80\">a</Color>", "a"},
        {"<size=40>Big</size><size=150%>ger</size>", "Bigger"},
        {"<s>old</s> new", "old new"},
        {"<sprite name=Gold_Icon> 5", " 5"},
        {"<sprite name=\"Gold_Icon\">x<sprite=RAM_Icon>", "x"},
        {"&lt;s&gt; &amp;lt; R&D &", "<s> &lt; R&D &"},
        {"<color=>a", "<color=>a"},
        {"<color=#12345>a", "<color=#12345>a"},
        {"<color=not a name>a", "<color=not a name>a"},
        {"<size=abc>x", "<size=abc>x"},
        {"<size=-3>x<size=0>y<size=>z<size=5%%>", "<size=-3>x<size=0>y<size=>z<size=5%%>"},
        {"</color>a</size></s>", "</color>a</size></s>"},
        {"<b>bold</b>", "<b>bold</b>"},
        {"<s>a</s></s>", "a</s>"},
        {"a < b > c", "a < b > c"},
        {"<size=40", "<size=40"},
        {"<<s>x", "<x"},
        {"<sprite name=../secret>", "<sprite name=../secret>"},
        {"<sprite name=>", "<sprite name=>"},
        {"<size=\n40>", "<size=\n40>"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(StripMarkup(text), shown) << text;
}

// Pieces hold an index into the Styles table, so the styles are looked up piece by piece. From a
// base of 20, 200% gives b 40 and the inner tag gives c 10; the first closer returns d to 40 and
// not to 20, so the enclosing value has to be remembered. Closing s leaves f red, since colour and
// strike are tracked apart.
TEST(Markup, TagsNestAndEachCloserEndsItsOwnKind) {
    const MarkupStyle base{20.f, Color::White(), false};
    const ParsedMarkup parsed =
        ParseMarkup("a<size=200%>b<size=10>c</size>d</size><color=#ff0000><s>e</s>f</color>g", false, base);
    std::vector<MarkupStyle> styles;
    for (const MarkupPiece& piece : parsed.Pieces)
        styles.push_back(parsed.Styles[piece.Style]);
    const Color red = Color::FromRgb(0xff0000);
    EXPECT_THAT(styles, ElementsAre(base, MarkupStyle{40.f, Color::White(), false},
                                    MarkupStyle{10.f, Color::White(), false}, MarkupStyle{40.f, Color::White(), false},
                                    MarkupStyle{20.f, red, true}, MarkupStyle{20.f, red, false}, base));
    EXPECT_EQ(ParseMarkup("<b>", true, base).Pieces.size(), 3u);
}

// EscapeMarkup has to protect ampersands as well as brackets. Text that already contains "&lt;"
// would otherwise come back from StripMarkup as "<", and a player's name written that way would
// change on screen.
TEST(Markup, EscapedTextReadsExactlyAsWritten) {
    for (const std::string_view text :
         {"<color=#ff0000>Otis</color>", "&lt;&amp;", "<<>>&&;", "</s><s>", "Zoë <3 \xF0\x9F\x8E\xB0", ""})
        EXPECT_EQ(StripMarkup(EscapeMarkup(text)), text) << text;
}

// Keeps the quads of a frame together with the sprite that each one shows.
class RecordingRenderer : public Renderer {
public:
    // One drawn rectangle: Box is the extent of its four vertices after the renderer's transform,
    // Picture is an empty Sprite when the quad was drawn in plain white, and Tint is taken from
    // the first vertex alone.
    struct Quad {
        Rect Box;
        Sprite Picture;
        std::array<std::uint8_t, 4> Tint;
    };

    // The frame is begun here so that a test can draw as soon as it has the object.
    explicit RecordingRenderer(Vec2Int size = {2000, 2000}) { BeginFrame(size, Color::Black()); }

    // Rebuilds the quads from the base class's vertex list, four vertices at a time. The pairing
    // with _bound holds as long as one Bind or BindWhite goes with each quad, in the same order as
    // the vertices.
    std::vector<Quad> Quads() const {
        std::vector<Quad> quads;
        for (std::size_t at = 0; at + 3 < _quads.size(); at += 4) {
            Rect box{_quads[at].Position, _quads[at].Position};
            // Taking the minimum and maximum over the corners gives the right box whatever order
            // the vertices come in.
            for (std::size_t corner = 1; corner < 4; ++corner)
                box = {Min(box.min, _quads[at + corner].Position), Max(box.max, _quads[at + corner].Position)};
            // Dividing the vertex index by four gives the quad's index: vertices 8 to 11 are quad
            // 2 and belong to _bound[2].
            quads.push_back({box, _bound[at / 4], _quads[at].Tint});
        }
        return quads;
    }

    Rect Bounds() const {
        const std::vector<Quad> quads = Quads();
        // Starting from the first box rather than an empty rectangle keeps the origin out of the
        // result. With nothing drawn the bounds are the empty rectangle.
        Rect bounds = quads.empty() ? Rect{} : quads.front().Box;
        for (const Quad& quad : quads)
            bounds = {Min(bounds.min, quad.Box.min), Max(bounds.max, quad.Box.max)};
        return bounds;
    }

    // Both lists are emptied together; clearing one alone would shift which sprite is matched to
    // which quad.
    void Clear() {
        _quads.clear();
        _bound.clear();
    }

    Image ReadPixels() override { return {}; }
    void Finish() override {}
    int DrawCalls() const override { return 0; }

protected:
    // Recording the sprite at bind time keeps its identity, which the vertices do not carry. The
    // whole texture rectangle is returned since no real atlas stands behind this renderer.
    Rect Bind(const Sprite& sprite, float) override {
        _bound.push_back(sprite);
        return kWhole;
    }
    // An empty Sprite is recorded so that plain quads such as strikes still take up an entry, and
    // so that a test can tell them from glyphs by the sprite converting to false.
    Vec2 BindWhite() override {
        _bound.emplace_back();
        return {};
    }
    void OnBeginFrame(Vec2Int, Color) override {}
    void OnEndFrame(const ScreenEffects&) override {}

private:
    // Runs parallel to the base class's vertices, one entry for four of them.
    std::vector<Sprite> _bound;
};

class TextTest : public GameTest {
protected:
    // A zero in the box leaves that direction unbounded, so the default box neither wraps nor
    // shrinks the text.
    std::shared_ptr<const LaidText> Lay(std::string_view text, const TextStyle& style = {}, Vec2 box = {}) {
        return Typesetter::Current().Lay(text, style, box);
    }

    // What each line holds, without the spaces at its end; an inline sprite shows as '#'.
    std::vector<std::string> Lines(std::string_view text, const TextStyle& style, Vec2 box) {
        // The text is parsed a second time because a laid line stores only a range of piece
        // indices. The Literal flag must match the one used for the layout, or those indices would
        // point at other characters. The base style can stay empty, since only characters and
        // sprites are read here.
        const ParsedMarkup parsed = ParseMarkup(text, style.Literal, {});
        std::vector<std::string> lines;
        for (const LaidLine& line : Lay(text, style, box)->Lines) {
            std::string shown;
            // End is one past the last piece of the line. A piece with a sprite index of zero or
            // more is an icon and has no character to append.
            for (int index = line.Begin; index < line.End; ++index)
                parsed.Pieces[index].Sprite >= 0 ? shown.push_back('#')
                                                 : AppendUtf8(shown, parsed.Pieces[index].Character);
            // For a line that is empty or all spaces the search returns npos, and npos + 1 wraps
            // to 0, which yields an empty string. Zero-width spaces are not trimmed, which is why
            // the Thai expectations still carry them.
            lines.push_back(shown.substr(0, shown.find_last_not_of(' ') + 1));
        }
        return lines;
    }

    // The natural width, unwrapped and without the spaces at the end. Tests that need the width of
    // a space must therefore measure it between two letters.
    float Width(std::string_view text, const TextStyle& style = {}) { return Lay(text, style)->Size.x; }

    FontSet& Fonts() { return Typesetter::Current().Fonts(); }
};

// The fallback order differs by face. The display font covers Latin, so "Casino" uses it, but the
// Cyrillic and Han rows in the same face fall through to the bold fonts and not to the regular
// ones.
TEST_F(TextTest, EveryScriptIsDrawnFromAFontThatHasIt) {
    const struct {
        std::string_view text;
        FontFace face;
        std::string_view font;
    } cases[] = {
        {"Velmora", FontFace::Regular, "NotoSans-Regular.ttf"},
        {"Ωμέγα", FontFace::Regular, "NotoSans-Regular.ttf"},
        {"Привет", FontFace::Regular, "NotoSans-Regular.ttf"},
        {"幸運", FontFace::Regular, "NotoSansCJK-Regular.ttc"},
        {"カジノ", FontFace::Regular, "NotoSansCJK-Regular.ttc"},
        {"행운", FontFace::Regular, "NotoSansCJK-Regular.ttc"},
        {"โชคดี", FontFace::Regular, "NotoSansThai-Regular.ttf"},
        {"Jackpot", FontFace::Bold, "NotoSans-Bold.ttf"},
        {"โชคดี", FontFace::Bold, "NotoSansThai-Bold.ttf"},
        {"행운", FontFace::Bold, "NotoSansCJK-Bold.ttc"},
        {"Casino", FontFace::Display, "lobster.otf"},
        {"Казино", FontFace::Display, "NotoSans-Bold.ttf"},
        {"賭場", FontFace::Display, "NotoSansCJK-Bold.ttc"},
    };
    for (const auto& [text, face, font] : cases) {
        TextStyle style;
        style.Face = face;
        const auto laid = Lay(text, style);
        ASSERT_FALSE(laid->Glyphs.empty()) << text;
        for (const LaidGlyph& glyph : laid->Glyphs) {
            EXPECT_EQ(Fonts().FontName(glyph.Font), font) << text;
            // Glyph 0 is the box a font draws for characters it lacks, so having picked a font is
            // not enough: the character must also exist in it.
            EXPECT_NE(glyph.Glyph, 0u) << text << " shows a missing-glyph box";
        }
    }
    // One line of mixed scripts keeps each run in its own font, and the spaces with their neighbours.
    std::set<std::string> used;
    // The set drops repeats and sorts by name, so the expected list is in alphabetical order and
    // not in the order of the text.
    for (const LaidGlyph& glyph : Lay("Win 幸運 โชค Ωμέγα 행운")->Glyphs)
        used.insert(Fonts().FontName(glyph.Font));
    EXPECT_THAT(used, ElementsAre("NotoSans-Regular.ttf", "NotoSansCJK-Regular.ttc", "NotoSansThai-Regular.ttf"));
}

TEST_F(TextTest, HanTakesTheFormsOfTheLanguageChosenAndTextDrawnBeforeRedrawsInThem) {
    // 化 has its own shape in each of the Japanese, Korean, Simplified and Traditional faces of the collection.
    const struct {
        std::string_view locale;
        int face;
    } cases[] = {{"ja", 0}, {"ko", 1}, {"zh-Hans", 2}, {"zh-Hant", 3}, {"en-US", 0}, {"th", 0}};
    StringTables& strings = StringTables::Current();
    RecordingRenderer renderer;
    // Draws into the one shared renderer and returns the sprites in drawing order. Clearing first
    // keeps earlier drawings out, so two results can be compared as a whole.
    const auto drawn = [&renderer](const TextLayout& layout) {
        renderer.Clear();
        layout.Draw(renderer, {{0.f, 0.f}, {200.f, 100.f}});
        std::vector<Sprite> pictures;
        for (const auto& quad : renderer.Quads())
            pictures.push_back(quad.Picture);
        return pictures;
    };
    ASSERT_TRUE(strings.SelectLocale("ja"));
    // Made once while Japanese is selected and kept across all the locale changes below, to show
    // that a layout already held by its owner follows the language when it is drawn.
    const TextLayout before("化", {}, {});
    const std::vector<Sprite> japanese = drawn(before);
    ASSERT_FALSE(japanese.empty());
    // Gathers the regular face's glyph numbers over six locales. English and Thai use face 0 just
    // as Japanese does, so four distinct numbers remain.
    std::set<std::uint32_t> glyphs;
    for (const auto& [locale, face] : cases) {
        ASSERT_TRUE(strings.SelectLocale(locale)) << locale;
        for (const FontFace fontFace : {FontFace::Regular, FontFace::Bold, FontFace::Display}) {
            TextStyle style;
            style.Face = fontFace;
            const auto laid = Lay("化", style);
            ASSERT_EQ(laid->Glyphs.size(), 1u) << locale;
            EXPECT_THAT(Fonts().FontName(laid->Glyphs[0].Font), testing::StartsWith("NotoSansCJK-")) << locale;
            EXPECT_EQ(Fonts().FaceIndex(laid->Glyphs[0].Font), face) << locale;
            if (fontFace == FontFace::Regular)
                glyphs.insert(laid->Glyphs[0].Glyph);
        }
        // The layout made in Japanese draws what a fresh one draws now.
        EXPECT_EQ(drawn(before), drawn(TextLayout("化", {}, {}))) << locale;
    }
    EXPECT_EQ(glyphs.size(), 4u);
    // The loop ends on Thai, which shares the Japanese forms, so a locale with other forms has to
    // be selected before the drawing can be expected to differ.
    ASSERT_TRUE(strings.SelectLocale("zh-Hans"));
    EXPECT_NE(drawn(before), japanese);
}

TEST_F(TextTest, LinesBreakAtSpacesBetweenEastAsianAndThaiCharactersAndInsideOverlongWords) {
    TextStyle style;
    TextStyle flat;
    flat.Wrap = false;
    // The widths are measured at the default style, with one unit added so that rounding cannot
    // push the reference text itself onto the next line. The spare unit is far too little for
    // another character: "spin the" fits, and "reels" has to wrap.
    const float pair = Width("spin the") + 1.f;
    const float word = Width("MMMM") + 1.f;
    const float kanji = Width("幸運の") + 1.f;
    const float thai = Width("สวัสดี") + 1.f;
    // A width of 0 means no limit, so only newlines break such a row. A newline at the very end
    // opens one more line: "a\n\nb\n" gives four, the second and the last of them empty. A run of
    // spaces at a break stays with the line before it and does not count towards that line's
    // width.
    const struct {
        std::string_view text;
        TextStyle style;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"spin the reels", style, pair, {"spin the", "reels"}},
        {"spin the reels", style, 0.f, {"spin the reels"}},
        {"spin the reels", flat, pair, {"spin the reels"}},
        {"spin the      reels", style, pair, {"spin the", "reels"}},
        {"a\n\nb\n", style, 0.f, {"a", "", "b", ""}},
        {"MMMMMMMMMM", style, word, {"MMMM", "MMMM", "MM"}},
        {"幸運の女神が微笑む", style, kanji, {"幸運の", "女神が", "微笑む"}},
        // Closing punctuation never starts a line, so it takes its character with it.
        {"幸運の女。", style, kanji, {"幸運の", "女。"}},
        // No opening bracket or quote ends a line and no closing one starts it, whichever pair the text uses.
        {"幸運「の女", style, Width("幸運「") + 1.f, {"幸運", "「の女"}},
        {"幸運“の女", style, Width("幸運“") + 1.f, {"幸運", "“の女"}},
        {"幸運〝の女", style, Width("幸運〝") + 1.f, {"幸運", "〝の女"}},
        {"幸運の”", style, kanji, {"幸運", "の”"}},
        {"幸運の〟", style, kanji, {"幸運", "の〟"}},
        // Thai breaks only where a zero-width space parts its words, Korean only at its spaces.
        {"ไฟสร้างบรรยากาศ ดีมาก", style, Width("ไฟสร้างบรรยากาศ ดี") + 1.f, {"ไฟสร้างบรรยากาศ", "ดีมาก"}},
        {"ไฟ\u200bสร้าง\u200bบรรยากาศ", style, Width("ไฟสร้างบรร") + 1.f, {"ไฟ\u200bสร้าง\u200b", "บรรยากาศ"}},
        {"สวัสดี\u200bสวัสดี", style, thai, {"สวัสดี\u200b", "สวัสดี"}},
        {"행운을 빕니다", style, Width("행운을") + 1.f, {"행운을", "빕니다"}},
        {"오늘 밤 카지노에서 행운을 빕니다",
         style,
         Width("카지노에서 행") + 1.f,
         {"오늘 밤", "카지노에서", "행운을 빕니다"}},
        // An inline sprite keeps to the number before it.
        {"Pay 500<sprite name=Gold_Icon>", style, Width("Pay 50") + 1.f, {"Pay", "500#"}},
    };
    for (const auto& [text, lineStyle, width, lines] : cases) {
        EXPECT_THAT(Lines(text, lineStyle, {width, 0.f}), ElementsAreArray(lines)) << text;
        std::vector<float> widths;
        for (const LaidLine& line : Lay(text, lineStyle, {width, 0.f})->Lines)
            widths.push_back(line.Width);
        // Rows without wrapping or without a limit are left out, because their lines may rightly
        // be longer than the given width.
        if (lineStyle.Wrap && width > 0.f) {
            EXPECT_THAT(widths, Each(Le(width))) << text;
        }
    }
    // Empty text has no lines at all, whereas a newline leaves an empty line behind it.
    EXPECT_EQ(Lay("")->Lines.size(), 0u);
}

TEST_F(TextTest, TagsColourSizeStrikeAndPlaceSpritesOnTheBaseline) {
    TextStyle style;
    style.Size = 20.f;
    style.Fill = Color::FromRgb(0x102030);
    const Color pink = Color::FromRgb(0xff3c8e), light = Color::FromRgb(0xffe9a3);
    // A font set built with its own two named colours keeps the expected fills independent of the
    // theme. The comparator std::less<> allows lookup by string_view without building a string.
    const auto themed =
        std::make_shared<FontSet>(LoadData<FontsData>("fonts"), Assets::Current().PathOf(""),
                                  std::map<std::string, Color, std::less<>>{{"pink", pink}, {"gold.light", light}});
    std::vector<Color> fills;
    for (const LaidGlyph& glyph :
         LayText(themed, "a<color=pink>b</color><color=#00ff00>c<color=gold.light>d</color></color>e", style, {})
             .Glyphs)
        fills.push_back(glyph.Fill);
    EXPECT_THAT(fills, ElementsAre(style.Fill, pink, Color::FromRgb(0x00ff00), light, style.Fill));
    // The game's own text knows the theme's palette.
    EXPECT_EQ(Fonts().NamedColor("pink"), ui::Theme::Current().GetColor("pink"));
    EXPECT_EQ(Fonts().NamedColor("gold.light"), ui::Theme::Current().GetColor("gold.light"));

    // At a style size of 20 the letters come to 20, 40, 10 and 20: the percentage applies to the
    // size in force after the first closer, and so 50% gives 10 and not 20.
    const auto sized = Lay("a<size=40>b</size><size=50%>c</size>\nd", style);
    std::vector<float> sizes;
    for (const LaidGlyph& glyph : sized->Glyphs)
        sizes.push_back(glyph.Size);
    EXPECT_THAT(sizes, ElementsAre(20.f, 40.f, 10.f, 20.f));
    // The tall letter pushes its own line down, and not the next one's spacing.
    const FontMetrics& metrics = Fonts().Metrics(FontFace::Regular);
    ASSERT_EQ(sized->Lines.size(), 2u);
    // Metrics are per unit of font size. The tallest letter sets the first baseline at its ascent
    // times 40. The step to the second line is then the descent of the 40 letter plus the ascent
    // of the 20 one, which the next check writes as a normal step at 20 plus the extra descent.
    EXPECT_FLOAT_EQ(sized->Lines[0].Baseline, metrics.Ascent * 40.f);
    EXPECT_FLOAT_EQ(sized->Lines[1].Baseline - sized->Lines[0].Baseline,
                    (metrics.Ascent + metrics.Descent) * 20.f + (metrics.Descent * 40.f - metrics.Descent * 20.f));

    const auto struck = Lay("<s>was 40</s> now", style);
    // The strike is made of one box per character, the space included, so "was 40" has six. They
    // begin at the line's left end and stop where the struck text stops, before " now".
    ASSERT_EQ(struck->Strikes.size(), 6u);
    EXPECT_FLOAT_EQ(struck->Strikes.front().Box.min.x, 0.f);
    EXPECT_FLOAT_EQ(struck->Strikes.back().Box.max.x, Width("was 40", style));
    // The y axis points down, so a smaller value means that the strike lies above the baseline.
    EXPECT_LT(struck->Strikes.front().Box.max.y, struck->Lines[0].Baseline);

    const auto priced = Lay("5 <sprite name=Gold_Icon> 6", style);
    ASSERT_EQ(priced->Sprites.size(), 1u);
    const LaidSprite& icon = priced->Sprites.front();
    const Vec2 art = Sprite("icons/Gold_Icon").Size();
    // An icon stands on the baseline, is as tall as the font's ascent and takes its width from the
    // proportions of its art. The last check of this group shows that it adds that width and no
    // margin: "5  6" has the same two spaces without the icon.
    EXPECT_FLOAT_EQ(icon.Box.max.y, priced->Lines[0].Baseline);
    EXPECT_FLOAT_EQ(icon.Box.Height(), metrics.Ascent * 20.f);
    EXPECT_NEAR(icon.Box.Width() / icon.Box.Height(), art.x / art.y, 1e-4f);
    EXPECT_NEAR(priced->Size.x, Width("5  6", style) + icon.Box.Width(), 0.01f);

    EXPECT_EQ(Lay("<sprite=Gold_Icon>", style)->Sprites.front().Picture, Sprite("icons/Gold_Icon"));

    // A theme colour or an icon that does not exist is a content mistake: it is logged, and draws nothing new.
    const LogCapture log;
    EXPECT_EQ(Lay("<color=chartreuse>x</color>", style)->Glyphs.front().Fill, style.Fill);
    EXPECT_TRUE(log.Contains("chartreuse"));
    const auto missing = Lay("a<sprite name=NoSuchIcon>b", style);
    EXPECT_TRUE(missing->Sprites.empty());
    // The unknown icon still counts as one glyph beside the two letters, although there is no
    // sprite to draw for it.
    EXPECT_EQ(missing->GlyphCount, 3);
    EXPECT_TRUE(log.Contains("icons/NoSuchIcon"));
}

TEST_F(TextTest, LiteralAndEscapedTextShowTheirTagsLetterForLetter) {
    TextStyle literal;
    literal.Literal = true;
    const std::string_view name = "<color=red><size=90>Bob</size>&amp;";
    const auto plain = Lay(name, literal);
    const auto escaped = Lay(EscapeMarkup(name));
    // The name is plain ASCII, so its byte count equals its character count, and it holds no
    // spaces, which a glyph count would leave out.
    EXPECT_EQ(plain->GlyphCount, static_cast<int>(name.size()));
    EXPECT_EQ(escaped->GlyphCount, plain->GlyphCount);
    EXPECT_EQ(escaped->Size, plain->Size);
    EXPECT_GT(plain->Size.x, Width("Bob&amp;"));
}

// The default size is 32 and shrinking is on only when MinSize is above zero. Three unwrapped
// words in a width of 200 therefore stay at 32 with a minimum of 0, and stop at 30 with a minimum
// of 30 even though they still overflow. A zero in the box is a direction that need not fit.
TEST_F(TextTest, ShrinksToFitTheBoxDownToTheSmallestSize) {
    const struct {
        std::string_view text;
        bool wrap;
        Vec2 box;
        float minSize;
        float expected; // 0 for "smaller than the style's, and fitting"
    } cases[] = {
        {"Short", true, {400.f, 100.f}, 10.f, 32.f},
        {"A jackpot of a sentence that runs on and on", true, {300.f, 100.f}, 8.f, 0.f},
        {"Jackpot Jackpot Jackpot", false, {200.f, 0.f}, 8.f, 0.f},
        {"Jackpot Jackpot Jackpot", false, {200.f, 0.f}, 30.f, 30.f},
        {"Jackpot Jackpot Jackpot", false, {200.f, 0.f}, 0.f, 32.f},
        {"Jackpot\nJackpot\nJackpot", true, {0.f, 60.f}, 4.f, 0.f},
    };
    for (const auto& [text, wrap, box, minSize, expected] : cases) {
        TextStyle style;
        style.Wrap = wrap;
        style.MinSize = minSize;
        const auto laid = Lay(text, style, box);
        if (expected > 0.f) {
            EXPECT_FLOAT_EQ(laid->FontSize, expected) << text;
            continue;
        }
        EXPECT_LT(laid->FontSize, 32.f) << text;
        EXPECT_GE(laid->FontSize, minSize) << text;
        // An unbounded direction is compared with infinity, which lets the same check serve rows
        // that limit only width or only height.
        EXPECT_LE(laid->Size.x, box.x > 0.f ? box.x + 0.01f : INFINITY) << text;
        EXPECT_LE(laid->Size.y, box.y > 0.f ? box.y + 0.01f : INFINITY) << text;
        // Not needlessly small: a little larger would not fit.
        style.Size = laid->FontSize * 1.03f;
        // With the minimum at 0 the text is laid out at exactly the enlarged size. It must
        // overflow at least one bounded direction, which puts the chosen size within three percent
        // of the largest that fits.
        style.MinSize = 0.f;
        const auto larger = Lay(text, style, box);
        EXPECT_TRUE((box.x > 0.f && larger->Size.x > box.x) || (box.y > 0.f && larger->Size.y > box.y)) << text;
    }
}

// The box is set from the measured word. At 0.8 of its width the word needs a size of about 26,
// well above the minimum of 10, so it shrinks and stays whole. At 0.5 it would need about 16,
// below the minimum of 30, so shrinking cannot save it and it is cut at the full 32.
TEST_F(TextTest, AWordTooLongForItsLineShrinksWholeBeforeItIsCutInTwo) {
    const float word = Width("ALREADY");
    const struct {
        std::string_view text;
        Vec2 box;
        float minSize;
        std::vector<std::string> lines;
        bool shrinks;
    } cases[] = {
        {"ALREADY OWNED", {word * 0.8f, 200.f}, 10.f, {"ALREADY", "OWNED"}, true},
        // Two lines would hold it cut, and only a smaller size holds it whole.
        {"ALREADY", {word * 0.8f, 200.f}, 10.f, {"ALREADY"}, true},
        // Even the smallest size cuts it: the largest that fits the box, as before.
        {"ALREADY", {word * 0.5f, 200.f}, 30.f, {}, false},
        // Without shrinking, a word too long is still cut rather than drawn past the box.
        {"ALREADY", {word * 0.8f, 200.f}, 0.f, {}, false},
    };
    for (const auto& [text, box, minSize, lines, shrinks] : cases) {
        TextStyle style;
        style.MinSize = minSize;
        const auto laid = Lay(text, style, box);
        EXPECT_LE(laid->Size.x, box.x + 0.01f) << text;
        // Where the word is cut, the place of the cut depends on the font, so those rows leave
        // their lines empty and are checked only for size and for SplitsWord.
        if (shrinks) {
            EXPECT_EQ(Lines(text, style, box), lines) << text;
            EXPECT_LT(laid->FontSize, 32.f) << text;
            EXPECT_FALSE(laid->SplitsWord) << text;
        } else {
            EXPECT_FLOAT_EQ(laid->FontSize, 32.f) << text;
            EXPECT_TRUE(laid->SplitsWord) << text;
        }
    }
}

// Spaces, tabs and newlines are not counted, so a typewriter effect does not pause on them: "Hi
// there" is 7. An icon counts as one, a tag as nothing, and an entity as the single character it
// shows. Combining marks are part of their base, so e with an accent is 1.
TEST_F(TextTest, TheTypewriterCountsWhatIsSeenAndShowsThatMany) {
    const struct {
        std::string_view text;
        int count;
    } cases[] = {
        {"", 0},
        {"Hi there", 7},
        {"a\n\tb", 2},
        {"<sprite name=Gold_Icon> 5", 2},
        {"<color=#ff3c8e>ab</color>&lt;", 3},
        // The vowel marks above and below belong to their consonants.
        {"สวัสดี", 4},
        {"幸運 행운", 4},
        {"e\xCC\x81", 1},
    };
    for (const auto& [text, count] : cases)
        EXPECT_EQ(TextLayout(text, {}, {}).GlyphCount(), count) << text;

    const TextLayout layout("Hi <sprite name=Gold_Icon> there", {}, {});
    std::vector<std::size_t> drawn;
    // The text has 2 letters, 1 icon and 5 letters, 8 in all. A count of -1 means no limit. The
    // renderer is made anew for each count, so the quads do not add up, and the empty rectangle
    // shows that drawing does not clip to it.
    for (const int visible : {0, 1, 2, 3, 4, 8, -1}) {
        RecordingRenderer renderer;
        layout.Draw(renderer, {{10.f, 10.f}, {10.f, 10.f}}, visible);
        drawn.push_back(renderer.Quads().size());
    }
    EXPECT_THAT(drawn, ElementsAre(0u, 1u, 2u, 3u, 4u, 8u, 8u));
}

TEST_F(TextTest, AlignsEachLineInTheBoxAndTheBlockVertically) {
    const Rect box{{100.f, 100.f}, {700.f, 500.f}};
    const std::string_view text = "Spin to win\nJackpot";
    const struct {
        TextAlign align;
        TextVerticalAlign vertical;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top},
        {TextAlign::Center, TextVerticalAlign::Middle},
        {TextAlign::Right, TextVerticalAlign::Bottom},
    };
    for (const auto& [align, vertical] : cases) {
        TextStyle style;
        style.Align = align;
        style.VerticalAlign = vertical;
        const TextLayout layout(text, style, box.Size());
        RecordingRenderer renderer;
        layout.Draw(renderer, box);
        const Rect ink = renderer.Bounds();
        const auto laid = Lay(text, style, box.Size());
        // The ink sits inside the line boxes, a little in from their ends.
        const float slack = 0.2f * style.Size;
        switch (align) {
        case TextAlign::Left:
            EXPECT_NEAR(ink.min.x, box.min.x, slack);
            break;
        case TextAlign::Center:
            EXPECT_NEAR(ink.Center().x, box.Center().x, slack);
            break;
        case TextAlign::Right:
            EXPECT_NEAR(ink.max.x, box.max.x, slack);
            break;
        }
        switch (vertical) {
        case TextVerticalAlign::Top:
            EXPECT_NEAR(ink.min.y, box.min.y, 0.5f * style.Size);
            // The first line's ascent reaches above the capitals, so the ink starts strictly below
            // the top of the box even though the block itself touches it.
            EXPECT_GT(ink.min.y, box.min.y);
            break;
        case TextVerticalAlign::Middle:
            EXPECT_NEAR(ink.Center().y, box.Center().y, 0.3f * style.Size);
            break;
        case TextVerticalAlign::Bottom:
            EXPECT_NEAR(ink.max.y, box.max.y, 0.5f * style.Size);
            EXPECT_LE(ink.max.y, box.max.y);
            break;
        }
        // The block's height is the sum of its two line boxes and does not depend on which letters
        // are in them, so text does not shift vertically when its content changes.
        EXPECT_NEAR(laid->Size.y,
                    2.f * (Fonts().Metrics(FontFace::Regular).Ascent + Fonts().Metrics(FontFace::Regular).Descent) *
                        style.Size,
                    0.01f);
    }
}

// Two letters in three layers give six quads: both shadows, then both outlines, then both fills.
// Drawing layer by layer, and not letter by letter, keeps the outline of one letter from covering
// the fill of its neighbour.
TEST_F(TextTest, OutlinesAndShadowsAreDrawnBeneathTheFill) {
    TextStyle style;
    style.Fill = Color::FromRgb(0xffffff);
    style.Outline = Color::FromRgb(0x000000);
    style.OutlineWidth = 3.f;
    style.Shadow = Color::FromRgb(0x0000ff);
    const TextLayout layout("Hi", style, {});
    RecordingRenderer renderer;
    layout.Draw(renderer, {{50.f, 50.f}, {50.f, 50.f}});
    const auto quads = renderer.Quads();
    ASSERT_EQ(quads.size(), 6u);
    // Red and blue are enough to tell the layers apart: the blue shadow packs to 0x0000ff, the
    // black outline to 0 and the white fill to 0xff00ff.
    const auto colourOf = [](const RecordingRenderer::Quad& quad) { return quad.Tint[0] << 16 | quad.Tint[2]; };
    std::vector<int> colours;
    for (const auto& quad : quads)
        colours.push_back(colourOf(quad));
    EXPECT_THAT(colours, ElementsAre(0x00ff, 0x00ff, 0x0000, 0x0000, 0xff00ff, 0xff00ff));
    // The outline is its own, larger bitmap; the shadow is that shape again, moved by the offset.
    for (int glyph = 0; glyph < 2; ++glyph) {
        const Rect shadow = quads[glyph].Box, outline = quads[2 + glyph].Box, fill = quads[4 + glyph].Box;
        EXPECT_NE(outline.Size(), fill.Size());
        // The outline grows the glyph on both sides, so a width of 3 adds about 6. The tolerance
        // allows for bitmaps being whole pixels in size.
        EXPECT_NEAR(outline.Width() - fill.Width(), 2.f * style.OutlineWidth, 2.f);
        EXPECT_EQ(shadow.Size(), outline.Size());
        EXPECT_EQ(shadow.min - outline.min, style.ShadowOffset);
        EXPECT_FALSE(quads[2 + glyph].Picture == quads[4 + glyph].Picture);
    }
}

// Spacing scales the distance between baselines and leaves the descent below the last line alone,
// so the height is always the last baseline plus one unscaled descent.
TEST_F(TextTest, LineSpacingStretchesTheStepAndTheEndAdvanceKeepsTrailingSpaces) {
    const FontMetrics& metrics = Fonts().Metrics(FontFace::Regular);
    for (const float spacing : {0.8f, 1.f, 1.5f}) {
        TextStyle style;
        style.LineSpacing = spacing;
        const auto laid = Lay("one\ntwo\nthree", style);
        ASSERT_EQ(laid->Lines.size(), 3u);
        EXPECT_FLOAT_EQ(laid->Lines[2].Baseline - laid->Lines[1].Baseline,
                        spacing * (metrics.Ascent + metrics.Descent) * style.Size);
        EXPECT_FLOAT_EQ(laid->Size.y, laid->Lines[2].Baseline + metrics.Descent * style.Size);
    }
    const TextLayout spaced("Bob  ", {}, {});
    EXPECT_FLOAT_EQ(spaced.Size().x, Width("Bob"));
    // The width of a space is the difference between "a a" and "aa", since spaces at the end are
    // left out of Width. EndAdvance includes them, as a cursor or a following text needs, and it
    // refers to the last line alone.
    EXPECT_FLOAT_EQ(spaced.EndAdvance(), Width("Bob") + 2.f * (Width("a a") - Width("aa")));
    EXPECT_FLOAT_EQ(TextLayout("first line\nab", {}, {}).EndAdvance(), Width("ab"));
    EXPECT_EQ(TextLayout("", {}, {}).EndAdvance(), 0.f);
}

// The rows put NaN, infinity, negative and extreme values in each of the fields, among them a
// minimum size far above the size itself. What matters is a finite extent, a positive font size
// and a drawing call that returns; the exact values are left open.
TEST_F(TextTest, NumbersFromNowhereNeitherBreakTheLayoutNorTheDrawing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float size, minSize, outline, spacing;
        Vec2 box;
    } cases[] = {
        {nan, 0.f, 0.f, 1.f, {}},          {inf, 10.f, 2.f, 1.f, {100.f, 40.f}},  {-5.f, -1.f, -3.f, nan, {}},
        {32.f, nan, inf, inf, {nan, inf}}, {1e9f, 1e10f, 1e9f, 1.f, {50.f, 0.f}}, {1e-9f, 0.f, 0.f, -1e9f, {}},
    };
    RecordingRenderer renderer;
    for (const auto& [size, minSize, outline, spacing, box] : cases) {
        TextStyle style;
        style.Size = size;
        style.MinSize = minSize;
        style.OutlineWidth = outline;
        style.Outline = Color::Black();
        style.LineSpacing = spacing;
        const TextLayout layout("Spin\nwin", style, box);
        EXPECT_TRUE(std::isfinite(layout.Size().x) && std::isfinite(layout.Size().y)) << size;
        EXPECT_TRUE(std::isfinite(layout.FontSize()) && layout.FontSize() > 0.f) << size;
        layout.Draw(renderer, {{0.f, 0.f}, {100.f, 100.f}});
    }
}

// The box of a recorded quad is in pixels after the transform, so the floor of one pixel is tested
// where it counts. At small scales the font's own strike thickness times 20 and the scale can fall
// below 1 and is raised to it; at larger ones the natural thickness applies.
TEST_F(TextTest, AStrikeIsNeverThinnerThanAPixel) {
    TextStyle style;
    style.Size = 20.f;
    const TextLayout layout("<s>was 40</s>", style, {});
    for (const float scale : {0.4f, 1.f, 3.f}) {
        RecordingRenderer renderer;
        renderer.SetTransform(Transform::From({}, 0.f, {scale, scale}));
        layout.Draw(renderer, {{10.f, 10.f}, {10.f, 10.f}});
        int strikes = 0;
        for (const auto& quad : renderer.Quads()) {
            // Glyphs carry a sprite, while strikes are drawn in plain white and have none.
            if (quad.Picture)
                continue;
            ++strikes;
            EXPECT_GE(quad.Box.Height(), 1.f - 1e-4f) << scale;
            EXPECT_NEAR(quad.Box.Height(), std::max(1.f, Fonts().Metrics(FontFace::Regular).StrikeSize * 20.f * scale),
                        1e-3f);
        }
        EXPECT_EQ(strikes, 6) << scale;
    }
}

TEST_F(TextTest, SameTextIsLaidOutShapedAndRasterisedOnlyOnce) {
    Typesetter& typesetter = Typesetter::Current();
    TextStyle style;
    style.MinSize = 10.f;
    const std::string text = "Grand reopening of the Velmora <sprite name=Gold_Icon> 1,250";
    const TextLayout first(text, style, {250.f, 80.f});
    // The counters run on over the life of the typesetter and its fonts, so the test compares
    // against values taken here and does not expect fixed totals.
    const int made = typesetter.LayoutsMade();
    const int shaped = Fonts().Count().ShapedTexts;
    const TextLayout again(text, style, {250.f, 80.f});
    EXPECT_EQ(typesetter.LayoutsMade(), made);
    // Another box lays out anew, but shrinking to fit it reuses every shaped word.
    const TextLayout narrower(text, style, {200.f, 80.f});
    // The narrower box adds exactly one layout, however many sizes are tried while shrinking, and
    // no shaping at all, so shaped words have to be stored independently of size and box.
    EXPECT_EQ(typesetter.LayoutsMade(), made + 1);
    EXPECT_EQ(Fonts().Count().ShapedTexts, shaped);

    RecordingRenderer renderer;
    first.Draw(renderer, {{0.f, 0.f}, {250.f, 80.f}});
    const int rasterised = Fonts().Count().RasterisedGlyphs;
    EXPECT_GT(rasterised, 0);
    again.Draw(renderer, {{0.f, 0.f}, {250.f, 80.f}});
    // Moving the text by whole pixels does not change its bitmaps, so the second position needs no
    // new ones.
    first.Draw(renderer, {{300.f, 0.f}, {550.f, 80.f}});
    EXPECT_EQ(Fonts().Count().RasterisedGlyphs, rasterised);
    // At twice the pixels the glyphs get bitmaps of their own.
    const auto scope = renderer.Save();
    renderer.Concat(Transform::From({}, 0.f, {2.f, 2.f}));
    first.Draw(renderer, {{0.f, 0.f}, {250.f, 80.f}});
    EXPECT_GT(Fonts().Count().RasterisedGlyphs, rasterised);
}

TEST_F(TextTest, AnyBytesAtAllLayOutAndDraw) {
    // The fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    using namespace std::string_view_literals;
    // Fragments of tags and entities make half-formed markup far likelier than random bytes alone
    // would, and the lone UTF-8 bytes can cut or join sequences. The zero byte needs the sv
    // suffix, because a plain literal would end at it and give an empty view.
    const std::string_view pieces[] = {
        "<",    ">",    "&",    "\n", "<size=",        "%",       "</s>", "<s>", " ", "\t", "幸", "\xE0",
        "\xB8", "\xCC", "#ff0", "ั",   "<sprite name=", "<color=", "\0"sv, "&lt", "é"};
    // Made-up colour and sprite names are logged as errors, which is all that they may do.
    const LogCapture log;
    RecordingRenderer renderer;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 40);
        for (int index = 0; index < length; ++index)
            text += random() % 2 ? std::string(1, static_cast<char>(random()))
                                 : std::string(pieces[random() % std::size(pieces)]);
        TextStyle style;
        // Literal text and shrinking recur at intervals of five and three, which share no factor,
        // so both appear alone, together and not at all.
        style.Literal = round % 5 == 0;
        style.MinSize = round % 3 == 0 ? 6.f : 0.f;
        const TextLayout layout(text, style, {static_cast<float>(random() % 300), static_cast<float>(random() % 90)});
        // The visible count runs from -1, which draws everything, to 18.
        layout.Draw(renderer, {{0.f, 0.f}, {300.f, 90.f}}, static_cast<int>(random() % 20) - 1);
        EXPECT_GE(layout.GlyphCount(), 0);
        EXPECT_TRUE(std::isfinite(layout.Size().x) && std::isfinite(layout.Size().y)) << text;
        // Stripping markup may leave broken bytes. Decoding replaces them, and encoding and
        // decoding once more must change nothing, so text settles after a single pass.
        EXPECT_EQ(ToUtf32(StripMarkup(text)), ToUtf32(ToUtf8(ToUtf32(StripMarkup(text)))));
    }
}

TEST_F(TextTest, AMissingFontIsToldOnceAndItsCharactersFallBack) {
    const LogCapture log;
    const auto data = DataNode::Parse(R"({"Folders": ["/usr/share/fonts"],
        "Faces": {"Regular": ["NoSuchFace-Regular.ttf", "NotoSans-Regular.ttf"], "Bold": ["NoSuchFace-Regular.ttf"],
                  "Display": [{"File": "NotoSansCJK-Regular.ttc", "Index": 1}]}})",
                                      "fonts.json", DataDialect::Content)
                          .As<FontsData>();
    // Two font sets are built from the same data, and the absent file is listed under two faces in
    // it, yet a single message is expected and none at error level.
    const auto fonts = std::make_shared<FontSet>(data);
    const auto again = std::make_shared<FontSet>(data);
    EXPECT_EQ(log.Count("NoSuchFace-Regular.ttf"), 1);
    EXPECT_TRUE(log.Errors.empty());
    TextStyle style;
    EXPECT_EQ(fonts->FontName(LayText(fonts, "Win", style, {}).Glyphs.front().Font), "NotoSans-Regular.ttf");
    // The bold list holds nothing but the absent file. The text then has no glyphs to draw but
    // still takes up width, so the layout around it keeps a sensible shape.
    style.Face = FontFace::Bold;
    const LaidText nothing = LayText(fonts, "Win big", style, {});
    EXPECT_TRUE(nothing.Glyphs.empty());
    EXPECT_GT(nothing.Size.x, 0.f);
    style.Face = FontFace::Display;
    EXPECT_EQ(fonts->FontName(LayText(fonts, "행운", style, {}).Glyphs.front().Font), "NotoSansCJK-Regular.ttc");

    // Leaving out a face altogether is refused when the data is read, unlike a listed file that is
    // not found. The parse sits in a lambda because the matcher has to make the call itself to
    // catch the exception.
    EXPECT_THAT(
        [] {
            DataNode::Parse(R"({"Faces": {"Regular": ["a.ttf"]}})", "fonts.json", DataDialect::Content).As<FontsData>();
        },
        testing::ThrowsMessage<DataError>(testing::HasSubstr("Bold needs at least one font")));
}

TEST_F(TextTest, WorldTextCentresItsLayoutOnItsObject) {
    SceneObject& machine = Scene::Create("machine");
    TextStyle style;
    style.Align = TextAlign::Center;
    WorldText& label = machine.Add<WorldText>("Lucky 7", style);
    const TextLayout& before = label.Layout();
    // Without a box the bounds are the size of the text, centred on the object's origin. Once a
    // box width is set it replaces the text's width, and Offset moves the centre.
    EXPECT_EQ(label.Bounds(), Rect::FromCenter({}, before.Size()));
    label.SetBox({300.f, 0.f});
    label.Offset = {0.f, -120.f};
    EXPECT_EQ(label.Bounds().Width(), 300.f);
    EXPECT_EQ(label.Bounds().Center(), (Vec2{0.f, -120.f}));
    label.SetText("Lucky 777");
    EXPECT_GT(label.Layout().Size().x, Width("Lucky 7", style));

    RecordingRenderer renderer;
    // The object's origin is placed at (500, 500), so the offset of -120 puts the label's centre
    // at y = 380. Its ink should end about half the layout's height below that.
    renderer.SetTransform(Transform::From({500.f, 500.f}, 0.f, {1.f, 1.f}));
    label.VisibleGlyphs = 3;
    label.Draw(renderer);
    EXPECT_EQ(renderer.Quads().size(), 3u);
    EXPECT_NEAR(renderer.Bounds().max.y, 500.f - 120.f + label.Layout().Size().y / 2.f, 0.5f * style.Size);
}

// Real frames from the software GL driver, so that glyph bitmaps are seen to reach the screen.
class TextFrameTest : public GameTest {
protected:
    // The options are set before LaunchEmpty, which starts the game with them. The size leaves
    // room for all the areas drawn and counted below.
    TextFrameTest() {
        Options.Window = WindowKind::Offscreen;
        Options.ScreenSize = {1024, 768};
        LaunchEmpty();
        Picture::Current().Background = Color::FromRgb(0x1b1433);
    }

    // Returns nothing when the frame cannot be rendered, so that a machine without a working GL
    // skips the test. The reason goes to the error stream.
    std::optional<Image> Capture() {
        try {
            return Picture::Current().Capture();
        } catch (const std::runtime_error& error) {
            std::cerr << error.what() << '\n';
            return std::nullopt;
        }
    }

    // Pixels in the rectangle within a few steps of the colour.
    static int CountNear(const Image& image, const Rect& area, std::uint32_t rgb) {
        // The right and bottom edges are excluded. Nothing here clamps the area, so it has to lie
        // inside the image.
        int count = 0;
        for (int y = static_cast<int>(area.min.y); y < static_cast<int>(area.max.y); ++y)
            for (int x = static_cast<int>(area.min.x); x < static_cast<int>(area.max.x); ++x) {
                const std::uint8_t* pixel = image.At(x, y);
                const int channels[] = {static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff),
                                        static_cast<int>(rgb & 0xff)};
                // The comparison adds 1 or 0 to the count. With a tolerance of 12 the ink colour
                // 0x2a0f2e stays apart from the background 0x1b1433 by red alone: 42 against 27
                // differ by 15, while green and blue differ by just 5. A wider tolerance or a
                // closer background would count empty space as outline.
                count += std::abs(pixel[0] - channels[0]) <= 12 && std::abs(pixel[1] - channels[1]) <= 12 &&
                         std::abs(pixel[2] - channels[2]) <= 12;
            }
        return count;
    }
};

TEST_F(TextFrameTest, EveryScriptOutlineAndTagReachesThePixels) {
    constexpr std::uint32_t kCream = 0xfff1d6, kInk = 0x2a0f2e, kGreen = 0x00ff00;
    TextStyle style;
    style.Fill = Color::FromRgb(kCream);
    style.Outline = Color::FromRgb(kInk);
    style.OutlineWidth = 3.f;
    style.Shadow = Color::FromRgb(0x000000, 0.6f);
    style.Size = 40.f;
    const std::string_view rows[] = {"Velmora Casino", "Ωμέγα Привет", "幸運のカジノ", "행운을 빕니다", "โชคดีมีชัย"};
    // The order matters to the drawing code below: 0 to 4 are the script rows, 5 is the sign in
    // the display face and 6 is the line with tags.
    std::vector<TextLayout> layouts;
    for (const std::string_view row : rows)
        layouts.emplace_back(row, style, Vec2{});
    TextStyle sign = style;
    sign.Face = FontFace::Display;
    sign.Size = 72.f;
    sign.Align = TextAlign::Center;
    layouts.emplace_back("Velmora", sign, Vec2{});
    TextStyle tags;
    tags.Size = 36.f;
    layouts.emplace_back("<color=#00ff00>Hot</color> <size=150%>deal</size> <s>500</s> <sprite name=Gold_Icon> 250",
                         tags, Vec2{});
    // The handler runs while Capture renders the frame and reads the layouts by reference. The
    // subscription is declared after them, so it is destroyed first and never outlives what it
    // draws.
    const Subscription drawing = Picture::Current().OnDrawUi.Subscribe([&](Renderer& renderer) {
        for (std::size_t row = 0; row < 5; ++row)
            layouts[row].Draw(renderer, Rect::FromSize({20.f, 20.f + 70.f * row}, {600.f, 70.f}));
        layouts[5].Draw(renderer, Rect::FromSize({620.f, 20.f}, {400.f, 120.f}));
        layouts[6].Draw(renderer, Rect::FromSize({20.f, 400.f}, {1000.f, 80.f}));
    });
    const auto image = Capture();
    if (!image)
        GTEST_SKIP() << "GL cannot start here";
    // Each row is counted in the same rectangle it was drawn in, so a script that fails to appear
    // is not hidden by its neighbours. Cream proves the fill and ink the outline; the minimums ask
    // for clearly visible text and not an exact shape.
    for (std::size_t row = 0; row < 5; ++row) {
        const Rect area = Rect::FromSize({20.f, 20.f + 70.f * row}, {600.f, 70.f});
        EXPECT_GT(CountNear(*image, area, kCream), 150) << rows[row];
        EXPECT_GT(CountNear(*image, area, kInk), 150) << rows[row];
    }
    EXPECT_GT(CountNear(*image, Rect::FromSize({620.f, 20.f}, {400.f, 120.f}), kCream), 500);
    EXPECT_GT(CountNear(*image, Rect::FromSize({20.f, 400.f}, {1000.f, 80.f}), kGreen), 100);
    // Every glyph, outline, shadow, strike and inline icon of the frame shares the atlas, and so one batch.
    EXPECT_LE(Window::Current().GetRenderer().DrawCalls(), 2);
}

} // namespace
} // namespace velmora
