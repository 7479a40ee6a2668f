/*
 * Measures SVG text, looks for things the rasteriser would drop or misread, and arranges finished
 * pictures on a sheet. The SVG side has no parser: it searches the raw text for tags and hands
 * positions of '<' to small helpers that return views into that text. TileSize and Sheet share one
 * SheetLayout, and tiles should be rasterised at the size TileSize gives so that they fit the rows
 * Sheet builds.
 */
#include "preview/preview.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

namespace velmora::preview {
namespace {

constexpr std::uint8_t kGround[] = {0x1a, 0x0f, 0x2b};
constexpr std::uint8_t kCard[] = {0x2a, 0x1b, 0x4a};

// Elements that the rasteriser skips, so whatever they were meant to draw goes missing.
constexpr std::string_view kUnsupportedElements[] = {
    "text",  "tspan", "textPath", "filter", "mask",   "clipPath",      "pattern",
    "image", "use",   "symbol",   "style",  "marker", "foreignObject",
};
// Attributes that the rasteriser ignores without a word.
constexpr std::string_view kUnsupportedAttributes[] = {"class", "filter", "mask", "clip-path"};
// A gradient's placement, which in bounding-box units the rasteriser reads rightly only as percentages: a bare 0.5
// is taken as half a pixel, and the shape comes out in the gradient's last colour.
constexpr std::string_view kGradientCoordinates[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};

// The hyphen and colon count as part of a name, so a search for "width" does not stop at the end
// of "stroke-width".
bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

// The value of an attribute of the tag that starts at `tag`, if the tag has it.
std::optional<std::string_view> Attribute(std::string_view svg, std::size_t tag, std::string_view name) {
    const std::size_t end = svg.find('>', tag);
    const std::string_view text = svg.substr(tag, end == svg.npos ? svg.npos : end - tag);
    // The tag must start at its '<', which no searched name begins with; a hit is therefore at
    // index 1 or later and text[at - 1] exists. In <svg stroke-width="2" width="40"> the first hit
    // for width follows a hyphen and is passed over, and the second returns 40.
    for (std::size_t at = text.find(name); at != text.npos; at = text.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        if (IsNameCharacter(text[at - 1]) || after + 1 >= text.size() || text[after] != '=')
            continue;
        const char quote = text[after + 1];
        const std::size_t close = text.find(quote, after + 2);
        if ((quote != '"' && quote != '\'') || close == text.npos)
            return std::nullopt;
        return text.substr(after + 2, close - after - 2);
    }
    return std::nullopt;
}

// Reads a length such as "120" or "120px"; other units mean nothing to a picture's pixel size.
std::optional<float> Length(std::string_view text) {
    float value = 0.f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // What follows the number is taken as the unit: "120px" leaves "px" and passes, while "50%"
    // leaves "%" and gives nothing.
    const std::string_view unit(end, text.data() + text.size() - end);
    if (error != std::errc{} || !(unit.empty() || unit == "px") || value <= 0.f)
        return std::nullopt;
    return value;
}

std::vector<float> Numbers(std::string_view text) {
    std::vector<float> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    while (at < end) {
        if (*at == ' ' || *at == ',') {
            ++at;
            continue;
        }
        float value = 0.f;
        const auto result = std::from_chars(at, end, value);
        // One unreadable token empties the whole list, so the caller's test for exactly four
        // numbers fails instead of using a partial view box.
        if (result.ec != std::errc{})
            return {};
        numbers.push_back(value);
        at = result.ptr;
    }
    return numbers;
}

std::string_view ElementName(std::string_view svg, std::size_t open) {
    std::size_t end = open + 1;
    // For "</g>", "<!--" and "<?xml" the character after '<' is no name character, so the name is
    // empty and Problems moves on to the next '<'.
    while (end < svg.size() && IsNameCharacter(svg[end]))
        ++end;
    return svg.substr(open + 1, end - open - 1);
}

} // namespace

std::optional<Vec2Int> NaturalSize(std::string_view svg) {
    const std::size_t root = svg.find("<svg");
    if (root == svg.npos)
        return std::nullopt;
    const auto width = Attribute(svg, root, "width");
    const auto height = Attribute(svg, root, "height");
    const auto widthLength = width ? Length(*width) : std::nullopt;
    const auto heightLength = height ? Length(*height) : std::nullopt;
    // Both lengths are needed. With width="100%" neither attribute is used, and a view box of "0 0
    // 120 80" gives 120 by 80 from its last two numbers.
    if (widthLength && heightLength)
        return Vec2Int{static_cast<int>(std::lround(*widthLength)), static_cast<int>(std::lround(*heightLength))};
    const auto box = Attribute(svg, root, "viewBox");
    const std::vector<float> numbers = box ? Numbers(*box) : std::vector<float>{};
    if (numbers.size() != 4 || numbers[2] <= 0.f || numbers[3] <= 0.f)
        return std::nullopt;
    return Vec2Int{static_cast<int>(std::lround(numbers[2])), static_cast<int>(std::lround(numbers[3]))};
}

std::vector<std::string> Problems(std::string_view svg) {
    std::vector<std::string> problems;
    if (!NaturalSize(svg))
        problems.emplace_back("the root element has no size");

    // The ids are gathered over the whole text before references are checked, so a drawing may
    // refer to a gradient defined further down. The reported set keeps repeated findings to one
    // line each; its keys start with '<' for elements and '#' for references, so the element
    // filter and the attribute filter do not hide each other.
    std::set<std::string, std::less<>> ids;
    std::set<std::string, std::less<>> reported;
    for (std::size_t open = svg.find('<'); open != svg.npos; open = svg.find('<', open + 1)) {
        const std::string_view name = ElementName(svg, open);
        if (name.empty())
            continue;
        if (std::ranges::find(kUnsupportedElements, name) != std::end(kUnsupportedElements) &&
            reported.insert("<" + std::string(name)).second)
            problems.push_back("<" + std::string(name) + "> is not drawn");
        for (const std::string_view attribute : kUnsupportedAttributes)
            if (Attribute(svg, open, attribute) && reported.insert(std::string(attribute)).second)
                problems.push_back("the attribute " + std::string(attribute) + " is ignored");
        const auto id = Attribute(svg, open, "id");
        if (id)
            ids.emplace(*id);
        // A missing gradientUnits gives nullopt, which differs from userSpaceOnUse, so a gradient
        // that leaves it out is checked as one in bounding-box units, the SVG default.
        if ((name == "linearGradient" || name == "radialGradient") &&
            Attribute(svg, open, "gradientUnits") != std::optional<std::string_view>("userSpaceOnUse"))
            for (const std::string_view coordinate : kGradientCoordinates) {
                const auto value = Attribute(svg, open, coordinate);
                if (value && !value->ends_with('%')) {
                    problems.push_back("the gradient #" + std::string(id.value_or("")) + " gives " +
                                       std::string(coordinate) + " as a fraction of its box: use % or user space");
                    // One message per gradient is enough, even if several of its coordinates lack
                    // the percent sign.
                    break;
                }
            }
    }

    constexpr std::string_view kReference = "url(#";
    for (std::size_t at = svg.find(kReference); at != svg.npos; at = svg.find(kReference, at + 1)) {
        const std::size_t start = at + kReference.size();
        const std::size_t close = svg.find(')', start);
        // An unclosed reference is given an empty id, so the message does not swallow the rest of
        // the drawing.
        const std::string_view id = svg.substr(start, close == svg.npos ? 0 : close - start);
        if (!ids.contains(id) && reported.insert("#" + std::string(id)).second)
            problems.push_back("url(#" + std::string(id) + ") refers to nothing");
    }
    return problems;
}

Vec2Int TileSize(Vec2Int natural, const SheetLayout& layout) {
    // With the default layout, inner is 2048 - 48 = 2000. A 100x50 drawing scales by 256 / 50 =
    // 5.12 to 512x256; a 1000x100 one is held to 2000 / 1000 = 2 and becomes 2000x200, lower than
    // the tile height. The floors of 1 prevent a division by zero and a tile without pixels.
    const int inner = layout.MaxWidth - 2 * layout.Gap;
    const double scale = std::min(static_cast<double>(layout.TileHeight) / std::max(natural.y, 1),
                                  static_cast<double>(inner) / std::max(natural.x, 1));
    return {std::max(1, static_cast<int>(std::lround(natural.x * scale))),
            std::max(1, static_cast<int>(std::lround(natural.y * scale)))};
}

Image Sheet(const std::vector<Image>& tiles, const SheetLayout& layout) {
    // First place every tile, wrapping a row that would run past the sheet's width.
    std::vector<Vec2Int> places;
    Vec2Int cursor{layout.Gap, layout.Gap};
    int rowHeight = 0;
    int width = 0;
    for (const Image& tile : tiles) {
        // The first test keeps a tile too wide for the sheet from wrapping again at the start of a
        // row. By default, after a 1000-pixel tile the cursor is at 1048; another needs 1048 +
        // 1000 + 24 = 2072, more than 2048, and wraps.
        if (cursor.x > layout.Gap && cursor.x + tile.Size.x + layout.Gap > layout.MaxWidth) {
            cursor = {layout.Gap, cursor.y + rowHeight + layout.Gap};
            rowHeight = 0;
        }
        places.push_back(cursor);
        cursor.x += tile.Size.x + layout.Gap;
        rowHeight = std::max(rowHeight, tile.Size.y);
        width = std::max(width, cursor.x);
    }
    // The cursor has already moved past each tile's right-hand gap, so width includes the margin.
    // Without tiles the sheet is just two gaps wide and high, 48x48 by default.
    const Vec2Int size{std::max(width, 2 * layout.Gap), cursor.y + rowHeight + layout.Gap};

    Image sheet(size);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            std::uint8_t* pixel = sheet.At(x, y);
            std::copy(std::begin(kGround), std::end(kGround), pixel);
            pixel[3] = 255;
        }
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Image& tile = tiles[index];
        for (int y = 0; y < tile.Size.y; ++y)
            for (int x = 0; x < tile.Size.x; ++x) {
                const std::uint8_t* source = tile.At(x, y);
                std::uint8_t* target = sheet.At(places[index].x + x, places[index].y + y);
                const int alpha = source[3];
                // Colours are blended by straight alpha over the card, and adding 127 rounds to
                // the nearest value: 101 at alpha 128 over 42 comes to 18262 / 255 = 71.6 and is
                // stored as 72. The sheet's own alpha stays 255.
                for (int channel = 0; channel < 3; ++channel)
                    target[channel] = static_cast<std::uint8_t>(
                        (source[channel] * alpha + kCard[channel] * (255 - alpha) + 127) / 255);
            }
    }
    return sheet;
}

} // namespace velmora::preview
