/*
 * Checks one locale's string files against those of the default locale and reports each difference
 * as a line of text; an empty list means that none was found. CheckStringTable pairs the files by
 * name, has ReadStrings load each into a map, and then compares them key by key.
 * CompareTranslation and UndrawableCharacters return bare findings, to which it adds file and key.
 * Both read markup only after WithArgumentsAsWords has replaced the arguments, so that braces do
 * not disturb the tags.
 */
#include "engine/strings/string_check.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/names.hpp"
#include "engine/data/data_node.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/text/font_set.hpp"
#include "engine/text/markup.hpp"
#include "engine/text/utf8.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <map>

namespace velmora {
namespace {

// Decides whether braces hold an argument or are plain text: {0} and {shop.level} are arguments,
// while {} and {a b} are not.
bool IsArgumentName(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    });
}

// Each {name} as a plain word, so that a tag built around an argument (<sprite name={1}_Icon>) still reads as a tag.
std::string WithArgumentsAsWords(std::string_view text) {
    std::string out;
    for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{')) {
        const std::size_t close = text.find('}', open);
        // With no closing brace the name stays empty, fails the test below, and the brace is
        // copied as text.
        const std::string_view name = close == text.npos ? "" : text.substr(open + 1, close - open - 1);
        out.append(text.substr(0, open));
        if (IsArgumentName(name)) {
            // <sprite name={1}_Icon> becomes <sprite name=arg_1_Icon>.
            out.append("arg_").append(name);
            text.remove_prefix(close + 1);
        } else {
            // Only the brace is consumed, so an argument right behind it is still found: {{0}}
            // becomes {arg_0}.
            out.push_back('{');
            text.remove_prefix(open + 1);
        }
    }
    return out.append(text);
}

// Sorting makes two lists comparable regardless of order, while repeats still count.
std::vector<std::string> Sorted(std::vector<std::string> items) {
    std::ranges::sort(items);
    return items;
}

std::string Listed(const std::vector<std::string>& items) {
    return items.empty() ? "none" : fmt::format("{}", fmt::join(items, " "));
}

// Nothing is drawn for these, so no font needs them.
bool IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7f || c == 0xa0 || (c >= 0x2000 && c <= 0x200f) || (c >= 0x2028 && c <= 0x202f) ||
           (c >= 0x205f && c <= 0x206f) || c == 0x3000 || c == 0xfeff;
}

// The map is ordered by key, and so are the faults reported from it.
std::map<std::string, std::string> ReadStrings(const Assets& assets, const std::string& file,
                                               std::vector<std::string>& faults) {
    std::map<std::string, std::string> strings;
    const std::string name = std::filesystem::path(file).filename();
    // A file that cannot be read adds one fault and the check goes on with the keys gathered so
    // far. For a translation, the keys that are lost this way are then reported as missing too.
    try {
        const DataNode root = assets.ReadJson(file);
        if (!root.IsObject()) {
            faults.push_back(name + ": is not an object of keys and texts");
            return strings;
        }
        for (const auto& [key, text] : root.Members()) {
            if (text.IsString())
                strings.emplace(key, text.As<std::string>());
            else
                faults.push_back(fmt::format("{}: {}: is not a text", name, key));
        }
    } catch (const std::exception& error) {
        faults.push_back(fmt::format("{}: {}", name, error.what()));
    }
    return strings;
}

} // namespace

// Sorted, with repeats kept: "{1} of {0}" gives 0 and 1, and a translation that uses {0} once
// where the original has it twice does not match.
std::vector<std::string> ArgumentsIn(std::string_view text) {
    std::vector<std::string> names;
    // The search resumes just behind the opening brace, not behind the closing one, so {{0}} still
    // yields 0.
    for (std::size_t open = text.find('{'); open != text.npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // If nothing closes this brace, nothing closes a later one either.
        if (close == text.npos)
            break;
        if (const std::string_view name = text.substr(open + 1, close - open - 1); IsArgumentName(name))
            names.emplace_back(name);
    }
    return Sorted(std::move(names));
}

