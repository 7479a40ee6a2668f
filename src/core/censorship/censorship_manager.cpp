#include "core/censorship/censorship_manager.hpp"

#include "engine/assets/assets.hpp"
#include "engine/base/text.hpp"

namespace velmora {
namespace {

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& character : lowered)
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    return lowered;
}

// Calls found(word) for each usable entry that the lowered label contains, until it returns true.
template <class Found>
void FindListed(const std::vector<std::string>& words, std::string_view label, Found found) {
    if (IsBlank(label))
        return;
    const std::string lowered = Lowered(label);
    for (const std::string& word : words)
        if (!IsBlank(word) && lowered.find(Lowered(word)) != std::string::npos && found(word))
            return;
}

} // namespace

bool BlacklistOfWordsData::IsAllowed(std::string_view label) const {
    return !GetMatchedWord(label);
}

std::optional<std::string> BlacklistOfWordsData::GetMatchedWord(std::string_view label) const {
    std::optional<std::string> match;
    FindListed(BlacklistedWords, label, [&match](const std::string& word) {
        match = word;
        return true;
    });
    return match;
}

std::string BlacklistOfWordsData::Sanitize(std::string_view label) const {
    std::string result(label);
    if (label.empty() || BlacklistedWords.empty())
        return result;
    const std::string lowered = Lowered(label);
    std::vector<bool> mask(label.size(), false);
    for (const std::string& entry : BlacklistedWords) {
        if (IsBlank(entry))
            continue;
        const std::string word = Lowered(entry);
        // One word's matches do not overlap each other; different words' marks add up.
        for (std::size_t at = lowered.find(word); at != std::string::npos; at = lowered.find(word, at + word.size()))
            std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(at), word.size(), true);
    }
    for (std::size_t index = 0; index < result.size(); ++index)
        if (mask[index])
            result[index] = '*';
    return result;
}

CensorshipManager::CensorshipManager(SceneObject& object)
    : ManagerSingleton(object), _blacklistOfWordsData(&LoadData<BlacklistOfWordsData>("censorship/blocked_words")) {}

std::string CensorshipManager::CheckForCensor(std::string_view word) const {
    return IsWordAllowed(word) ? std::string(word) : std::string(word.size(), '*');
}

} // namespace velmora
