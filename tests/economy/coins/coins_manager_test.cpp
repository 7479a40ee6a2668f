/*
 * Runs the coin manager inside a launched game and follows money from a payout to the wallet. An
 * amount is broken into coins of known kinds; what fits under the cap lies on the floor as pooled
 * coins behind handles, and the rest is credited at once, so several tests compare balance plus
 * floor value with the amount paid. Collecting a coin empties its handle, credits its currency and
 * shows a label; a Step is needed between spawning and collecting. Other tests cover saving, the
 * reboot, hover upgrades, label placement and drawing order.
 */
#include "core/display/graphics_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/data/data_node.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/text/world_text.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

#include <set>

namespace velmora {
namespace {

using testing::ElementsAre;

CoinAssetData Denomination(int id, CoinType type, Money value, std::string reference = "Coin") {
    CoinAssetData kind;
    kind.DatabaseID = id;
    kind.TemplateReference = std::move(reference);
    // Going through JSON gives the traits the same parser as the coin settings. Doubled braces are
    // fmt's escape for one brace, and the currency is written as its number.
    kind.Traits = DataNode::Parse(fmt::format(R"({{"SingleCurrencyTrait": {{"TargetCurrency":
                                              {{"CoinType": {}, "Amount": {}}}}}}})",
                                              static_cast<int>(type), value))
                      .As<TraitSet<SingleCurrencyTrait, MultipleCurrencyTrait>>();
    return kind;
}

class Coins : public GameTest {
protected:
    void SetUp() override {
        Launch();
        EnterFloor();
        Step();
    }

    static CoinsManager& Manager() { return CoinsManager::Instance(); }
    static Money Balance(CoinType type) { return CurrencyManager::Instance().GetCurrencyAmount(type); }
    // The trait pointer is used without a check, so this fits floors where the coins of the given
    // type carry a single currency.
    static Money ValueOnFloor(CoinType type) {
        Money sum = 0;
        for (const Handle<Coin>& coin : Manager().GetActiveCoins(type))
            sum += coin->CoinData().GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount;
        return sum;
    }
    static int ShownLabels() {
        int shown = 0;
        for (CoinCollectFeedback* label : Scene::Current().Root().GetAllInChildren<CoinCollectFeedback>())
            shown += label->Object().IsActiveSelf() ? 1 : 0;
        return shown;
    }
    static std::vector<std::pair<Money, Money>> Breakdown(CoinType type, Money amount) {
        std::vector<std::pair<Money, Money>> runs;
        for (const CoinRun& run : Manager().GetCoinAssetsToSpawnByAmount(type, amount))
            runs.emplace_back(run.Kind->GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount, run.Count);
        return runs;
    }
};

TEST_F(Coins, TheGameHasCoinsOfEveryCurrencyThatLookApartAndABadFileNamesItsField) {
    std::set<std::string_view> looks;
    for (const CoinAssetData& kind : Manager().Settings().Kinds) {
        EXPECT_TRUE(kind.Sprite) << kind.DatabaseID;
        EXPECT_TRUE(looks.insert(kind.Sprite.Address()).second) << kind.DatabaseID;
    }
    // Every currency can pay out any whole amount, and a new game's first coins are worth one.
    for (const CoinType type : {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic})
        EXPECT_EQ(Manager().GetLevelOfCoin(type, 1), 0);

    // Returns the parser's message, or an empty string when the JSON is accepted; the substring
    // checks then fail, so bad input that parses is noticed too.
    const auto problem = [](std::string_view json) {
        try {
            DataNode::Parse(json).As<CoinsSettings>();
        } catch (const DataError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_THAT(problem(R"({"Kinds": [{"DatabaseID": 1, "Traits": {"SingleCurrencyTrait": {"TargetCurrency":
                           {"CoinType": "Gold", "Amount": 0}}}}]})"),
                testing::HasSubstr("SingleCurrencyTrait: needs an amount"));
    EXPECT_THAT(problem(R"({"Kinds": [{"DatabaseID": 1, "Traits": {}}, {"DatabaseID": 1, "Traits": {}}]})"),
                testing::HasSubstr("Kinds"));
    EXPECT_THAT(problem(R"({"MaxCoinsOnScreen": "many"})"), testing::HasSubstr("MaxCoinsOnScreen"));
}

