/*
 * Tests the translation checker on small texts with known faults, then runs it over the game's own
 * string folders, one test per locale. CompareTranslation judges a pair of texts, while
 * CheckStringTable judges a locale's folder against en-US and against a FontSet built from the
 * same assets. Both answer a list of fault texts, empty when nothing is wrong, so the tests search
 * that list or expect it to be empty.
 */
#include "app/build_info.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/strings/string_check.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/text/font_set.hpp"
#include "menus/settings/settings_windows.hpp"
#include "support/test_game.hpp"

#include <fmt/ranges.h>

namespace velmora {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The game's fonts, or with `onlyLatin` the same folders with nothing but the Latin font in every face.
FontSet GameFonts(const Assets& assets, bool onlyLatin = false) {
    FontsData data = assets.ReadJson("data/fonts.json").As<FontsData>();
    if (onlyLatin)
        for (auto& [face, files] : data.Faces)
            files = {FontFileEntry{"NotoSans-Regular.ttf"}};
    return FontSet(data, assets.PathOf(""));
}

TEST(StringCheck, ATranslationKeepsEveryArgumentAndTagInAnyOrder) {
    // The case of a tag's name and the quotes round its value do not count, but the case of the
    // value does: COLOR="#f2c14e" matches color=#f2c14e, while #F2C14E does not. Arguments are
    // counted, so one {value} in place of two is a fault. An argument inside a tag counts as well,
    // which is why dropping the sprite tag that holds {1} gives both faults.
    const struct {
        std::string_view original;
        std::string_view translation;
        std::vector<std::string_view> faults;
    } cases[] = {
        {"{0} of {1}", "{1} von {0}", {}},
        {"Cost: <color=#f2c14e>{price}</color>", "<color=#F2C14E>{price}</color> kostet", {"tags"}},
        {"Cost: <color=#f2c14e>{price}</color>", "Preis: <COLOR=\"#f2c14e\">{price}</color>", {}},
        {"Cost: <color=#f2c14e>{price}</color>", "Preis: <color=#f2c14e>{preis}</color>", {"arguments"}},
        {"Cost: <color=#f2c14e>{price}</color>", "Preis: <color=#f2c14e>{price}", {"tags"}},
        {"Cost: <color=#f2c14e>{price}</color>", "Preis: <color=#f2c14e{price}</color>", {"tags"}},
        {"{value} <sprite name=RAM_Icon>", "<Sprite Name=RAM_Icon> {value}", {}},
        {"{0} <sprite name={1}_TextIcon>", "{0} <sprite name={1}_Icon>", {"tags"}},
        {"{0} <sprite name={1}_TextIcon>", "{0}", {"arguments", "tags"}},
        {"{value} in {value}", "{value}", {"arguments"}},
        {"Play", "  ", {"empty"}},
        {"<size=70%>small</size> print", "<size=70%>klein</size>gedruckt", {}},
    };
    for (const auto& [original, translation, faults] : cases) {
        const auto found = CompareTranslation(original, translation);
        // A differing count ends the test here, because the loop below indexes found by the
        // positions of faults. The order of the faults is checked that way too.
        ASSERT_EQ(found.size(), faults.size()) << translation << ": " << fmt::format("{}", fmt::join(found, "; "));
        for (std::size_t index = 0; index < faults.size(); ++index)
            EXPECT_THAT(found[index], HasSubstr(faults[index])) << translation;
    }
    // Arguments come back sorted with repeats kept, so two texts can be compared whatever their
    // word order. Braces round a blank or round two words are not arguments.
    EXPECT_THAT(ArgumentsIn("{b} {a} { } {x y} {a}"), ElementsAre("a", "a", "b"));
}

TEST(StringCheck, ATableNamesEachMissingFileMissingOrStrayKeyAndUndrawableCharacter) {
    const AssetsOverlay overlay;
    // The folder xx gets these two files alone: one key with a tag too many, one key that English
    // lacks, and one file that English lacks.
    overlay.Write("strings/xx/core.json", R"({"Title.Casino": "KASINO <color=#f2c14e>", "Title.Stray": "ๆ"})");
    overlay.Write("strings/xx/notes.json", "{}");
    const Assets assets(overlay.Path());
    const std::vector<std::string> faults = CheckStringTable(assets, GameFonts(assets, true), "xx");
    EXPECT_THAT(faults, Contains(HasSubstr("menus.json: is missing")));
    EXPECT_THAT(faults, Contains(HasSubstr("notes.json: has no file")));
    EXPECT_THAT(faults, Contains(HasSubstr("core.json: Title.Casino: has the tags color=#f2c14e")));
    EXPECT_THAT(faults, Contains(HasSubstr("core.json: Title.Stray: is not a key")));
    EXPECT_THAT(faults, Contains("core.json: Title.Stray: no font draws 'ๆ' (U+0E46) in Regular"));
    // Taking the last English key from the table spares the test a fixed key. It must not be
    // Title.Casino, which xx does have.
    const std::string english = assets.ReadJson("strings/en-US/core.json").Members().back().first;
    EXPECT_THAT(faults, Contains(fmt::format("core.json: {}: is missing", english)));
    // With the game's whole chain of fonts, the Thai character is drawn.
    EXPECT_THAT(CheckStringTable(assets, GameFonts(assets), "xx"), testing::Not(Contains(HasSubstr("no font draws"))));
}

// Each offered language's table against en-US, which stands for "en" and is checked for its glyphs alone.
std::vector<std::string> TableLocales() {
    std::vector<std::string> locales{std::string(StringTables::kDefaultLocale)};
    for (const LanguageOption& language : OfferedLanguages())
        if (language.Code != "en")
            locales.emplace_back(language.Code);
    return locales;
}

class GameStringTable : public testing::TestWithParam<std::string> {};

TEST_P(GameStringTable, MatchesEnglishAndHasAGlyphForEveryCharacter) {
    const Assets assets(DefaultAssetsFolder());
    if (!std::filesystem::exists(assets.PathOf("strings/" + GetParam())))
        GTEST_SKIP() << "strings/" << GetParam() << " is not written yet";
    EXPECT_THAT(CheckStringTable(assets, GameFonts(assets), GetParam()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Offered, GameStringTable, testing::ValuesIn(TableLocales()), [](const auto& info) {
    // GoogleTest allows no hyphen in a test's name, so en-US becomes en_US.
    std::string name = info.param;
    std::ranges::replace(name, '-', '_');
    return name;
});

} // namespace
} // namespace velmora
