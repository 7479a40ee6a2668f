/*
 * Runs single tasks of the gamblers' behaviour tree against live slot machines and checks the
 * status they return, the target they leave and the listeners they hold. Most tests take a gambler
 * from SpawnIdle, give it a target machine and tick a one-task tree by hand, so the test decides
 * what happens between two ticks. The target is the state that links gambler, task and machine:
 * picking sets it, sleeping clears it, and disposing of the machine empties it. The picking tests
 * repeat the choice, since it can differ from one pick to the next.
 */
#include "characters/gamblers/gambler_tasks.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "gambler_fixture.hpp"

#include <set>

namespace velmora {
namespace {

constexpr int kCherry = MachineId(SlotMachineType::Cherry);
constexpr int kBell = MachineId(SlotMachineType::Bell);
constexpr int kDiamond = MachineId(SlotMachineType::Diamond);
// Raising this upgrade opens the Bell machine to regular gamblers and leaves Diamond closed to
// them.
constexpr int kBellPass = 802;

class GamblerTasks : public GamblerTest {
protected:
    void SetUp() override { StartGame(); }

    // Returns the distinct kinds met over many picks; a pick that finds nothing adds no entry.
    // With three equally likely kinds, 60 picks miss a given one with a chance of (2/3)^60, about
    // 3 in 100 billion. The gambler ends without a target.
    std::set<int> PickedKinds(GamblerCharacter& gambler, int picks = 60) {
        std::set<int> kinds;
        // Its own target counts as taken, so each pick starts without one.
        for (int i = 0; i < picks; ++i, gambler.SetTargetMachine(nullptr))
            if (const SlotMachine* machine = PickSlotMachine(gambler))
                kinds.insert(machine->GetMachineBaseID());
        return kinds;
    }
};

TEST_F(GamblerTasks, TheSpinTaskLetsGoOfItsMachineEvenWhenSleepHasClearedTheTarget) {
    GamblerCharacter& gambler = SpawnIdle();
    SlotMachine& machine = *Machines().front();
    // No listener may be there beforehand, or the checks after the tick could not credit the task
    // with them.
    ASSERT_FALSE(machine.OnSpinEnded.HasListeners());
    gambler.SetTargetMachine(&machine);
    auto tree = TreeOf(R"({"Type": "SpinMachine"})", gambler);

    // The first tick both starts the spin and subscribes to the machine's two events.
    ASSERT_EQ(tree->Tick(), TaskStatus::Running);
    ASSERT_TRUE(machine.IsSpinning());
    EXPECT_EQ(gambler.CurrentState(), GamblerState::Spinning);
    EXPECT_TRUE(machine.OnSpinEnded.HasListeners());
    EXPECT_TRUE(machine.OnMachineStateChanged.HasListeners());

    // Falling asleep clears the target before the tree aborts the spin.
    gambler.SetState(GamblerState::Sleeping);
    ASSERT_EQ(gambler.TargetMachine(), nullptr);
    // The gambler can no longer tell which machine it was, so the task must have kept hold of it
    // by itself to unsubscribe. Otherwise the machine would go on calling a task that has stopped.
    tree->Stop();
    EXPECT_FALSE(machine.OnSpinEnded.HasListeners());
    EXPECT_FALSE(machine.OnMachineStateChanged.HasListeners());
}

TEST_F(GamblerTasks, TheSpinTaskEndsWithTheSpinAndFailsWhenItsMachineGoesMidSpin) {
    GamblerCharacter& gambler = SpawnIdle();
    SlotMachine& first = *Machines().front();
    gambler.SetTargetMachine(&first);
    auto tree = TreeOf(R"({"Type": "SpinMachine"})", gambler);
    ASSERT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(gambler.CurrentSpinCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return !first.IsSpinning(); }, 20.f));
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);

    SlotMachine& second = AddMachine(kCherry);
    // The same tree is used again: after its Success the next tick begins the task afresh and
    // takes up the new target.
    gambler.SetTargetMachine(&second);
    ASSERT_EQ(tree->Tick(), TaskStatus::Running);
    // A machine that goes mid-spin will not finish it, so the task must give up here instead of
    // staying at Running.
    second.Dispose();
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
}