TEST_F(Coins, ThePayoutIsBrokenGreedilyIntoRunsOfOneKind) {
    Manager().SetCoinAssets({Denomination(1, CoinType::Gold, 10), Denomination(2, CoinType::Gold, 100),
                             Denomination(3, CoinType::Gold, 1), Denomination(4, CoinType::Poop, 10)});
    using Runs = std::vector<std::pair<Money, Money>>;
    // Each kind takes as many coins as fit before the next smaller one: 345 leaves 45 after three
    // hundreds and 5 after four tens. A kind that fits zero times gets no run, as with kMaxMoney
    // below, which ends in 07 and skips the tens.
    EXPECT_EQ(Breakdown(CoinType::Gold, 345), (Runs{{100, 3}, {10, 4}, {1, 5}}));
    EXPECT_EQ(Breakdown(CoinType::Gold, 0), Runs{});
    EXPECT_EQ(Breakdown(CoinType::Gold, -5), Runs{});
    EXPECT_EQ(Breakdown(CoinType::RAM, 50), Runs{});
    // Below the smallest coin nothing is left to show: the remainder is dropped.
    EXPECT_EQ(Breakdown(CoinType::Poop, 345), (Runs{{10, 34}}));
    EXPECT_EQ(Breakdown(CoinType::Poop, 9), Runs{});
    // Billions of coins are one entry, not billions.
    EXPECT_EQ(Breakdown(CoinType::Gold, kMaxMoney), (Runs{{100, kMaxMoney / 100}, {1, 7}}));
    // A level is the rank of a coin's value within its currency, counted from 0 for the smallest;
    // a value that no kind has gives -1.
    EXPECT_EQ(Manager().GetLevelOfCoin(CoinType::Gold, 100), 2);
    EXPECT_EQ(Manager().GetLevelOfCoin(CoinType::Gold, 1), 0);
    EXPECT_EQ(Manager().GetLevelOfCoin(CoinType::Gold, 7), -1);
}

TEST_F(Coins, AHugePayoutFillsTheFloorToTheCapAndCreditsTheRestInOneExactSum) {
    const Money before = Balance(CoinType::Gold);
    const Money amount = Money{1} << 62;
    // The returned handles cover the coins on the floor. The value of the others reaches the
    // wallet within the same call, without a Step.
    const std::vector<Handle<Coin>> spawned = Manager().SpawnCoinsByAmount(CoinType::Gold, amount, {1.f, 2.f});

    EXPECT_EQ(spawned.size(), 500u);
    EXPECT_EQ(Manager().CoinCount(), 500);
    // Nothing is lost between what lies on the floor and what went straight to the wallet.
    EXPECT_EQ(Balance(CoinType::Gold) - before + ValueOnFloor(CoinType::Gold), amount);
    // One label for what went past the cap, not one for each coin or each kind of coin.
    EXPECT_EQ(ShownLabels(), 1);

    // The wallet saturates instead of wrapping.
    Manager().SpawnCoinsByAmount(CoinType::Gold, kMaxMoney, {});
    // The floor is still full, so the whole second payout goes on top of a balance above zero, and
    // the sum would pass the largest value.
    EXPECT_EQ(Balance(CoinType::Gold), kMaxMoney);
    EXPECT_EQ(Manager().CoinCount(), 500);
}

TEST_F(Coins, VipTokensLieOnTheFloorPastTheCapButOnlySoFar) {
    for (int i = 0; i < 500; ++i)
        Manager().SpawnCoinByID(0, {});
    ASSERT_EQ(Manager().CoinCount(), 500);
    const Money gold = Balance(CoinType::Gold);
    const Money ram = Balance(CoinType::RAM);

    Manager().SpawnCoinsByAmount(CoinType::Gold, 3, {});
    EXPECT_EQ(Balance(CoinType::Gold), gold + 3);
    EXPECT_EQ(Manager().CoinCount(), 500);

    EXPECT_EQ(Manager().SpawnCoinsByAmount(CoinType::RAM, 3, {}).size(), 3u);
    EXPECT_EQ(Balance(CoinType::RAM), ram);
    EXPECT_EQ(Manager().CoinCount(), 503);

    const int over = Manager().Settings().MaxRamCoinsOverCap;
    // The three tokens already past the cap count towards MaxRamCoinsOverCap, so the floor ends at
    // 500 + over, not 503 + over. The payout is larger than the room left, and the surplus is
    // credited. The + 3 in the sum stands for those first tokens, which still lie on the floor.
    const Money big = Money{25} * (over + 40);
    Manager().SpawnCoinsByAmount(CoinType::RAM, big, {});
    EXPECT_EQ(Manager().CoinCount(), 500 + over);
    EXPECT_EQ(Balance(CoinType::RAM) - ram + ValueOnFloor(CoinType::RAM), big + 3);
}

TEST_F(Coins, ACoinWhoseTemplateFailsToLoadIsCreditedNotLost) {
    LogCapture log;
    Manager().SetCoinAssets(
        {Denomination(1, CoinType::Gold, 1), Denomination(2, CoinType::Gold, 10, "NoSuchCoinTemplate")});
    // Templates load while frames pass. Waiting until kind 1 is ready and the failure of kind 2 is
    // logged lets the payout meet both in their final state.
    ASSERT_TRUE(RunUntil([&log] { return Manager().GetCachedTemplate(1) && log.Contains("coinID: 2"); }, 5.f));
    const Money before = Balance(CoinType::Gold);

    // 35 splits into three coins of 10 and five of 1. The tens have no template and are credited
    // at once, 30 in all, while the ones are spawned. SpawnCoinByID follows the same rule: an
    // empty handle and 10 more in the wallet.
    EXPECT_EQ(Manager().SpawnCoinsByAmount(CoinType::Gold, 35, {}).size(), 5u);
    EXPECT_EQ(Balance(CoinType::Gold), before + 30);
    EXPECT_FALSE(Manager().SpawnCoinByID(2, {}));
    EXPECT_EQ(Balance(CoinType::Gold), before + 40);
}

