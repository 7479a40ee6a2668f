// Reads and writes UTF-8 one code point at a time, so that no byte sequence can break the text code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point at `offset` and moves past it. A broken, overlong or surrogate sequence gives U+FFFD and
// moves past the longest prefix that could have begun a valid one, as the Unicode standard recommends.
char32_t DecodeUtf8(std::string_view text, std::size_t& offset);
void AppendUtf8(std::string& out, char32_t codePoint);
std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u32string_view text);

} // namespace velmora
