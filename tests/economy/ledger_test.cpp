// Over a long run of play, every chip that a spin is priced at ends up in the wallet or on the floor.
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/machine_economy.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "engine/math/random.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

constexpr std::uint64_t kSeed = 20261229;
constexpr int kCherry = 1;
constexpr int kBell = 2;
constexpr CoinType kTypes[] = {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic};

using Books = std::map<CoinType, Money>;

// The floor's own economy, with the books kept of what it priced and what the coins' cap sent straight on.
class LedgerEconomy final : public MachineEconomy {
public:
    LedgerEconomy() : _floor(MachineEconomy::Current()), _scope(*this) {}

    mutable Books Paid;
    Books CreditedAtCap;
    int Spins = 0;
    mutable int Payouts = 0;
    int CappedPayouts = 0;
    std::map<SlotOutcomeType, int> Outcomes;

    bool IsGameBased() const override { return _floor.IsGameBased(); }
    bool IsLessonOpen() const override { return _floor.IsLessonOpen(); }
    void CountSpin(int id) override {
        ++Spins;
        _floor.CountSpin(id);
    }
    std::int64_t SpinsCounted() const override { return _floor.SpinsCounted(); }
    void CountJackpot(int id) override { _floor.CountJackpot(id); }
    void CountMegaJackpot(int id) override { _floor.CountMegaJackpot(id); }
    SlotOutcomeType DrawOutcome(int id, const OutcomeChanceIncreasers& increasers) override {
        const SlotOutcomeType outcome = _floor.DrawOutcome(id, increasers);
        ++Outcomes[outcome];
        return outcome;
    }
    // The currency is the book's own reading of what each outcome pays in, not the machine's.
    Money PayoutFor(int id, SlotOutcomeType outcome) const override {
        const Money amount = _floor.PayoutFor(id, outcome);
        const CoinType type = outcome == SlotOutcomeType::PoopCoin      ? CoinType::Poop
                              : outcome == SlotOutcomeType::MegaJackpot ? CoinType::RAM
                                                                        : CoinType::Gold;
        Paid[type] = SaturatingAdd(Paid[type], amount);
        ++Payouts;
        return amount;
    }
    float SpinDurationMultiplier() const override { return _floor.SpinDurationMultiplier(); }
    void SprayCoins(CoinType type, Money amount, Vec2 origin, const CoinSprayData& spray) override {
        CoinsManager& coins = CoinsManager::Instance();
        Money wanted = 0;
        for (const CoinRun& run : coins.GetCoinAssetsToSpawnByAmount(type, amount))
            wanted += run.Count;
        const int before = coins.CoinCount();
        std::map<CoinType, Money> balances;
        for (CoinType each : kTypes)
            balances[each] = CurrencyManager::Instance().GetCurrencyAmount(each);
        _floor.SprayCoins(type, amount, origin, spray);
        if (coins.CoinCount() - before < wanted)
            ++CappedPayouts;
        for (CoinType each : kTypes)
            CreditedAtCap[each] += CurrencyManager::Instance().GetCurrencyAmount(each) - balances[each];
    }
    void AddVipTokens(int id, Money amount) override { _floor.AddVipTokens(id, amount); }
    Money VipTokenResource(int id) const override { return _floor.VipTokenResource(id); }
    Money VipTokenCapacity(int id) const override { return _floor.VipTokenCapacity(id); }
    int HoverToSpinLevel() const override { return _floor.HoverToSpinLevel(); }
    Subscription OnUpgradePurchased(std::function<void()> callback) override {
        return _floor.OnUpgradePurchased(std::move(callback));
    }
    float SpeedBoostMultiplier() const override { return _floor.SpeedBoostMultiplier(); }
    bool IsFrenzyActive() const override { return _floor.IsFrenzyActive(); }
    bool IsDoubleBetActive() const override { return _floor.IsDoubleBetActive(); }
    void SpawnMachines(SlotMachinesManager& registry, int id, int count) override {
        _floor.SpawnMachines(registry, id, count);
    }
    void ReleaseMachine(SlotMachinesManager& registry, int id) override { _floor.ReleaseMachine(registry, id); }
    int MaxOnFloor(int id) const override { return _floor.MaxOnFloor(id); }

private:
    MachineEconomy& _floor;
    ScopedMachineEconomy _scope;
};

Books Wallet() {
    Books books;
    for (CoinType type : kTypes)
        books[type] = CurrencyManager::Instance().GetCurrencyAmount(type);
    return books;
}

Books FloorValue() {
    Books books;
    for (const Handle<Coin>& coin : CoinsManager::Instance().GetActiveCoins())
        for (const CoinCollectData& currency : coin->CoinData().Currencies())
            books[currency.CoinType] += currency.Amount;
    return books;
}

using Ledger = GameTest;