TEST_F(Coins, ACoinIsCollectedOnceAndNotInTheFrameItAppeared) {
    const Money before = Balance(CoinType::Gold);
    Handle<Coin> coin = Manager().SpawnCoinByID(1, {});
    ASSERT_TRUE(coin);
    // The click that collects the coin empties the handle, so the test keeps a reference to the
    // coin itself and can send it one more click. That extra click must add nothing to the 5 that
    // kind 1 is worth.
    IInteractable& clicked = *coin;
    clicked.OnClicked();
    EXPECT_EQ(Balance(CoinType::Gold), before);
    EXPECT_TRUE(clicked.IsInteractable());

    Step();
    clicked.OnClicked();
    clicked.OnClicked();
    EXPECT_EQ(Balance(CoinType::Gold), before + 5);
    EXPECT_FALSE(coin);
    EXPECT_EQ(Manager().CoinCount(), 0);
    EXPECT_EQ(Manager().CollectCount(CoinType::Gold), 1);
    EXPECT_EQ(ShownLabels(), 1);

    // The pooled coin comes back as a new one, and the old handle stays empty.
    Handle<Coin> next = Manager().SpawnCoinByID(0, {});
    EXPECT_TRUE(next);
    EXPECT_FALSE(coin);
}

TEST_F(Coins, ACountBonusAppliesToTheOneCollectThatFollowsSoManyOthers) {
    // After 4 collects the next one is multiplied by 10, then the count starts over: the fifth
    // coin of 5 credits 50 and the sixth 5 again.
    Manager().SetCollectionMultiplier(CoinType::Gold, 4, 10);
    std::vector<Money> credited;
    for (int i = 0; i < 6; ++i) {
        Handle<Coin> coin = Manager().SpawnCoinByID(1, {});
        Step();
        const Money before = Balance(CoinType::Gold);
        coin->Collect();
        credited.push_back(Balance(CoinType::Gold) - before);
    }
    EXPECT_THAT(credited, ElementsAre(5, 5, 5, 5, 50, 5));

    // A reboot starts the counts again and keeps the bonus; a full reset drops it.
    Manager().OnEnteredReboot();
    EXPECT_EQ(Manager().CollectCount(CoinType::Gold), 0);
    // Four increments bring the count to the point where the next collect earns the bonus, so the
    // multiplier reads 10 while the bonus is kept and 1 once ResetEntity has dropped it.
    for (int i = 0; i < 4; ++i)
        Manager().IncrementCoinCollectCount(CoinType::Gold);
    EXPECT_EQ(Manager().GetCollectionMultiplier(CoinType::Gold), 10);
    Manager().ResetEntity();
    for (int i = 0; i < 4; ++i)
        Manager().IncrementCoinCollectCount(CoinType::Gold);
    EXPECT_EQ(Manager().GetCollectionMultiplier(CoinType::Gold), 1);
}

TEST_F(Coins, AMultipleCurrencyCoinCreditsEveryEntryWithALabelEach) {
    const Money gold = Balance(CoinType::Gold);
    const Money poop = Balance(CoinType::Poop);
    Handle<Coin> golden = Manager().SpawnCoinByID(15, {});
    Step();
    golden->Collect();
    EXPECT_EQ(Balance(CoinType::Gold), gold + 500);
    EXPECT_EQ(Balance(CoinType::Poop), poop + 25);
    EXPECT_EQ(ShownLabels(), 2);
    EXPECT_TRUE(golden.Get() == nullptr);
}

TEST_F(Coins, EightLabelsOfATypeAtOnceAndTheyComeBack) {
    // Each round takes one Step, so the earlier labels are still up when the ninth coin is
    // collected, and the count stays at the limit of eight.
    for (int i = 0; i < 9; ++i) {
        Handle<Coin> coin = Manager().SpawnCoinByID(0, {});
        Step();
        coin->Collect();
    }
    EXPECT_EQ(ShownLabels(), 8);
    Run(1.5f);
    EXPECT_EQ(ShownLabels(), 0);

    GraphicsManager::Instance().SetCoinCollectFeedbackActiveness(false);
    const Money before = Balance(CoinType::Gold);
    Handle<Coin> coin = Manager().SpawnCoinByID(0, {});
    Step();
    coin->Collect();
    EXPECT_EQ(ShownLabels(), 0);
    EXPECT_EQ(Balance(CoinType::Gold), before + 1);
}

