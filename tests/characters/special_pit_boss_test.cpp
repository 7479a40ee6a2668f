/*
 * Checks a walking character whose aura raises the jackpot chance of slot machines near him.
 * Machines are built on an otherwise empty launch, he is placed beside them, and after some frames
 * the detector has added or taken back a boost of 2 per aura. His state decides the rest: Walking
 * he can be clicked and moves, while Idle he stands still with the aura on until his tree sends
 * him on. The last tests cover his removal through disposal, reboot and reset, and the entry by
 * which scripts find him.
 */
#include "characters/special/pit_boss_character.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/physics/coin_floor.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "engine/behaviour/behaviour_tree_runner.hpp"
#include "engine/detection/detector.hpp"
#include "engine/engine.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/scene/scene.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// Ids from two separate sets, a machine and a character; that both are 1 has no meaning.
constexpr int kCherry = 1;
constexpr int kPitBoss = 1;

class PitBoss : public GameTest {
protected:
    // The tests start without machines of the game's own, so those a test adds are the ones an
    // aura can meet.
    PitBoss() {
        LaunchEmpty();
        StateManager::Instance().ChangeState<GameMainState>();
    }

    static SlotMachine& Machine(Vec2 position) {
        SceneObject& object = Scene::Current().Root().AddChild("Machine");
        object.SetPosition(position);
        SlotMachine& machine = object.Add<SlotMachine>(*MachineCatalog::Current().Find(kCherry));
        machine.Init(kCherry, {0, 0, 0});
        AddMachineCoinBarrier(object);
        return machine;
    }

    // Made by the spawner from the game's own configuration, then parked at the position.
    PitBossCharacter& Boss(Vec2 position) {
        SpecialCharacterManager& spawner = SpecialCharacterManager::Instance();
        const SpecialCharacterConfigData config = *spawner.GetConfig(kPitBoss);
        SceneObject& made = Assets::Current().Template("Special.PitBoss")(spawner.CharactersParent());
        PitBossCharacter& boss = *made.Get<PitBossCharacter>();
        boss.Initialize(config);
        Park(boss, position);
        return boss;
    }

    // Idle keeps him in place for about six seconds, as his tree stays on. Tests that rely on the
    // position have to finish within that time or set him walking themselves.
    static void Park(PitBossCharacter& boss, Vec2 position) {
        boss.SetState(PitBossState::Idle);
        boss.Object().SetPosition(position);
    }

    // A machine without an entry counts as a boost of 0, so a boost that was removed and one that
    // never came read the same.
    static float Jackpot(const SlotMachine& machine) {
        const float* boost = machine.LocalChanceIncreasers().Find(SlotOutcomeType::Jackpot);
        return boost ? *boost : 0.f;
    }
    // The chance that the machine's next spin draws with.
    static float JackpotChance(const SlotMachine& machine) {
        const OutcomeChanceIncreasers increasers = machine.CombineIncreasers(nullptr);
        return RngManager::Instance().GetOutcomeChancePercentage(kCherry, SlotOutcomeType::Jackpot, &increasers);
    }
};

TEST_F(PitBoss, AMachineInsideTheAuraDrawsWithARaisedJackpotChanceOnceAndLosesItWhenHeLeaves) {
    SlotMachine& near = Machine({0.f, 0.f});
    SlotMachine& far = Machine({9.f, 0.f});
    // Read before he arrives. Both machines are of one kind, so this is the unraised chance for
    // the far one too.
    const float base = JackpotChance(near);
    PitBossCharacter& boss = Boss({1.f, -1.f});
    Run(3.f);
    EXPECT_FLOAT_EQ(Jackpot(near), 2.f) << "once, however long it stays";
    EXPECT_GT(JackpotChance(near), base);
    EXPECT_FLOAT_EQ(Jackpot(far), 0.f);
    EXPECT_FLOAT_EQ(JackpotChance(far), base);

    // Now he is 1 unit from the far machine and about 9 from the near one, so one move tests
    // leaving and entering together.
    boss.Object().SetPosition({9.f, -1.f});
    Run(0.5f);
    EXPECT_FLOAT_EQ(Jackpot(near), 0.f);
    EXPECT_FLOAT_EQ(JackpotChance(near), base);
    EXPECT_FLOAT_EQ(Jackpot(far), 2.f);
}

