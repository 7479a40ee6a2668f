/*
 * Runs the achievements manager inside a launched game, changes the statistics, items, upgrades
 * and prestige nodes it watches, and looks at what was unlocked. The trait kinds share one table
 * of cases and one test body, which loads a case's traits, checks that nothing is held yet,
 * reaches the condition twice and expects a single announcement. A statistics change is checked
 * two seconds of game time later, so those tests must run the clock, while the items changes here
 * take effect at once. The other tests cover saved node ids, pausing, resets, restarts and the
 * refusal of bad content.
 */
#include "core/reset/data_reset_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/time.hpp"
#include "floor/ground/tile_manager.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

#include <set>

namespace velmora {
namespace {

// One achievement of the given traits, read as the game reads its file.
AchievementContentData Achievement(std::string_view id, std::string_view traits) {
    // The traits are pasted in as they stand, so they must be a whole JSON array. The id is not
    // escaped, so it must hold no quotes or backslashes.
    const std::string text = std::string(R"({"AchievementID": ")") + std::string(id) +
                             R"(", "AchievementName": "Achievement.FirstJackpot.Name",)"
                             R"( "AchievementDescription": "Achievement.FirstJackpot.Description", "Traits": )" +
                             std::string(traits) + "}";
    // "case" takes the place of the file name that a parse error would report.
    return DataNode::Parse(text, "case", DataDialect::Content).As<AchievementContentData>();
}

// Collects announced ids in Heard while a test runs. Part of it is public because the lambdas in
// the case table are not members and reach the game only through the reference they are given.
class AchievementsTest : public GameTest {
protected:
    AchievementsTest() {
        Launch();
        Listen();
    }

    AchievementsManager& Achievements() { return AchievementsManager::Instance(); }
    StatsManager& Stats() { return StatsManager::Instance(); }

    // Keeps ids in the order they are announced, repeats included, so a second announcement of the
    // same id shows up as an extra element.
    void Listen() {
        _unlocks =
            Achievements().OnAchievementUnlocked.Subscribe([this](const std::string& id) { Heard.push_back(id); });
    }

    // Forces a check now instead of waiting for the delayed one. The categories are listed by
    // hand, so a new one has to be added here to be refreshed.
    void RefreshAll() {
        for (const auto category : {AchievementTraitCategory::Stats, AchievementTraitCategory::Reboot,
                                    AchievementTraitCategory::Items, AchievementTraitCategory::Upgrades})
            Achievements().RefreshAchievementsForCategory(category);
    }

public:
    void RunFor(float seconds) { Run(seconds); }

