/*
 * Checks how the gambler manager keeps its floor of gamblers and their skins through a save and
 * relaunch, a reboot and a full reset, and how it hands out special poops and speed boosts. The
 * manager is a singleton, so tests that loop over cases call ResetEntity to begin each one from an
 * empty floor. A reboot takes two calls in order: OnEnteredReboot hides the gamblers' parent, then
 * OnRebootReset thins out the gamblers and shows it again. Most tests compare the gamblers on the
 * floor with the manager's own counts, which have to agree.
 */
#include "characters/body/gambler_skin_data.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "gambler_fixture.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <algorithm>

namespace velmora {
namespace {

using testing::UnorderedElementsAreArray;

class GamblerRoster : public GamblerTest {
protected:
    static GamblerManager& Manager() { return GamblerManager::Instance(); }

    // Gamblers that are gone or have no body yet are left out, so the list can be shorter than the
    // roster. Duplicates stay in, and the order is that of the roster.
    static std::vector<std::string> WornSkins() {
        std::vector<std::string> skins;
        for (const Handle<GamblerCharacter>& gambler : Manager().SpawnedGamblers())
            if (gambler && gambler->BodyID())
                skins.push_back(*gambler->BodyID());
        return skins;
    }
    void UnlockSkins(std::initializer_list<std::string> skins) {
        for (const std::string& skin : skins)
            Manager().UnlockSkin(skin);
    }
};

TEST_F(GamblerRoster, SavedGamblersComeBackWearingTheSavedSkinsTwinsIncluded) {
    StartGame();
    UnlockSkins({"tourist", "chef", "nana"});
    for (int i = 0; i < 5; ++i)
        (void)Spawn();
    (void)Spawn(kWhale);
    // Taken before the relaunch, since the gamblers it describes belong to the game that is about
    // to be replaced.
    const std::vector<std::string> before = WornSkins();
    ASSERT_EQ(before.size(), 6u);
    // Five regular gamblers over four skins wear at least one skin twice.
    Launch();
    ASSERT_TRUE(RunUntil([] { return Manager().SpawnedGamblers().size() == 6; }, 5.f));
    // The order may change over a relaunch, but the matcher pairs elements one to one, so a skin
    // worn twice before must be worn twice again.
    EXPECT_THAT(WornSkins(), UnorderedElementsAreArray(before));
    EXPECT_EQ(Manager().GetGamblersByType(GamblerType::WhaleGambler).size(), 1u);
    EXPECT_EQ(Manager().CurrentData().GamblerStacks.ValueOr(kRegularGambler), 5);
    EXPECT_EQ(Manager().CurrentData().GamblerStacks.ValueOr(kWhale), 1);
    EXPECT_TRUE(Manager().IsSkinUnlocked("chef"));
}

TEST_F(GamblerRoster, ANewGameUnlocksTheStartingSkinsAndANewGamblerWearsOneOfTheUnlocked) {
    StartGame();
    for (const std::string& skin : GamblerSkins().StartingSkins)
        EXPECT_TRUE(Manager().IsSkinUnlocked(skin));
    // Together with the loop above, the equal count shows that nothing beyond the starting skins
    // is open.
    EXPECT_EQ(Manager().GetUnlockedGamblerSkinCount(), static_cast<int>(GamblerSkins().StartingSkins.size()));
    UnlockSkins({"duck"});
    // Read after the first unlock, so that the second unlock of the same skin has to leave the
    // statistic as it is.
    const int cosmetics = StatsManager::Instance().StatsData().CosmeticUnlockCount.Value();
    UnlockSkins({"duck"});
    EXPECT_EQ(StatsManager::Instance().StatsData().CosmeticUnlockCount.Value(), cosmetics);
    for (int i = 0; i < 6; ++i) {
        const GamblerCharacter& gambler = Spawn();
        ASSERT_TRUE(gambler.BodyID());
        EXPECT_TRUE(Manager().IsSkinUnlocked(*gambler.BodyID()));
    }
    EXPECT_EQ(Manager().GetCurrentUsedSkinCountForGambler(GamblerType::DefaultGambler), 6);
    // A whale wears its own skin, whatever is unlocked.
    EXPECT_EQ(Spawn(kWhale).BodyID(), "whale");
}

// Two gamblers come back in a skin the player does not own; a reboot takes one away and a new one is bought. Until the
// first save the saved skins wait for their gamblers, so the newcomer takes the free one; after it they are the skins
// in use, so he wears one of the unlocked, however recently the game saved.
TEST_F(GamblerRoster, AfterASaveANewGamblerDrawsFromTheUnlockedSkinsNotFromThoseOfGamblersSinceRemoved) {
    const struct {
        bool saved;
        std::string newcomer;
    } cases[] = {{false, "duck"}, {true, "lou"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.saved ? "saved before the reboot" : "not saved since the launch");
        StartGame();
        // The reset clears the started game's gamblers and skins first; the payload then asks for
        // two gamblers in "duck" while only "lou" is unlocked, so the newcomer's skin tells which
        // list it was drawn from.
        Manager().ResetEntity();
        Manager().RestoreStateFromJson(
            R"({"GamblerStacks":[{"key":4,"value":2}],)"
            R"("Skins":[{"key":4,"value":["duck","duck"]}],"UnlockedGamblerSkins":["lou"]})");
        // Waits for worn skins rather than for gamblers, as a restored gambler counts here only
        // once it has its body.
        ASSERT_TRUE(RunUntil([] { return WornSkins().size() == 2; }, 5.f));
        ASSERT_EQ(WornSkins(), (std::vector<std::string>{"duck", "duck"}));
        // Called for its effect on the manager, not for the payload, which is dropped.
        if (test.saved)
            (void)Manager().CapturePayload();
        // Half of two is one, so exactly one "duck" leaves the floor and one stays on it.
        Manager().AddPrestigeKeepPercentage(0.5f);
        Manager().OnEnteredReboot();
        Manager().OnRebootReset();
        ASSERT_EQ(WornSkins(), (std::vector<std::string>{"duck"}));
        EXPECT_EQ(Spawn().BodyID(), test.newcomer);
    }
}

TEST_F(GamblerRoster, ARebootKeepsTheNewestShareOfEachKindApart) {
    struct Case {
        float keep;
        int regular;
        int whales;
        int keptRegular;
        int keptWhales;
    };
    // The share is taken of each kind by itself and rounded down: with 0.5, three regulars give
    // 1.5 and keep 1, and one whale gives 0.5 and keeps none. Taken over all four together, two
    // would stay.
    for (const Case test : {Case{1.f, 3, 1, 3, 1}, Case{0.f, 3, 1, 0, 0}, Case{0.5f, 3, 1, 1, 0}}) {
        SCOPED_TRACE(fmt::format("keep {}", test.keep));
        StartGame();
        // Each case starts from an empty floor, whatever the last one saved.
        Manager().ResetEntity();
        // Handles in order of spawning, so that back() is the newest regular gambler when the
        // survivor is identified.
        std::vector<Handle<GamblerCharacter>> regular;
        for (int i = 0; i < test.regular; ++i)
            regular.emplace_back(Spawn());
        for (int i = 0; i < test.whales; ++i)
            (void)Spawn(kWhale);
        Manager().AddPrestigeKeepPercentage(test.keep);
        Manager().OnEnteredReboot();
        EXPECT_FALSE(Manager().GamblersParent().IsActiveSelf());
        Manager().OnRebootReset();
        EXPECT_TRUE(Manager().GamblersParent().IsActiveSelf());
        EXPECT_EQ(Manager().GetGamblersByType(GamblerType::DefaultGambler).size(), std::size_t(test.keptRegular));
        EXPECT_EQ(Manager().GetGamblersByType(GamblerType::WhaleGambler).size(), std::size_t(test.keptWhales));
        // True only in the 0.5 case, where no whale is left either, so front() is the sole
        // survivor and must be the newest of the three.
        if (test.keptRegular == 1) {
            EXPECT_EQ(Manager().SpawnedGamblers().front(), regular.back());
        }
        // The stacks must shrink with the floor; a count left at 3 would disagree with the
        // gamblers actually present.
        EXPECT_EQ(Manager().CurrentData().GamblerStacks.ValueOr(kRegularGambler), test.keptRegular);
        EXPECT_EQ(Manager().GetCurrentUsedSkinCountForGambler(GamblerType::DefaultGambler), test.keptRegular);
        // Survivors have to act again after the reboot. The wait runs only for a gambler whose
        // tree is not running yet, and with no survivors the loop does nothing.
        for (const Handle<GamblerCharacter>& gambler : Manager().SpawnedGamblers())
            EXPECT_TRUE(gambler->Tree()->IsRunning() || RunUntil([&] { return gambler->Tree()->IsRunning(); }, 1.f));
    }
}

TEST_F(GamblerRoster, AFullResetRemovesEveryGamblerAndForgetsTheSkills) {
    StartGame();
    (void)Spawn();
    (void)Spawn(kWhale);
    // Every setting from here to the special poop is moved off its default, so each check after
    // the reset can tell forgotten from untouched. The chance of 1 would make the check return 3
    // each time if it were kept.
    Manager().UnlockSkin("duck");
    Manager().SetSocializeWakeUpEnabled(true);
    Manager().SetTargetSpinCount(4);
    Manager().SetGamblerAutoWakeUp(5.f);
    Manager().SetSpecialPoopChance(3, 1.f);
    Manager().ResetEntity();
    EXPECT_TRUE(Manager().SpawnedGamblers().empty());
    EXPECT_FALSE(Manager().IsSocializeWakeUpEnabled());
    // The resting values are one spin, and -1 for both no automatic wake-up and no special poop.
    EXPECT_EQ(Manager().GetTargetSpinCount(), 1);
    EXPECT_EQ(Manager().GetGamblerAutoWakeUp(), -1.f);
    EXPECT_EQ(Manager().CheckForSpecialPoopChance(), -1);
    EXPECT_FALSE(Manager().IsSkinUnlocked("duck"));
    EXPECT_EQ(Manager().GetCurrentUsedSkinCountForGambler(GamblerType::DefaultGambler), 0);
}

TEST_F(GamblerRoster, SpecialPoopTakesTheFirstChanceThatWinsAndTheLastValueSet) {
    StartGame();
    EXPECT_EQ(Manager().CheckForSpecialPoopChance(), -1);
    // Entry 12 is asked before 13 but cannot win at 0, so the check falls through to 13, which at
    // 1 cannot lose. The 20 repeats would expose a draw that sometimes picks otherwise.
    Manager().SetSpecialPoopChance(12, 0.f);
    Manager().SetSpecialPoopChance(13, 1.f);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Manager().CheckForSpecialPoopChance(), 13);
    // Setting 12 again replaces its chance and keeps it ahead of 13, which still stands at 1.
    Manager().SetSpecialPoopChance(12, 1.f);
    EXPECT_EQ(Manager().CheckForSpecialPoopChance(), 12);
}

TEST_F(GamblerRoster, RamUpdatesPokeSleepersAndBoostEveryoneOnlyWhileAdrenalineIsOn) {
    StartGame();
    GamblerCharacter& sleeper = SpawnIdle();
    GamblerCharacter& awake = SpawnIdle();
    sleeper.SetState(GamblerState::Sleeping);
    CurrencyManager& wallet = CurrencyManager::Instance();
    // The currency changes while no adrenaline values are set, so this update must boost nobody.
    wallet.AddCurrency(CoinType::RAM, 1);
    EXPECT_TRUE(awake.ActiveSpeedBoosts().empty());

    Manager().SetAdrenalineParams(2.f, 10.f);
    // The sleeper's behaviour has to run for it to act on the poke, which the last check waits
    // for.
    sleeper.ResumeBehavior();
    wallet.AddCurrency(CoinType::Gold, 5);
    EXPECT_TRUE(awake.ActiveSpeedBoosts().empty());
    // Spending counts as an update as well as earning. The single boost found next comes from this
    // call alone, because the earlier RAM and Gold changes left the list empty, and it reaches the
    // sleeper while it is still asleep.
    wallet.AddCurrency(CoinType::RAM, -1);
    ASSERT_EQ(awake.ActiveSpeedBoosts().size(), 1u);
    EXPECT_EQ(awake.ActiveSpeedBoosts().front().Multiplier, 2.f);
    EXPECT_EQ(sleeper.ActiveSpeedBoosts().size(), 1u);
    EXPECT_TRUE(RunUntil([&] { return sleeper.CurrentState() != GamblerState::Sleeping; }, 1.f));
}

} // namespace
} // namespace velmora