TEST_F(Coins, ALabelReadsThePlusAmountAndGrowsOnlyTowardsTwoToThe31) {
    struct Case {
        CoinType Type;
        Money Amount;
        std::string Text;
        float Size;
    };
    // The sizes fit a linear growth from 20 to 40 that ends at an amount of 2^31. 2^30 is half way
    // and gives 30, 2500 adds about 0.00002, and kMaxMoney stays at 40.
    for (const Case& test : std::vector<Case>{{CoinType::Gold, 15, "+ 15", 20.f},
                                              {CoinType::Poop, 2500, "+ 2.5K", 20.f},
                                              {CoinType::Gold, Money{1} << 30, "+ 1.07B", 30.f},
                                              {CoinType::Cosmetic, kMaxMoney, "+ 9223.37Q", 40.f}}) {
        CoinCollectFeedback* label = Manager().SpawnCollectFeedback(test.Type, test.Amount, {});
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Text().Text(), test.Text);
        EXPECT_NEAR(label->FontSize(), test.Size * CoinCollectFeedback::kArtPixelsPerSize, 0.001f) << test.Amount;
    }
}

// Labels that show together are read together: whatever brings them, each rests clear of every other, near where it
// came from, and keeps its own text. A payout credited at once at the cap is one number, not one for each coin kind.
TEST_F(Coins, LabelsThatShowTogetherRestApartNearWhereTheyCameFrom) {
    struct Case {
        const char* Name;
        std::function<void()> Show;
        std::multiset<std::string> Texts;
    };
    // The coins are spawned first, share one Step and are then collected without another, so their
    // labels start together and compete for the same room.
    const auto collectAt = [this](std::vector<std::pair<int, Vec2>> coins) {
        std::vector<Handle<Coin>> spawned;
        for (const auto& [kind, at] : coins)
            spawned.push_back(Manager().SpawnCoinByID(kind, at));
        Step();
        for (Handle<Coin>& coin : spawned)
            coin->Collect();
    };
    const std::vector<Case> cases{
        {"eight gold coins picked up in one spot",
         [&] {
             collectAt(std::vector(8, std::pair{2, Vec2{}}));
         },
         std::multiset<std::string>{"+ 25", "+ 25", "+ 25", "+ 25", "+ 25", "+ 25", "+ 25", "+ 25"}},
        {"a sweep over coins lying side by side",
         [&] {
             collectAt({{2, {0.f, 0.f}},
                        {4, {0.15f, 0.05f}},
                        {1, {0.3f, 0.f}},
                        {3, {0.45f, -0.05f}},
                        {0, {0.6f, 0.f}},
                        {2, {0.75f, 0.05f}}});
         },
         {"+ 25", "+ 500", "+ 5", "+ 100", "+ 1", "+ 25"}},
        {"coins of several currencies, one of them of two",
         [&] {
             collectAt({{2, {}}, {15, {}}, {15, {0.1f, 0.f}}});
         },
         {"+ 25", "+ 500", "+ 25", "+ 500", "+ 25"}},
        {"neighbouring machines paying at the cap",
         [] {
             // A cap of 1, used up by a coin far away, leaves no room on the floor. Each of the
             // three payouts is then credited in full and brings one label with its whole amount.
             Manager().SetMaxCoinsOnScreen(1);
             Manager().SpawnCoinByID(0, {20.f, 20.f});
             Manager().SpawnCoinsByAmount(CoinType::Gold, 735, {0.f, 0.f});
             Manager().SpawnCoinsByAmount(CoinType::Gold, 680, {0.8f, 0.f});
             Manager().SpawnCoinsByAmount(CoinType::Gold, 31, {-0.6f, 0.2f});
         },
         {"+ 735", "+ 680", "+ 31"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        test.Show();
        // Risen and popped in.
        Run(0.4f);
        std::vector<Rect> shown;
        std::multiset<std::string> texts;
        for (CoinCollectFeedback* label : Scene::Current().Root().GetAllInChildren<CoinCollectFeedback>()) {
            if (!label->Object().IsActiveSelf())
                continue;
            // Text bounds are in art pixels before the object's scale, so both conversions are
            // needed to get world units.
            const Vec2 size = label->Text().Bounds().Size() * label->Object().LocalScale() / kPixelsPerUnit;
            // A label without area would overlap nothing and pass the checks below unnoticed.
            ASSERT_GT(size.x * size.y, 0.f);
            shown.push_back(Rect::FromCenter(label->Object().Position(), size));
            texts.insert(label->Text().Text());
        }
        EXPECT_EQ(texts, test.Texts);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_LT(Distance(shown[i].Center(), {0.3f, 0.5f}), 3.f) << texts.size() << " labels, the " << i << "th";
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].Overlaps(shown[j])) << "the " << i << "th and " << j << "th";
        }
        // The labels must be gone before the next situation, or they would be counted with its
        // own.
        Run(1.5f);
        ASSERT_EQ(ShownLabels(), 0);
        Manager().SetMaxCoinsOnScreen(500);
    }
}

