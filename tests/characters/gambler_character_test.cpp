/*
 * Runs spawned gamblers inside a launched game and checks their states, timers, speed, spins, coin
 * collection, skins and disposal. A test that drives a gambler by hand takes it from SpawnIdle,
 * whose paused behaviour tree cannot change the state in between, while a test of the tree's own
 * reactions takes it from Spawn. Game time moves on through Run, RunUntil and Step, so what is
 * expected before such a call has to happen inside the call under test. Statistics, coins and
 * trees are counted in shared managers, so those tests read the count first and compare the
 * difference.
 */
#include "characters/body/gambler_body.hpp"
#include "characters/gamblers/gambler_character.hpp"
#include "characters/gamblers/gambler_coin_collector.hpp"
#include "characters/gamblers/whale_gambler.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/machines/fake_machine_economy.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "gambler_fixture.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

namespace velmora {
namespace {

// Database ids passed to UpdateLevelByDatabaseId, which raises the upgrade by one level for a
// call.
constexpr int kEfficiency = 801;
constexpr int kAutoCollect = 807;

class Gamblers : public GamblerTest {
protected:
    void SetUp() override { StartGame(); }

    static int Pokes() { return StatsManager::Instance().StatsData().TotalGamblerPokeCount.Value(); }
    static int Poops() { return StatsManager::Instance().StatsData().TotalGamblerPoopCount.Value(); }
    // Counts spins on Cherry machines alone, so a test that expects a rise has to spin a machine
    // of that type.
    static int GamblerSpins() {
        return StatsManager::Instance().StatsData().TotalGamblerSpinsPerMachine.Value().ValueOr(
            SlotMachineType::Cherry);
    }
};

TEST_F(Gamblers, AStateIsEnteredAndLeftOnceAndSleepRefillsWhileLeavingItCountsAPoke) {
    GamblerCharacter& gambler = SpawnIdle();
    int sleeps = 0;
    int wakes = 0;
    Subscription sleep = gambler.OnSleep.Subscribe([&sleeps] { ++sleeps; });
    Subscription wake = gambler.OnWakeUp.Subscribe([&wakes] { ++wakes; });
    // Gives the sleep a target to drop; the three seconds that follow drain energy, without which
    // the refill could not be seen.
    gambler.SetTargetMachine(Machines().front().Get());
    Run(3.f);
    const float tired = gambler.CurrentEnergy();

    gambler.SetState(GamblerState::Sleeping);
    // Setting the current state again must not enter it twice, or the sleep event would be raised
    // a second time.
    gambler.SetState(GamblerState::Sleeping);
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(gambler.TargetMachine(), nullptr);
    EXPECT_GT(gambler.CurrentEnergy(), tired);
    EXPECT_TRUE(gambler.IsInteractable());
    // No drain while asleep.
    const float rested = gambler.CurrentEnergy();
    Run(2.f);
    EXPECT_EQ(gambler.CurrentEnergy(), rested);

    const int pokes = Pokes();
    // Goes straight from sleep to a state other than Idle: it is leaving Sleeping that counts the
    // poke, whatever comes next.
    gambler.SetState(GamblerState::Pooping);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(Pokes(), pokes + 1);
    // None of these changes starts from Sleeping, so the poke count must still be one up after the
    // loop.
    for (const GamblerState awake :
         {GamblerState::Idle, GamblerState::Traversing, GamblerState::Spinning, GamblerState::Pooping}) {
        gambler.SetState(awake);
        EXPECT_FALSE(gambler.IsInteractable());
    }
    EXPECT_EQ(Pokes(), pokes + 1);
}

TEST_F(Gamblers, ThePoopTimerRunsInEveryStateAtTheManagersPaceAndStopsAtZero) {
    GamblerCharacter& gambler = SpawnIdle();
    gambler.SetState(GamblerState::Sleeping);
    gambler.OverridePoopTimer(10.f);
    GamblerManager::Instance().SetPoopFrequencyMultiplier(2.f);
    // At double pace two seconds take four off the timer: 10 - 2 * 2 = 6.
    Run(2.f);
    EXPECT_NEAR(gambler.TimeLeftToNextPoop(), 6.f, 0.05f);
    // Four more seconds would take off 8 where 6 are left, so the timer has to be held at zero
    // rather than reach -2.
    Run(4.f);
    EXPECT_EQ(gambler.TimeLeftToNextPoop(), 0.f);

    // Leaving a poop draws the next timer.
    const int poops = Poops();
    const int coins = CoinsManager::Instance().CoinCount();
    // Entering the state counts the poop and adds one coin at once, but the timer stays at zero
    // until the state is left.
    gambler.SetState(GamblerState::Pooping);
    EXPECT_EQ(Poops(), poops + 1);
    EXPECT_EQ(CoinsManager::Instance().CoinCount(), coins + 1);
    EXPECT_EQ(gambler.TimeLeftToNextPoop(), 0.f);
    gambler.SetState(GamblerState::Idle);
    EXPECT_GE(gambler.TimeLeftToNextPoop(), gambler.Config().PoopFrequencyMinTime);
}

TEST_F(Gamblers, BoostsAddUpEqualOnesMergeAndTheLastToExpireIsAnnouncedOnce) {
    GamblerCharacter& gambler = SpawnIdle();
    const float base = gambler.Config().BaseMovementSpeed;
    ASSERT_EQ(gambler.Agent().Speed, base);
    int activated = 0;
    int deactivated = 0;
    Subscription on = gambler.OnSpeedBoostActivated.Subscribe([&activated] { ++activated; });
    Subscription off = gambler.OnSpeedBoostDeactivated.Subscribe([&deactivated] { ++deactivated; });

    // Multipliers are added to one: 1 + 2 + 3 gives six times the base speed.
    gambler.GiveTempBoost(5.f, 2.f);
    gambler.GiveTempBoost(1.f, 3.f);
    EXPECT_FLOAT_EQ(gambler.Agent().Speed, 6.f * base);
    // Has the same multiplier as the first boost, so it joins that entry: no third activation, and
    // its shorter 3 seconds do not cut the 5 that remain.
    gambler.GiveTempBoost(3.f, 2.f);
    EXPECT_EQ(activated, 2);
    ASSERT_EQ(gambler.ActiveSpeedBoosts().size(), 2u);
    EXPECT_FLOAT_EQ(gambler.ActiveSpeedBoosts()[0].RemainingDuration, 5.f);

    // The one-second boost has run out and the other is left, so the speed is 1 + 2 = 3 times the
    // base. No deactivation is announced while a boost remains.
    Run(1.5f);
    EXPECT_FLOAT_EQ(gambler.Agent().Speed, 3.f * base);
    EXPECT_EQ(deactivated, 0);
    // Now 5.5 seconds have passed, beyond the 5 of the last boost.
    Run(4.f);
    EXPECT_FLOAT_EQ(gambler.Agent().Speed, base);
    EXPECT_EQ(deactivated, 1);
    // A negative sum is no slower than the base.
    gambler.GiveTempBoost(5.f, -3.f);
    // 1 - 3 would give a speed of -2 times the base, so the result is held at the base.
    EXPECT_FLOAT_EQ(gambler.Agent().Speed, base);
}

TEST_F(Gamblers, TheEfficiencyUpgradeSpeedsUpRegularGamblersButNotTheWhale) {
    GamblerCharacter& regular = SpawnIdle();
    GamblerCharacter& whale = SpawnIdle(kWhale);
    const float regularSpeed = regular.Agent().Speed;
    const float whaleSpeed = whale.Agent().Speed;
    // Both gamblers are already on the floor, so the upgrade has to reach the speed of existing
    // agents, not just of later ones.
    UpgradesManager::Instance().UpdateLevelByDatabaseId(kEfficiency);
    EXPECT_GT(regular.Agent().Speed, regularSpeed);
    EXPECT_EQ(whale.Agent().Speed, whaleSpeed);
}

TEST_F(Gamblers, AWhaleSpinCarriesItsBoostersAndIsNoGamblerSpin) {
    // Has to exist before the spin, since it records the boosters that the outcome is drawn with.
    FakeMachineEconomy economy;
    GamblerCharacter& regular = SpawnIdle();
    GamblerCharacter& whale = SpawnIdle(kWhale);
    SlotMachine& machine = *Machines().front();
    const int spins = GamblerSpins();

    whale.SetTargetMachine(&machine);
    whale.SpinCurrentMachine();
    // The draw comes some time after the spin is asked for, so the test waits for the record to
    // fill.
    ASSERT_TRUE(RunUntil([&] { return !economy.DrawnWith.empty(); }, 10.f));
    EXPECT_EQ(economy.DrawnWith, whale.Config().OutcomeChanceBoosters);
    EXPECT_EQ(GamblerSpins(), spins);
    // Both gamblers use the same machine, so the whale's spin must end before the regular one can
    // start.
    ASSERT_TRUE(RunUntil([&] { return !machine.IsSpinning(); }, 10.f));

    economy.DrawnWith.clear();
    regular.SetTargetMachine(&machine);
    regular.SpinCurrentMachine();
    // No time is run in between: the spin is counted within the call that starts it.
    EXPECT_EQ(GamblerSpins(), spins + 1);
    EXPECT_EQ(regular.CurrentSpinCount(), 1);
}

TEST_F(Gamblers, APokedSleeperWakesThroughItsTreeAndAnAwakeOneIsNoTarget) {
    GamblerCharacter& gambler = Spawn();
    // The tree has to be running before the gambler is put to sleep, because here it is the tree
    // that must wake it.
    ASSERT_TRUE(RunUntil([&] { return gambler.Tree() && gambler.Tree()->IsRunning(); }, 2.f));
    gambler.SetState(GamblerState::Sleeping);
    Run(2.f);
    EXPECT_EQ(gambler.CurrentState(), GamblerState::Sleeping);
    int clicks = 0;
    Subscription clicked = gambler.OnClickedByPlayer.Subscribe([&clicks] { ++clicks; });
    // The click event is raised within the call, while the state changes later, when the tree gets
    // to react.
    gambler.OnClicked();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(RunUntil([&] { return gambler.CurrentState() != GamblerState::Sleeping; }, 1.f));
}

TEST_F(Gamblers, WithTheAutomaticWakeUpASleeperWakesByItselfAfterTheDelay) {
    GamblerCharacter& gambler = Spawn();
    ASSERT_TRUE(RunUntil([&] { return gambler.Tree()->IsRunning(); }, 1.f));
    gambler.SetState(GamblerState::Sleeping);
    Run(5.f);
    EXPECT_EQ(gambler.CurrentState(), GamblerState::Sleeping);
    // The five seconds already slept do not count towards the delay, or the gambler would be awake
    // at the next check. It must wake between 2.5 and 3.5 seconds from here.
    GamblerManager::Instance().SetGamblerAutoWakeUp(3.f);
    Run(2.5f);
    EXPECT_EQ(gambler.CurrentState(), GamblerState::Sleeping);
    EXPECT_TRUE(RunUntil([&] { return gambler.CurrentState() != GamblerState::Sleeping; }, 1.f));
}

TEST_F(Gamblers, TheCollectorTakesOnlyGoldCoinsAsSmallAsItsLevelAllows) {
    GamblerCharacter& gambler = SpawnIdle();
    auto& collector = *gambler.Object().GetInChildren<GamblerAutoCoinCollector>();
    CoinsManager& coins = CoinsManager::Instance();
    const Vec2 here = gambler.Position();
    // Without the upgrade the collector does not scan at all, so the count stays at zero.
    Run(1.f);
    EXPECT_EQ(collector.ScanCount(), 0);

    UpgradesManager::Instance().UpdateLevelByDatabaseId(kAutoCollect);
    ASSERT_EQ(collector.CachedUpgradeLevel(), 1);
    struct Case {
        CoinType type;
        Money amount;
        bool collected;
    };
    // At level 1 a gold coin of 1 is taken and one of 5 is too large; the other two types are left
    // although their amount is small enough.
    for (const Case test : {Case{CoinType::Gold, 1, true}, Case{CoinType::Gold, 5, false},
                            Case{CoinType::Poop, 1, false}, Case{CoinType::RAM, 1, false}}) {
        SCOPED_TRACE(fmt::format("{} of {}", test.amount, static_cast<int>(test.type)));
        const std::vector<Handle<Coin>> spawned = coins.SpawnCoinsByAmount(test.type, test.amount, here);
        // The amount must come as a single coin, or five coins of 1 would be collected and the
        // size limit would go untested.
        ASSERT_EQ(spawned.size(), 1u);
        Run(0.5f);
        EXPECT_EQ(!spawned.front(), test.collected);
        // A coin left lying would still be in reach during the next case.
        if (spawned.front())
            spawned.front()->Despawn();
    }
    EXPECT_GT(collector.ScanCount(), 0);

    // Seen while asleep, a coin stays until it has left the circle and come back.
    gambler.SetState(GamblerState::Sleeping);
    const std::vector<Handle<Coin>> seen = coins.SpawnCoinsByAmount(CoinType::Gold, 1, here);
    Run(0.5f);
    gambler.SetState(GamblerState::Idle);
    Run(0.5f);
    EXPECT_TRUE(seen.front());
    // Five units away the coin is out of the circle. The run before moving back is needed for the
    // collector to notice that it has left.
    gambler.Object().SetPosition(here + Vec2{5.f, 0.f});
    Run(0.3f);
    gambler.Object().SetPosition(here);
    Run(0.3f);
    EXPECT_FALSE(seen.front());
}

TEST_F(Gamblers, ADisposedGamblerGivesItsTreeBackAndLowersItsStack) {
    GamblerManager& manager = GamblerManager::Instance();
    GamblerCharacter& gambler = Spawn();
    // Read after the spawn, so the tree this gambler uses is already included.
    const int made = manager.MadeTreeCount();
    const std::size_t pooled = manager.PooledTreeCount();
    ASSERT_EQ(ItemsManager::Instance().GetCurrentStackSizeForItem(kRegularGambler), 1);
    // The object is destroyed some time after Dispose, and a handle can tell that it is gone where
    // the reference cannot.
    Handle<GamblerCharacter> handle(gambler);
    gambler.Dispose();
    // A second call must change nothing, or the same tree would enter the pool twice.
    gambler.Dispose();
    EXPECT_EQ(manager.PooledTreeCount(), pooled + 1);
    EXPECT_EQ(ItemsManager::Instance().GetCurrentStackSizeForItem(kRegularGambler), 0);
    Run(0.3f);
    EXPECT_FALSE(handle);
    (void)Spawn();
    // The new gambler took a tree from the pool, so none had to be made.
    EXPECT_EQ(manager.MadeTreeCount(), made);
}

TEST_F(Gamblers, ASkinChangeWakesTheGamblerKeepsTheLaterSkinAndRestartsTheTree) {
    GamblerManager::Instance().UnlockSkin("chef");
    GamblerManager::Instance().UnlockSkin("duck");
    GamblerCharacter& gambler = Spawn();
    gambler.SetState(GamblerState::Sleeping);
    const int pokes = Pokes();
    Task<> first = gambler.ChangeSkin("chef");
    // Starts before the first change has been waited for. The later request wins, and the id, the
    // state and the poke count are settled before any frame runs.
    Task<> second = gambler.ChangeSkin("duck");
    EXPECT_EQ(gambler.BodyID(), "duck");
    EXPECT_EQ(gambler.CurrentState(), GamblerState::Idle);
    EXPECT_EQ(Pokes(), pokes + 1);
    Step();
    // A body left behind by the overtaken change would show up here as a second one.
    EXPECT_EQ(gambler.Object().GetAllInChildren<GamblerBody>().size(), 1u);
    EXPECT_EQ(gambler.Body()->Reference(), "duck");
    EXPECT_TRUE(RunUntil([&] { return gambler.Tree()->IsRunning(); }, 1.f));
}

TEST_F(Gamblers, AGamblerThatArrivesDuringThePoopShopsSpeedBoostJoinsIt) {
    PoopShopManager& shop = PoopShopManager::Instance();
    EXPECT_TRUE(SpawnIdle().ActiveSpeedBoosts().empty());
    shop.OverrideSpeedBoostMultiplier(2.5f);
    shop.SetSpeedBoostActiveness(true);
    const GamblerCharacter& boosted = SpawnIdle();
    ASSERT_EQ(boosted.ActiveSpeedBoosts().size(), 1u);
    EXPECT_EQ(boosted.ActiveSpeedBoosts().front().Multiplier, 2.5f);
    // Compared exactly: the newcomer gets the full duration, and no frame may have shortened it by
    // the time Spawn returns.
    EXPECT_EQ(boosted.ActiveSpeedBoosts().front().RemainingDuration,
              shop.GetSkillSettings(ActiveSkillType::SpeedBoost).Duration);
}

TEST_F(Gamblers, AnAnimationTriggerWaitsOnlyWhenToldAndThenUntilThePartAskedFor) {
    GamblerCharacter& gambler = SpawnIdle();
    ASSERT_NE(gambler.GetAnimator(), nullptr);
    auto quick = TreeOf(R"({"Type": "TriggerGamblerAnimKey", "Params": {"m_TriggerParameterName": "Cheer"}})", gambler);
    EXPECT_EQ(quick->Tick(), TaskStatus::Success);
    // Gives the first Cheer time to play out before it is triggered again.
    Run(3.f);
    auto waiting = TreeOf(R"({"Type": "TriggerGamblerAnimKey", "Params": {"m_TriggerParameterName": "Cheer",
        "m_WaitForCompletion": true, "m_WaitPercentage": 0.5}})",
                          gambler);
    // The animator has not taken the trigger yet, so the task must not mistake the state before
    // Cheer for a finished one.
    EXPECT_EQ(waiting->Tick(), TaskStatus::Running);
    Step();
    EXPECT_EQ(waiting->Tick(), TaskStatus::Running);
    EXPECT_EQ(gambler.GetAnimator()->CurrentState(), "Cheer");
    ASSERT_TRUE(RunUntil([&] { return waiting->Tick() != TaskStatus::Running; }, 5.f));
    const Animator& animator = *gambler.GetAnimator();
    // The animator may have moved on from Cheer by the step in which the wait ends, so having left
    // the state counts as well as reaching half of it.
    EXPECT_TRUE(animator.NormalizedTime() >= 0.5f || animator.CurrentState() != "Cheer");
}

} // namespace
} // namespace velmora