TEST_F(GamblerTasks, TasksThatNeedATargetFailOnceItsMachineIsGone) {
    GamblerCharacter& gambler = SpawnIdle();
    // The parameters are chosen so that each task does not fail while the machine lives: at six
    // units the gambler is within 100 and beyond 0. The Failure after Dispose can then only come
    // from the lost machine.
    for (const std::string_view task :
         {R"({"Type": "MoveTowardsMachine"})",
          R"({"Type": "CanISpinTheMachine", "Params": {"MachineDistanceThreshold": 100}})",
          R"({"Type": "IsMachineFar", "Params": {"DistanceThreshold": 0}})",
          R"({"Type": "HasTargetMachineAlready"})"}) {
        SCOPED_TRACE(task);
        SlotMachine& machine = AddMachine(kCherry);
        gambler.SetTargetMachine(&machine);
        gambler.Object().SetPosition(machine.GamblerStandPoint() + Vec2{6.f, 0.f});
        auto tree = TreeOf(task, gambler);
        EXPECT_NE(tree->Tick(), TaskStatus::Failure);
        machine.Dispose();
        EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
        // Matters for the walking task, which had set a destination: a failed walk must not leave
        // the gambler heading for a place where nothing stands.
        EXPECT_FALSE(gambler.Agent().HasDestination());
    }
    // Spinning with a target that is gone faces nowhere in particular and does not throw.
    SlotMachine& machine = AddMachine(kCherry);
    gambler.SetTargetMachine(&machine);
    machine.Dispose();
    EXPECT_NO_THROW(gambler.SetState(GamblerState::Spinning));
    EXPECT_EQ(gambler.CurrentState(), GamblerState::Spinning);
}

TEST_F(GamblerTasks, APickedUpMachineEndsTheSpinOnIt) {
    GamblerCharacter& gambler = SpawnIdle();
    SlotMachine& machine = *Machines().front();
    gambler.SetTargetMachine(&machine);
    auto tree = TreeOf(R"({"Type": "SpinMachine"})", gambler);
    ASSERT_EQ(tree->Tick(), TaskStatus::Running);
    // The event is raised by hand, so the machine's real mode plays no part. Default must not
    // disturb the spin, while Remodelling ends it with Success, unlike a disposed machine, which
    // gives Failure.
    machine.OnMachineStateChanged(SlotMachineMode::Default);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    machine.OnMachineStateChanged(SlotMachineMode::Remodelling);
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
}

TEST_F(GamblerTasks, RegularGamblersPlayOnlyUnlockedKindsWhileWhalesPlayThemAll) {
    // These two join the Cherry machine that the started game already has, which makes one machine
    // of each kind.
    AddMachine(kBell);
    AddMachine(kDiamond);
    // Every store with room, so that VIP room does not decide.
    CurrencyManager::Instance().IncreaseVipTokenCapacityForMachine(kBell, 5);
    CurrencyManager::Instance().IncreaseVipTokenCapacityForMachine(kDiamond, 5);
    GamblerCharacter& regular = SpawnIdle();
    GamblerCharacter& whale = SpawnIdle(kWhale);
    EXPECT_EQ(PickedKinds(regular), (std::set<int>{kCherry}));
    EXPECT_EQ(PickedKinds(whale), (std::set<int>{kCherry, kBell, kDiamond}));
    // Only the regular gambler is asked again, and only Bell may be added to its set.
    UpgradesManager::Instance().UpdateLevelByDatabaseId(kBellPass);
    EXPECT_EQ(PickedKinds(regular), (std::set<int>{kCherry, kBell}));
}

TEST_F(GamblerTasks, TakenMachinesAreLeftAloneAndAFullFloorClearsTheTarget) {
    UpgradesManager::Instance().UpdateLevelByDatabaseId(kBellPass);
    AddMachine(kBell);
    GamblerCharacter& first = SpawnIdle();
    GamblerCharacter& second = SpawnIdle();
    GamblerCharacter& third = SpawnIdle();
    // The machine at 0 is now taken, which leaves the Bell at 1 as the only free one.
    first.SetTargetMachine(Machines()[0].Get());
    // Twenty rounds, because a single pick could hit the free machine by luck. The target is
    // cleared before each pick and not after the last, so the second gambler still holds machine 1
    // when the third one looks.
    for (int i = 0; i < 20; ++i) {
        second.SetTargetMachine(nullptr);
        ASSERT_EQ(PickSlotMachine(second), Machines()[1].Get());
    }
    // The third gambler is given a target that the first one also has. With both machines taken,
    // the pick must return null and drop this old target too, or the gambler would walk to an
    // occupied machine.
    third.SetTargetMachine(Machines()[0].Get());
    EXPECT_EQ(PickSlotMachine(third), nullptr);
    EXPECT_EQ(third.TargetMachine(), nullptr);
    auto tree = TreeOf(R"({"Type": "TryToPickSlotMachine"})", third);
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure);
}

