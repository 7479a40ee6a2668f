/*
 * Checks the skin and floor shop through the running game: each test writes save files for a
 * made-up casino, launches on them, walks from the title to the shop and works its controls by id.
 * Results are read on two sides, in the popup's own table, texts and panels, and in the gambler,
 * currency and tile managers behind it. The regulars are dressed from the shop's table when it
 * closes, so tests on clothes close it first. A second launch, where a test has one, shows that a
 * choice reached the save.
 */
#include "characters/gamblers/gambler_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/widgets.hpp"
#include "floor/ground/tile_manager.hpp"
#include "hud/cosmetics/casino_floor_panel.hpp"
#include "hud/cosmetics/skin_capsule.hpp"
#include "hud/cosmetics/skin_customize_popup.hpp"
#include "hud/cosmetics/skin_info_panel.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "support/screen_test.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kCarpet = "6aaded75-4c20-4999-a178-e220b1c474c8";
// One step after the carpet when browsing forwards, at a price of 120.
constexpr std::string_view kParquet = "ac1b0029-fd61-4ef4-ba4c-565552f65c9c";
// The last design, for going round backwards.
constexpr std::string_view kDeco = "0bf8a645-9c18-4147-8309-dca947bd41c3";

// What Open turns into save files. Tests name just the fields they change, in the order declared
// here, as designated initializers require. A test that changes Regulars gives its own Worn too,
// since the default list dresses exactly three.
struct Casino {
    int Regulars = 3;
    int Whales = 0;
    // What the regulars wear, one entry a gambler.
    std::vector<std::string> Worn{"lou", "lou", "lou"};
    std::vector<std::string> Unlocked{"lou"};
    Money Cosmetic = 0;
    std::string ActiveFloor{kCarpet};
};

// A returning player's casino, entered from the title, with the shop at hand.
class CosmeticsTest : public ScreenTest {
protected:
    // Restarts the game on each call, so a test can loop over cases with a new casino for each. It
    // has to return void, because the ASSERT_ macros leave with a plain return.
    void Open(const Casino& casino) {
        // The game that is running saves as it quits: it goes before the save is written.
        Quit();
        // Joins the ids as quoted JSON strings without brackets: lou and tourist give
        // "lou","tourist". No ids give nothing, which leaves a valid empty array in the save.
        const auto list = [](const std::vector<std::string>& ids) {
            std::string out;
            for (const std::string& id : ids)
                out += (out.empty() ? "\"" : ",\"") + id + "\"";
            return out;
        };
        std::string stacks = fmt::format(R"({{"key":4,"value":{}}})", casino.Regulars);
        // Brings its own comma to join the first entry. Without whales the entry is left out, not
        // saved with a count of 0.
        if (casino.Whales > 0)
            stacks += fmt::format(R"(,{{"key":8,"value":{}}})", casino.Whales);
        // Skins are saved for key 4 alone, the regulars; what a whale wears is left to the game.
        // Doubled braces are fmt's escape for single ones.
        Data.Write(
            "local/HelperData.json",
            fmt::format(R"({{"HelperManager:0":{{"Core":{{"GamblerStacks":[{}],"Skins":[{{"key":4,"value":[{}]}}],)"
                        R"("UnlockedGamblerSkins":[{}]}}}}}})",
                        stacks, list(casino.Worn), list(casino.Unlocked)));
        Data.Write("local/Currency.json",
                   fmt::format(R"({{"CurrencyManager:0":{{"CurrencyCore":{{"CoinData":[{{"key":3,"value":{}}}]}}}}}})",
                               casino.Cosmetic));
        Data.Write("local/TileSystem.json",
                   fmt::format(R"({{"TileManager:0":{{"TilePreferences":{{"ActiveTileMap":"{}",)"
                               R"("UnlockedTileMaps":["{}"]}}}}}})",
                               casino.ActiveFloor, kCarpet));
        Data.Write("local/Difficulty.json",
                   R"({"GameDifficultyManager:0":{"CoreDifficultyData":{"GameDifficulty":1,"IsPreferenceSet":true}}})");
        Data.Write("local/Tutorial.json", R"({"TutorialManager:0":{"TutorialCore":{"WelcomeTutorialCompleted":true,)"
                                          R"("CustomizeTutorialCompleted":true}}})");
        Launch();
        ASSERT_TRUE(RunUntil([] { return Top<MainMenuPopup>(); }, 10.f));
        Press("menu.play");
        ASSERT_TRUE(RunUntil([] { return !PopupManager::Instance().GetActivePopup(); }, 5.f));
        Step(10);
        Press("hub.open");
        Step(30);
        Press("hub.poop");
        Step(30);
        Press("poop.skins");
        ASSERT_TRUE(Top<SkinCustomizePopup>()) << "the shop did not open";
    }

