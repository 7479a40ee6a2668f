/*
 * Exercises the reboot manager: the price of a reboot, the opening and saving of skill nodes, the
 * warning about unspent RAM, the panel and the checks on a tree. The fixture launches a game and
 * swaps in a six-node tree whose costs and prerequisites can be followed by hand; one test sets
 * the shipped tree instead. Tests call the manager directly and enter RebootState before they
 * press Continue. The managers are shared, so a test that starts over part way uses Launch or
 * ResetEntity.
 */
#include "core/dialogs/modal_window.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "engine/data/data_node.hpp"
#include "engine/strings/string_tables.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

#include <set>

namespace velmora {
namespace {

// 1 opens 2 and 3; 4 needs both, 5 either; 9 ends the game. Node 2 lifts Cherry's normal payout by a tenth.
constexpr std::string_view kSmallTree = R"({"Nodes": [
    {"SkillID": 1, "BaseCost": 1},
    {"SkillID": 2, "BaseCost": 2, "PrerequisiteSkillIds": [1],
     "Effects": [{"MachinePayoutIncreaseEffect": {"TargetMachineId": 1, "PayoutIncreaseMultiplier": 0.1}}]},
    {"SkillID": 3, "BaseCost": 3, "PrerequisiteSkillIds": [1]},
    {"SkillID": 4, "BaseCost": 4, "PrerequisiteSkillIds": [2, 3], "RequireAllPrerequisites": true},
    {"SkillID": 5, "BaseCost": 5, "PrerequisiteSkillIds": [2, 3]},
    {"SkillID": 9, "BaseCost": 9, "PrerequisiteSkillIds": [1], "IsEndGameNode": true}]})";

std::vector<PrestigeSkillNodeData> Tree(std::string_view json) {
    return DataNode::Parse(json, "tree", DataDialect::Content).As<PrestigeSkillTree>().Nodes;
}

// Whether a node can only be reached through another, following any of the prerequisites.
bool IsAncestor(const std::vector<PrestigeSkillNodeData>& tree, int ancestor, int node) {
    const auto found = std::ranges::find(tree, node, &PrestigeSkillNodeData::SkillID);
    // Has to be answered first: all_of on an empty list is true, which would put a starting node
    // behind every other.
    if (found == tree.end() || found->PrerequisiteSkillIds.empty())
        return false;
    const auto through = [&](int id) { return id == ancestor || IsAncestor(tree, ancestor, id); };
    // A node that needs all its prerequisites lies behind the ancestor if one of them does; a node
    // that needs any, only if each of them does. In kSmallTree 2 must come before 4 but not before
    // 5, which can be reached through 3 alone.
    return found->RequireAllPrerequisites ? std::ranges::any_of(found->PrerequisiteSkillIds, through)
                                          : std::ranges::all_of(found->PrerequisiteSkillIds, through);
}

class PrestigeTest : public GameTest {
protected:
    PrestigeTest() {
        Launch();
        // Must follow Launch, which puts the shipped tree in place.
        Reboot().SetSkillTree(Tree(kSmallTree));
    }

    static RebootManager& Reboot() { return RebootManager::Instance(); }
    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    // Sets the balance by adding the difference. Going below the present amount is a negative add,
    // which the reboot price counts as spending.
    static void GiveRam(Money amount) {
        Wallet().AddCurrency(CoinType::RAM, amount - Wallet().GetCurrencyAmount(CoinType::RAM));
    }
    static int OpenWarnings() { return WarningWindowManager::Instance().OpenDialogCount(); }
};

// Gaining 1000 RAM leaves the price at 50000. Spending 200 brings it to 300000 and 400 to 550000,
// where it stops: at 700 spent it is still 550000.
TEST_F(PrestigeTest, ThePriceFollowsTheRamEverSpentNotTheRamHeld) {
    EXPECT_EQ(Reboot().GetCostForReboot(), 50000);
    GiveRam(1000);
    EXPECT_EQ(Reboot().GetCostForReboot(), 50000);
    Wallet().AddCurrency(CoinType::RAM, -200);
    EXPECT_EQ(Reboot().GetCostForReboot(), 300000);
    Wallet().AddCurrency(CoinType::RAM, -200);
    EXPECT_EQ(Reboot().GetCostForReboot(), 550000);
    Wallet().AddCurrency(CoinType::RAM, -300);
    EXPECT_EQ(Reboot().GetCostForReboot(), 550000);

    // With no span the increase is the curve's value at 0.
    RebootSettings flat;
    // Equal ends leave a span of zero, which cannot be divided by. The curve's 0.5 gives 50000 +
    // 0.5 * 500000 = 300000, although 700 RAM have been spent.
    flat.RamSpentMin = flat.RamSpentMax = 10.f;
    flat.CostIncreaseCurve = Curve({{0.f, 0.5f}, {1.f, 1.f}});
    Reboot().SetSettings(flat);
    EXPECT_EQ(Reboot().GetCostForReboot(), 300000);
}

