/*
 * Checks the word filter in its plain and cached forms, and then the list the game ships with.
 * Matching ignores ASCII case and finds words inside longer ones, and Sanitize, IsAllowed and
 * GetMatchedWord have to agree about the same label. The two forms run through the same table, so
 * a change to one has to be made in the other as well.
 */
#include "core/censorship/censorship_manager.hpp"
#include "engine/data/data_node.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

BlacklistOfWordsData List(std::vector<std::string> words) {
    return BlacklistOfWordsData{std::move(words)};
}

TEST(WordFilter, MasksEveryCoveredCharacterAndKeepsTheRest) {
    struct Case {
        std::vector<std::string> words;
        std::string label;
        std::string sanitized;
    };
    const Case cases[] = {
        {{"cat"}, "Concatenate", "Con***enate"},
        {{"cat"}, "CAT", "***"},
        {{"zap"}, "ZAP", "***"},
        {{"aa"}, "aaaa", "****"},
        {{"aa"}, "aaa", "**a"},
        {{"ab", "bc"}, "abc", "***"},
        {{" x "}, "a x b", "a***b"},
        {{" x "}, "ax b", "ax b"},
        {{"   ", ""}, "a   b", "a   b"},
        {{"cat"}, "", ""},
        {{"cat"}, "  ", "  "},
        {{}, "cat", "cat"},
        // Only ASCII letters fold; the rest of a UTF-8 name passes through whole.
        {{"cat"}, "Caté cat", "***é ***"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label);
        const BlacklistOfWordsData list = List(test.words);
        EXPECT_EQ(list.Sanitize(test.label), test.sanitized);
        // Sizes are in bytes: one asterisk replaces one matched byte, and the two bytes of é stay
        // untouched.
        EXPECT_EQ(list.Sanitize(test.label).size(), test.label.size());
        EXPECT_EQ(list.IsAllowed(test.label), test.sanitized == test.label);

        // The cached list filters exactly as the plain one does.
        const TilemapLabelBlacklist cached(test.words);
        EXPECT_EQ(cached.Sanitize(test.label), test.sanitized);
        EXPECT_EQ(cached.IsAllowed(test.label), test.sanitized == test.label);
        EXPECT_EQ(cached.GetMatchedWord(test.label), list.GetMatchedWord(test.label));
    }
}

TEST(WordFilter, NamesTheFirstListedWordAsListed) {
    const BlacklistOfWordsData list = List({"Dog", "CAT"});
    // The order of the list decides, not the order in the text, where the cat comes first. The
    // word comes back in the list's own casing.
    EXPECT_EQ(list.GetMatchedWord("a cat and a dog"), "Dog");
    EXPECT_EQ(list.GetMatchedWord("a cat"), "CAT");
    EXPECT_EQ(list.GetMatchedWord("a bird"), std::nullopt);
    EXPECT_EQ(list.GetMatchedWord("   "), std::nullopt);
}

TEST(WordFilter, TheCachedListIsReadAsTheWordListIsWrittenAndNamesWordsAsListed) {
    TilemapLabelBlacklist cached({"stale"});
    cached.Read(DataNode::Parse(R"({"BlacklistedWords": ["  ", "Dog", "CAT"]})"));
    EXPECT_THAT(cached.BlacklistedWords(), testing::ElementsAre("  ", "Dog", "CAT"));
    EXPECT_EQ(cached.GetMatchedWord("a cat and a dog"), "Dog") << "the blank entry keeps the others at their places";
    EXPECT_EQ(cached.GetMatchedWord("a cAt"), "CAT");
    EXPECT_EQ(cached.Sanitize("Stale DOGS"), "Stale ***S") << "a read replaces the words made before it";
    EXPECT_TRUE(TilemapLabelBlacklist().IsAllowed("anything"));
}

// Uses the game fixture because the manager's instance is needed, whereas the filters above work
// on their own.
class Censorship : public GameTest {};

TEST_F(Censorship, TheShippedListMasksWordsInNamesAndLeavesCasinoWordsAlone) {
    const CensorshipManager& censor = CensorshipManager::Instance();
    EXPECT_EQ(censor.Sanitize("ShitShow"), "****Show");
    EXPECT_EQ(censor.CheckForCensor("Fuck"), "****");
    // Since words match inside longer ones, a short entry added to the shipped list also masks
    // harmless names that contain it. These names guard against that.
    for (const char* fine : {"Cocktail Lounge", "Glass Hall", "Classic Carpet"})
        EXPECT_TRUE(censor.IsWordAllowed(fine)) << fine;
}

} // namespace
} // namespace velmora