    // Fetched afresh on each call: Open restarts the game, so a reference kept from an earlier
    // casino would point into the old one.
    static SkinCustomizePopup& Shop() { return *PopupManager::Instance().GetPopupBaseBehaviour<SkinCustomizePopup>(); }
    static GamblerManager& Gamblers() { return GamblerManager::Instance(); }
    static Money Balance() { return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Cosmetic); }

    // A whole tap, then two frames for the interface to follow. Only the named control gets the
    // events, so pressing another one does not release a plus left down by HoldDown.
    void Press(std::string_view id) {
        ui::Control* control = Find(id);
        ASSERT_TRUE(control) << id << " is not there to press";
        control->PointerDown({});
        control->PointerUp(true);
        Step(2);
    }
    // A finger that stays down.
    void HoldDown(std::string_view id) {
        ui::Control* control = Find(id);
        ASSERT_TRUE(control) << id << " is not there to press";
        control->PointerDown({});
    }

    // The count on the skin's capsule, or -1 if the shop has no such capsule, so that a missing
    // skin cannot pass for one with a count of 0.
    static int Capsule(std::string_view skinId) {
        for (const auto& capsule : Shop().Capsules())
            if (capsule->Data().BindId == skinId)
                return capsule->Data().Amount;
        return -1;
    }
    // What the gamblers on the floor look like now, which can lag behind the skins the manager has
    // recorded. A gambler without a body still takes an entry, so the list stays one entry a
    // gambler.
    static std::vector<std::string> Bodies() {
        std::vector<std::string> bodies;
        for (const GamblerCharacter* gambler : Gamblers().GetGamblersByType(GamblerType::DefaultGambler))
            bodies.push_back(gambler->BodyID().value_or(""));
        return bodies;
    }
    static const std::string& Shown() { return Shop().FloorPanel().Data().MapId; }
};

TEST_F(CosmeticsTest, OpeningCountsTheWornSkinsAndRaisesOnlyWhileAGamblerIsLeftUndressed) {
    Open({.Regulars = 3, .Worn = {"lou", "tourist", "lou"}, .Unlocked = {"lou", "tourist"}});
    int refused = 0;
    Shop().Keep(Shop()._onGamblerCapacityReached.Subscribe([&refused] { ++refused; }));
    EXPECT_EQ(Shop().SkinCountText().Text(), "3 / 3");
    EXPECT_EQ(Capsule("lou"), 2);
    EXPECT_EQ(Capsule("tourist"), 1);

    Press("skin.lou");
    // All 3 gamblers are spoken for, 2 in lou and 1 in tourist, so there is no room for this
    // raise.
    Press("cosmetics.plus");
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(Capsule("lou"), 2);

    Press("skin.tourist");
    Press("cosmetics.minus");
    // The capsule reads 0 either way; only the table tells a removed entry from one kept at 0.
    EXPECT_FALSE(Shop().Distribution().contains("tourist")) << "a count of 0 stays in the table";
    EXPECT_EQ(Capsule("tourist"), 0);
    Press("cosmetics.minus");
    EXPECT_EQ(Shop().DistributedTotal(), 2) << "lowering an absent skin changed something";
    Press("skin.lou");
    Press("cosmetics.plus");
    EXPECT_EQ(Capsule("lou"), 3);
    EXPECT_EQ(Shop().SkinCountText().Text(), "3 / 3");
    EXPECT_EQ(refused, 1);
}

TEST_F(CosmeticsTest, WithNoGamblerTheCountReadsNoughtOfNoughtAndEveryRaiseIsRefused) {
    Open({.Regulars = 0, .Worn = {}});
    int refused = 0;
    Shop().Keep(Shop()._onGamblerCapacityReached.Subscribe([&refused] { ++refused; }));
    EXPECT_EQ(Shop().SkinCountText().Text(), "0 / 0");
    Press("skin.lou");
    Press("cosmetics.plus");
    Press("cosmetics.plus");
    EXPECT_EQ(refused, 2);
    // A refused raise must not leave lou behind with a count of 0 either.
    EXPECT_THAT(Shop().Distribution(), IsEmpty());
}

