/*
 * Opens font files, builds a fallback chain of fonts for each face, shapes text with HarfBuzz and
 * draws glyphs with FreeType. A font is known by its index in _fonts, which only grows until
 * destruction, so chains and cached results stay valid when the locale changes. The locale can
 * change which face of a file a chain uses, and BuildChains then loads what is not open yet.
 * Callers pick a font with FontFor, shape a run with it and fetch each glyph's bitmap. Shaping is
 * in fractions of an em and serves all sizes, while bitmaps are cached per pixel size and outline.
 */
#include "engine/text/font_set.hpp"

#include "engine/base/log.hpp"
#include "engine/data/data_node.hpp"
#include "engine/render/image.hpp"

#include <cstdlib>
#include <fmt/format.h>
#include <ft2build.h>
#include <hb-ot.h>
#include <hb.h>
#include <set>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace velmora {
namespace fs = std::filesystem;

void FontFileEntry::Read(const DataNode& node) {
    if (node.IsString()) {
        File = node.As<std::string>();
        return;
    }
    File = node.Get<std::string>("File");
    Index = node.Get("Index", 0);
    node["File"].Require(!File.empty(), "expected a file name");
}

// Regular, Bold and Display must each list a font. Files under Locales are compared with the File
// of the entries as exact strings, just as BuildChains looks them up.
void FontsData::Validate(const DataNode& node) const {
    for (const FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Display})
        node.Require(Faces.contains(face) && !Faces.at(face).empty(),
                     fmt::format("Faces: {} needs at least one font", EnumName(face)));
    // A file that no face opens would make the language's choice silently do nothing.
    for (const auto& [locale, files] : Locales)
        for (const auto& [file, index] : files)
            node["Locales"][locale].Require(
                index >= 0 && std::ranges::any_of(Faces,
                                                  [&file](const auto& face) {
                                                      return std::ranges::any_of(
                                                          face.second,
                                                          [&file](const auto& entry) { return entry.File == file; });
                                                  }),
                fmt::format("{} is no font of any face, or its face index is negative", file));
}

// Owns its handles, so a Font that Load gives up halfway frees what it has opened; the HarfBuzz
// destroy functions accept null.
struct FontSet::Font {
    std::string Name;
    hb_blob_t* Blob = nullptr;
    hb_face_t* Face = nullptr;
    hb_font_t* Shaper = nullptr;
    // Opened on the first glyph that is drawn, from the same bytes.
    FT_Face Outlines = nullptr;
    // The size last set on Outlines; 0 until the first glyph is drawn.
    int OutlinesPixelSize = 0;
    int Index = 0;
    float UnitsPerEm = 1000.f;

    // FreeType reads the blob's bytes in place and does not copy them, so its face closes before
    // the blob goes.
    ~Font() {
        if (Outlines)
            FT_Done_Face(Outlines);
        hb_font_destroy(Shaper);
        hb_face_destroy(Face);
        hb_blob_destroy(Blob);
    }
};

std::size_t FontSet::GlyphKeyHash::operator()(const GlyphKey& key) const {
    std::size_t hash = std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(key.Glyph) << 32 | key.PixelSize);
    // The factor keeps the two halves from cancelling out. Without it, glyph 1 at size 8 in font 1
    // with outline 8 would hash to 0, as would any other key whose halves match.
    return hash ^ (std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(key.Font) << 32 | key.Outline) * 31u);
}

FontSet::FontSet(const FontsData& data, const fs::path& assetsFolder, std::map<std::string, Color, std::less<>> palette)
    : _colors(std::move(palette)) {
    for (const std::string& folder : data.Folders) {
        if (folder.starts_with("~/")) {
            // Without HOME the folder is left out. substr(2) also drops the slash: "~/fonts" must
            // append "fonts", since appending the absolute "/fonts" would replace the home path.
            if (const char* home = std::getenv("HOME"))
                _folders.push_back(fs::path(home) / folder.substr(2));
        } else {
            const fs::path path(folder);
            _folders.push_back(path.is_absolute() ? path : assetsFolder / path);
        }
    }

    FT_Library library = nullptr;
    // If FreeType does not start, _freeType stays unset and Rasterise returns empty bitmaps, but
    // shaping and glyph lookup still work, as they need HarfBuzz alone.
    if (FT_Init_FreeType(&library) == 0) {
        _freeType = library;
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(library, &stroker) == 0)
            _stroker = stroker;
    }
    _shapeBuffer = hb_buffer_create();

    _faces = data.Faces;
    _locales = data.Locales;
    BuildChains();
}

// True only when some chain really changed. A new locale that leads to the same fonts gives false,
// although _locale is updated.
bool FontSet::SelectLocale(std::string_view locale) {
    if (locale == _locale)
        return false;
    const auto before = _chains;
    _locale = locale;
    BuildChains();
    return _chains != before;
}