    std::vector<std::string> Heard;
    // Read through a lambda by the test that replaces the progress source, so whatever it holds at
    // the moment of a check is what counts.
    PrestigeProgress Prestige;

private:
    // Declared after Heard, so it is destroyed first, before the vector that its callback writes
    // to.
    Subscription _unlocks;
};

// One row of the table. The views point at string literals, which live as long as the program.
struct TraitCase {
    // Serves both as the trait kind, compared with the manager's own list of kinds, and as the
    // test's name suffix.
    std::string_view Name;
    std::string_view Traits;
    // Called twice by the test, so it must be harmless to repeat: adding to a counter again is
    // fine, buying a node again has to be skipped.
    std::function<void(AchievementsTest&)> Reach;
};

// Buys levels one at a time and reads the level back after each, so the loop ends only because
// each update raises it. A second call finds the group at its maximum and buys nothing.
void MaxGroup(UpgradeGroupType group) {
    UpgradesManager& upgrades = UpgradesManager::Instance();
    for (const BaseUpgradeData* upgrade : upgrades.GetAvailableUpgrades())
        if (upgrade->UpgradeGroupType == group)
            while (upgrades.GetLevelByDatabaseId(upgrade->DatabaseID) < upgrade->MaxStackSize)
                upgrades.UpdateLevelByDatabaseId(upgrade->DatabaseID);
}

class AchievementTraitsTest : public AchievementsTest, public testing::WithParamInterface<TraitCase> {};

// Each kind is reached through the manager it reads, and the change that kind listens for unlocks it, once.
TEST_P(AchievementTraitsTest, UnlocksOnceWhenItsConditionIsReached) {
    // Three nodes with ids 1 to 3, the ids that the node cases buy. Without a tree of known size,
    // "all nodes" would depend on the shipped one.
    std::vector<PrestigeSkillNodeData> tree(3);
    for (int node = 0; node < 3; ++node)
        tree[node].SkillID = node + 1;
    RebootManager::Instance().SetSkillTree(std::move(tree));
    // The case replaces the authored list, so no other achievement can be announced by the same
    // change and end up in Heard.
    Achievements().SetAchievements({Achievement("CASE", GetParam().Traits)});
    RefreshAll();
    // Longer than the two-second delay, so a check already waiting from the launch has happened
    // before the assertion.
    Run(2.5f);
    // Guards against a condition that is true from the start, which would make the later unlock
    // prove nothing.
    ASSERT_FALSE(Achievements().IsAchievementUnlocked("CASE")) << "held before it was reached";

    GetParam().Reach(*this);
    Run(2.5f);
    EXPECT_TRUE(Achievements().IsAchievementUnlocked("CASE"));
    // The condition is met a second time, followed by a delayed check and a forced one. None of
    // them may announce the id again.
    GetParam().Reach(*this);
    Run(2.5f);
    RefreshAll();
    EXPECT_EQ(Heard, std::vector<std::string>{"CASE"});
}

// Buys nodes as the skill-tree panel does, once each.
void BuyNodes(std::initializer_list<int> ids) {
    // Already unlocked nodes are skipped, which lets a case call this twice with the same ids.
    RebootManager& reboot = RebootManager::Instance();
    for (const int id : ids)
        if (!reboot.IsSkillUnlocked(id))
            reboot.UnlockPrestigeSkill(id);
}

// Amounts are chosen so that one call of Reach meets the target. A kind that is checked on another
// manager's change raises that change itself or relies on the call to do so.
const TraitCase kTraitCases[] = {
    {"AllPermaBoostsUnlocked", R"([{"AllPermaBoostsUnlocked": {}}])",
     [](AchievementsTest&) {
         BuyNodes({3, 1, 2});
     }},
    {"CosmeticUnlockCount", R"([{"CosmeticUnlockCount": {"TargetUnlockCount": 2}}])",
     [](AchievementsTest&) { StatsManager::Instance().IncrementCosmeticUnlockCount(2); }},
    {"MuckoMachine15XJackpotHit", R"([{"MuckoMachine15XJackpotHit": {"RequiredJackpotHits": 2}}])",
     [](AchievementsTest&) {
         // One hit each on two symbols makes 1 + 1 = 2, so the count has to be summed over
         // symbols.
         StatsManager::Instance().IncrementTotal15XJackpotForSymbol("Cherry", 1);
         StatsManager::Instance().IncrementTotal15XJackpotForSymbol("Bell", 1);
     }},
    {"MuckoMachine15XJackpotWithSymbol",
     R"([{"MuckoMachine15XJackpotWithSymbol": {"SymbolsToCheck": ["Cherry", "Dragon"]}}])",
     [](AchievementsTest&) {
         // The hits come in the reverse of the listed order, which must not matter.
         StatsManager::Instance().IncrementTotal15XJackpotForSymbol("Dragon", 1);
         StatsManager::Instance().IncrementTotal15XJackpotForSymbol("Cherry", 1);
     }},
    {"MuckoMachineBetAmount", R"([{"MuckoMachineBetAmount": {"RequiredBetAmount": 5000000000}}])",
     [](AchievementsTest&) { StatsManager::Instance().AddMuckoBetAmount(5'000'000'000); }},
    {"MuckoMachineEarning", R"([{"MuckoMachineEarning": {"TargetChipCount": 300}}])",
     [](AchievementsTest&) { StatsManager::Instance().IncrementTotalMuckoMachineChipEarn(300); }},
    {"MuckoMachineLineUnlock", R"([{"MuckoMachineLineUnlock": {"TargetLineUnlocks": ["Upper", "Lower"]}}])",
     [](AchievementsTest&) {
         // Opening lines is not itself a statistics call, so the case raises the statistics change
         // by hand to get the lines looked at.
         MuckoMachineManager::Instance().UnlockUpperLine();
         MuckoMachineManager::Instance().UnlockLowerLine();
         StatsManager::Instance().RaiseStatsUpdated();
     }},
    {"MuckoMachineSpinCount", R"([{"MuckoMachineSpinCount": {"TargetSpinCount": 3}}])",
     [](AchievementsTest&) { StatsManager::Instance().IncrementMuckoMachineTotalSpinCount(3); }},
    {"CurrencyCollect", R"([{"CurrencyCollect": {"TargetCurrency": "RAM", "TargetAmount": 40}}])",
     [](AchievementsTest&) { CurrencyManager::Instance().AddCurrency(CoinType::RAM, 40); }},
    {"CurrencyEarn", R"([{"CurrencyEarn": {"TargetCurrency": "Poop", "TargetAmount": 50}}])",
     [](AchievementsTest&) { StatsManager::Instance().IncrementTotalCoinEarnedForType(CoinType::Poop, 50); }},
    {"GamblerPoke", R"([{"GamblerPoke": {"PokesToDo": 3}}])",
     [](AchievementsTest&) { StatsManager::Instance().IncrementTotalGamblerPokeCount(3); }},
    {"JackpotCount", R"([{"JackpotCount": {"JackpotsToDo": 2}}])",
     [](AchievementsTest&) {
         // As with the 15X hits, two machine types with one jackpot each must add up to 2.
         StatsManager::Instance().IncrementTotalJackpotForMachine(SlotMachineType::Cherry, 1);
         StatsManager::Instance().IncrementTotalJackpotForMachine(SlotMachineType::Bell, 1);
     }},
    {"MachinePlaceLeftCount", R"([{"MachinePlaceLeftCount": {"RequiredCount": 0}}])",
     [](AchievementsTest&) {
         // Counted anew on each call: the first fills the floor, and the second then finds no free
         // tile and asks for no machines.
         const int free = static_cast<int>(TileManager::Instance().GetAvailableSpawnTiles().size());
         ItemsManager::Instance().SpawnItemByID(1, free);
     }},
    {"PermaBoostCount", R"([{"PermaBoostCount": {"RequiredCount": 2}}])",
     [](AchievementsTest&) {
         BuyNodes({2, 3});
     }},
    {"Purchase", R"([{"Purchase": {"TargetItems": [7, 3], "RequireAllItems": true}}])",
     [](AchievementsTest&) {
         // All items are required here, so the first purchase leaves the list incomplete and the
         // second completes it, again in another order than listed.
         ItemsManager::Instance().IncrementStackSizeForItem(3, 1);
         ItemsManager::Instance().IncrementStackSizeForItem(7, 1);
     }},
    {"RebootCount", R"([{"RebootCount": {"TargetRebootCount": 2}}])",
     [](AchievementsTest&) { StatsManager::Instance().IncrementTotalRebootCount(2); }},
    {"RebootNodeUnlockCount", R"([{"RebootNodeUnlockCount": {"TargetRebootNodeUnlockCount": 2}}])",
     [](AchievementsTest&) {
         // Two of the three nodes are enough for a target of 2; the raised change then has the
         // statistics side look at them.
         BuyNodes({1, 2});
         StatsManager::Instance().RaiseStatsUpdated();
     }},
    {"Remodel", R"([{"Remodel": {"RemodelCount": 2}}])",
     [](AchievementsTest&) { StatsManager::Instance().IncrementTotalRemodelCount(2); }},
    {"SessionTime", R"([{"SessionTime": {"TotalPlaytimeInSeconds": 8}}])",
     [](AchievementsTest& test) { test.RunFor(6.f); }},
    {"TotalPlaytime", R"([{"TotalPlaytime": {"TotalPlaytimeInSeconds": 8}}])",
     [](AchievementsTest& test) { test.RunFor(6.f); }},
    {"UpgradeMax", R"([{"UpgradeMax": {"UpgradeGroupType": "Cursor"}}])",
     [](AchievementsTest&) { MaxGroup(UpgradeGroupType::Cursor); }},
};

// The suffix must be unique and made of letters, digits or underscores, so a case name has to be
// too.
INSTANTIATE_TEST_SUITE_P(EveryKind, AchievementTraitsTest, testing::ValuesIn(kTraitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The match ignores order but not counts, so a kind without a case, a case without a kind and a
// case listed twice each fail here.
TEST(AchievementTraitKinds, TheTableCoversEveryKind) {
    std::vector<std::string_view> tested;
    for (const TraitCase& traitCase : kTraitCases)
        tested.push_back(traitCase.Name);
    EXPECT_THAT(tested, testing::UnorderedElementsAreArray(AchievementTraitKindNames()));
}

// A save may keep ids of nodes that the tree has since dropped; they must not stand in for real ones.
TEST(AchievementTraitKinds, AllNodesCountsKnownNodesOnly) {
    // Four saved ids against a tree of three would look complete by size alone, yet just 1 and 2
    // are known. In the next line the repeated 1 counts once, so that is 2 as well.
    EXPECT_EQ(CountKnownUnlockedSkills({.UnlockedSkillIDs = {1, 2, 99, 98}, .KnownSkillIDs = {1, 2, 3}}), 2);
    EXPECT_EQ(CountKnownUnlockedSkills({.UnlockedSkillIDs = {1, 1, 2}, .KnownSkillIDs = {1, 2, 3}}), 2);
    EXPECT_EQ(CountKnownUnlockedSkills({.UnlockedSkillIDs = {3, 2, 1}, .KnownSkillIDs = {1, 2, 3}}), 3);
}

TEST_F(AchievementsTest, AllNodesIsNotFinishedByUnknownSavedIds) {
    // Three saved ids match the three known ones in number but not in content: node 3 is still
    // missing.
    Prestige = {.UnlockedSkillIDs = {1, 2, 99}, .KnownSkillIDs = {1, 2, 3}};
    Achievements().SetPrestigeProgressSource([this] { return Prestige; });
    Achievements().SetAchievements({Achievement("ALL", R"([{"AllPermaBoostsUnlocked": {}}])")});
    Achievements().RefreshAchievementsForCategory(AchievementTraitCategory::Reboot);
    EXPECT_FALSE(Achievements().IsAchievementUnlocked("ALL"));
}

TEST_F(AchievementsTest, ManyStatisticsChangesCauseOneCheckTwoSecondsAfterTheFirst) {
    Achievements().SetAchievements({Achievement("POKES", R"([{"GamblerPoke": {"PokesToDo": 10}}])")});
    // The pokes fall at 0.0 to 0.9 seconds and the loop ends at 1.0. A delay counted from the last
    // poke would run to 2.9, one from the first to 2.0.
    for (int poke = 0; poke < 10; ++poke) {
        Stats().IncrementTotalGamblerPokeCount(1);
        Run(0.1f);
    }
    // This reaches 1.8 seconds, still short of the delay although all ten pokes are in; the next
    // run reaches 2.1 and passes it.
    Run(0.8f);
    EXPECT_FALSE(Achievements().IsAchievementUnlocked("POKES"));
    Run(0.3f);
    EXPECT_TRUE(Achievements().IsAchievementUnlocked("POKES"));
}

TEST_F(AchievementsTest, APausedGamePostponesTheStatisticsCheck) {
    Achievements().SetAchievements({Achievement("POKE", R"([{"GamblerPoke": {"PokesToDo": 1}}])")});
    Stats().IncrementTotalGamblerPokeCount(1);
    // Stops game time with the check already waiting. Five seconds would be more than enough for
    // it if the delay followed real time.
    Time::SetScale(0.f);
    Run(5.f);
    EXPECT_FALSE(Achievements().IsAchievementUnlocked("POKE"));
    Time::SetScale(1.f);
    Run(2.5f);
    EXPECT_TRUE(Achievements().IsAchievementUnlocked("POKE"));
}

TEST_F(AchievementsTest, MixedTraitsAreCheckedByEitherChangeAndNeedBoth) {
    Achievements().SetAchievements(
        {Achievement("MIXED", R"([{"Purchase": {"TargetItems": [9]}}, {"Remodel": {"RemodelCount": 1}}])")});
    // Only the statistics half is met, so the delayed check runs and must leave the achievement
    // locked.
    Stats().IncrementTotalRemodelCount(1);
    Run(2.5f);
    EXPECT_FALSE(Achievements().IsAchievementUnlocked("MIXED"));
    // No time is run after this: the items change is checked at once and finds the remodel already
    // counted.
    ItemsManager::Instance().IncrementStackSizeForItem(9, 1);
    EXPECT_TRUE(Achievements().IsAchievementUnlocked("MIXED")) << "the items change alone re-checks it";
}

TEST_F(AchievementsTest, MachinePlaceLeftCountWantsTheExactNumber) {
    Achievements().SetAchievements({Achievement("ONE_LEFT", R"([{"MachinePlaceLeftCount": {"RequiredCount": 1}}])")});
    const int free = static_cast<int>(TileManager::Instance().GetAvailableSpawnTiles().size());
    // Needs at least two free tiles to start with. With 20 free, 18 machines leave two, and the
    // next one leaves the single place that the trait asks for.
    ItemsManager::Instance().SpawnItemByID(1, free - 2);
    EXPECT_FALSE(Achievements().IsAchievementUnlocked("ONE_LEFT")) << "two free";
    ItemsManager::Instance().SpawnItemByID(1, 1);
    EXPECT_TRUE(Achievements().IsAchievementUnlocked("ONE_LEFT"));
}

TEST_F(AchievementsTest, PurchaseOfAnyNeedsOneListedItem) {
    // RequireAllItems is left out, which means that one listed item will do. Item 1 is not on the
    // list and must change nothing.
    Achievements().SetAchievements({Achievement("ANY", R"([{"Purchase": {"TargetItems": [7, 8]}}])")});
    ItemsManager::Instance().IncrementStackSizeForItem(1, 1);
    EXPECT_FALSE(Achievements().IsAchievementUnlocked("ANY"));
    ItemsManager::Instance().IncrementStackSizeForItem(8, 1);
    EXPECT_TRUE(Achievements().IsAchievementUnlocked("ANY"));
}

TEST_F(AchievementsTest, UnlockingAgainNeitherReportsNorAnnounces) {
    // Unlocks directly by id, past any traits, so both calls take the same path and the repeat is
    // the only difference.
    Achievements().UnlockAchievement("THE_TRUTH_IS_OUT_THERE");
    Achievements().UnlockAchievement("THE_TRUTH_IS_OUT_THERE");
    EXPECT_EQ(Heard, std::vector<std::string>{"THE_TRUTH_IS_OUT_THERE"});
    EXPECT_EQ(Achievements().AchievementsData().UnlockedAchievementIDs,
              std::vector<std::string>{"THE_TRUTH_IS_OUT_THERE"});
}

TEST_F(AchievementsTest, UnlocksSurviveARebootAFullResetAndARestart) {
    Achievements().UnlockAchievement("FIRST_JACKPOT");
    Achievements().UnlockAchievement("THE_TRUTH_IS_OUT_THERE");
    // A marker for the reset: the count has to return to 0, otherwise the surviving unlocks would
    // show nothing.
    Stats().IncrementTotalGamblerPokeCount(5);
    RebootManager::Instance().ResetListeners();
    DataResetManager::Instance().OnConfirmReset();
    Run(3.f);
    ASSERT_EQ(Stats().StatsData().TotalGamblerPokeCount.Value(), 0) << "the full reset did not run";
    EXPECT_TRUE(Achievements().IsAchievementUnlocked("FIRST_JACKPOT"));
    // Starts the game again, so the ids checked below must come from the save, in the order in
    // which they were unlocked.
    Launch();
    ASSERT_TRUE(Achievements().IsRestored());
    EXPECT_EQ(Achievements().AchievementsData().UnlockedAchievementIDs,
              (std::vector<std::string>{"FIRST_JACKPOT", "THE_TRUTH_IS_OUT_THERE"}));
}

TEST_F(AchievementsTest, TheAuthoredListUsesEveryKindAndHasTheEndingsOwn) {
    // A set, so an id used twice in the list counts once towards the 30.
    std::set<std::string> ids;
    for (const AchievementContentData& achievement : Achievements().GetAchievements())
        ids.insert(achievement.AchievementID);
    EXPECT_GE(ids.size(), 30u);
    EXPECT_TRUE(ids.contains("THE_TRUTH_IS_OUT_THERE"));
}

TEST_F(AchievementsTest, ABadFileIsRefusedNamingItsField) {
    // Each row pairs a text with the member its error must name: an empty id, a word where a
    // number belongs, a member in the wrong case, and an interval of 0.
    const std::string_view cases[][2] = {
        {R"({"Achievements": [{"AchievementID": "", "AchievementName": "Achievement.FirstJackpot.Name",
             "AchievementDescription": "Achievement.FirstJackpot.Description"}]})",
         "AchievementID"},
        {R"({"Achievements": [{"AchievementID": "A", "AchievementName": "Achievement.FirstJackpot.Name",
             "AchievementDescription": "Achievement.FirstJackpot.Description",
             "Traits": [{"GamblerPoke": {"PokesToDo": "many"}}]}]})",
         "PokesToDo"},
        {R"({"Achievements": [{"AchievementID": "A", "AchievementName": "Achievement.FirstJackpot.Name",
             "AchievementDescription": "Achievement.FirstJackpot.Description",
             "Traits": [{"Gamblerpoke": {}}]}]})",
         "Gamblerpoke"},
        {R"({"StatsCheckInterval": 0})", "StatsCheckInterval"},
    };
    for (const auto& [text, field] : cases) {
        try {
            (void)DataNode::Parse(text, "data/achievements.json", DataDialect::Content).As<AchievementsSettings>();
            // Records the failure and goes on, so one accepted text does not hide the rows after
            // it.
            ADD_FAILURE() << "accepted " << text;
        } catch (const DataError& error) {
            // The message must lead an editor to both the member and the file. An exception of
            // another type is not caught here and fails the test.
            EXPECT_THAT(error.what(), testing::HasSubstr(std::string(field)));
            EXPECT_THAT(error.what(), testing::HasSubstr("data/achievements.json"));
        }
    }
}

} // namespace
} // namespace velmora
