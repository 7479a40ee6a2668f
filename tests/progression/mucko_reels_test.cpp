/*
 * Checks the machine's cells, reels and locks by acting on them directly, letting game time run
 * and reading their state in between. All tests work on the machine manager's shared instance,
 * from which they fetch cells by row and column and locks by line. Sounds, reel art and lock
 * pieces change over time, so the lengths of the runs between checks are part of what is tested. A
 * lock follows its line's saved state only when the machine is activated, which is why tests close
 * and reopen it.
 */
#include "progression/mucko/mucko_reels.hpp"

#include "progression/mucko/mucko_database.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

class MuckoReelsTest : public GameTest {
protected:
    MuckoReelsTest() { Launch(); }
    static MuckoMachineManager& Machine() { return MuckoMachineManager::Instance(); }
    // Throws when no lock matches, so a missing lock ends the test with a message and callers can
    // use the reference without a null check.
    static MuckoSlotLock& LockOf(SlotReelType line) {
        for (MuckoSlotLock* lock : Machine().Locks())
            if (lock->GetReelType() == line)
                return *lock;
        throw std::logic_error("no lock for the line");
    }
    // Deactivating first makes the activation count as a new visit, the point at which a newly
    // opened line starts its lock's break.
    static void Reopen() {
        Machine().DeactivateMuckoMachine();
        Machine().ActivateMuckoMachine();
    }
};

TEST_F(MuckoReelsTest, ACellPlaysOnlyItsLatestLandingSoundAndOnlyLockableCellsLock) {
    MuckoMachineSlot& middle = *Machine().Slot({1, 2});
    MuckoMachineSlot& corner = *Machine().Slot({0, 0});
    // Both cells get the same call, but the middle row's centre cell ignores it and stays open.
    middle.SetLockStatus(true);
    corner.SetLockStatus(true);
    EXPECT_FALSE(middle.IsLocked());
    EXPECT_TRUE(corner.IsLocked());

    const MuckoSlotSymbol* chips = Machine().Database().FindSymbol("Chips");
    // The second argument is the symbol the cell lands on and shows; the outer two may be null.
    middle.SetSymbols(nullptr, chips, nullptr);
    EXPECT_EQ(middle.ShownArt(), chips->Texture);
    int played = 0;
    const Subscription counting = middle.OnSymbolSoundPlayed.Subscribe([&played](const MuckoSlotSymbol&) { ++played; });
    middle.PlaySymbolAppearSound();
    Run(0.1f);
    // The sound is delayed, and this call comes 0.1 seconds after the first, while that one is
    // still waiting. It replaces it, so the count ends at 1 and not 2.
    middle.PlaySymbolAppearSound();
    Run(1.f);
    EXPECT_EQ(played, 1);
    // A reel that starts again drops the sound still waiting, and a cell without a symbol has none to play.
    middle.PlaySymbolAppearSound();
    middle.StartSpinning();
    Run(1.f);
    middle.StopSpinning();
    middle.SetSymbols(nullptr, nullptr, nullptr);
    middle.PlaySymbolAppearSound();
    Run(1.f);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(middle.CurrentSymbol(), nullptr);
}

TEST_F(MuckoReelsTest, AReelScrollsOtherSymbolsWhileItTurnsAndLandsOnItsOwn) {
    Reopen();
    MuckoMachineSlot& cell = *Machine().Slot({1, 1});
    const MuckoSlotSymbol* chips = Machine().Database().FindSymbol("Chips");
    cell.SetSymbols(nullptr, chips, nullptr);
    cell.StartSpinning();
    // A set counts distinct pictures, so a reel stuck on one symbol would give 1 however many
    // frames pass.
    std::set<std::string> seen;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        seen.insert(cell.ShownArt());
    }
    EXPECT_GE(seen.size(), 3u);
    cell.StopSpinning();
    EXPECT_EQ(cell.ShownArt(), chips->Texture);
    EXPECT_FALSE(cell.IsSpinning());
}