int FontSet::Opened(const FontFileEntry& entry) {
    const auto key = std::pair(entry.File, entry.Index);
    if (const auto found = _opened.find(key); found != _opened.end())
        return found->second;
    // A failed load is remembered as -1 too, so a missing file is searched for only once per face
    // index.
    return _opened[key] = Load(entry);
}

void FontSet::BuildChains() {
    const std::string language = _locale.substr(0, _locale.find('-'));
    // The full locale wins over its language: "pt-BR" uses its own entry if there is one, else
    // that of "pt". With neither, the entries keep their own face indexes.
    const auto found = _locales.contains(_locale) ? _locales.find(_locale) : _locales.find(language);
    const std::map<std::string, int>* faces = found == _locales.end() ? nullptr : &found->second;
    for (const auto& [face, entries] : _faces) {
        std::vector<int>& chain = _chains[static_cast<int>(face)];
        chain.clear();
        // A copy, because the locale's face index is written into it; _faces must keep the
        // configured index for the next locale.
        for (FontFileEntry entry : entries) {
            if (faces)
                if (const auto index = faces->find(entry.File); index != faces->end())
                    entry.Index = index->second;
            const int font = Opened(entry);
            // Fonts that failed to load are left out, and a repeated one keeps its first, higher
            // place.
            if (font >= 0 && std::ranges::find(chain, font) == chain.end())
                chain.push_back(font);
        }
        // With no usable font the face's metrics stay as they were.
        if (chain.empty())
            continue;
        hb_font_t* shaper = _fonts[chain.front()]->Shaper;
        const float em = _fonts[chain.front()]->UnitsPerEm;
        // Metrics come from the chain's first font alone, so fallback glyphs do not alter them.
        // They are fractions of an em: an ascender of 900 units in a font of 1000 gives 0.9.
        const auto metric = [shaper, em](hb_ot_metrics_tag_t tag, float fallback) {
            hb_position_t position = 0;
            return hb_ot_metrics_get_position(shaper, tag, &position) ? static_cast<float>(position) / em : fallback;
        };
        FontMetrics& metrics = _metrics[static_cast<int>(face)];
        // Reset first, so that a value the font lacks falls back to the default and not to the
        // previous locale's font.
        metrics = {};
        metrics.Ascent = metric(HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, metrics.Ascent);
        // The font's descender is negative below the baseline, but Descent is positive: -250 of
        // 1000 units gives 0.25. The fallback is negated twice and so comes back unchanged.
        metrics.Descent = -metric(HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -metrics.Descent);
        metrics.StrikeOffset = metric(HB_OT_METRICS_TAG_STRIKEOUT_OFFSET, metrics.StrikeOffset);
        // The floor of 0.02 em makes the line one pixel thick at 50 pixels per em.
        metrics.StrikeSize = std::max(metric(HB_OT_METRICS_TAG_STRIKEOUT_SIZE, metrics.StrikeSize), 0.02f);
    }
}

// The fonts go before the library, because FT_Done_FreeType also frees the faces opened from it,
// and closing them afterwards would touch freed memory. The stroker likewise needs a live library.
FontSet::~FontSet() {
    _glyphs.clear();
    _fonts.clear();
    hb_buffer_destroy(static_cast<hb_buffer_t*>(_shapeBuffer));
    if (_stroker)
        FT_Stroker_Done(static_cast<FT_Stroker>(_stroker));
    if (_freeType)
        FT_Done_FreeType(static_cast<FT_Library>(_freeType));
}

// Tries the path as given in each folder, then the bare file name anywhere below the folders. In
// both steps an earlier folder wins, since emplace keeps the first file of a name.
std::optional<fs::path> FontSet::Find(const std::string& file) {
    std::error_code error;
    for (const fs::path& folder : _folders)
        if (fs::is_regular_file(folder / file, error))
            return folder / file;
    // The recursive scan runs at most once, on the first file that is not found directly. Fonts
    // added later to a subfolder are therefore not seen by name.
    if (!_fileIndex) {
        _fileIndex.emplace();
        for (const fs::path& folder : _folders) {
            for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error),
                 end;
                 !error && entry != end; entry.increment(error))
                if (entry->is_regular_file(error))
                    _fileIndex->emplace(entry->path().filename().string(), entry->path());
            error.clear();
        }
    }
    const auto found = _fileIndex->find(fs::path(file).filename().string());
    return found == _fileIndex->end() ? std::nullopt : std::optional(found->second);
}

