// Finds what a translation breaks: keys, arguments or tags that differ from the default table, and characters that
// the fonts cannot draw. Translators run it through the test suite.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Assets;
class FontSet;

// The {name} arguments of a text, sorted.
std::vector<std::string> ArgumentsIn(std::string_view text);
// Each way in which a translation differs from its original in arguments or tags; empty when they agree.
std::vector<std::string> CompareTranslation(std::string_view original, std::string_view translation);
// Each character outside the tags that some face's whole chain of fonts lacks, as "'x' (U+0078) in Bold".
std::vector<std::string> UndrawableCharacters(const FontSet& fonts, std::string_view text);
// Every fault of strings/<locale>/ against the default locale's files, as "file: key: fault".
std::vector<std::string> CheckStringTable(const Assets& assets, const FontSet& fonts, std::string_view locale);

} // namespace velmora