TEST_F(PrestigeTest, PrerequisitesNeedAllOrAnyAndTheEndNeedsTheRestOfTheTree) {
    // Lists the ids whose prerequisites are met. Bought nodes stay in the list, and 42, which the
    // tree lacks, must not appear.
    const auto open = [] {
        std::vector<int> ids;
        for (const int id : {1, 2, 3, 4, 5, 9, 42})
            if (Reboot().HasPrerequisitesUnlocked(id))
                ids.push_back(id);
        return ids;
    };
    EXPECT_THAT(open(), testing::ElementsAre(1));
    Reboot().UnlockPrestigeSkill(1);
    EXPECT_THAT(open(), testing::ElementsAre(1, 2, 3));
    Reboot().UnlockPrestigeSkill(2);
    // Node 5 needs either 2 or 3 and opens, while 4 waits for both. Node 9 stays shut although its
    // one prerequisite is bought, as the end waits for the whole rest.
    EXPECT_THAT(open(), testing::ElementsAre(1, 2, 3, 5));
    Reboot().UnlockPrestigeSkill(3);
    Reboot().UnlockPrestigeSkill(4);
    EXPECT_THAT(open(), testing::ElementsAre(1, 2, 3, 4, 5));
    Reboot().UnlockPrestigeSkill(5);
    EXPECT_THAT(open(), testing::ElementsAre(1, 2, 3, 4, 5, 9));
    Reboot().UnlockPrestigeSkill(9);
    EXPECT_TRUE(Reboot().HasPrerequisitesUnlocked(9));

    // An end node without prerequisites is open from the start.
    Reboot().SetSkillTree(Tree(R"({"Nodes": [{"SkillID": 1}, {"SkillID": 9, "IsEndGameNode": true}]})"));
    // Clears the nodes bought above; with node 1 still among them, the rest of the new tree would
    // count as complete.
    Reboot().ResetEntity();
    EXPECT_TRUE(Reboot().HasPrerequisitesUnlocked(9));
}

TEST_F(PrestigeTest, SavedIdsThatTheTreeLacksDoNotOpenTheEnd) {
    // Five of the six nodes short, but with ids from an older tree making up the count.
    Reboot().RestoreStateFromJson(R"({"UnlockedSkillIDs":[1,70,71,72,73]})");
    // Unknown ids are kept in the list. With them it has five entries, as many as the tree has
    // nodes besides the end, so a check that compared counts would open node 9.
    EXPECT_THAT(Reboot().GetUnlockedPrestigeSkillIDs(), testing::ElementsAre(1, 70, 71, 72, 73));
    EXPECT_FALSE(Reboot().HasPrerequisitesUnlocked(9));
    for (const int id : {2, 3, 4, 5})
        Reboot().UnlockPrestigeSkill(id);
    EXPECT_TRUE(Reboot().HasPrerequisitesUnlocked(9));
}

TEST_F(PrestigeTest, ANodeIsRecordedAndAppliedOnceAndSavedInBoughtOrder) {
    int announced = 0;
    const Subscription heard = Reboot().OnRebootSkillUnlocked.Subscribe([&] { ++announced; });
    // Node 1 is not bought and 42 is not in the tree, yet all three new ids are recorded and
    // announced: UnlockPrestigeSkill checks neither, and skips repeats.
    for (const int id : {3, 2, 2, 42, 3})
        Reboot().UnlockPrestigeSkill(id);
    EXPECT_EQ(announced, 3);
    EXPECT_FLOAT_EQ(PayoutManager::Instance().GetPayoutMultiplier(1, SlotOutcomeType::NormalPayout), 0.1f);
    EXPECT_EQ(Reboot().CapturePayload(), R"({"UnlockedSkillIDs":[3,2,42]})");

    // A damaged save with a repeat applies the node once; an unreadable one is an empty list.
    Launch();
    // The launch brought back the shipped tree. The small one must be in place before the restore,
    // which applies the effects of the saved nodes.
    Reboot().SetSkillTree(Tree(kSmallTree));
    Reboot().RestoreStateFromJson(R"({"UnlockedSkillIDs":[2,2]})");
    EXPECT_FLOAT_EQ(PayoutManager::Instance().GetPayoutMultiplier(1, SlotOutcomeType::NormalPayout), 0.1f);
    EXPECT_THAT(Reboot().GetUnlockedPrestigeSkillIDs(), testing::ElementsAre(2));
    const LogCapture log;
    Reboot().RestoreStateFromJson("{not json");
    // Node 2 from the restore before must be gone too, not left standing.
    EXPECT_TRUE(Reboot().GetUnlockedPrestigeSkillIDs().empty());
}

