// Masks listed words in the names that players type, before they are shown or kept.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "engine/data/record.hpp"
#include "engine/scene/scene_object.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DataNode;

// data/censorship/blocked_words.json. Matching ignores letter case and nothing else, and a word matches inside a
// longer one. Texts are UTF-8; only ASCII letters are folded, so a match never splits a character.
struct BlacklistOfWordsData {
    // Used as written: not trimmed, and a blank entry never matches.
    std::vector<std::string> BlacklistedWords;
    VELMORA_RECORD(BlacklistedWords)

    bool IsAllowed(std::string_view label) const;
    // The first listed word found, as listed.
    std::optional<std::string> GetMatchedWord(std::string_view label) const;
    // Every character covered by a listed word becomes '*'; the length never changes.
    std::string Sanitize(std::string_view label) const;
};

// The same filter over a list lowered once, when it is made or read, rather than on every call.
class TilemapLabelBlacklist {
public:
    TilemapLabelBlacklist() = default;
    explicit TilemapLabelBlacklist(std::vector<std::string> words);

    // {"BlacklistedWords": [...]}, as the word list is written.
    void Read(const DataNode& node);

    const std::vector<std::string>& BlacklistedWords() const { return _blacklistedWords; }
    bool IsAllowed(std::string_view label) const;
    std::optional<std::string> GetMatchedWord(std::string_view label) const;
    std::string Sanitize(std::string_view label) const;

private:
    std::vector<std::string> _blacklistedWords;
    // One for each listed word at the same index; empty for a blank one, which never matches.
    std::vector<std::string> _lowerCache;
};

class CensorshipManager : public ManagerSingleton<CensorshipManager> {
public:
    explicit CensorshipManager(SceneObject& object);

    std::string Sanitize(std::string_view text) const { return _blacklistOfWordsData->Sanitize(text); }
    bool IsWordAllowed(std::string_view word) const { return _blacklistOfWordsData->IsAllowed(word); }
    // The word, or as many '*' as it is long.
    std::string CheckForCensor(std::string_view word) const;

private:
    const BlacklistOfWordsData* _blacklistOfWordsData;
};

} // namespace velmora
