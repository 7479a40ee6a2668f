/*
 * Runs cleaning robots in the game: how they find and collect poop coins, how they sound, how fast
 * they drive, and how their number survives a save, a reboot or a reset. Robots are spawned as
 * items and then tracked by the robot manager, so the tests compare its list, the item's stack
 * count and the saved number, which have to agree. Where a robot's own decisions would interfere,
 * its behaviour tree is switched off and the test makes the calls itself. Frames are advanced
 * explicitly, so effects that take time need a run or a step before they are checked.
 */
#include "characters/gambler_fixture.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/robot/roomba_manager.hpp"
#include "economy/robot/roomba_tasks.hpp"
#include "engine/behaviour/behaviour_tree_runner.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "floor/ground/tile_manager.hpp"
#include "menus/jukebox/jukebox_popup.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

namespace velmora {
namespace {

constexpr int kRobot = RoombaManager::kRoombaId;

class RobotCleaner : public GamblerTest {
protected:
    static RoombaManager& Robots() { return RoombaManager::Instance(); }

    // Throws where a test would assert, because GoogleTest's fatal assertions need a function that
    // returns void. The reference is good only while the robot exists; tests that remove robots
    // and look again keep a handle.
    static RoombaCharacter& SpawnRobot() {
        const std::vector<Handle<SceneObject>> spawned = ItemsManager::Instance().SpawnItemByID(kRobot, 1);
        if (spawned.empty() || !spawned.front()->Get<RoombaCharacter>())
            throw std::runtime_error("No robot was spawned");
        return *spawned.front()->Get<RoombaCharacter>();
    }
    // A robot whose tree stands still, for tests that drive it by hand.
    static RoombaCharacter& SpawnIdleRobot() {
        // No frame is run between the spawn and the switch, and the rest of the robot, such as its
        // hum, goes on working.
        RoombaCharacter& robot = SpawnRobot();
        robot.Object().Get<BehaviourTreeRunner>()->SetEnabled(false);
        return robot;
    }
    // One poop coin at rest on a free spot of the floor.
    Coin& DropPoop(Vec2 near) {
        // With no walkable node to be found, the coin is dropped at the requested point itself.
        const GraphNode* spot = GraphNodeUtility::GetNearestWalkableNode(near);
        const std::vector<Handle<Coin>> coins =
            CoinsManager::Instance().SpawnCoinsByAmount(CoinType::Poop, 1, spot ? spot->Position : near);
        if (coins.empty() || !coins.front())
            throw std::runtime_error("No poop coin was spawned");
        Coin& coin = *coins.front();
        // Gives the coin time to settle. Robots move during this time too, so one with a running
        // tree may already be on its way.
        Run(1.5f);
        return coin;
    }
    // Reads the number back from the very text a save would hold, not from the list of robots.
    static int SavedCount() { return DataNode::Parse(Robots().CapturePayload()).Get<int>("RoombaCount"); }
    static Money Poop() { return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop); }
};

TEST_F(RobotCleaner, ARobotOnTheFloorDrivesToAPoopCoinAndCollectsItForThePlayer) {
    StartGame();
    RoombaCharacter& robot = SpawnRobot();
    ASSERT_TRUE(robot.IsInitialized());
    ASSERT_EQ(Robots().RoombaCharacters().size(), 1u);
    EXPECT_EQ(ItemsManager::Instance().GetCurrentStackSizeForItem(kRobot), 1);

    const Money before = Poop();
    const Vec2 start = robot.Position();
    Coin& coin = DropPoop(start + Vec2{3.f, 1.f});
    // Collecting may destroy the coin, so from here on it is reached through the handle, which is
    // tested before it is used.
    const Handle<Coin> handle(coin);
    // The coin must lie far enough away that the robot has to drive; the last check relies on
    // this.
    ASSERT_GT(Distance(coin.Position(), start), 1.f);
    EXPECT_TRUE(RunUntil([&] { return !handle || !handle->IsInteractable(); }, 30.f));
    EXPECT_GT(Poop(), before);
    EXPECT_EQ(robot.Object().Get<MuckoCollectorArea>()->CollectedCount(), 1);
    EXPECT_GT(Distance(robot.Position(), start), 1.f);
}

TEST_F(RobotCleaner, ItsMotorIsHeardFromWhereItDrivesAndOnlyOnTheBareFloor) {
    StartGame();
    // The title's popup stays open under a test that enters the floor by hand; a player's press of play closes it.
    PopupManager::Instance().CloseAllPopups();
    RoombaCharacter& robot = SpawnIdleRobot();
    Run(1.f);
    EXPECT_TRUE(robot.IsHumPlaying());
    EXPECT_TRUE(robot.IsHumAudible());

    const Rect floor = TileManager::Instance().GetFloorBounds();
    // The pan follows the robot across the floor, from −1 at the left edge to 1 at the right. The
    // robot's own figure and the mixer's are both checked, since the first could be right without
    // ever reaching the voice.
    for (const auto& [x, pan] : {std::pair{floor.min.x, -1.f}, {floor.Center().x, 0.f}, {floor.max.x, 1.f}}) {
        robot.Object().SetPosition({x, floor.Center().y});
        // The position is set directly, so a frame has to pass before the pan follows.
        Step();
        EXPECT_NEAR(robot.HumPan(), pan, 1e-4f) << x;
        EXPECT_NEAR(Mixer::Current().PanOf(robot.HumVoice()), pan, 1e-4f) << x;
    }

    // A popup over the floor silences it until the floor is bare again; it runs on meanwhile.
    PopupManager::Instance().PushPopup<JukeBoxPopup>(true);
    Step(2);
    EXPECT_FALSE(robot.IsHumAudible());
    EXPECT_TRUE(robot.IsHumPlaying());
    PopupManager::Instance().CloseAllPopups();
    Run(1.f);
    EXPECT_TRUE(robot.IsHumAudible());

    // Copied out first, because the robot must not be asked for its voice once it is disposed of.
    const Voice hum = robot.HumVoice();
    robot.Dispose();
    Run(0.5f);
    EXPECT_FALSE(Mixer::Current().IsPlaying(hum));
}

TEST_F(RobotCleaner, TwoRobotsNeverChaseTheSameCoinAndATargetCollectedByAnyoneCountsAsTaken) {
    StartGame();
    RoombaCharacter& first = SpawnIdleRobot();
    RoombaCharacter& second = SpawnIdleRobot();
    RoombaCharacter& third = SpawnIdleRobot();
    // Two coins for three robots, so the third must come away with nothing.
    Coin& a = DropPoop({-3.f, 0.f});
    Coin& b = DropPoop({3.f, 0.f});
    // Gold is never a target.
    (void)CoinsManager::Instance().SpawnCoinsByAmount(CoinType::Gold, 1, {0.f, 2.f});

    Coin* firstPick = PickTargetPoop(first);
    Coin* secondPick = PickTargetPoop(second);
    ASSERT_TRUE(firstPick && secondPick);
    EXPECT_NE(firstPick, secondPick);
    EXPECT_THAT((std::vector{firstPick, secondPick}), testing::UnorderedElementsAre(&a, &b));
    EXPECT_EQ(PickTargetPoop(third), nullptr);
    // Picking again keeps its own target out of the draw, so it lets go.
    EXPECT_EQ(PickTargetPoop(first), nullptr);
    // The pick before this left the robot without a target, so its coin is given back for the tree
    // to watch.
    first.SetTargetPoop(firstPick);

    // A tree of one node, so the tick's result is the node's own: failure while the coin is still
    // there, success once it has gone.
    auto tree = BehaviourTree::Load(DataNode::Parse(R"({"Root": {"Type": "IsTargetMuckoTaken"}})"));
    tree->SetObject(Handle<SceneObject>(first.Object()));
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
    // Collected by the test and not by a robot, which must count just the same.
    firstPick->Collect();
    Step(2);
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    // One coin is gone and the other still belongs to the second robot.
    EXPECT_EQ(PickTargetPoop(third), nullptr);
}

TEST_F(RobotCleaner, TheSpeedBoostDrivesEveryRobotFasterAndOneThatArrivesDuringItToo) {
    StartGame();
    // Speeds come from the configuration, so tuning the data does not break the test.
    const RobotConfig& config = LoadRobotConfig();
    RoombaCharacter& before = SpawnIdleRobot();
    EXPECT_FLOAT_EQ(before.Agent().Speed, config.BaseSpeed);
    PoopShopManager::Instance().SetSpeedBoostActiveness(true);
    EXPECT_FLOAT_EQ(before.Agent().Speed, config.BoostedSpeed);
    // This robot was not there when the boost was switched on, so it has to take up the current
    // state as it spawns.
    const RoombaCharacter& during = SpawnIdleRobot();
    EXPECT_TRUE(during.IsSpeedBoosted());
    EXPECT_FLOAT_EQ(during.Agent().Speed, config.BoostedSpeed);
    PoopShopManager::Instance().SetSpeedBoostActiveness(false);
    EXPECT_FLOAT_EQ(before.Agent().Speed, config.BaseSpeed);
    EXPECT_FLOAT_EQ(during.Agent().Speed, config.BaseSpeed);
}

TEST_F(RobotCleaner, ARebootTakesEveryRobotOffTheFloorAndItsCountAndAResetTakesThemToo) {
    StartGame();
    // Handles, because the objects are about to go; a handle to a destroyed object tests false.
    std::vector<Handle<SceneObject>> robots;
    for (int i = 0; i < 3; ++i)
        robots.emplace_back(SpawnIdleRobot().Object());
    ASSERT_EQ(ItemsManager::Instance().GetCurrentStackSizeForItem(kRobot), 3);
    EXPECT_EQ(SavedCount(), 3);

    Robots().OnEnteredReboot();
    Step(2);
    EXPECT_TRUE(std::ranges::none_of(robots, [](const Handle<SceneObject>& robot) { return bool(robot); }));
    EXPECT_EQ(ItemsManager::Instance().GetCurrentStackSizeForItem(kRobot), 0);
    EXPECT_EQ(SavedCount(), 0);

    // The reset is a second way off the floor, so it is tried with a new robot after the reboot
    // has cleared the others.
    const Handle<SceneObject> last(SpawnIdleRobot().Object());
    Robots().ResetEntity();
    Step(2);
    EXPECT_FALSE(last);
    EXPECT_TRUE(Robots().RoombaCharacters().empty());
}

TEST_F(RobotCleaner, ASavedCountComesBackAsThatManyRobotsAndADamagedOneNoMoreThanTheFloorHolds) {
    const struct {
        int Saved;
        // 50 is cut to the three the floor takes, and a negative count brings back none.
        int Expected;
    } kCases[] = {{2, 2}, {50, 3}, {-4, 0}};
    for (const auto& testCase : kCases) {
        // Written before the game starts, so that start-up finds it.
        Data.Write("local/HelperData.json",
                   fmt::format(R"({{"RoombaManager:0":{{"RoombaHelpers":{{"RoombaCount":{}}}}}}})", testCase.Saved));
        StartGame();
        // The robots may need several frames to return; counting them earlier could find too few.
        EXPECT_TRUE(RunUntil([] { return !Robots().IsRestoring(); }, 2.f));
        EXPECT_EQ(Robots().RoombaCharacters().size(), static_cast<std::size_t>(testCase.Expected)) << testCase.Saved;
        EXPECT_EQ(ItemsManager::Instance().GetCurrentStackSizeForItem(kRobot), testCase.Expected) << testCase.Saved;
        for (const Handle<RoombaCharacter>& robot : Robots().RoombaCharacters())
            EXPECT_TRUE(robot && robot->IsInitialized());
        // Ends this game so that the next case starts from its own saved file.
        Quit();
    }
}

TEST_F(RobotCleaner, ASaveWhileTheRobotsAreStillComingBackCountsThemAll) {
    // Before start-up has finished the floor is not ready for them, so they wait.
    LaunchEmpty();
    Robots().RestoreStateFromJson(R"({"RoombaCount": 2})");
    ASSERT_TRUE(Robots().RoombaCharacters().empty());
    EXPECT_EQ(Robots().PendingRestoreCount(), 2);
    // None on the floor plus two waiting. Counting only those on the floor would write 0 and lose
    // both robots.
    EXPECT_EQ(SavedCount(), 2);
    Robots().RestoreStateFromJson(R"({"RoombaCount": 40})");
    // The limit holds for waiting robots too, so a damaged count is not written back as it was.
    EXPECT_EQ(SavedCount(), 3);
}

TEST(RobotConfigFile, ABadNumberIsNamedWithItsField) {
    // In the first case each speed would do by itself; it is the boosted one being lower than the
    // base that is refused.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"BaseSpeed": 2, "BoostedSpeed": 1})", "BoostedSpeed"},
        {R"({"CollectRadius": 0})", "CollectRadius"},
        {R"({"DirtFadeTime": -1})", "DirtFadeTime"},
    };
    for (const auto& [text, field] : cases) {
        AssetsOverlay assets;
        // The overlay has to be filled before the data is loaded, and it outlives the engine that
        // reads from it.
        assets.Write("data/robot.json", text);
        TempFolder data;
        Engine engine({.DataFolder = data.Path(), .AssetsFolder = assets.Path()});
        EXPECT_THAT([] { LoadData<RobotConfig>("robot"); },
                    testing::ThrowsMessage<DataError>(testing::HasSubstr(field)))
            << text;
    }
}

} // namespace
} // namespace velmora