// Returns the new font's index in _fonts, or -1 after a warning. The font is appended only once
// all checks have passed, so a failure leaves _fonts untouched.
int FontSet::Load(const FontFileEntry& entry) {
    // Each missing file is told once in a run, however many games the run starts.
    static std::set<std::string> reported;
    const auto report = [&entry](std::string_view problem) {
        if (reported.insert(entry.File).second)
            Log::Warning(
                fmt::format("Text: the font {} {}; its characters fall back to the next font", entry.File, problem));
        return -1;
    };
    const std::optional<fs::path> path = Find(entry.File);
    if (!path)
        return report("is in none of the font folders");
    auto font = std::make_unique<Font>();
    font->Name = fs::path(entry.File).filename().string();
    font->Index = entry.Index;
    font->Blob = hb_blob_create_from_file_or_fail(path->c_str());
    if (!font->Blob)
        return report("cannot be read");
    // Checked before hb_face_create, which returns an empty face and not null for a bad index. A
    // file that is no font counts 0 faces, so index 0 fails as well.
    if (entry.Index < 0 || static_cast<unsigned>(entry.Index) >= hb_face_count(font->Blob))
        return report(fmt::format("has no face {}", entry.Index));
    font->Face = hb_face_create(font->Blob, static_cast<unsigned>(entry.Index));
    font->UnitsPerEm = static_cast<float>(std::max(hb_face_get_upem(font->Face), 16u));
    font->Shaper = hb_font_create(font->Face);
    if (hb_face_get_glyph_count(font->Face) == 0)
        return report("holds no glyphs");
    _fonts.push_back(std::move(font));
    return static_cast<int>(_fonts.size()) - 1;
}

bool FontSet::HasGlyph(int font, char32_t character) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph box, so it counts as not having the character.
    return font >= 0 && hb_font_get_nominal_glyph(_fonts[font]->Shaper, character, &glyph) && glyph != 0;
}

bool FontSet::Draws(FontFace face, char32_t character) const {
    return std::ranges::any_of(Chain(face), [&](int font) { return HasGlyph(font, character); });
}

// Letters search the chain from its front each time. Characters shared between scripts, such as
// spaces, punctuation and combining marks, stay in the current font if it has them, so they do not
// split a run: after Japanese text in font 2, a full stop stays in font 2 even when font 0 has
// one. The result is -1 only for an empty chain.
int FontSet::FontFor(FontFace face, char32_t character, int current) const {
    const std::vector<int>& chain = Chain(face);
    if (chain.empty())
        return -1;
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), character);
    const bool common = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
    if (common && current >= 0 && HasGlyph(current, character))
        return current;
    for (const int font : chain)
        if (HasGlyph(font, character))
            return font;
    // A mark that no font has stays with its base; anything else shows the face's own missing-glyph box.
    return common && current >= 0 ? current : chain.front();
}

const std::string& FontSet::FontName(int font) const {
    static const std::string none = "(none)";
    return font >= 0 && font < static_cast<int>(_fonts.size()) ? _fonts[font]->Name : none;
}

int FontSet::FaceIndex(int font) const {
    return font >= 0 && font < static_cast<int>(_fonts.size()) ? _fonts[font]->Index : -1;
}

std::optional<Color> FontSet::NamedColor(std::string_view name) const {
    const auto found = _colors.find(name);
    return found == _colors.end() ? std::nullopt : std::optional(found->second);
}

// The font must be a valid index, not the -1 that FontFor gives for an empty chain, as _fonts is
// indexed unchecked here.
const std::vector<ShapedGlyph>& FontSet::Shape(int font, std::u32string_view text) {
    std::u32string key;
    key.reserve(text.size() + 1);
    // The font's index leads the key, so the same text in two fonts is cached apart: "Hi" in font
    // 2 is stored as 2, 'H', 'i'.
    key.push_back(static_cast<char32_t>(font));
    key.append(text);
    if (const auto* found = _shaped.Find(key))
        return *found;
    ++_counters.ShapedTexts;
    auto* buffer = static_cast<hb_buffer_t*>(_shapeBuffer);
    hb_buffer_clear_contents(buffer);
    static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    // Takes the script from the first character that has one of its own, so a run should not mix
    // scripts.
    hb_buffer_guess_segment_properties(buffer);
    // Lines are laid out left to right, in the order the characters were written.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(_fonts[font]->Shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float em = _fonts[font]->UnitsPerEm;
    // After shaping, codepoint holds a glyph index and no longer a character, and cluster is the
    // position in the text where the glyph's characters begin; a ligature gives one glyph for
    // several characters. An advance of 600 units in an em of 1000 becomes 0.6, or 12 pixels at
    // size 20. HarfBuzz's y points up, hence the sign change for y_offset.
    std::vector<ShapedGlyph> glyphs(count);
    for (unsigned index = 0; index < count; ++index)
        glyphs[index] = {
            infos[index].codepoint,
            infos[index].cluster,
            static_cast<float>(positions[index].x_advance) / em,
            {static_cast<float>(positions[index].x_offset) / em, -static_cast<float>(positions[index].y_offset) / em}};
    return _shaped.Insert(key, std::move(glyphs));
}