std::vector<std::string> CompareTranslation(std::string_view original, std::string_view translation) {
    std::vector<std::string> faults;
    // A blank translation is a fault only if the original says something. The checks below run all
    // the same, so it may also be faulted for lost arguments and tags.
    if (translation.find_first_not_of(" \t\n") == translation.npos && !Trim(original).empty())
        faults.emplace_back("is empty");
    const auto arguments = ArgumentsIn(original);
    if (const auto translated = ArgumentsIn(translation); translated != arguments)
        faults.push_back(
            fmt::format("has the arguments {} where the original has {}", Listed(translated), Listed(arguments)));
    // Order may change with the grammar; the set of tags may not.
    const auto tags = Sorted(MarkupTags(WithArgumentsAsWords(original)));
    if (const auto translated = Sorted(MarkupTags(WithArgumentsAsWords(translation))); translated != tags)
        faults.push_back(fmt::format("has the tags {} where the original has {}", Listed(translated), Listed(tags)));
    return faults;
}

std::vector<std::string> UndrawableCharacters(const FontSet& fonts, std::string_view text) {
    std::vector<std::string> faults;
    std::u32string seen;
    for (const MarkupPiece& piece : ParseMarkup(WithArgumentsAsWords(text), false, {}).Pieces) {
        const char32_t c = piece.Character;
        // Each character is tested once per text, however often it occurs; inline sprites need no
        // font.
        if (piece.Sprite >= 0 || IsInvisible(c) || seen.find(c) != seen.npos)
            continue;
        seen.push_back(c);
        // The faces are tested separately, so one character can give up to three faults.
        for (const FontFace face : {FontFace::Regular, FontFace::Bold, FontFace::Display})
            if (!fonts.Draws(face, c)) {
                std::string shown;
                AppendUtf8(shown, c);
                // The code point tells lookalikes apart and names a character that the reader's
                // own font may lack; é is shown with U+00E9.
                faults.push_back(
                    fmt::format("'{}' (U+{:04X}) in {}", shown, static_cast<std::uint32_t>(c), EnumName(face)));
            }
    }
    return faults;
}

std::vector<std::string> CheckStringTable(const Assets& assets, const FontSet& fonts, std::string_view locale) {
    std::vector<std::string> faults;
    const std::string referenceFolder = fmt::format("strings/{}", StringTables::kDefaultLocale);
    const std::string folder = fmt::format("strings/{}", locale);
    std::vector<std::string> referenceFiles;
    // Only .json files count as reference, and every file in the locale's folder has to share its
    // name with one of them.
    for (const std::string& file : assets.List(referenceFolder))
        if (file.ends_with(".json"))
            referenceFiles.push_back(std::filesystem::path(file).filename());
    for (const std::string& file : assets.List(folder)) {
        const std::string name = std::filesystem::path(file).filename();
        if (std::ranges::count(referenceFiles, name) == 0)
            faults.push_back(fmt::format("{}: has no file of that name in {}", name, StringTables::kDefaultLocale));
    }
    for (const std::string& name : referenceFiles) {
        const auto originals = ReadStrings(assets, referenceFolder + "/" + name, faults);
        // A missing file gives a single fault instead of one for each key. It states the number of
        // keys and the first in key order, or no key if the original has none.
        if (!std::filesystem::exists(assets.PathOf(folder + "/" + name))) {
            faults.push_back(fmt::format("{}: is missing, with its {} keys from {}", name, originals.size(),
                                         originals.empty() ? "" : originals.begin()->first));
            continue;
        }
        const auto translations = ReadStrings(assets, folder + "/" + name, faults);
        for (const auto& [key, original] : originals) {
            const auto translation = translations.find(key);
            // Without a translation there is nothing to compare, so this is the key's only fault
            // here.
            if (translation == translations.end()) {
                faults.push_back(fmt::format("{}: {}: is missing", name, key));
                continue;
            }
            for (const std::string& fault : CompareTranslation(original, translation->second))
                faults.push_back(fmt::format("{}: {}: {}", name, key, fault));
        }
        // The way back finds keys that only the translation has. Their characters are checked as
        // well, since the font test does not depend on an original.
        for (const auto& [key, translation] : translations) {
            if (!originals.contains(key))
                faults.push_back(fmt::format("{}: {}: is not a key of {}", name, key, StringTables::kDefaultLocale));
            for (const std::string& fault : UndrawableCharacters(fonts, translation))
                faults.push_back(fmt::format("{}: {}: no font draws {}", name, key, fault));
        }
    }
    return faults;
}

} // namespace velmora