TEST_F(CosmeticsTest, AHeldPlusRaisesAtOnceAndEveryTenthOfASecondUntilReleased) {
    Open({.Regulars = 20, .Worn = {}});
    // Opening counts what the gamblers wear; the reset makes the counts below start from 0.
    Press("cosmetics.reset");
    Press("skin.lou");
    Press("cosmetics.plus");
    EXPECT_EQ(Capsule("lou"), 1) << "a tap is one raise";
    Run(0.5f);
    EXPECT_EQ(Capsule("lou"), 1);

    HoldDown("cosmetics.plus");
    // HoldDown runs no frame, so this raise comes from the pointer going down, not from the
    // repeat.
    EXPECT_EQ(Capsule("lou"), 2) << "the first step is at once";
    // Repeats fall at 0.1, 0.2 and 0.3 seconds, taking 2 to 5. Ending between two of them keeps
    // frame rounding out of the count.
    Run(0.35f);
    EXPECT_EQ(Capsule("lou"), 5);
    Find("cosmetics.plus")->PointerUp(true);
    Run(0.5f);
    EXPECT_EQ(Capsule("lou"), 5);
}

// A held plus whose release never arrives must not go on counting once the shop, or the panel, shows something else.
TEST_F(CosmeticsTest, AHeldPlusStopsWhenTheShopClosesOrThePanelShowsAnotherSkinOrAFloor) {
    struct Case {
        std::string_view Name;
        // Empty: the panel is hidden by the shop itself.
        std::string_view Press;
    };
    const std::vector<Case> cases{
        {"close", "cosmetics.continue"},
        {"floor", "cosmetics.floor.next"},
        {"skin", "skin.tourist"},
        {"hidden", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        Open({.Regulars = 20, .Worn = {}, .Unlocked = {"lou", "tourist"}});
        Press("cosmetics.reset");
        Press("skin.lou");
        HoldDown("cosmetics.plus");
        // Long enough for the raise at once and the one at 0.1 seconds, hence 2, but not for the
        // next at 0.2.
        Run(0.15f);
        const int held = Shop().DistributedTotal();
        EXPECT_EQ(held, 2);
        if (test.Press.empty())
            Shop().UpdateInfoPanel(nullptr);
        else
            Press(test.Press);
        // A repeat still alive would add about ten here, and 20 gamblers leave room for them, so
        // an unchanged count means it stopped and did not just reach the limit.
        Run(1.f);
        EXPECT_FALSE(Shop().InfoPanel().IsRepeating());
        // Closing empties the table, so held no longer applies: an entry found here would have
        // been counted in after the close.
        if (test.Name == "close") {
            EXPECT_THAT(Shop().Distribution(), IsEmpty()) << "counted into a closed shop";
        } else {
            EXPECT_EQ(Shop().DistributedTotal(), held);
            EXPECT_THAT(Shop().Distribution(), ElementsAre(std::pair<const std::string, int>{"lou", held}));
        }
    }
}

TEST_F(CosmeticsTest, ResetAndCloseForgetOnlyTheRegularGamblersSkins) {
    Open({.Regulars = 2, .Whales = 1, .Worn = {"tourist", "tourist"}, .Unlocked = {"lou", "tourist"}});
    // Open saved no skin for the whale, so the one it wears was given by the game. The test
    // remembers it and compares.
    ASSERT_EQ(Gamblers().GetCurrentUsedSkinCountForGambler(GamblerType::WhaleGambler), 1);
    const std::vector<std::string> whale = Gamblers().GetCurrentUsedSkinsForGambler(GamblerType::WhaleGambler);

    Press("cosmetics.reset");
    EXPECT_THAT(Shop().Distribution(), IsEmpty());
    EXPECT_EQ(Shop().SkinCountText().Text(), "0 / 2");
    EXPECT_EQ(Gamblers().GetCurrentUsedSkinCountForGambler(GamblerType::DefaultGambler), 0);
    EXPECT_EQ(Gamblers().GetCurrentUsedSkinsForGambler(GamblerType::WhaleGambler), whale) << "reset";

    Press("skin.lou");
    // Only one of the two regulars is given a skin here. Closing dresses the other as well, so the
    // used count below is 2, not 1.
    Press("cosmetics.plus");
    Press("cosmetics.continue");
    EXPECT_EQ(Gamblers().GetCurrentUsedSkinsForGambler(GamblerType::WhaleGambler), whale) << "close";
    EXPECT_EQ(Gamblers().GetCurrentUsedSkinCountForGambler(GamblerType::DefaultGambler), 2);

    // And a restart still knows what the whale wears.
    Launch();
    EXPECT_EQ(GamblerManager::Instance().GetCurrentUsedSkinsForGambler(GamblerType::WhaleGambler), whale);
}

TEST_F(CosmeticsTest, ClosingDressesTheGamblersInTableOrderAndTheRestInOwnedSkins) {
    struct Case {
        int Regulars;
        // Raised in this order. With tourist before lou, a table sorted by name would dress lou,
        // lou, tourist and fail the first case.
        std::vector<std::pair<std::string, int>> Raises;
        std::vector<std::string> Expected;
    };
    const std::vector<Case> cases{
        {3, {{"tourist", 1}, {"lou", 2}}, {"tourist", "lou", "lou"}},
        // An empty table: every gambler takes an owned skin, and only tourist is owned besides lou.
        {4, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Regulars);
        Open({.Regulars = test.Regulars, .Worn = {}, .Unlocked = {"lou", "tourist"}});
        Press("cosmetics.reset");
        for (const auto& [skin, count] : test.Raises) {
            Press("skin." + skin);
            for (int index = 0; index < count; ++index)
                Press("cosmetics.plus");
        }
        Press("cosmetics.continue");
        const std::vector<std::string> dressed = Gamblers().GetCurrentUsedSkinsForGambler(GamblerType::DefaultGambler);
        ASSERT_EQ(dressed.size(), std::size_t(test.Regulars));
        // The manager's list is complete right after the close, while the bodies may change later,
        // so they get up to 5 seconds to match it.
        ASSERT_TRUE(RunUntil([&dressed] { return Bodies() == dressed; }, 5.f)) << "the gamblers never changed";
        const std::vector<std::string> bodies = Bodies();
        if (!test.Expected.empty()) {
            EXPECT_EQ(bodies, test.Expected);
        }
        for (const std::string& body : bodies)
            EXPECT_TRUE(body == "lou" || body == "tourist") << body << " is not owned";
    }
}

TEST_F(CosmeticsTest, AnExactBalanceBuysASkinOrAFloorOnceAndLessBuysNothing) {
    struct Case {
        std::string_view Item;
        Money Balance;
        bool Bought;
    };
    // The pirate costs 25 and the parquet 120. Each is tried at the exact price and at one less,
    // which catches a comparison off by one.
    for (const Case& test :
         {Case{"skin", 25, true}, Case{"skin", 24, false}, Case{"floor", 120, true}, Case{"floor", 119, false}}) {
        SCOPED_TRACE(fmt::format("{} with {}", test.Item, test.Balance));
        Open({.Cosmetic = test.Balance});
        int refused = 0;
        Shop().Keep(Shop()._onInsufficientFunds.Subscribe([&refused] { ++refused; }));
        if (test.Item == "skin")
            Press("skin.pirate");
        else
            Press("cosmetics.floor.next");
        ASSERT_TRUE(Find("cosmetics.unlock"));
        Press("cosmetics.unlock");
        const bool owned =
            test.Item == "skin" ? Gamblers().IsSkinUnlocked("pirate") : TileManager::Instance().IsMapUnlocked(kParquet);
        EXPECT_EQ(owned, test.Bought);
        EXPECT_EQ(Balance(), test.Bought ? 0 : test.Balance);
        EXPECT_EQ(refused, test.Bought ? 0 : 1);
        // Bought, the panel shows it owned: nothing is left to pay twice.
        EXPECT_EQ(Find("cosmetics.unlock") == nullptr, test.Bought);
        EXPECT_EQ(Shop().InfoPanel().Data().IsLocked, !test.Bought);
        EXPECT_EQ(TileManager::Instance().GetActiveMapID(), std::string(kCarpet)) << "buying laid the floor";
    }
}

TEST_F(CosmeticsTest, FloorsGoRoundBothWaysAndOnlyTheSelectButtonLaysOne) {
    Open({.Cosmetic = 500});
    TileManager& tiles = TileManager::Instance();
    EXPECT_EQ(Shown(), kCarpet);
    EXPECT_TRUE(Shop().FloorPanel().Data().IsMapSelected);
    // The carpet is the first design, so one step back wraps round to the last, and one step
    // forward wraps to the first again.
    Press("cosmetics.floor.previous");
    EXPECT_EQ(Shown(), kDeco);
    Press("cosmetics.floor.next");
    EXPECT_EQ(Shown(), kCarpet);
    Press(fmt::format("cosmetics.floor.dot.{}", kParquet));
    EXPECT_EQ(Shown(), kParquet);
    EXPECT_FALSE(Shop().InfoPanel().Data().IsGamblerSkin);
    EXPECT_TRUE(Shop().InfoPanel().Data().IsLocked);
    EXPECT_FALSE(Find("cosmetics.floor.select")) << "a locked floor offers to be laid";

    Press("cosmetics.unlock");
    EXPECT_FALSE(Shop().FloorPanel().Data().IsMapSelected);
    Press("cosmetics.floor.select");
    // The new ground may take some frames to arrive, and there may be no controller until then, so
    // the pointer is checked before its name is read.
    ASSERT_TRUE(RunUntil([&tiles] {
        const TileMapController* shown = tiles.ActiveTileMapController();
        return shown && shown->Object().Name() == "CasinoGround_Parquet";
    }));
    EXPECT_EQ(tiles.GetActiveMapID(), std::string(kParquet));
    EXPECT_FALSE(Find("cosmetics.floor.select")) << "the floor in use offers to be laid again";

    // Every design has its picture, and only the browsed one shows.
    const CasinoFloorPanelView& view = Shop().FloorPanel().View();
    EXPECT_EQ(view.PreviewCount(), tiles.GetAllCasinoGroundData().size());
    ASSERT_TRUE(view.ShownPreview());
    EXPECT_TRUE(view.ShownPreview()->IsActiveSelf());

    Press("cosmetics.continue");
    Launch();
    // Open saved the carpet as the active floor, so finding the parquet here means the game saved
    // the change itself.
    EXPECT_EQ(TileManager::Instance().GetActiveMapID(), std::string(kParquet));
}

// The hint and the info panel take the same place: never both, never neither.
TEST_F(CosmeticsTest, TheHintShowsOnlyWhileTheInfoPanelIsHidden) {
    Open({});
    const auto shows = [](const Component& part) { return part.Object().IsActiveInHierarchy(); };
    // Each call checks both parts, the panel against the opposite of the hint, so showing both
    // fails and so does showing neither.
    const auto expectHint = [&shows](bool hint, std::string_view after) {
        EXPECT_EQ(shows(Shop().Hint()), hint) << after;
        EXPECT_EQ(shows(Shop().InfoPanel().View()), !hint) << after;
    };
    expectHint(true, "opening");
    Press("skin.lou");
    expectHint(false, "a skin");
    Press("cosmetics.floor.next");
    expectHint(false, "a floor");
    Press("cosmetics.continue");
    // The panel with this button is still there under the closed shop, so no walk through the hub
    // is needed. The floor browsed before must not bring the info panel back.
    Press("poop.skins");
    ASSERT_TRUE(Top<SkinCustomizePopup>());
    expectHint(true, "opening again");
    Press("skin.wizard");
    expectHint(false, "a locked skin");
}

TEST_F(CosmeticsTest, ALockedSkinShowsItsPriceAndRarityWithTheMysteryIcon) {
    Open({});
    Press("skin.wizard");
    const SkinInfoPanelView& panel = Shop().InfoPanel().View();
    // The first field changes its meaning with ownership: the price, 60, for the locked wizard,
    // and the name for lou below.
    EXPECT_EQ(panel.TextField(0).Text(), CosmeticPriceText(60));
    EXPECT_EQ(panel.TextField(1).Text(), "Legendary");
    EXPECT_FALSE(panel.TextField(2).Object().IsActiveSelf()) << "an empty entry shows";
    EXPECT_EQ(panel.IconImage().Art.Address(), panel._defaultIcon);
    Press("skin.lou");
    EXPECT_EQ(panel.TextField(0).Text(), "Lou");
    EXPECT_EQ(panel.IconImage().Art.Address(), "gamblers/lou/preview");
}

} // namespace
} // namespace velmora