TEST_F(PrestigeTest, ContinueWarnsOnlyWhileRamCanStillBuyANode) {
    StateManager::Instance().ChangeState<RebootState>();
    struct Case {
        const char* what;
        Money ram;
        std::vector<int> bought;
        bool warns;
    };
    // With node 1 bought, the open nodes cost 2 and 3, so 1 RAM buys nothing and 2 RAM buys node
    // 2. The last row has RAM but nothing left to buy.
    const std::vector<Case> cases = {
        {"no RAM", 0, {}, false},
        {"too little for any open node", 1, {1}, false},
        {"enough for node 2", 2, {1}, true},
        {"everything bought", 50, {1, 2, 3, 4, 5, 9}, false},
    };
    for (const Case& row : cases) {
        Reboot().ResetEntity();
        for (const int id : row.bought)
            Reboot().UnlockPrestigeSkill(id);
        GiveRam(row.ram);
        const int before = OpenWarnings();
        EXPECT_EQ(Reboot().CanBuyAnyNode() && row.ram >= 1, row.warns) << row.what;
        // For the other rows the condition above is the whole test. The warning is left open, so
        // the count is taken anew for each row.
        if (row.warns) {
            Reboot().OnContinued();
            EXPECT_EQ(OpenWarnings(), before + 1) << row.what;
            EXPECT_TRUE(Reboot().IsRebootConfirmPending());
        }
    }
}

// The lowest edge: 1 RAM against node 1, which costs exactly 1 and has no prerequisites.
TEST_F(PrestigeTest, ContinueWarnsWhenTheLastSingleRamStillBuysANode) {
    StateManager::Instance().ChangeState<RebootState>();
    GiveRam(1);
    const int before = OpenWarnings();
    Reboot().OnContinued();
    EXPECT_EQ(OpenWarnings(), before + 1);
    EXPECT_TRUE(Reboot().IsRebootConfirmPending());
}

// Ways the RAM warning can end: only its confirm goes on to the reboot, and after any other a Continue asks again.
TEST_F(PrestigeTest, AWarningEndedWithoutConfirmLeavesContinueAnswering) {
    StateManager::Instance().ChangeState<RebootState>();
    const std::vector<std::pair<std::string, std::function<void(ModalWindow&)>>> endings = {
        {"cancelled", [](ModalWindow& window) { window.Cancel(); }},
        {"closed without a button", [](ModalWindow& window) { window.Close(); }},
        {"destroyed", [](ModalWindow& window) { window.Object().Destroy(); }},
    };
    // Enough for node 1, which is never bought here, so each new Continue has a reason to warn.
    GiveRam(10);
    for (const auto& [how, end] : endings) {
        Reboot().OnContinued();
        ModalWindow* warning = Reboot().RamWarning();
        // ASSERT, since the window is dereferenced below. Once end has run, the pointer may be
        // stale and is not used again.
        ASSERT_NE(warning, nullptr) << how;
        Reboot().OnContinued();
        EXPECT_EQ(Reboot().RamWarning(), warning) << how << ": a second press while it is open does nothing";
        end(*warning);
        Step(60);
        EXPECT_TRUE(Reboot().IsPanelActive()) << how;
        Reboot().OnContinued();
        EXPECT_NE(Reboot().RamWarning(), nullptr) << how << ": Continue must warn again";
        Reboot().RamWarning()->Cancel();
        Step(60);
    }

    int reboots = 0;
    const Subscription heard = Reboot().OnRebootTriggered.Subscribe([&] { ++reboots; });
    Reboot().OnContinued();
    Reboot().RamWarning()->Confirm();
    // Confirm closes the panel at once, but the reboot comes later: the count is still 0 here and
    // reaches 1 while RunUntil runs the game.
    EXPECT_FALSE(Reboot().IsPanelActive());
    EXPECT_EQ(reboots, 0);
    ASSERT_TRUE(RunUntil([&] { return reboots == 1; }, 5.f));
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
}

TEST_F(PrestigeTest, EscapeClosesAPreviewOnly) {
    Reboot().OpenRebootPanel(true);
    ASSERT_TRUE(Reboot().IsPanelActive());
    InputManager::Instance().GetGameInput().Gameplay.Escape.OnPerformed(InputContext{});
    EXPECT_FALSE(Reboot().IsPanelActive());

    // Here the state change opens the panel, and the same key must not close it.
    StateManager::Instance().ChangeState<RebootState>();
    ASSERT_TRUE(Reboot().IsPanelActive());
    InputManager::Instance().GetGameInput().Gameplay.Escape.OnPerformed(InputContext{});
    EXPECT_TRUE(Reboot().IsPanelActive());
}