// Labels show where the player reads them: those collected right under the counters, on a button of the HUD or at
// the window's corner step out from under the HUD and off its edges to the nearest free room, each clear of the
// others; under the open shop, which covers the floor, they stay out of sight with the floor there.
TEST_F(Coins, LabelsShowClearOfTheHudOrStayHiddenUnderAWindowOverTheFloor) {
    HudManager& hud = HudManager::Instance();
    hud.ChangeHudState(HudState::Normal);
    Run(0.5f);
    const Camera& camera = Camera::Main();
    Ui& ui = Ui::Current();
    // Finds a box by its object's name or by the Id of a control on it. The callers use the result
    // without a check, so each name has to exist in the HUD.
    const auto box = [&hud](std::string_view name) -> const ui::Box* {
        for (const ui::Box* each : hud.Object().GetAllInChildren<ui::Box>()) {
            const ui::Control* control = each->GetElement<ui::Control>();
            if (each->Object().Name() == name || (control && control->Id() == name))
                return each;
        }
        return nullptr;
    };
    const auto toWorld = [&](Vec2 canvas) { return camera.ScreenToWorld(ui.CanvasToScreen(canvas)); };
    // World heights grow upward and canvas heights downward, so the converted corners swap places
    // vertically. Min and Max put them in order again; without that the rectangle would be inside
    // out and the overlap checks meaningless.
    const auto toCanvas = [&](const Rect& world) {
        const Vec2 a = ui.ScreenToCanvas(camera.WorldToScreen(world.min));
        const Vec2 b = ui.ScreenToCanvas(camera.WorldToScreen(world.max));
        return Rect{Min(a, b), Max(a, b)};
    };
    // Spot is a function because the place is worked out when the situation runs, after the shop
    // has been opened where it is needed.
    struct Case {
        const char* Name;
        std::function<Vec2()> Spot;
        bool Shop = false;
    };
    const std::vector<Case> cases{
        // A label rises half a unit and stands nearly a unit tall: at rest the first all but touches the counter.
        {"right under the gold counter",
         [&] {
             // max.y is the counter's lower edge on the canvas. One world unit below it, a label
             // that rises by 0.5 and stands nearly 0.5 above its centre ends just short of that
             // edge.
             const Rect counter = box("GoldCounter")->CanvasBounds();
             return toWorld({counter.Center().x, counter.max.y}) - Vec2{0.f, 1.f};
         }},
        {"on the ledger's button", [&] { return toWorld(box("info.open")->CanvasBounds().Center()); }},
        {"on the pause button at the window's corner",
         [&] { return toWorld(box("hud.pause")->CanvasBounds().Center()); }},
        {"in the middle of the open shop", [&] { return toWorld(box("SideHub")->CanvasBounds().Center()); }, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        // Nothing closes the shop again, so this has to stay the last situation; the others need
        // the floor in view.
        if (test.Shop) {
            hud.SideHub().OpenPanel();
            Run(1.f);
        }
        const Vec2 spot = test.Spot();
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(Manager().SpawnCollectFeedback(CoinType::Gold, 25, spot), nullptr);
        Run(0.4f);
        std::vector<Rect> shown;
        for (CoinCollectFeedback* label : Scene::Current().Root().GetAllInChildren<CoinCollectFeedback>())
            if (label->Object().IsActiveSelf())
                shown.push_back(toCanvas(
                    Rect::FromCenter(label->Object().Position(), label->Text().Bounds().Size() / kPixelsPerUnit)));
        ASSERT_EQ(shown.size(), 4u);
        const Rect canvas{{}, ui.CanvasSize()};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i].Overlaps(shown[j])) << "the " << i << "th and " << j << "th";
            // Behind the shop the labels are out of sight, so here they only have to stay within
            // 400 canvas units of the spot and apart from each other.
            if (test.Shop) {
                EXPECT_LT(Distance(shown[i].Center(), ui.ScreenToCanvas(camera.WorldToScreen(spot))), 400.f);
                continue;
            }
            EXPECT_TRUE(canvas.Contains(shown[i])) << "the " << i << "th";
            for (const Rect& drawn : ui.DrawnRects())
                // What spans the whole canvas is a catcher or a dim, not a thing a label hides behind; a pixel or two
                // is an outline touching, as the overlap check allows.
                EXPECT_FALSE(drawn.Grown(-2.f).Overlaps(shown[i]) && !drawn.Contains(canvas))
                    << "the " << i << "th under the UI at " << drawn.min.x << ", " << drawn.min.y;
        }
        Run(1.5f);
        ASSERT_EQ(ShownLabels(), 0);
    }
}

TEST_F(Coins, MultiplyClampSaturates) {
    EXPECT_EQ(Coin::MultiplyClamp(Money{1} << 62, 4), kMaxMoney);
    EXPECT_EQ(Coin::MultiplyClamp(kMaxMoney, 1), kMaxMoney);
    EXPECT_EQ(Coin::MultiplyClamp(kMaxMoney, 0), 0);
    EXPECT_EQ(Coin::MultiplyClamp(5, 3), 15);
}