TEST_F(MuckoReelsTest, ALockAnswersHoverOnceAndIgnoresTheCursorOnceItBreaks) {
    Reopen();
    MuckoSlotLock& lock = LockOf(SlotReelType::Upper);
    int entered = 0, left = 0, broken = 0;
    const Subscription enter = lock.OnHoverEnter.Subscribe([&entered] { ++entered; });
    const Subscription leave = lock.OnHoverExit.Subscribe([&left] { ++left; });
    const Subscription burst = lock.OnBroken.Subscribe([&broken] { ++broken; });
    // Leaving without having entered must not count, which the zero for left below confirms.
    lock.PointerLeave();
    lock.PointerEnter();
    lock.PointerEnter();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 0);
    lock.PointerLeave();
    EXPECT_EQ(left, 1);

    // Taken before the break, because both the distance flown and the exact return after a reset
    // are measured from here.
    std::vector<Vec2> start;
    for (const Handle<MuckoLockPiece>& piece : lock.Pieces())
        start.push_back(piece->Object().LocalPosition());
    ASSERT_FALSE(start.empty());
    // The lock stops answering the cursor at once, yet its status stays Locked while the sequence
    // plays.
    lock.ShowUnlockSequence();
    EXPECT_FALSE(lock.IsInteractableNow());
    EXPECT_EQ(lock.Status(), ReelLockStatus::Locked);
    lock.PointerEnter();
    EXPECT_EQ(entered, 1);
    // The break is announced once, between 1.4 and 1.6 seconds after the start of the sequence.
    Run(1.4f);
    EXPECT_EQ(broken, 0);
    Run(0.2f);
    EXPECT_EQ(broken, 1);
    // Thrown every way, each straight on along its throw and slowing: nothing pulls them aside.
    std::vector<Vec2> thrown;
    for (const Handle<MuckoLockPiece>& piece : lock.Pieces())
        thrown.push_back(piece->Velocity());
    EXPECT_TRUE(std::ranges::any_of(thrown, [](Vec2 velocity) { return velocity.y < 0.f; }));
    EXPECT_TRUE(std::ranges::any_of(thrown, [](Vec2 velocity) { return velocity.y > 0.f; }));
    Run(0.8f);
    for (std::size_t index = 0; index < start.size(); ++index) {
        const MuckoLockPiece& piece = *lock.Pieces()[index];
        const Vec2 now = piece.Velocity();
        const Vec2 moved = piece.Object().LocalPosition() - start[index];
        ASSERT_GT(thrown[index].Length(), 0.f) << index;
        EXPECT_LT(now.Length(), thrown[index].Length()) << index;
        // This cross product is zero when both velocities lie on one line: for a throw of (3, 4)
        // slowed to (1.5, 2) it is 1.5 * 4 - 2 * 3 = 0. The tolerance grows with the squared throw
        // speed, here 0.025, so fast and slow pieces are judged alike.
        EXPECT_NEAR(now.x * thrown[index].y - now.y * thrown[index].x, 0.f, 1e-3f * thrown[index].LengthSquared())
            << index;
        // The cross product cannot tell forward from backward; a positive dot product shows that
        // the piece moved along its throw.
        EXPECT_GT(Dot(moved, thrown[index]), 0.f) << index;
        EXPECT_FLOAT_EQ(ui::Box::Of(piece.Object()).Alpha(), 1.f) << index;
    }
    // Faded well down before they go, so none blinks out in view.
    Run(1.3f);
    for (const Handle<MuckoLockPiece>& piece : lock.Pieces()) {
        EXPECT_TRUE(piece->Object().IsActiveSelf());
        EXPECT_GT(ui::Box::Of(piece->Object()).Alpha(), 0.f);
        EXPECT_LT(ui::Box::Of(piece->Object()).Alpha(), 1.f);
    }
    // Counted from the start of the sequence, pieces are opaque at 2.4 seconds, partly faded at
    // 3.7 and inactive by 4.1.
    Run(0.4f);
    for (const Handle<MuckoLockPiece>& piece : lock.Pieces())
        EXPECT_FALSE(piece->Object().IsActiveSelf());

    // A reset has to undo everything the flight changed: position, motion, active flag and alpha.
    lock.ResetLockness();
    EXPECT_TRUE(lock.IsInteractableNow());
    for (std::size_t index = 0; index < start.size(); ++index) {
        EXPECT_EQ(lock.Pieces()[index]->Object().LocalPosition(), start[index]);
        EXPECT_FALSE(lock.Pieces()[index]->IsFlying());
        EXPECT_TRUE(lock.Pieces()[index]->Object().IsActiveSelf());
        EXPECT_FLOAT_EQ(ui::Box::Of(lock.Pieces()[index]->Object()).Alpha(), 1.f);
    }
}

TEST_F(MuckoReelsTest, ALineOpenedWhileTheMachineIsClosedBreaksItsLockAtTheNextVisitOnly) {
    Reopen();
    EXPECT_EQ(LockOf(SlotReelType::Middle).Status(), ReelLockStatus::Locked);
    EXPECT_TRUE(Machine().Slot({1, 0})->IsLocked());
    Machine().UnlockMiddleLine();
    // Opening the line changes only its state; the lock's sequence waits for the next activation.
    EXPECT_FALSE(LockOf(SlotReelType::Middle).IsSequenceActive());
    Reopen();
    EXPECT_TRUE(LockOf(SlotReelType::Middle).IsSequenceActive());
    EXPECT_TRUE(Machine().CurrentData().IsMiddleExtendSequenceShown);
    // The cell opens as soon as the visit begins, while its lock is still breaking, and the upper
    // line is not affected.
    EXPECT_FALSE(Machine().Slot({1, 0})->IsLocked());
    EXPECT_TRUE(Machine().Slot({0, 0})->IsLocked());
    // Longer than a lock takes to break, so the sequence has ended before the next visit.
    Run(2.f);
    Reopen();
    EXPECT_EQ(LockOf(SlotReelType::Middle).Status(), ReelLockStatus::Unlocked);
    EXPECT_EQ(LockOf(SlotReelType::Upper).Status(), ReelLockStatus::Locked);

    // A full reset makes the lock whole, and the next visit shows it shut.
    Machine().ResetEntity();
    Reopen();
    EXPECT_EQ(LockOf(SlotReelType::Middle).Status(), ReelLockStatus::Locked);
    EXPECT_TRUE(LockOf(SlotReelType::Middle).IsInteractableNow());
    EXPECT_TRUE(Machine().Slot({1, 0})->IsLocked());
}

} // namespace
} // namespace velmora
