/*
 * Parses hex colours strictly: a wrong length or a single stray character gives nothing.
 */
#include "engine/math/color.hpp"

#include <charconv>

namespace velmora {

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    std::uint32_t bits = 0;
    const char* last = text.data() + text.size();
    if (std::from_chars(text.data() + 1, last, bits, 16).ptr != last)
        return std::nullopt;
    // The last pair is alpha, so eight digits are shifted down to leave rgb: "#ff800040" has alpha
    // 64 / 255, about 0.25.
    return text.size() == 7 ? FromRgb(bits) : FromRgb(bits >> 8, static_cast<float>(bits & 0xffu) / 255.f);
}

} // namespace velmora