TEST_F(Coins, HoveringCollectsTheDenominationsThatTheUpgradeReaches) {
    const CoinsManager& coins = Manager();
    const auto hovered = [&coins](int kindId, int hoverLevel, int poopLevel) {
        const CoinAssetData& kind = *coins.GetCoinAssetByID(kindId);
        const auto* single = kind.GetTrait<SingleCurrencyTrait>();
        const int level =
            single ? coins.GetLevelOfCoin(single->TargetCurrency.CoinType, single->TargetCurrency.Amount) : -1;
        return IsCollectedByHover(kind, level, hoverLevel, poopLevel);
    };
    // A gold coin is collected when its level is below the hover level: 1 reaches kind 0, and 2
    // also kind 1 but not kind 2. Poop, and the coin that contains it, depends on the second
    // upgrade and ignores the first. Kinds 20 and 30 stay out of reach even at 9.
    EXPECT_FALSE(hovered(0, 0, 0));
    EXPECT_TRUE(hovered(0, 1, 0));
    EXPECT_TRUE(hovered(1, 2, 0));
    EXPECT_FALSE(hovered(2, 2, 0));
    EXPECT_FALSE(hovered(10, 5, 0));
    EXPECT_TRUE(hovered(10, 0, 1));
    EXPECT_TRUE(hovered(15, 0, 1));
    EXPECT_FALSE(hovered(15, 9, 0));
    EXPECT_FALSE(hovered(20, 9, 9));
    EXPECT_FALSE(hovered(30, 9, 9));

    // The offer needs a first argument above 200 and a last one of at least the price, 500. Either
    // flag, or an upgrade already bought, rules it out.
    const CursorCollectUpgrades none{.HoverToCollectPrice = 500};
    EXPECT_FALSE(ShouldOfferTiredOfClicking(200, false, false, none, 500));
    EXPECT_TRUE(ShouldOfferTiredOfClicking(201, false, false, none, 500));
    EXPECT_FALSE(ShouldOfferTiredOfClicking(201, false, false, none, 499));
    EXPECT_FALSE(ShouldOfferTiredOfClicking(201, true, false, none, 500));
    EXPECT_FALSE(ShouldOfferTiredOfClicking(201, false, true, none, 500));
    EXPECT_FALSE(ShouldOfferTiredOfClicking(900, false, false, {.HoverToCollect = 1}, 500));
}

TEST_F(Coins, AHoverCollectsOnceTheCursorUpgradeReachesTheCoin) {
    Handle<Coin> smallest = Manager().SpawnCoinByID(0, {});
    Handle<Coin> second = Manager().SpawnCoinByID(1, {});
    Handle<Coin> poop = Manager().SpawnCoinByID(10, {});
    Step();
    const auto hover = [](const Handle<Coin>& coin) { static_cast<IInteractable&>(*coin).OnHoverEnter(); };
    hover(smallest);
    EXPECT_TRUE(smallest);

    UpgradesManager& upgrades = UpgradesManager::Instance();
    ASSERT_TRUE(upgrades.IsInitialized());
    const int hoverToCollect = 901;
    ASSERT_EQ(upgrades.GetUpgradeDataByID<CursorUpgradeData>(hoverToCollect)->UpgradeType,
              CursorUpgradeType::HoverToCollect);
    upgrades.UpdateLevelByDatabaseId(hoverToCollect);
    const Money before = Balance(CoinType::Gold);
    hover(second);
    hover(poop);
    EXPECT_TRUE(second);
    EXPECT_TRUE(poop);
    hover(smallest);
    EXPECT_FALSE(smallest);
    EXPECT_EQ(Balance(CoinType::Gold), before + 1);
}

