/*
 * Checks that a Purchase answers with the first refusal that holds, in the order the caller lists
 * them, and takes the price from the wallet only when none does. Every case runs through Refusal,
 * which must leave the balance alone, and then through TryBuy with the same order.
 */
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using R = PurchaseRefusal;

class PurchaseTest : public GameTest {
protected:
    PurchaseTest() { Await(Wallet().Initialize()); }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Poop() { return Wallet().GetCurrencyAmount(CoinType::Poop); }
    // AddCurrency is the way in, so the difference is added: from 20 to 100 it adds 80.
    static void SetPoop(Money amount) { Wallet().AddCurrency(CoinType::Poop, amount - Poop()); }
};

TEST_F(PurchaseTest, AnswersTheFirstRefusalOfTheOrderItIsGivenAndPaysOnlyWhenNoneHolds) {
    struct Case {
        const char* what;
        Purchase purchase;
        std::vector<R> order;
        std::optional<R> refusal;
    };
    const Purchase lockedAndFull{.CoinType = CoinType::Poop, .Price = 80, .IsLocked = true, .IsMaxed = true};
    // Refusals are listed by the caller, so a locked and maxed purchase still goes through when
    // the order asks for neither. An IsAffordable that is set overrules the comparison with the
    // balance.
    const std::vector<Case> cases{
        {"locked and full, the lock asked first", lockedAndFull, {R::Locked, R::Maxed}, R::Locked},
        {"locked and full, full asked first", lockedAndFull, {R::Maxed, R::Locked}, R::Maxed},
        {"a refusal the order leaves out is never asked", lockedAndFull, {R::Running, R::NotAffordable}, {}},
        {"short of the price",
         {.CoinType = CoinType::Poop, .Price = 101},
         {R::Locked, R::NotAffordable},
         R::NotAffordable},
        {"exactly the price", {.CoinType = CoinType::Poop, .Price = 100}, {R::NotAffordable}, {}},
        {"running", {.CoinType = CoinType::Poop, .Price = 10, .IsRunning = true}, {R::Running}, R::Running},
        // A screen that goes by the affordability it last drew is taken at its word, either way.
        {"drawn unaffordable with the money there",
         {.CoinType = CoinType::Poop, .Price = 10, .IsAffordable = false},
         {R::NotAffordable},
         R::NotAffordable},
        {"drawn affordable", {.CoinType = CoinType::Poop, .Price = 150, .IsAffordable = true}, {R::NotAffordable}, {}},
    };
    for (const Case& test : cases) {
        // Set anew for each case, since the one before may have paid.
        SetPoop(100);
        EXPECT_EQ(test.purchase.Refusal(test.order), test.refusal) << test.what;
        EXPECT_EQ(Poop(), 100) << test.what << ": asking pays nothing";
        EXPECT_EQ(test.purchase.TryBuy(test.order), test.refusal) << test.what;
        // The case drawn affordable pays 150 out of 100, so -50 is expected.
        EXPECT_EQ(Poop(), test.refusal ? 100 : 100 - test.purchase.Price) << test.what;
    }
}

} // namespace
} // namespace velmora