// The tree as shipped: large, read in full, every kind of effect in it, the three characters and the Mucko lines in
// their order, every text in the string table, no two nodes on one spot, and the end node last of all.
TEST_F(PrestigeTest, TheShippedTreeUsesEveryKindAndOpensThingsInOrder) {
    const std::vector<PrestigeSkillNodeData>& tree = LoadData<PrestigeSkillTree>("prestige/skill_tree").Nodes;
    EXPECT_GE(tree.size(), 60u);
    const StringTables& strings = StringTables::Current();
    std::set<std::string_view> kinds;
    std::set<std::pair<float, float>> spots;
    std::map<int, int> characterNode;
    std::map<SlotReelType, int> lineNode;
    int endNodes = 0;
    for (const PrestigeSkillNodeData& node : tree) {
        EXPECT_TRUE(strings.Contains(node.SkillName)) << node.SkillID;
        EXPECT_TRUE(strings.Contains(node.DescriptionField.Description.EntryKey)) << node.SkillID;
        EXPECT_TRUE(spots.insert({node.Position.x, node.Position.y}).second) << node.SkillID << " sits on another";
        endNodes += node.IsEndGameNode;
        for (const auto& effect : node.Effects.Items()) {
            kinds.insert(effect->KindName());
            if (const auto* unlock = dynamic_cast<const UnlockSpecialCharacterEffect*>(effect.get()))
                characterNode[unlock->CharacterID] = node.SkillID;
            if (const auto* line = dynamic_cast<const MuckoMachineLineUnlockEffect*>(effect.get()))
                lineNode[line->TargetReelType] = node.SkillID;
        }
    }
    EXPECT_EQ(kinds.size(), 35u);
    EXPECT_EQ(endNodes, 1);
    EXPECT_THAT(characterNode, testing::ElementsAre(testing::Key(1), testing::Key(2), testing::Key(3)));

    // Each later line can only be bought once the one before it is.
    Reboot().SetSkillTree(tree);
    const auto before = [&](int earlier, int later) { return IsAncestor(tree, earlier, later); };
    // ASSERT, because operator[] below would add a missing line with node id 0, and the
    // comparisons would then concern no real node.
    ASSERT_EQ(lineNode.size(), 3u);
    EXPECT_TRUE(before(lineNode[SlotReelType::Middle], lineNode[SlotReelType::Upper]));
    EXPECT_TRUE(before(lineNode[SlotReelType::Upper], lineNode[SlotReelType::Lower]));
    EXPECT_TRUE(before(characterNode[1], characterNode[2]));
    EXPECT_TRUE(before(characterNode[2], characterNode[3]));

    // Bought in the tree's order, every node but the end opens before it; the end opens last.
    for (const PrestigeSkillNodeData& node : tree)
        if (!node.IsEndGameNode) {
            EXPECT_TRUE(Reboot().HasPrerequisitesUnlocked(node.SkillID)) << node.SkillID;
            // Asked before each purchase, so it also covers the moment when a single other node is
            // missing.
            EXPECT_FALSE(Reboot().HasPrerequisitesUnlocked(99)) << "the end opened at " << node.SkillID;
            Reboot().UnlockPrestigeSkill(node.SkillID);
        }
    // Shows that 99 really is the end node; an id the tree lacks would also have read as not open
    // in the loop.
    EXPECT_TRUE(Reboot().HasPrerequisitesUnlocked(99));
}

TEST_F(PrestigeTest, ABadTreeIsNamedWithItsField) {
    // The checks run while the tree is read, before a manager sees it. Of two nodes with id 1 the
    // second, Nodes[1], is blamed, and prerequisite 4 fails because no node has that id.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"Nodes": [{"SkillID": 1}, {"SkillID": 1}]})", "Nodes[1].SkillID: repeats an id"},
        {R"({"Nodes": [{"SkillID": 1, "PrerequisiteSkillIds": [4]}]})", "Nodes[0].PrerequisiteSkillIds: names 4"},
        {R"({"Nodes": [{"SkillID": 1, "PrerequisiteSkillIds": [1]}]})", "must not name the node itself"},
        {R"({"Nodes": [{"SkillID": 1, "IsEndGameNode": true}, {"SkillID": 2, "IsEndGameNode": true}]})",
         "Nodes[1].IsEndGameNode: only one"},
        {R"({"Nodes": [{"SkillID": 1, "BaseCost": -1}]})", "Nodes[0].BaseCost"},
    };
    for (const auto& [json, problem] : cases) {
        try {
            Tree(json);
            ADD_FAILURE() << json << " was read";
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(problem)) << json;
        }
    }
}

} // namespace
} // namespace velmora