TEST_F(Coins, TextIsSpelledInDotsOfTheSmallestCoinCentredOnItsOrigin) {
    // One coin is laid for each dot: 17 for the H, which the cap check at the end splits into 10
    // and 7, then 11 and 6 for the other characters.
    EXPECT_EQ(Manager().SpawnCoinsAsText("Hi!", CoinType::Gold, {}).size(), 17u + 11u + 6u);
    EXPECT_TRUE(Manager().SpawnCoinsAsText("Hi!", CoinType::Gold, {}, {.Density = 0.f}).empty());
    for (const Handle<Coin>& coin : Manager().GetActiveCoins())
        EXPECT_EQ(coin->CoinData().DatabaseID, 0);
    Manager().OnEnteredReboot();

    // An unknown character keeps its place: the I stays right of the centre.
    const CoinTextLayout narrow{.CharWidth = 1.f, .CharHeight = 2.8f, .CharSpacing = 0.f};
    // Two characters of width 1 span -1 to 1 around the origin, and the unknown one takes the left
    // half. The results fit a grid of 5 by 7 dots: 1/5 = 0.2 across puts the middle three columns
    // of the right half at 0.3, 0.5 and 0.7, and 2.8/7 = 0.4 in height puts the top row at 1.4 -
    // 0.2 = 1.2.
    std::set<float> columns;
    float top = -100.f;
    for (const Handle<Coin>& coin : Manager().SpawnCoinsAsText("@I", CoinType::Gold, {10.f, 0.f}, narrow)) {
        // Rounded to hundredths, because float error could otherwise turn one column into several
        // set entries.
        columns.insert(std::round((coin->Position().x - 10.f) * 100.f) / 100.f);
        top = std::max(top, coin->Position().y);
    }
    EXPECT_THAT(columns, ElementsAre(0.3f, 0.5f, 0.7f));
    EXPECT_FLOAT_EQ(top, 1.2f);
    Manager().OnEnteredReboot();

    // At the cap the rest of the dots are credited.
    Manager().SetMaxCoinsOnScreen(10);
    const Money before = Balance(CoinType::Gold);
    EXPECT_EQ(Manager().SpawnCoinsAsText("H", CoinType::Gold, {}).size(), 10u);
    EXPECT_EQ(Balance(CoinType::Gold), before + 7);
}

TEST_F(Coins, ASprayThrowsItsCoinsOutOverTimeAndTheyComeToRest) {
    Manager().SprayCoins(CoinType::Gold, 3, {0.f, 0.f}, {});
    // Sprayed coins count towards the floor at once but become active later, so the count is 3
    // while the list is still empty.
    EXPECT_EQ(Manager().CoinCount(), 3);
    EXPECT_TRUE(Manager().GetActiveCoins().empty());
    Run(0.5f);
    const std::vector<Handle<Coin>> coins = Manager().GetActiveCoins();
    ASSERT_EQ(coins.size(), 3u);
    Run(3.f);
    for (const Handle<Coin>& coin : coins) {
        EXPECT_FALSE(coin->IsMoving());
        EXPECT_LT(coin->Position().y, 0.f);
    }
}

TEST_F(Coins, CoinsAreSavedRoundedAndComeBackAtStartUp) {
    Manager().SpawnCoinByID(3, {1.237f, -0.5f});
    Manager().SpawnCoinsByAmount(CoinType::Poop, 2, {2.f, 3.f});
    // No frame passes between the spray and the capture, so this coin has not come out yet; it is
    // saved all the same, at the point it is thrown from. Coins are grouped under their kind's ID,
    // and 1.237 is stored as 1.24.
    Manager().SprayCoins(CoinType::RAM, 1, {4.f, 4.f}, {});
    EXPECT_EQ(
        Manager().CapturePayload(),
        R"({"SpawnedCoins":[{"key":3,"value":[{"X":1.24,"Y":-0.5,"Z":0}]},{"key":10,"value":[{"X":2,"Y":3,"Z":0},)"
        R"({"X":2,"Y":3,"Z":0}]},{"key":20,"value":[{"X":4,"Y":4,"Z":0}]}]})");

    Quit();
    Launch();
    EXPECT_FALSE(Manager().IsRestoringCoins());
    EXPECT_EQ(Manager().CoinCount(), 4);
    const std::vector<Handle<Coin>> gold = Manager().GetActiveCoins(CoinType::Gold);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_FLOAT_EQ(gold[0]->Position().x, 1.24f);
    EXPECT_FALSE(gold[0]->IsMoving());
}

TEST_F(Coins, ASavedCoinOfAnUnknownKindIsSkippedAndTheFloorKeepsItsCap) {
    LogCapture log;
    // Of the three saved coins of kind 0, two fill the cap and the third is credited, which
    // explains the + 1. The unknown kind 99 is logged and takes no place.
    Manager().SetMaxCoinsOnScreen(2);
    const Money before = Balance(CoinType::Gold);
    Manager().RestoreStateFromJson(
        R"({"SpawnedCoins":[{"key":99,"value":[{"X":1,"Y":1,"Z":0}]},{"key":0,"value":[{"X":0,"Y":0,"Z":0},)"
        R"({"X":1,"Y":0,"Z":0},{"X":2,"Y":0,"Z":0}]}]})");
    EXPECT_TRUE(Manager().IsRestoringCoins());
    ASSERT_TRUE(RunUntil([] { return !Manager().IsRestoringCoins(); }));
    EXPECT_TRUE(log.Contains("coinID: 99 during state restore"));
    EXPECT_EQ(Manager().CoinCount(), 2);
    EXPECT_EQ(Balance(CoinType::Gold), before + 1);
}