TEST_F(PitBoss, AMachineInsideTwoAurasHoldsBothBoosts) {
    SlotMachine& machine = Machine({0.f, 0.f});
    Boss({1.f, -1.f});
    Boss({-1.f, -1.f});
    Run(0.5f);
    // 2 + 2: boosts of the same outcome add up. If the second replaced the first, this would be 2.
    EXPECT_FLOAT_EQ(Jackpot(machine), 4.f);
}

TEST_F(PitBoss, AClickParksHimWithTheAuraOnUntilHisTreeSendsHimOn) {
    SlotMachine& machine = Machine({0.f, 0.f});
    PitBossCharacter& boss = Boss({1.f, -1.f});
    boss.SetState(PitBossState::Walking);
    Run(0.5f);
    ASSERT_TRUE(boss.IsInteractable());
    ASSERT_TRUE(boss.GetPathAgent());
    // Gives the click a path to cancel; without it the check on HasDestination would prove
    // nothing.
    boss.GetPathAgent()->SetDestination({-10.f, 5.f});
    boss.OnClicked();
    EXPECT_EQ(boss.State(), PitBossState::Idle);
    EXPECT_FALSE(boss.IsInteractable());
    EXPECT_FALSE(boss.CursorShouldChange()) << "the cursor does not change for him while he idles";
    EXPECT_FALSE(boss.GetPathAgent()->HasDestination());
    const Vec2 parked = boss.Position();
    // Within the six idle seconds. The 2.5 s further down bring the total to 6.5 s, just past
    // them.
    Run(4.f);
    EXPECT_EQ(boss.Position(), parked);
    EXPECT_FLOAT_EQ(Jackpot(machine), 2.f) << "the machines around him keep their boost while he idles";
    EXPECT_FLOAT_EQ(boss.Motion().Velocity(), 0.f);

    // The tree idles him for six seconds, then walks him to a random spot.
    Run(2.5f);
    EXPECT_EQ(boss.State(), PitBossState::Walking);
    EXPECT_TRUE(boss.IsInteractable());
    Run(0.5f);
    EXPECT_NE(boss.Position(), parked);
    // Velocity here is the value for the animation, 1 for walking and 0 for standing, not his
    // speed.
    EXPECT_FLOAT_EQ(boss.Motion().Velocity(), 1.f);
}

TEST_F(PitBoss, HeWalksFromSpotToSpotFacingTheWayHeGoes) {
    PitBossCharacter& boss = Boss({0.f, 0.f});
    boss.SetState(PitBossState::Walking);
    std::set<std::pair<float, float>> facings;
    Vec2 last = boss.Position();
    float walked = 0.f;
    // 1800 frames, half a minute at 60 a second, which leaves room for several walks with idle
    // breaks between them.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Step();
        walked += Distance(last, boss.Position());
        last = boss.Position();
        // Facings count while he moves; a stop keeps the last one and would add nothing new.
        if (boss.Motion().Velocity() > 0.f)
            facings.insert({boss.Motion().Direction().x, boss.Motion().Direction().y});
    }
    EXPECT_GT(walked, 10.f);
    for (const auto& [x, y] : facings)
        EXPECT_EQ(std::abs(x) + std::abs(y), 1.f) << "along one axis: " << x << ", " << y;
    EXPECT_GE(facings.size(), 2u);
}

TEST_F(PitBoss, TheWalkAnimationFollowsTheAgentAlongItsLargerAxis) {
    // One object goes through all the cases, so their order matters: the second expects the facing
    // {1, 0} left by the first, and the fourth the {0, -1} left by the third, as its speed of
    // 0.000005 counts as standing.
    SpecialCharacterMotion motion;
    struct Case {
        Vec2 velocity;
        float shown;
        Vec2 facing;
    };
    // A stop keeps the last facing; a tie goes to the vertical axis; the sign of 0 counts as positive.
    for (const Case& step : {Case{{0.5f, 0.2f}, 1.f, {1.f, 0.f}}, Case{{0.f, 0.f}, 0.f, {1.f, 0.f}},
                             Case{{-0.1f, -0.3f}, 1.f, {0.f, -1.f}}, Case{{0.000005f, 0.f}, 0.f, {0.f, -1.f}},
                             Case{{-2.f, 2.f}, 1.f, {0.f, 1.f}}, Case{{-3.f, 0.f}, 1.f, {-1.f, 0.f}}}) {
        EXPECT_FLOAT_EQ(motion.Walk(nullptr, step.velocity, 0.03f, 1.f / 60.f), step.shown);
        EXPECT_EQ(motion.Direction(), step.facing) << step.velocity.x << ", " << step.velocity.y;
    }
    // Direction() switches at once, while ShownFacing() eases towards it. Sixty calls make one
    // second, ten times the easing time, so what remains is within 0.001.
    for (int frame = 0; frame < 60; ++frame)
        motion.Walk(nullptr, {-3.f, 0.f}, 0.03f, 1.f / 60.f);
    EXPECT_NEAR(motion.ShownFacing().x, -1.f, 0.001f) << "eased over a tenth of a second";
    EXPECT_NEAR(motion.ShownFacing().y, 0.f, 0.001f);
}