const GlyphBitmap& FontSet::Glyph(int font, std::uint32_t glyph, int pixelSize, int outlineQuarters) {
    const GlyphKey key{font, glyph, pixelSize, outlineQuarters};
    if (const auto found = _glyphs.find(key); found != _glyphs.end())
        return found->second;
    // An empty result is cached as well, so a glyph that cannot be drawn is not tried again at
    // that size and outline.
    return _glyphs.emplace(key, Rasterise(key)).first->second;
}

GlyphBitmap FontSet::Rasterise(const GlyphKey& key) {
    ++_counters.RasterisedGlyphs;
    Font& font = *_fonts[key.Font];
    auto* library = static_cast<FT_Library>(_freeType);
    if (!library)
        return {};
    if (!font.Outlines) {
        const auto* bytes = reinterpret_cast<const FT_Byte*>(hb_blob_get_data(font.Blob, nullptr));
        if (FT_New_Memory_Face(library, bytes, hb_blob_get_length(font.Blob), font.Index, &font.Outlines) != 0) {
            // Left null after a failure, so that the destructor does not close it and a later
            // glyph tries again.
            font.Outlines = nullptr;
            return {};
        }
    }
    // The size belongs to the shared FreeType face, so it is set again only when the glyph asks
    // for another one than the last.
    if (font.OutlinesPixelSize != key.PixelSize) {
        if (FT_Set_Pixel_Sizes(font.Outlines, 0, static_cast<FT_UInt>(key.PixelSize)) != 0)
            return {};
        font.OutlinesPixelSize = key.PixelSize;
    }
    // Light hinting only moves points up and down, so the advances still match the unhinted layout.
    if (FT_Load_Glyph(font.Outlines, key.Glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
        return {};
    FT_Glyph shape = nullptr;
    // Copies the glyph out of the face's slot, so it can be stroked and converted on its own; from
    // here on it must be freed with FT_Done_Glyph.
    if (FT_Get_Glyph(font.Outlines->glyph, &shape) != 0)
        return {};
    if (key.Outline > 0 && _stroker && shape->format == FT_GLYPH_FORMAT_OUTLINE) {
        auto* stroker = static_cast<FT_Stroker>(_stroker);
        // Quarter pixels to 26.6 fixed point.
        FT_Stroker_Set(stroker, key.Outline * 16, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Keeps only the outer border, which encloses a filled shape grown by the radius: an
        // outline of 6 quarters is 96 in 26.6 units, or 1.5 pixels on each side. The last argument
        // frees the old glyph when the new one takes its place.
        FT_Glyph_StrokeBorder(&shape, stroker, false, true);
    }
    GlyphBitmap result;
    // On success the bitmap replaces the glyph in shape and the old one is freed; on failure shape
    // stays as it was. One FT_Done_Glyph at the end therefore covers both cases.
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
        const auto* rendered = reinterpret_cast<FT_BitmapGlyph>(shape);
        const FT_Bitmap& bitmap = rendered->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        // A space has no pixels and ends here with an empty result, which is no error.
        if (width > 0 && height > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // A clear border keeps neighbours in a shared atlas from bleeding in when the bitmap is scaled.
            Image image({width + 2, height + 2});
            for (int y = 0; y < height; ++y) {
                // Finds row y counted from the top for either sign of the pitch. With 3 rows and a
                // pitch of -8 the top row starts at (0 - 3 + 1) * -8 = 16 bytes and the bottom one
                // at 0.
                const unsigned char* row = bitmap.buffer + (bitmap.pitch >= 0 ? y : y - height + 1) *
                                                               static_cast<std::ptrdiff_t>(bitmap.pitch);
                for (int x = 0; x < width; ++x) {
                    std::uint8_t* pixel = image.At(x + 1, y + 1);
                    // The colour is plain white and the coverage goes into alpha alone.
                    pixel[0] = pixel[1] = pixel[2] = 255;
                    pixel[3] = row[x];
                }
            }
            // FreeType measures top upwards from the baseline, while Offset points down, and both
            // axes step back one pixel for the border: left 2 and top 14 give (1, -15).
            result.Offset = {static_cast<float>(rendered->left - 1), static_cast<float>(-rendered->top - 1)};
            // Read before the next line moves the image away; it includes the border.
            result.Size = image.Size.ToVec2();
            result.Picture = Sprite::FromImage(std::move(image));
        }
    }
    FT_Done_Glyph(shape);
    return result;
}

} // namespace velmora
