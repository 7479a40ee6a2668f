/*
 * Looks for listed words inside a text and reports, returns or stars them. The list is lowered
 * entry by entry and the text as a whole, and a match in the lowered copies is carried back to the
 * originals by index or offset. The plain record lowers its list on each query, while the label
 * filter keeps the lowered copy beside the words.
 */
#include "core/censorship/censorship_manager.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/text.hpp"

namespace velmora {
namespace {

// Works byte by byte and keeps the length, so an offset found in the lowered text fits the
// original; Mask depends on that.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& character : lowered)
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    return lowered;
}

// One for each entry at the same index, so that a match names the entry as listed; a blank entry stays empty.
std::vector<std::string> LoweredEntries(const std::vector<std::string>& words) {
    std::vector<std::string> lowered;
    lowered.reserve(words.size());
    for (const std::string& word : words)
        lowered.push_back(IsBlank(word) ? std::string() : Lowered(word));
    return lowered;
}

// The index of the first lowered entry that the label contains.
std::optional<std::size_t> FirstMatch(const std::vector<std::string>& lowered, std::string_view label) {
    if (IsBlank(label))
        return std::nullopt;
    const std::string loweredLabel = Lowered(label);
    for (std::size_t index = 0; index < lowered.size(); ++index)
        if (!lowered[index].empty() && loweredLabel.find(lowered[index]) != std::string::npos)
            return index;
    return std::nullopt;
}

std::string Mask(const std::vector<std::string>& lowered, std::string_view label) {
    std::string result(label);
    if (label.empty() || lowered.empty())
        return result;
    const std::string loweredLabel = Lowered(label);
    // One mark per byte. With "abc" and "cde" listed, "xABCDE" gets marks 1 to 3, then 3 to 5, and
    // comes out as "x*****".
    std::vector<bool> mask(label.size(), false);
    for (const std::string& word : lowered) {
        // An empty word is found at once and moves the search on by nothing, so the loop below
        // would not end.
        if (word.empty())
            continue;
        // One word's matches do not overlap each other; different words' marks add up.
        for (std::size_t at = loweredLabel.find(word); at != std::string::npos;
             at = loweredLabel.find(word, at + word.size()))
            std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(at), word.size(), true);
    }
    for (std::size_t index = 0; index < result.size(); ++index)
        if (mask[index])
            result[index] = '*';
    return result;
}

std::optional<std::string> Listed(const std::vector<std::string>& words, std::optional<std::size_t> index) {
    return index ? std::optional(words[*index]) : std::nullopt;
}

} // namespace

bool BlacklistOfWordsData::IsAllowed(std::string_view label) const {
    return !FirstMatch(LoweredEntries(BlacklistedWords), label);
}

// The list's order decides, not the place in the label: with "Dog" listed before "cat", "catdog"
// gives "Dog".
std::optional<std::string> BlacklistOfWordsData::GetMatchedWord(std::string_view label) const {
    return Listed(BlacklistedWords, FirstMatch(LoweredEntries(BlacklistedWords), label));
}

std::string BlacklistOfWordsData::Sanitize(std::string_view label) const {
    return Mask(LoweredEntries(BlacklistedWords), label);
}

// The cache is built from the member, as the parameter has been moved from by then; this needs
// _blacklistedWords declared before _lowerCache.
TilemapLabelBlacklist::TilemapLabelBlacklist(std::vector<std::string> words)
    : _blacklistedWords(std::move(words)), _lowerCache(LoweredEntries(_blacklistedWords)) {}

void TilemapLabelBlacklist::Read(const DataNode& node) {
    *this = TilemapLabelBlacklist(node.As<BlacklistOfWordsData>().BlacklistedWords);
}

bool TilemapLabelBlacklist::IsAllowed(std::string_view label) const {
    return !FirstMatch(_lowerCache, label);
}

std::optional<std::string> TilemapLabelBlacklist::GetMatchedWord(std::string_view label) const {
    return Listed(_blacklistedWords, FirstMatch(_lowerCache, label));
}

std::string TilemapLabelBlacklist::Sanitize(std::string_view label) const {
    return Mask(_lowerCache, label);
}

CensorshipManager::CensorshipManager(SceneObject& object)
    : ManagerSingleton(object), _blacklistOfWordsData(&LoadData<BlacklistOfWordsData>("censorship/blocked_words")) {}

// One match hides the whole text: with "cat" listed, "Concat" becomes "******", where Sanitize
// gives "Con***".
std::string CensorshipManager::CheckForCensor(std::string_view word) const {
    return IsWordAllowed(word) ? std::string(word) : std::string(word.size(), '*');
}

} // namespace velmora
