/*
 * Converts between UTF-8 and code points, putting U+FFFD in place of whatever is malformed in
 * either direction. The whole-string functions loop over the single-step ones, and decoding always
 * consumes at least one byte, so its loop ends on any input.
 */
#include "engine/text/utf8.hpp"

namespace velmora {

char32_t DecodeUtf8(std::string_view text, std::size_t& offset) {
    const auto byte = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    // The lead byte is read unchecked, so offset must be below the text's size on entry.
    const unsigned char lead = byte(offset++);
    if (lead < 0x80)
        return lead;
    int length = 0;
    char32_t codePoint = 0;
    // The range of the second byte excludes overlong forms, surrogates and values past U+10FFFF up front.
    unsigned char low = 0x80, high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0f;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        // Stray continuation bytes and leads that can't begin a valid sequence end here, one byte
        // consumed.
        return kReplacementCharacter;
    }
    for (int index = 1; index < length; ++index) {
        // The offending byte is left unread, as it may start the next character: E2 41 gives
        // U+FFFD, then A.
        if (offset >= text.size() || byte(offset) < low || byte(offset) > high)
            return kReplacementCharacter;
        // Each byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        codePoint = codePoint << 6 | (byte(offset++) & 0x3f);
        // Only the second byte has a narrowed range.
        low = 0x80;
        high = 0xbf;
    }
    return codePoint;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        codePoint = kReplacementCharacter;
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xc0 | codePoint >> 6);
        put(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        put(0xe0 | codePoint >> 12);
        put(0x80 | (codePoint >> 6 & 0x3f));
        put(0x80 | (codePoint & 0x3f));
    } else {
        put(0xf0 | codePoint >> 18);
        put(0x80 | (codePoint >> 12 & 0x3f));
        put(0x80 | (codePoint >> 6 & 0x3f));
        put(0x80 | (codePoint & 0x3f));
    }
}

std::u32string ToUtf32(std::string_view text) {
    std::u32string out;
    // Enough for any input, since no code point takes less than a byte.
    out.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();)
        out.push_back(DecodeUtf8(text, offset));
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t codePoint : text)
        AppendUtf8(out, codePoint);
    return out;
}

} // namespace velmora
