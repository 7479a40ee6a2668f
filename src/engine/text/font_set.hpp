// The font files of every face and their fallbacks, with the shaped words and glyph bitmaps that all text shares.
#pragma once

#include "engine/data/record.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/recent_cache.hpp"
#include "engine/text/text.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora {

class DataNode;

struct FontFileEntry {
    std::string File;
    // The face within a collection (.ttc).
    int Index = 0;

    // Either "file.ttf" or {"File": "file.ttc", "Index": 1}.
    void Read(const DataNode& node);
};

// data/fonts.json.
struct FontsData {
    // Searched in order, with their subfolders. "~/" is the home folder; a relative folder lies in the assets.
    std::vector<std::string> Folders;
    // For each face, its own font first and then the fallbacks; a character takes the first font that has it.
    std::map<FontFace, std::vector<FontFileEntry>> Faces;
    // For a language, the face to open in each collection it names: {"ko": {"NotoSansCJK-Regular.ttc": 1}}. A locale
    // takes its own entry, else its language's ("zh-Hant" then "zh"); files it does not name keep their Index.
    std::map<std::string, std::map<std::string, int>> Locales;
    // The data file whose "Palette" holds the theme colours that <color=name> knows. Empty knows none.
    std::string Palette;
    VELMORA_RECORD(Folders, Faces, Locales, Palette)

    void Validate(const DataNode& node) const;
};

// In ems, y down.
struct ShapedGlyph {
    std::uint32_t Glyph = 0;
    // The index of the first character of the glyph's cluster in the shaped text.
    std::uint32_t Cluster = 0;
    float Advance = 0.f;
    Vec2 Offset;
};

// In ems, positive down from the baseline for the descent and up for the rest.
struct FontMetrics {
    float Ascent = 0.8f;
    float Descent = 0.2f;
    float StrikeOffset = 0.3f;
    float StrikeSize = 0.05f;
};

// A glyph rasterised at one pixel size: white, with the coverage in its alpha.
struct GlyphBitmap {
    // Empty for a glyph without ink.
    Sprite Picture;
    // In pixels from the pen position to the bitmap's top left, y down.
    Vec2 Offset;
    Vec2 Size;
};

class FontSet {
public:
    // What was done, for tests that check that work is not repeated.
    struct Counters {
        int ShapedTexts = 0;
        int RasterisedGlyphs = 0;
    };

    explicit FontSet(const FontsData& data, const std::filesystem::path& assetsFolder = {},
                     std::map<std::string, Color, std::less<>> palette = {});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Rebuilds the chains with the faces that the language writes its characters in (Han differs between Chinese,
    // Japanese and Korean). True when some chain changed, so that what was laid out before must be laid out again.
    bool SelectLocale(std::string_view locale);
    const std::string& Locale() const { return _locale; }

    // Font indices, own font first; empty when no file of the face was found.
    const std::vector<int>& Chain(FontFace face) const { return _chains[static_cast<int>(face)]; }
    // The first font of the chain that has the character, or `current` where that has it and the character belongs
    // to no script of its own (spaces, digits, punctuation, marks). -1 when the face has no fonts at all.
    int FontFor(FontFace face, char32_t character, int current) const;
    bool HasGlyph(int font, char32_t character) const;
    // Some font of the face's chain has the character.
    bool Draws(FontFace face, char32_t character) const;
    // The file name, for log lines and tests.
    const std::string& FontName(int font) const;
    // The face within its collection file.
    int FaceIndex(int font) const;
    // Of the face's own font, so that lines keep one height whatever script they hold.
    const FontMetrics& Metrics(FontFace face) const { return _metrics[static_cast<int>(face)]; }
    std::optional<Color> NamedColor(std::string_view name) const;

    // Size-independent; the same text in the same font is shaped once.
    const std::vector<ShapedGlyph>& Shape(int font, std::u32string_view text);
    // Rasterised once for each pixel size and outline radius (in quarter pixels); 0 draws the fill.
    const GlyphBitmap& Glyph(int font, std::uint32_t glyph, int pixelSize, int outlineQuarters);

    const Counters& Count() const { return _counters; }

private:
    struct Font;
    struct GlyphKey {
        int Font;
        std::uint32_t Glyph;
        int PixelSize;
        int Outline;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        std::size_t operator()(const GlyphKey& key) const;
    };

    std::optional<std::filesystem::path> Find(const std::string& file);
    int Load(const FontFileEntry& entry);
    // Opens each file at most once for each face index.
    int Opened(const FontFileEntry& entry);
    void BuildChains();
    GlyphBitmap Rasterise(const GlyphKey& key);

    std::vector<std::filesystem::path> _folders;
    std::optional<std::map<std::string, std::filesystem::path>> _fileIndex;
    std::vector<std::unique_ptr<Font>> _fonts;
    std::map<std::pair<std::string, int>, int> _opened;
    std::map<FontFace, std::vector<FontFileEntry>> _faces;
    std::map<std::string, std::map<std::string, int>> _locales;
    std::string _locale;
    std::array<std::vector<int>, 3> _chains;
    std::array<FontMetrics, 3> _metrics;
    std::map<std::string, Color, std::less<>> _colors;
    void* _freeType = nullptr;
    void* _stroker = nullptr;
    void* _shapeBuffer = nullptr;
    RecentCache<std::u32string, std::vector<ShapedGlyph>> _shaped{4096};
    std::unordered_map<GlyphKey, GlyphBitmap, GlyphKeyHash> _glyphs;
    Counters _counters;
};

} // namespace velmora