TEST_F(GamblerTasks, AMachineWhoseVipStoreIsFullIsChosenOnlyWhenNoneHasRoom) {
    UpgradesManager::Instance().UpdateLevelByDatabaseId(kBellPass);
    AddMachine(kBell);
    CurrencyManager& wallet = CurrencyManager::Instance();
    wallet.IncreaseVipTokenCapacityForMachine(kBell, 5);
    GamblerCharacter& gambler = SpawnIdle();
    // Both stores have room.
    EXPECT_EQ(PickedKinds(gambler), (std::set<int>{kCherry, kBell}));
    // Adding a whole capacity fills the store from whatever it holds, so Cherry loses its room and
    // only Bell remains a choice.
    wallet.AddVipTokenResourceToMachine(kCherry, wallet.GetVipTokenCapacityForMachine(kCherry));
    EXPECT_EQ(PickedKinds(gambler), (std::set<int>{kBell}));
    // With no room anywhere the store no longer decides: both kinds are open again, so gamblers
    // keep playing instead of standing idle.
    wallet.AddVipTokenResourceToMachine(kBell, wallet.GetVipTokenCapacityForMachine(kBell));
    EXPECT_EQ(PickedKinds(gambler), (std::set<int>{kCherry, kBell}));
}

TEST_F(GamblerTasks, DistancesAreMeasuredAsTheTreeSaysTheyAre) {
    GamblerCharacter& gambler = SpawnIdle();
    SlotMachine& machine = *Machines().front();
    gambler.SetTargetMachine(&machine);
    // A case places the gambler at a reference point plus an offset, because the two tasks measure
    // from different points of the machine.
    struct Case {
        std::string_view task;
        Vec2 from;
        Vec2 offset;
        TaskStatus expected;
    };
    // IsMachineFar measures from the stand point. 1.9 units squared is 3.61, below the threshold
    // of 4, so the machine is not far; 2.1 squared is 4.41, so it is.
    const Vec2 stand = machine.GamblerStandPoint();
    // CanISpinTheMachine measures from the machine's own position. Without a parameter its limit
    // lies between the two offsets below, 0.5 and 0.52.
    const Vec2 foot = machine.Position();
    const Case cases[] = {
        // A squared threshold: 4 means two units.
        {R"({"Type": "IsMachineFar", "Params": {"DistanceThreshold": 4}})", stand, {1.9f, 0.f}, TaskStatus::Failure},
        {R"({"Type": "IsMachineFar", "Params": {"DistanceThreshold": 4}})", stand, {2.1f, 0.f}, TaskStatus::Success},
        {R"({"Type": "CanISpinTheMachine"})", foot, {0.f, -0.5f}, TaskStatus::Success},
        {R"({"Type": "CanISpinTheMachine"})", foot, {0.f, -0.52f}, TaskStatus::Failure},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(fmt::format("{} at {}, {}", test.task, test.offset.x, test.offset.y));
        gambler.Object().SetPosition(test.from + test.offset);
        EXPECT_EQ(TreeOf(test.task, gambler)->Tick(), test.expected);
    }
}

TEST_F(GamblerTasks, WalkingToAMachineEndsOnItsStandPointAndFollowsItWhenItIsPutDownElsewhere) {
    GamblerCharacter& gambler = SpawnIdle();
    SlotMachine& machine = *Machines().front();
    gambler.SetTargetMachine(&machine);
    gambler.Object().SetPosition(machine.GamblerStandPoint() + Vec2{-6.f, 0.f});
    auto tree = TreeOf(R"({"Type": "MoveTowardsMachine"})", gambler);
    ASSERT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(gambler.CurrentState(), GamblerState::Traversing);
    Step();
    // Read after the walk has begun, so the first path search is not counted among the later ones.
    const int searches = gambler.Agent().SearchCount();
    // Put down two cells away while the gambler walks.
    machine.Object().SetPosition(machine.Position() + Vec2{0.f, -4.f});
    TaskStatus status = TaskStatus::Running;
    // The tree is ticked inside the condition, once for each check. The wait ends on Success or
    // Failure alike, which is why the status is kept outside and checked afterwards.
    ASSERT_TRUE(RunUntil(
        [&] {
            status = tree->Tick();
            return status != TaskStatus::Running;
        },
        20.f));
    EXPECT_EQ(status, TaskStatus::Success);
    EXPECT_LE(Distance(gambler.Position(), machine.GamblerStandPoint()), 0.01f);
    // Following the moved machine may cost a few new path searches, but not one for every tick of
    // the walk.
    EXPECT_LE(gambler.Agent().SearchCount() - searches, 3);
}