TEST_F(Ledger, EveryChipPricedForASpinEndsInTheWalletOrOnTheFloorAcrossARestart) {
    Random::Shared() = RandomGenerator(kSeed);
    Launch();
    // A returning player: no lesson stops the floor to wait for a press that this run never makes.
    TutorialManager::Instance().RestoreStateFromJson(R"({"WelcomeTutorialCompleted":true})");
    LedgerEconomy books;
    SlotMachinesManager::Instance().LoadMachines({{kCherry, 5}, {kBell, 4}});
    std::vector<SlotMachine*> machines;
    // Skills are not saved, so a restart asks for them again.
    const auto play = [&machines](std::uint64_t seed) {
        EnterFloor();
        RngManager::Instance().Reseed(seed + 1);
        PayoutManager::Instance().Reseed(seed + 2);
        SlotMachinesManager& registry = SlotMachinesManager::Instance();
        registry.SetSkipSpinAnimationChance(kCherry, 1.f);
        registry.SetSkipSpinAnimationChance(kBell, 1.f);
        machines.clear();
        for (const Handle<SlotMachine>& machine : registry.SpawnedMachines()) {
            machine->SetSpeedBoosterActive(25.f);
            machines.push_back(machine.Get());
        }
        // The sum holds only where a collect adds a coin's face value.
        for (CoinType type : kTypes) {
            ASSERT_EQ(CurrencyManager::Instance().GetCollectMultiplier(type), 1);
            ASSERT_EQ(CoinsManager::Instance().GetCollectionMultiplier(type), 1);
        }
    };
    play(kSeed);
    ASSERT_EQ(machines.size(), 10u);
    Step();
    const Books start = Wallet();
    ASSERT_EQ(CoinsManager::Instance().CoinCount(), 0);

    constexpr int kSpins = 3000;
    // Nothing is picked up until the floor has been full for a while; then the player sweeps now and then, and the
    // floor fills up again in between.
    constexpr int kQuietSpins = 900;
    constexpr int kSweepCycle = 360;
    constexpr int kSweepFrames = 90;
    // Mid-spray, so that coins still to come are saved too.
    constexpr int kRestartAt = 1800;
    bool restarted = false;
    int collected = 0;
    int frames = 0;
    int peakOnFloor = 0;
    int capSpells = 0;
    bool atCap = false;
    int cappedSoFar = 0;
    while (books.Spins < kSpins && frames < 60 * 600) {
        if (!restarted && books.Spins >= kRestartAt) {
            restarted = true;
            ASSERT_GT(CoinsManager::Instance().CoinCount(),
                      static_cast<int>(CoinsManager::Instance().GetActiveCoins().size()));
            Launch();
            ASSERT_TRUE(RunUntil([] { return !CoinsManager::Instance().IsRestoringCoins(); }));
            play(kSeed + 10);
            ASSERT_EQ(machines.size(), 10u);
        }
        for (SlotMachine* machine : machines) {
            IInteractable& cabinet = *machine;
            if (!machine->IsSpinning() && cabinet.IsInteractable())
                cabinet.OnClickReleased();
        }
        Step();
        ++frames;
        CoinsManager& coins = CoinsManager::Instance();
        peakOnFloor = std::max(peakOnFloor, coins.CoinCount());
        // A spell at the cap begins with the first payout that met it and ends once the floor has room again.
        if (books.CappedPayouts > cappedSoFar && !atCap)
            ++capSpells, atCap = true;
        cappedSoFar = books.CappedPayouts;
        if (coins.CoinCount() < coins.Settings().MaxCoinsOnScreen)
            atCap = false;
        if (books.Spins > kQuietSpins && frames % kSweepCycle < kSweepFrames && frames % 10 == 0) {
            int taken = 0;
            // The oldest first, as a player sweeping the floor would.
            for (const Handle<Coin>& coin : coins.GetActiveCoins()) {
                if (taken == 60)
                    break;
                IInteractable& target = *coin;
                if (!target.IsInteractable())
                    continue;
                target.OnClicked();
                // A coin that came this frame stays on the floor.
                if (!coin)
                    ++collected, ++taken;
            }
        }
    }
    CoinsManager& coins = CoinsManager::Instance();
    // Let the last spins pay and the sprays finish before the books are closed.
    ASSERT_TRUE(RunUntil([&] {
        return std::ranges::none_of(machines, [](SlotMachine* machine) { return machine->IsSpinning(); }) &&
               coins.CoinCount() == static_cast<int>(coins.GetActiveCoins().size());
    }));

    const Books end = Wallet();
    Books onFloor = FloorValue();
    std::string run = fmt::format("{} spins, {} paid, {} frames; outcomes", books.Spins, books.Payouts, frames);
    for (const auto& [outcome, count] : books.Outcomes)
        run += fmt::format(" {}:{}", static_cast<int>(outcome), count);
    run += fmt::format("; {} coins collected, peak {}, {} left; {} payouts met the cap in {} spells", collected,
                       peakOnFloor, coins.CoinCount(), books.CappedPayouts, capSpells);
    SCOPED_TRACE(run);
    for (CoinType type : kTypes) {
        SCOPED_TRACE(
            fmt::format("currency {}: credited at the cap {}", static_cast<int>(type), books.CreditedAtCap[type]));
        EXPECT_EQ(books.Paid[type], end.at(type) - start.at(type) + onFloor[type]);
    }

    // The run must have gone where the sum is easy to get wrong.
    EXPECT_GE(books.Spins, kSpins);
    EXPECT_GE(capSpells, 2);
    EXPECT_TRUE(restarted);
    EXPECT_GT(books.CreditedAtCap[CoinType::Gold], 0);
    EXPECT_GE(peakOnFloor, coins.Settings().MaxCoinsOnScreen);
    EXPECT_GT(collected, 500);
    EXPECT_GT(books.Paid[CoinType::Gold], 0);
    EXPECT_GT(books.Paid[CoinType::Poop], 0);
    EXPECT_GT(end.at(CoinType::Poop) - start.at(CoinType::Poop), books.CreditedAtCap[CoinType::Poop]);
}

} // namespace
} // namespace velmora