TEST_F(PitBoss, DisposingHimReleasesHisCountKeepsTheBoostsAndRemovesHimSoon) {
    SpecialCharacterManager& spawner = SpecialCharacterManager::Instance();
    SlotMachine& machine = Machine({0.f, 0.f});
    PitBossCharacter& boss = Boss({1.f, -1.f});
    Run(0.5f);
    EXPECT_EQ(spawner.GetActiveCount(kPitBoss), 1);
    const Handle<SceneObject> object(boss.Object());
    boss.Dispose();
    // The second call must change nothing: a count released twice would end below 0.
    boss.Dispose();
    EXPECT_EQ(spawner.GetActiveCount(kPitBoss), 0);
    EXPECT_FALSE(boss.IsInteractable());
    EXPECT_FALSE(boss.Aura()->IsActive());
    Run(0.1f);
    ASSERT_TRUE(object);
    // Moved out of range while he still exists but his aura is off, to show that his leaving no
    // longer takes the boost back.
    object->SetPosition({9.f, 0.f});
    Run(0.2f);
    EXPECT_FALSE(object) << "gone 0.2 s after";
    EXPECT_FLOAT_EQ(Jackpot(machine), 2.f) << "a machine keeps the boost until it is reset itself";
    machine.ResetBehavior();
    EXPECT_FLOAT_EQ(Jackpot(machine), 0.f);
}

TEST_F(PitBoss, OnceUnlockedOneComesAndARebootOrAFullResetTakesHimAway) {
    SpecialCharacterManager& spawner = SpecialCharacterManager::Instance();
    // The spawner is started here and awaited, so that the five quiet seconds after it mean that
    // he is locked and not that nothing runs yet.
    Await(spawner.Initialize());
    const auto live = [&spawner] { return spawner.CharactersParent().GetAllInChildren<PitBossCharacter>().size(); };
    Run(5.f);
    EXPECT_EQ(live(), 0u) << "a new game has none";
    spawner.UnlockCharacter(kPitBoss);
    Run(0.5f);
    ASSERT_EQ(live(), 1u);
    PitBossCharacter& boss = *spawner.CharactersParent().GetInChildren<PitBossCharacter>();
    EXPECT_EQ(boss.State(), PitBossState::Walking);
    EXPECT_TRUE(boss.IsInteractable());
    EXPECT_TRUE(boss.TreeRunner()->IsEnabled());
    EXPECT_TRUE(boss.Object().Find("Aura")->IsActiveSelf()) << "his aura shows";

    // The reboot removes him but keeps the unlock, so he returns once the listeners are reset.
    // ResetEntity drops the unlock as well: after it the same half second brings nobody.
    StateManager::Instance().ChangeState<RebootState>();
    Run(0.5f);
    EXPECT_EQ(live(), 0u);
    RebootManager::Instance().ResetListeners();
    Run(0.5f);
    EXPECT_EQ(live(), 1u) << "he comes back after the reboot";
    spawner.ResetEntity();
    Run(0.5f);
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(spawner.GetActiveCount(kPitBoss), 0);
}

TEST_F(PitBoss, ScriptsFindHimByNamePressableOnlyWhileHeWalks) {
    PitBossCharacter& boss = Boss({0.f, 0.f});
    boss.SetState(PitBossState::Walking);
    // Looks the entry up on each call, because it changes with his state and disappears with him.
    const auto target = [] { return PressTargets::Current().Find("pitboss.0"); };
    ASSERT_TRUE(target());
    EXPECT_TRUE(target()->Pressable);
    boss.OnClicked();
    ASSERT_TRUE(target());
    EXPECT_FALSE(target()->Pressable);
    boss.Dispose();
    Run(0.3f);
    EXPECT_FALSE(target());
}

} // namespace
} // namespace velmora