TEST_F(GamblerTasks, SleepersOnOneFloorNeverShareASpotNorLieWhereAPlayerStandsToSpin) {
    // More gamblers than machines: every one tires at the same few stand points, some at about the same time.
    std::vector<GamblerCharacter*> gamblers;
    for (int i = 0; i < 8; ++i)
        gamblers.push_back(&Spawn());
    // True only when all eight sleep at the same moment, so the distances below compare bodies
    // that really lie there together.
    const auto allAsleep = [&gamblers] {
        return std::ranges::all_of(gamblers, [](const GamblerCharacter* gambler) {
            return gambler->CurrentState() == GamblerState::Sleeping;
        });
    };
    ASSERT_TRUE(RunUntil(allAsleep, 400.f));

    // A body is about a unit across: closer than that, two are drawn as one.
    constexpr float kBodyWidth = 1.f;
    for (std::size_t a = 0; a < gamblers.size(); ++a) {
        const Vec2 here = gamblers[a]->Position();
        for (std::size_t b = a + 1; b < gamblers.size(); ++b)
            EXPECT_GE(Distance(here, gamblers[b]->Position()), kBodyWidth)
                << "sleepers " << a << " and " << b << " at (" << here.x << ", " << here.y << ")";
        // All machines count, not just the one a sleeper last played, because a body on any stand
        // point would be in the way of a player.
        for (const Handle<SlotMachine>& machine : Machines())
            EXPECT_GE(Distance(here, machine->GamblerStandPoint()), kBodyWidth) << "sleeper " << a;
    }
}

TEST_F(GamblerTasks, ConditionsReadTheGamblerAndTheManager) {
    GamblerCharacter& gambler = SpawnIdle();
    GamblerManager& manager = GamblerManager::Instance();
    // Builds a new tree for each question, so nothing carries over between the checks except the
    // state of the gambler and the manager.
    const auto tick = [&gambler](std::string_view task) { return TreeOf(task, gambler)->Tick(); };

    EXPECT_EQ(tick(R"({"Type": "HasReachedTargetSpinCount"})"), TaskStatus::Failure);
    gambler.SetTargetMachine(Machines().front().Get());
    // One spin meets the target count of 1. Raising the target to 2 afterwards makes the same
    // single spin fall short again.
    gambler.SpinCurrentMachine();
    EXPECT_EQ(tick(R"({"Type": "HasReachedTargetSpinCount"})"), TaskStatus::Success);
    manager.SetTargetSpinCount(2);
    EXPECT_EQ(tick(R"({"Type": "HasReachedTargetSpinCount"})"), TaskStatus::Failure);

    EXPECT_EQ(tick(R"({"Type": "HasDesiredOutcome"})"), TaskStatus::Failure);
    manager.SetDesiredSlotOutcome(SlotOutcomeType::Jackpot);
    EXPECT_EQ(tick(R"({"Type": "HasDesiredOutcome"})"), TaskStatus::Success);

    EXPECT_EQ(tick(R"({"Type": "CompareState", "Params": {"StateToCompare": "Idle"}})"), TaskStatus::Success);
    EXPECT_EQ(tick(R"({"Type": "IsGameNotYetStarted"})"), TaskStatus::Failure);
    EXPECT_EQ(tick(R"({"Type": "IsItTimeToPoop"})"), TaskStatus::Failure);
    // A timer at 0 means due, without any time having to pass.
    gambler.OverridePoopTimer(0.f);
    EXPECT_EQ(tick(R"({"Type": "IsItTimeToPoop"})"), TaskStatus::Success);

    // Here "Delay" is the name of a blackboard entry that the task writes to, so the tree needs a
    // blackboard of its own and is loaded in full.
    auto wake = BehaviourTree::Load(DataNode::Parse(R"({"Blackboard": {"Delay": {"Type": "float", "Value": 0}},
        "Root": {"Type": "HasAutoWakeUp", "Params": {"AutoWakeUpDelay": "Delay"}}})"));
    wake->SetObject(Handle<SceneObject>(gambler.Object()));
    EXPECT_EQ(wake->Tick(), TaskStatus::Failure);
    // Until a delay is set the task fails. Once set, it succeeds and copies the 12 seconds to the
    // blackboard, where other tasks of a tree can read it.
    manager.SetGamblerAutoWakeUp(12.f);
    EXPECT_EQ(wake->Tick(), TaskStatus::Success);
    EXPECT_EQ(wake->Board().Get<float>("Delay"), 12.f);
}

TEST_F(GamblerTasks, TheTreeOfTheGameReadsAndAStrayParameterIsNamed) {
    EXPECT_NO_THROW(BehaviourTree::LoadAsset(GamblerManager::kTreeName));
    // A try block instead of EXPECT_THROW, since the message itself is checked: it has to name the
    // parameter that ChangeState does not know.
    try {
        (void)BehaviourTree::Load(DataNode::Parse(R"({"Root": {"Type": "ChangeState", "Params": {"State": "Idle"}}})"));
        FAIL() << "a stray parameter was accepted";
    } catch (const DataError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("State"));
    }
}

} // namespace
} // namespace velmora
