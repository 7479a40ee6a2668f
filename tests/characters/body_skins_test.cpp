/*
 * Checks the catalogue of gambler skins from both sides: the shipped data must be complete, and
 * broken data must be refused with a message that leads to the mistake. The second test writes
 * small catalogues as text, each with one thing wrong, and reads them through the same type that
 * the game's catalogue has.
 */
#include "characters/body/gambler_skin_data.hpp"
#include "engine/strings/string_tables.hpp"
#include "support/test_game.hpp"

#include <set>

namespace velmora {
namespace {

class BodySkinsTest : public GameTest {};

TEST_F(BodySkinsTest, TheCatalogueOffersEveryRarityWithTextPriceAndIcon) {
    const GamblerSkinCatalog& catalog = GamblerSkins();
    std::set<skins::CosmeticRarity> rarities;
    int purchasable = 0;
    for (const GamblerSkinData& skin : catalog.Skins) {
        SCOPED_TRACE(skin.SkinID);
        // A text equal to its own key counts as missing from the string tables.
        EXPECT_NE(skin.LocalizedName.Text(), skin.LocalizedName.EntryKey) << "a name without a string";
        EXPECT_NE(skin.LocalizedDesc.Text(), skin.LocalizedDesc.EntryKey) << "a description without a string";
        if (const auto* trait = skin.GetTrait<PurchasableGamblerSkinTrait>()) {
            ++purchasable;
            // Rarities are gathered from skins with a price alone, so one found just on an
            // unpurchasable skin would not count.
            rarities.insert(skin.CosmeticRarity);
            EXPECT_GT(trait->Price, 0);
            EXPECT_TRUE(Assets::Current().Exists(AssetKind::Sprite, trait->SkinIcon));
        }
    }
    // A lower bound, so skins can be added without touching the test; the number of rarities and
    // of starting skins is exact.
    EXPECT_GE(purchasable, 16);
    EXPECT_EQ(rarities.size(), 4u);
    ASSERT_EQ(catalog.StartingSkins.size(), 1u);
    EXPECT_TRUE(catalog.FindSkin(catalog.StartingSkins.front())->HasTrait<PurchasableGamblerSkinTrait>());
    EXPECT_EQ(LoadGamblerSkins().size(), catalog.Skins.size());
}

TEST_F(BodySkinsTest, ABadCatalogueIsRefusedNamingItsField) {
    const std::string body = R"("Bodies": {"lou": {"Art": "gamblers/lou"}})";
    // The extra fields go in last, so a case can repeat a key that is already there. With a second
    // Purchasable of Price 0 after the first of Price 10, the expected error is about the later
    // one.
    const auto skin = [](std::string fields) {
        return R"({"SkinID": "lou", "LocalizedName": "Skin.lou.Name", "LocalizedDesc": "Skin.lou.Desc",
                   "BodyTemplateReference": "lou", "Purchasable": {"Price": 10, "SkinIcon": "gamblers/lou/preview"})" +
               fields + "}";
    };
    // The field is a piece of the expected message: sometimes a path, sometimes a path with the
    // start of the complaint.
    const struct {
        std::string text;
        std::string field;
    } cases[] = {
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin(R"(, "CosmeticRarity": "Mythic")") + "], " + body + "}",
         "Skins[0].CosmeticRarity"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin(R"(, "Colour": 3)") + "], " + body + "}", "Colour"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin("") + "," + skin("") + "], " + body + "}",
         "Skins[1]: SkinID: 'lou' is used twice"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin(R"(, "BodyTemplateReference": "ghost")") + "], " + body +
             "}",
         "Skins[0]: BodyTemplateReference"},
        {R"({"StartingSkins": ["nobody"], "Skins": [)" + skin("") + "], " + body + "}", "StartingSkins"},
        {R"({"StartingSkins": [], "Skins": [)" + skin("") + "], " + body + "}", "StartingSkins"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" +
             skin(R"(, "Purchasable": {"Price": 0, "SkinIcon": "gamblers/lou/preview"})") + "], " + body + "}",
         "Purchasable.Price"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin(R"(, "Purchasable": {"Price": 5, "SkinIcon": "x"})") +
             "], " + body + "}",
         "Skins[0].Purchasable.SkinIcon"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin("") + R"(], "Bodies": {"lou": {"Art": "gamblers/nope"}}})",
         "Bodies.lou: Art"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin("") +
             R"(], "Bodies": {"lou": {"Art": "gamblers/lou", "Scale": 0}}})",
         "Bodies.lou: Scale"},
        {R"({"StartingSkins": ["lou"], "Skins": [)" + skin("") +
             R"(], "Bodies": {"lou": {"Art": "gamblers/lou", "Animations": "gambler_typo"}}})",
         "Bodies.lou: Animations"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        try {
            // The file name is just a label for the parsed text; the error has to give it back.
            DataNode::Parse(test.text, "data/gamblers/skins.json", DataDialect::Content).As<GamblerSkinCatalog>();
            // Reached when nothing was thrown. It fails the test without ending it, so the other
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("data/gamblers/skins.json"));
            EXPECT_THAT(error.what(), testing::HasSubstr(test.field));
        }
    }
}

} // namespace
} // namespace velmora