TEST_F(Coins, ARebootClearsTheFloorAndTheNextSaveIsEmpty) {
    Manager().SpawnCoinsByAmount(CoinType::Gold, 777, {});
    Manager().SprayCoins(CoinType::Gold, 50, {}, {});
    ASSERT_GT(Manager().CoinCount(), 0);
    // Read after the payouts, since the reboot must discard the coins without crediting them.
    // Running for a second afterwards gives sprayed coins time to appear, should the reboot have
    // left some pending.
    const Money before = Balance(CoinType::Gold);
    for (const Handle<IRebootListener>& listener : RebootManager::Instance().ResettableComponents())
        listener->OnEnteredReboot();
    Run(1.f);
    EXPECT_EQ(Manager().CoinCount(), 0);
    EXPECT_TRUE(Manager().GetActiveCoins().empty());
    EXPECT_EQ(Balance(CoinType::Gold), before);
    EXPECT_EQ(Manager().CapturePayload(), R"({"SpawnedCoins":[]})");
}

TEST_F(Coins, ACoinDestroyedOutrightFreesItsPlace) {
    Handle<Coin> coin = Manager().SpawnCoinByID(0, {});
    // Destroying the object goes round Collect, so the manager has to notice the loss itself;
    // otherwise the coin would keep its place under the cap.
    coin->Object().Destroy();
    Step();
    EXPECT_EQ(Manager().CoinCount(), 0);
    EXPECT_FALSE(coin);
    EXPECT_TRUE(Manager().SpawnCoinByID(0, {}));
}

// Keeps the centre of every quad drawn.
class CentreRenderer : public Renderer {
public:
    std::vector<Vec2> Centres() const {
        std::vector<Vec2> centres;
        // Each quad is four vertices in a row, and the first and third are opposite corners, so
        // their average is the centre. The bound at + 3 ignores an incomplete quad at the end.
        for (std::size_t at = 0; at + 3 < _quads.size(); at += 4)
            centres.push_back((_quads[at].Position + _quads[at + 2].Position) * 0.5f);
        return centres;
    }
    Image ReadPixels() override { return {}; }
    void Finish() override {}
    int DrawCalls() const override { return 0; }

protected:
    Rect Bind(const Sprite&, float) override { return kWhole; }
    Vec2 BindWhite() override { return {0.5f, 0.5f}; }
    void OnBeginFrame(Vec2Int, Color) override {}
    void OnEndFrame(const ScreenEffects&) override {}
};

// The world heights of the coins on the floor in the order their one drawable draws them.
std::vector<float> DrawnHeights() {
    const std::vector<WorldDrawable*> drawables =
        CoinsManager::Instance().CoinParent().GetAllInChildren<WorldDrawable>();
    EXPECT_EQ(drawables.size(), 1u);
    // EXPECT_EQ records a failure and goes on, and ASSERT_EQ cannot be used in a function that
    // returns a value, so this check keeps drawables[0] from being read out of an empty list.
    if (drawables.size() != 1)
        return {};
    CentreRenderer renderer;
    renderer.BeginFrame({400, 400}, Color::Black());
    drawables[0]->Draw(renderer);
    std::vector<float> heights;
    // Quad centres are in art pixels with y pointing down; the sign flip and the division turn
    // them back into world heights.
    for (const Vec2 centre : renderer.Centres())
        heights.push_back(-centre.y / kPixelsPerUnit);
    return heights;
}

TEST_F(Coins, OneDrawableDrawsTheCoinsOnTheFloorFromTheBackForward) {
    // Art pixels point down, so these lie inside the frame.
    for (const float y : {-1.f, -3.f, -2.f})
        Manager().SpawnCoinByID(0, {2.f, y});
    Handle<Coin> collected = Manager().SpawnCoinByID(0, {2.f, -0.5f});
    Step();
    collected->Collect();

    const std::vector<float> heights = DrawnHeights();
    EXPECT_THAT(heights, ElementsAre(testing::FloatNear(-1.f, 0.01f), testing::FloatNear(-2.f, 0.01f),
                                     testing::FloatNear(-3.f, 0.01f)));
}

TEST_F(Coins, APileOfChipsHidesNoCoinOfAnotherCurrency) {
    // A poop and a VIP token among chips, in front of some and behind others: a pile, seen from above.
    constexpr int kChip = 0;
    constexpr int kPoop = 10;
    constexpr int kRam = 20;
    for (const auto& [kind, y] : {std::pair{kChip, -1.f}, {kPoop, -1.5f}, {kChip, -2.f}, {kRam, -1.2f}, {kChip, -3.f}})
        Manager().SpawnCoinByID(kind, {2.f, y});
    Step();

    // Ordered by height alone, the token at -1.2 and the poop at -1.5 would be drawn before the
    // chips at -2 and -3, which could then cover them.
    const std::vector<float> heights = DrawnHeights();
    // The chips back to front, then the others over them, back to front among themselves.
    EXPECT_THAT(heights, ElementsAre(testing::FloatNear(-1.f, 0.01f), testing::FloatNear(-2.f, 0.01f),
                                     testing::FloatNear(-3.f, 0.01f), testing::FloatNear(-1.2f, 0.01f),
                                     testing::FloatNear(-1.5f, 0.01f)));
}

} // namespace
} // namespace velmora
