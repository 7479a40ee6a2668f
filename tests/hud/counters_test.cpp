/*
 * Changes the wallet of a running game and checks that the HUD's counters and capacity field
 * follow, both in the presenter's data and in the text on screen. The fixture launches the game
 * for each test, so the presenters come ready made from the HUD manager; the last test instead
 * builds a field of its own on a bare canvas. Gold and capacity are read before the wallet is
 * touched, and the expectations are counted from those starting values.
 */
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/counters/currency_counter.hpp"
#include "hud/root/hud_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

class CountersTest : public GameTest {
protected:
    CountersTest() { Launch(); }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static HudManager& Hud() { return HudManager::Instance(); }

    // Rises and falls of one counter's view.
    struct Moves {
        int up = 0;
        int down = 0;
        // Declared last, so it is destroyed before the counts that the subscribed lambdas write
        // to.
        std::vector<Subscription> heard;
    };
    // The lambdas hold the caller's Moves by reference, so it has to stay in place while the
    // counter can still raise its events.
    static void Watch(CurrencyPresenter& counter, Moves& moves) {
        moves.heard.push_back(counter.View().OnIncrease.Subscribe([&moves] { ++moves.up; }));
        moves.heard.push_back(counter.View().OnDecrease.Subscribe([&moves] { ++moves.down; }));
    }
};

TEST_F(CountersTest, EachCounterFollowsItsOwnCurrencyInTheWallet) {
    CurrencyPresenter& gold = Hud().GoldCurrencyPresenter();
    CurrencyPresenter& poop = Hud().PoopCurrencyPresenter();
    Moves goldMoves;
    Moves poopMoves;
    Watch(gold, goldMoves);
    Watch(poop, poopMoves);
    const Money start = Wallet().GetCurrencyAmount(CoinType::Gold);
    EXPECT_EQ(gold.Data().Amount, start);

    // One call is one rise whatever the amount: adding 2500 leaves up at 1.
    Wallet().AddCurrency(CoinType::Gold, 2500);
    EXPECT_EQ(gold.Data().Amount, start + 2500);
    EXPECT_EQ(gold.View().AmountText().Text(), StringsUtility::FormatCurrency(start + 2500, ""));
    EXPECT_EQ(goldMoves.up, 1);
    // Neither count can be negative, so a sum of zero shows that both are zero.
    EXPECT_EQ(poopMoves.up + poopMoves.down, 0);

    Wallet().AddCurrency(CoinType::Gold, -500);
    EXPECT_EQ(goldMoves.down, 1);

    // The same balance again redraws without a rise or a fall.
    gold.OnNext(gold.Data().Amount);
    EXPECT_EQ(goldMoves.up, 1);
    EXPECT_EQ(goldMoves.down, 1);

    Wallet().AddCurrency(CoinType::Poop, 7);
    EXPECT_EQ(poop.Data().Amount, 7);
    EXPECT_EQ(poopMoves.up, 1);
    // 2500 added and 500 taken leave start + 2000, and the 7 of the other currency did not leak
    // into it.
    EXPECT_EQ(gold.Data().Amount, start + 2000);
}

TEST_F(CountersTest, TheInlineIconIsOnlyThereWhenAsked) {
    CurrencyPresenter& ram = Hud().RamCurrencyPresenter();
    // The text begins with a space even when no icon stands before it.
    EXPECT_EQ(ram.View().AmountText().Text(), " 0");
    ram.View().UseInTextIcon = true;
    // The flag is set first, because the text is read after the redraw that this new amount
    // brings.
    ram.SetAmount(12);
    EXPECT_EQ(ram.View().AmountText().Text(), "<sprite name=RAM_Icon>  12");
    ram.SetActiveness(false);
    EXPECT_FALSE(ram.View().Object().IsActiveSelf());
}

TEST_F(CountersTest, TheRamFieldCountsTheMachinesStoredTokensAgainstTheirCapacity) {
    RamCapacityFieldPresenter& field = Hud().RamCapacityPresenter();
    const Money capacity = field.Data().MaxAmount;
    // Without a capacity the field shows other text than "0/N", so the test stops here.
    ASSERT_GT(capacity, 0);
    EXPECT_TRUE(field.Data().IsActive);
    EXPECT_EQ(field.View().AmountText().Text(), fmt::format("0/{}", capacity));

    Wallet().AddVipTokenResourceToMachine(1, 1);
    EXPECT_EQ(field.Data().Amount, Wallet().GetTotalVipTokenResourceAmount());
    EXPECT_EQ(field.View().AmountText().Text(), fmt::format("{}/{}", field.Data().Amount, capacity));

    // A capacity granted by a skill is read afresh.
    Wallet().IncreaseVipTokenCapacityForMachine(1, 4);
    EXPECT_EQ(field.Data().MaxAmount, capacity + 4);
}

// The field glows from the moment the stores are exactly full: the time to reboot.
TEST_F(CountersTest, TheRamFieldGlowsOnceTheStoredTokensReachTheCapacity) {
    RamCapacityFieldPresenter& field = Hud().RamCapacityPresenter();
    const Money capacity = field.Data().MaxAmount;
    // Above 1, so that capacity - 1 is a store neither empty nor full: with 10, the steps are 9
    // and then 10.
    ASSERT_GT(capacity, 1);
    const auto colour = [&field] { return field.View().AmountText().Style().Fill; };
    const ui::Theme& theme = ui::Theme::Current();
    Wallet().AddVipTokenResourceToMachine(1, capacity - 1);
    EXPECT_EQ(colour(), theme.GetColor("gold.light"));
    Wallet().AddVipTokenResourceToMachine(1, 1);
    ASSERT_EQ(field.Data().Amount, capacity);
    EXPECT_EQ(colour(), theme.GetColor("cyan"));
}

TEST_F(CountersTest, AFieldWithoutCapacityReadsNotAvailable) {
    ui::Canvas& canvas = ui::Canvas::Create("Test");
    RamCapacityFieldView& view = canvas.Object().AddChild("Field").Add<RamCapacityFieldView>();
    // The zero capacity shows at once, with no setter called.
    RamCapacityFieldPresenter field({0, 0, false}, view);
    EXPECT_EQ(view.AmountText().Text(), "N/A");
    field.SetActiveness(true);
    field.SetMaxAmount(3);
    EXPECT_EQ(view.AmountText().Text(), "0/3");
}

} // namespace
} // namespace velmora
