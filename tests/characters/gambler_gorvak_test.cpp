/*
 * Puts one special gambler into a running game and checks his arrival, his coin drop, the aura
 * around him and the wake-up boost that ordinary gamblers share. Every test starts from the game
 * begun in SetUp. The tests about him go through Arrive, which unlocks him, waits for him and
 * pauses his behaviour, so that from then on the test itself moves him between states with
 * SetState. The effects are then read from the coin, statistics and gambler managers, which are
 * shared singletons, so counts are compared with values taken just before.
 */
#include "characters/gamblers/gorvak_character.hpp"
#include "characters/special/special_character_manager.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/scene/scene.hpp"
#include "gambler_fixture.hpp"

namespace velmora {
namespace {

constexpr int kGorvakId = 3;
constexpr int kEfficiency = 801;

class Gorvak : public GamblerTest {
protected:
    void SetUp() override { StartGame(); }

    // Unlocking does not hand the character back, so he is looked up under the spawner's parent
    // for up to five seconds. An ASSERT cannot be used in a function that returns a value, hence
    // the exception when he fails to come.
    GorvakCharacter& Arrive() {
        SpecialCharacterManager::Instance().UnlockCharacter(kGorvakId);
        GorvakCharacter* gorvak = nullptr;
        if (!RunUntil(
                [&gorvak] {
                    gorvak = SpecialCharacterManager::Instance().CharactersParent().GetInChildren<GorvakCharacter>();
                    return gorvak && gorvak->IsInitialized();
                },
                5.f))
            throw std::runtime_error("Gorvak did not come");
        gorvak->PauseBehavior();
        return *gorvak;
    }
    static int Poops() { return StatsManager::Instance().StatsData().TotalGamblerPoopCount.Value(); }
};

TEST_F(Gorvak, ComesOnceUnlockedAsASpecialCharacterThatNoGamblerCountOrMachineLockConcerns) {
    GorvakCharacter& gorvak = Arrive();
    EXPECT_EQ(gorvak.ID(), -1);
    EXPECT_EQ(gorvak.BodyID(), "gorvak");
    EXPECT_EQ(SpecialCharacterManager::Instance().GetActiveCount(kGorvakId), 1);
    // He is a GamblerCharacter by type, yet the ordinary roster must not list him; only the
    // special manager counts him.
    EXPECT_TRUE(GamblerManager::Instance().SpawnedGamblers().empty());
    EXPECT_TRUE(gorvak.IsSpecialCharacter());
    EXPECT_TRUE(gorvak.IgnoresMachineLocks());
    const float speed = gorvak.Agent().Speed;
    // The speed was read before this upgrade rises, so exact equality below means the upgrade left
    // his agent alone.
    UpgradesManager::Instance().UpdateLevelByDatabaseId(kEfficiency);
    EXPECT_EQ(gorvak.Agent().Speed, speed);
}

TEST_F(Gorvak, APoopDropsFiveCoinsAndMakesTheGamblersInHisAuraPoopButNotTheFarOrTheSpecial) {
    GorvakCharacter& gorvak = Arrive();
    GamblerCharacter& near = SpawnIdle();
    GamblerCharacter& far = SpawnIdle();
    const Vec2 here = gorvak.Position();
    near.Object().SetPosition(here + Vec2{1.f, 0.f});
    far.Object().SetPosition(here + Vec2{8.f, 0.f});
    // All three timers start at 50, so a timer at 0 afterwards was forced there by the aura, while
    // one above 40 has merely run on. The gambler one unit away must be reached, the one eight
    // units away must not.
    for (GamblerCharacter* gambler : {&near, &far, static_cast<GamblerCharacter*>(&gorvak)})
        gambler->OverridePoopTimer(50.f);
    Step();
    // Both counts are taken after the step and right before the state change. No step follows, so
    // the five coins and the forced timer must come from inside SetState.
    const int poops = Poops();
    const int coins = CoinsManager::Instance().CoinCount();

    gorvak.SetState(GamblerState::Pooping);
    EXPECT_EQ(Poops(), poops + 5);
    EXPECT_EQ(CoinsManager::Instance().CoinCount(), coins + 5);
    EXPECT_EQ(near.TimeLeftToNextPoop(), 0.f);
    EXPECT_GT(far.TimeLeftToNextPoop(), 40.f);
    EXPECT_GT(gorvak.TimeLeftToNextPoop(), 40.f);
    for (const Handle<Coin>& coin : CoinsManager::Instance().GetActiveCoins(CoinType::Poop))
        EXPECT_LE(Distance(coin->Position(), here + gorvak.Config().PoopingPoint), 0.46f);
}

TEST_F(Gorvak, HisFiveCoinsFanOutInFrontOfHimWhereHisBodyHidesNone) {
    GorvakCharacter& gorvak = Arrive();
    // With the agent stopped, the feet position read below still holds when the coins are judged
    // two seconds later.
    gorvak.Agent().Stop();
    Step();
    const Vec2 feet = gorvak.Position();
    gorvak.SetState(GamblerState::Pooping);
    Run(2.f);
    const std::vector<Handle<Coin>> coins = CoinsManager::Instance().GetActiveCoins(CoinType::Poop);
    ASSERT_EQ(coins.size(), 5u);
    // His body stands over his feet, about a unit wide: a coin behind his feet and under it is drawn over by him.
    constexpr float kHalfBody = 0.6f;
    constexpr float kCoinWidth = 0.54f;
    // Closer than this, one coin covers most of the other.
    constexpr float kApart = 0.75f * kCoinWidth;
    for (std::size_t a = 0; a < coins.size(); ++a) {
        const Vec2 offset = coins[a]->Position() - feet;
        // A coin passes if it lies at least 0.27 below his feet or at least 0.6 to either side. So
        // (0.2, -0.3) and (0.6, 0) pass, while (0.2, -0.1) fails.
        EXPECT_TRUE(offset.y <= -kCoinWidth / 2.f || std::abs(offset.x) >= kHalfBody)
            << "coin " << a << " at (" << offset.x << ", " << offset.y << ") lies under him";
        for (std::size_t b = a + 1; b < coins.size(); ++b)
            EXPECT_GE(Distance(coins[a]->Position(), coins[b]->Position()), kApart) << a << " and " << b;
    }
}

TEST_F(Gorvak, TwoPoopsInQuickSuccessionKeepTheAuraUntilTheDelayAfterTheSecond) {
    GorvakCharacter& gorvak = Arrive();
    auto& aura = *gorvak.Object().Get<GorvakAuraController>();
    EXPECT_FALSE(aura.IsAuraShown());
    gorvak.SetState(GamblerState::Pooping);
    EXPECT_TRUE(aura.IsAuraShown());
    Run(1.5f);
    // Idle in between makes the second Pooping a new entry into the state.
    gorvak.SetState(GamblerState::Idle);
    gorvak.SetState(GamblerState::Pooping);
    // The poops come at 0 and 1.5 seconds and the checks at 2.5 and 3.7, so the aura must last
    // between 1.0 and 2.2 seconds after the second. A hide of that same delay left over from the
    // first poop would strike by 2.2 and be caught by the check at 2.5.
    Run(1.f);
    EXPECT_TRUE(aura.IsAuraShown());
    Run(1.2f);
    EXPECT_FALSE(aura.IsAuraShown());
}

TEST_F(Gorvak, ASocializingWakeUpPokesAndBoostsEveryGamblerAroundOnce) {
    GamblerManager::Instance().SetSocializeWakeUpEnabled(true);
    GamblerCharacter& waking = SpawnIdle();
    GamblerCharacter& neighbour = Spawn();
    GamblerCharacter& far = SpawnIdle();
    // The neighbour's own tree has to be running, because the test later expects it to leave its
    // sleep without another SetState.
    ASSERT_TRUE(RunUntil([&] { return neighbour.Tree()->IsRunning(); }, 1.f));
    neighbour.SetState(GamblerState::Sleeping);
    const Vec2 here = waking.Position();
    neighbour.Object().SetPosition(here + Vec2{1.f, 0.f});
    neighbour.Agent().Stop();
    far.Object().SetPosition(here + Vec2{10.f, 0.f});
    waking.SetState(GamblerState::Sleeping);
    Step();

    waking.SetState(GamblerState::Idle);
    Step(2);
    // A size of one, for the waking gambler too, shows that nobody is boosted twice during the two
    // steps. The remaining time gets a tolerance because those steps have already used some of it.
    for (GamblerCharacter* boosted : {&waking, &neighbour}) {
        ASSERT_EQ(boosted->ActiveSpeedBoosts().size(), 1u);
        EXPECT_EQ(boosted->ActiveSpeedBoosts().front().Multiplier, 3.f);
        EXPECT_NEAR(boosted->ActiveSpeedBoosts().front().RemainingDuration, 15.f, 0.1f);
    }
    EXPECT_TRUE(far.ActiveSpeedBoosts().empty());
    EXPECT_TRUE(RunUntil([&] { return neighbour.CurrentState() != GamblerState::Sleeping; }, 1.f));
    EXPECT_TRUE(RunUntil([] { return !Scene::Current().Root().Find("GamblerSpeedBoostTrigger"); }, 1.f));
}

} // namespace
} // namespace velmora
