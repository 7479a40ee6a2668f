/*
 * Spells a line of text in coins on the floor, finding each character in a small bitmap font and
 * laying one coin for each lit dot. The kinds come from the manager's _denominations, narrowed to
 * those whose template is already cached, as nothing here waits for a load. Each dot goes through
 * SpawnCoinByRef, so text obeys the same floor cap as other coins, and a dot past the cap is
 * credited to the wallet and leaves a hole in its letter.
 */
#include "core/utility/vlog.hpp"
#include "economy/coins/coins_manager.hpp"
#include "engine/math/random.hpp"

#include <fmt/format.h>

#include <array>
#include <unordered_map>

namespace velmora {
namespace {

constexpr int kFontColumns = 5;
constexpr int kFontRows = 7;

// Each row's five bits, leftmost column highest.
using Glyph = std::array<std::uint8_t, kFontRows>;

// Built once, on the first call, and shared from then on. Letters are held in upper case only, so
// a caller has to raise the case before it looks one up.
const std::unordered_map<char, Glyph>& Glyphs() {
    static const std::unordered_map<char, Glyph> glyphs{
        {'0', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
        {'1', {0b00100, 0b01100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
        {'2', {0b01110, 0b10001, 0b00001, 0b00110, 0b01000, 0b10000, 0b11111}},
        {'3', {0b11111, 0b00001, 0b00001, 0b01111, 0b00001, 0b00001, 0b11111}},
        {'4', {0b10001, 0b10001, 0b10001, 0b11111, 0b00001, 0b00001, 0b00001}},
        {'5', {0b11111, 0b10000, 0b10000, 0b11110, 0b00001, 0b00001, 0b11110}},
        {'6', {0b01111, 0b10000, 0b10000, 0b11110, 0b10001, 0b10001, 0b01110}},
        {'7', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b01000, 0b01000}},
        {'8', {0b01110, 0b10001, 0b10001, 0b01110, 0b10001, 0b10001, 0b01110}},
        {'9', {0b01110, 0b10001, 0b10001, 0b01111, 0b00001, 0b00001, 0b01110}},
        {'A', {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
        {'B', {0b11110, 0b10001, 0b10001, 0b11110, 0b10001, 0b10001, 0b11110}},
        {'C', {0b01110, 0b10001, 0b10000, 0b10000, 0b10000, 0b10001, 0b01110}},
        {'D', {0b11110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b11110}},
        {'E', {0b11111, 0b10000, 0b10000, 0b11110, 0b10000, 0b10000, 0b11111}},
        {'F', {0b11111, 0b10000, 0b10000, 0b11100, 0b10000, 0b10000, 0b10000}},
        {'G', {0b01111, 0b10000, 0b10000, 0b10111, 0b10001, 0b10001, 0b01111}},
        {'H', {0b10001, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0b10001}},
        {'I', {0b01110, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b01110}},
        {'J', {0b00111, 0b00010, 0b00010, 0b00010, 0b10010, 0b10010, 0b01100}},
        {'K', {0b10001, 0b10010, 0b10100, 0b11000, 0b10100, 0b10010, 0b10001}},
        {'L', {0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b10000, 0b11111}},
        {'M', {0b10001, 0b11011, 0b10101, 0b10001, 0b10001, 0b10001, 0b10001}},
        {'N', {0b10001, 0b11001, 0b10101, 0b10011, 0b10001, 0b10001, 0b10001}},
        {'O', {0b01110, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
        {'P', {0b11110, 0b10001, 0b10001, 0b11110, 0b10000, 0b10000, 0b10000}},
        {'Q', {0b01110, 0b10001, 0b10001, 0b10001, 0b10101, 0b10011, 0b01101}},
        {'R', {0b11110, 0b10001, 0b10001, 0b11110, 0b10100, 0b10010, 0b10001}},
        {'S', {0b01110, 0b10001, 0b10000, 0b01110, 0b00001, 0b10001, 0b01110}},
        {'T', {0b11111, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00100}},
        {'U', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01110}},
        {'V', {0b10001, 0b10001, 0b10001, 0b10001, 0b10001, 0b01010, 0b00100}},
        {'W', {0b10001, 0b10001, 0b10101, 0b10101, 0b10101, 0b11011, 0b10001}},
        {'X', {0b10001, 0b01010, 0b01010, 0b00100, 0b01010, 0b01010, 0b10001}},
        {'Y', {0b10001, 0b10001, 0b01010, 0b00100, 0b00100, 0b00100, 0b00100}},
        {'Z', {0b11111, 0b00001, 0b00010, 0b00100, 0b01000, 0b10000, 0b11111}},
        {'-', {0b00000, 0b00000, 0b00000, 0b11111, 0b00000, 0b00000, 0b00000}},
        {'+', {0b00000, 0b00100, 0b00100, 0b11111, 0b00100, 0b00100, 0b00000}},
        {'.', {0b00000, 0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b01100}},
        {',', {0b00000, 0b00000, 0b00000, 0b00000, 0b01100, 0b01000, 0b10000}},
        {':', {0b00000, 0b01100, 0b01100, 0b00000, 0b01100, 0b01100, 0b00000}},
        {'!', {0b00100, 0b00100, 0b00100, 0b00100, 0b00100, 0b00000, 0b00100}},
        {'?', {0b01110, 0b10001, 0b00001, 0b00110, 0b00100, 0b00000, 0b00100}},
        {'%', {0b11000, 0b11010, 0b00010, 0b00100, 0b01000, 0b10110, 0b00011}},
        {'#', {0b01010, 0b01010, 0b11111, 0b01010, 0b11111, 0b01010, 0b01010}},
        {'*', {0b00000, 0b10001, 0b01010, 0b11111, 0b01010, 0b10001, 0b00000}},
        {'/', {0b00001, 0b00010, 0b00010, 0b00100, 0b01000, 0b01000, 0b10000}},
        {'(', {0b00110, 0b01000, 0b10000, 0b10000, 0b10000, 0b01000, 0b00110}},
        {')', {0b01100, 0b00010, 0b00001, 0b00001, 0b00001, 0b00010, 0b01100}},
        {'$', {0b00100, 0b01111, 0b10010, 0b10010, 0b01111, 0b00011, 0b00100}},
        {' ', {0, 0, 0, 0, 0, 0, 0}},
    };
    return glyphs;
}

// Names for the log messages below. The last return is reached only by a value outside the listed
// enumerators.
std::string_view TypeName(CoinType type) {
    switch (type) {
    case CoinType::Gold:
        return "Gold";
    case CoinType::Poop:
        return "Poop";
    case CoinType::RAM:
        return "RAM";
    case CoinType::Cosmetic:
        return "Cosmetic";
    }
    return "?";
}

} // namespace

// The origin is the centre of the whole line, both across and up. The result holds the coins that
// really lie on the floor, so it can be shorter than the number of lit dots, and it is empty for
// empty text or a currency without a usable kind.
std::vector<Handle<Coin>> CoinsManager::SpawnCoinsAsText(std::string_view text, CoinType type, Vec2 origin,
                                                         const CoinTextLayout& layout) {
    std::vector<Handle<Coin>> spawned;
    if (text.empty())
        return spawned;
    const auto* kinds = _denominations.Find(type);
    if (!kinds || kinds->empty()) {
        VLog::LogError(
            fmt::format("CoinsManager.SpawnCoinsAsText: No coin assets found for CoinType {}.", TypeName(type)));
        return spawned;
    }
    std::vector<const CoinAssetData*> loaded;
    // GetCachedTemplate only looks and starts no load. A kind without a template must not get
    // further, since SpawnCoinByRef would credit its coins instead of drawing with them.
    for (const CoinAssetData* kind : *kinds)
        if (GetCachedTemplate(kind->DatabaseID))
            loaded.push_back(kind);
    if (loaded.empty()) {
        VLog::LogError(
            fmt::format("CoinsManager.SpawnCoinsAsText: No coin templates loaded for CoinType {}.", TypeName(type)));
        return spawned;
    }

    // Counts bytes, so a character encoded in several bytes takes several places in the line.
    const float count = static_cast<float>(text.size());
    // The width is that of the characters plus one gap fewer than there are characters. Three
    // characters 1 wide with gaps of 0.5 make 4, so the line starts 2 to the left of the origin.
    const float left = origin.x - (layout.CharWidth * count + layout.CharSpacing * std::max(count - 1.f, 0.f)) / 2.f;
    const float rowHeight = layout.CharHeight / kFontRows;
    const float density = std::clamp(layout.Density, 0.f, 1.f);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        const auto glyph = Glyphs().find(upper);
        // An unknown character keeps its place in the line.
        if (glyph == Glyphs().end())
            continue;
        for (int row = 0; row < kFontRows; ++row)
            for (int column = 0; column < kFontColumns; ++column) {
                // Column 0 tests the highest of the five bits, 1 << 4, and column 4 the lowest, 1
                // << 0.
                if (!(glyph->second[row] & (1u << (kFontColumns - 1 - column))))
                    continue;
                // Thins the letters at random: a density of 0.25 keeps about one dot in four. At
                // full density no random number is drawn.
                if (density < 1.f && Random::Range(0.f, 1.f) > density)
                    continue;
                // The list keeps the order of _denominations, highest value first, so its last
                // entry is the cheapest loaded kind.
                const CoinAssetData& kind = layout.RandomizeCoinTypes
                                                ? *loaded[Random::Range(0, static_cast<int>(loaded.size()))]
                                                : *loaded.back();
                // The halves put a coin in the middle of its dot's cell. With a height of 7, row 0
                // lies 3 above the origin and row 6 lies 3 below it.
                const Vec2 at{left + (layout.CharWidth + layout.CharSpacing) * static_cast<float>(i) +
                                  layout.CharWidth / kFontColumns * (static_cast<float>(column) + 0.5f),
                              origin.y + layout.CharHeight / 2.f - rowHeight * (static_cast<float>(row) + 0.5f)};
                // The handle is empty when the coin was credited rather than placed.
                if (Handle<Coin> coin = SpawnCoinByRef(kind, at))
                    spawned.push_back(coin);
            }
    }
    return spawned;
}

} // namespace velmora
