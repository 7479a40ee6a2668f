// What a TextLayout holds once it is laid out, and the system that lays text out and remembers the results.
#pragma once

#include "engine/base/event.hpp"
#include "engine/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/font_set.hpp"
#include "engine/text/recent_cache.hpp"
#include "engine/text/text.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Positions are relative to the line's left end and the top of the text, y down.
struct LaidGlyph {
    int Font = 0;
    std::uint32_t Glyph = 0;
    Vec2 Pen;
    float Size = 0.f;
    Color Fill;
    // Shown once the typewriter has passed this many units.
    int Reveal = 0;
    int Line = 0;
};

struct LaidSprite {
    Sprite Picture;
    Rect Box;
    int Reveal = 0;
    int Line = 0;
};

struct LaidStrike {
    Rect Box;
    Color Fill;
    int Reveal = 0;
    int Line = 0;
};

struct LaidLine {
    // Without the spaces at its end.
    float Width = 0.f;
    // With them.
    float Advance = 0.f;
    float Baseline = 0.f;
    // The line's characters and sprites, as indices into what ParseMarkup gives for the text.
    int Begin = 0;
    int End = 0;
};

struct LaidText {
    std::shared_ptr<FontSet> Fonts;
    TextStyle Style;
    // After shrinking; Scale is FontSize over the style's size, and scales outlines and shadows too.
    float FontSize = 0.f;
    float Scale = 1.f;
    Vec2 Size;
    int GlyphCount = 0;
    // A word too long for a line on its own was broken inside.
    bool SplitsWord = false;
    std::vector<LaidLine> Lines;
    std::vector<LaidGlyph> Glyphs;
    std::vector<LaidSprite> Sprites;
    std::vector<LaidStrike> Strikes;
};

struct TextLayout::Data {
    std::shared_ptr<const LaidText> Text;
    // What it was laid from, so that a change of language's fonts lays it again.
    std::string Source;
    TextStyle Style;
    Vec2 Box;
    int Generation = 0;
};

// Owns the fonts of a running game, and the layouts lately made, so that making the same one again costs a look-up.
class Typesetter : public System {
public:
    static Typesetter& Current() { return Engine::Get<Typesetter>(); }

    // Reads data/fonts.json from the game's assets.
    Typesetter();
    explicit Typesetter(std::shared_ptr<FontSet> fonts);

    std::shared_ptr<const LaidText> Lay(std::string_view text, const TextStyle& style, Vec2 box);
    FontSet& Fonts() { return *_fonts; }
    int LayoutsMade() const { return _layoutsMade; }
    // Takes the fonts that the language asks for; layouts made before are made again when next used.
    void SelectLocale(std::string_view locale);
    // Grows each time the fonts change, so that a layout can tell that it is stale.
    int Generation() const { return _generation; }

private:
    struct Key {
        std::string Text;
        TextStyle Style;
        Vec2 Box;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::shared_ptr<FontSet> _fonts;
    RecentCache<Key, std::shared_ptr<const LaidText>, KeyHash> _layouts{1024};
    int _layoutsMade = 0;
    int _generation = 0;
    Subscription _localeChanged;
};

// The text's pieces at the given shrink factor; the Typesetter caches what this returns.
LaidText LayText(const std::shared_ptr<FontSet>& fonts, std::string_view text, const TextStyle& style, Vec2 box);

} // namespace velmora
