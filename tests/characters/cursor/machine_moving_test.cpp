/*
 * Holds, drags and drops slot machines with the mouse and checks the machine, the floor's cells,
 * the cursor, the camera and the statistics after each stage. A press on a machine's face fills a
 * ring over time; a full ring lifts the machine, and the release puts it down, while an earlier
 * release is a plain click that spins it. The remodelling level must be raised before the press,
 * since it decides which kinds can be lifted at all. Timing carries meaning here: 0.7 seconds is
 * too short to lift and 1.3 is enough.
 */
#include "characters/cursor/cursor_behavior.hpp"
#include "characters/cursor/floor_pointer_fixture.hpp"
#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "floor/ground/tile_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// The first number is an upgrade id and the other two are item ids; kBell is also compared with a
// machine's base id after a reload.
constexpr int kRemodelling = 904;
constexpr int kBell = 2;
constexpr int kClover = 5;
// The middle of a cabinet's face, from its foot.
constexpr Vec2 kFace{0.f, 1.4f};

class MachineMoving : public FloorPointerTest {
protected:
    static SlotMachine& Machine(int index) {
        // Index 0 is the machine the floor starts with, and spawned ones follow in order. A wrong
        // index throws from at() instead of reading past the end.
        return *SlotMachinesManager::Instance().SpawnedMachines().at(static_cast<std::size_t>(index));
    }
    static TileManager& Floor() { return TileManager::Instance(); }
    static int Remodels() { return StatsManager::Instance().StatsData().TotalRemodelCount.Value(); }
    static void SetRemodellingLevel(int level) {
        // This can only raise the level: if the upgrade already stands at or above the one asked
        // for, nothing happens. Tests with several levels therefore go upwards.
        while (UpgradesManager::Instance().GetCursorUpgradeLevel(CursorUpgradeType::Remodelling) < level)
            UpgradesManager::Instance().UpdateLevelByDatabaseId(kRemodelling);
    }
    // A free spawn cell that is not the machine's own.
    static Cell FreeCellBesides(const SlotMachine& machine) {
        // The machine's own cell is skipped by comparison, so the result is a real move even if
        // that cell were listed as free.
        for (const Cell& cell : Floor().GetAvailableSpawnTiles())
            if (cell != machine.TilePos())
                return cell;
        throw std::runtime_error("no free cell");
    }

    // Holds on the machine until it is picked up, drags it to the cell's middle and lets go.
    void Carry(SlotMachine& machine, Cell to) {
        Press(machine.Position() + kFace);
        Run(1.3f);
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_EQ(machine.CurrentMode(), SlotMachineMode::Remodelling);
        // A carried machine hangs 1.3 below the pointer, so pointing 1.3 above the cell's middle
        // brings its foot onto that middle.
        MoveMouse(Floor().GetWorldPos(to) + Vec2{0.f, 1.3f});
        Release();
    }
};

TEST_F(MachineMoving, TheRemodellingLevelSaysWhichKindsMove) {
    ItemsManager::Instance().SpawnItemByID(kBell, 1);
    ItemsManager::Instance().SpawnItemByID(kClover, 1);
    Step();
    ASSERT_EQ(SlotMachinesManager::Instance().SpawnedMachines().size(), 3u);
    // Cherry, Bell and Clover are the first, second and fourth in the kinds' order.
    constexpr int kOrders[] = {1, 2, 4};
    // Level 1 moves the first machine, level 3 the first two and levels 4 and 6 all three, while
    // at 7 none can be moved. Level 3 shows that Clover has to wait for 4.
    for (int level : {0, 1, 3, 4, 6, 7}) {
        SetRemodellingLevel(level);
        for (int index = 0; index < 3; ++index)
            EXPECT_EQ(Machine(index).CanReModel(), level <= 6 && kOrders[index] <= level)
                << "level " << level << ", machine " << index;
    }
}

TEST_F(MachineMoving, ALetGoBeforeTheRingIsFullSpinsAndAKindAboveTheLevelIgnoresTheHold) {
    SetRemodellingLevel(1);
    SlotMachine& cherry = Machine(0);
    // Totals are read before the press, so the test checks the one spin it causes and not an
    // absolute number.
    const int spins = StatsManager::Instance().GetTotalSpins();
    Press(cherry.Position() + kFace);
    // Long enough for the ring to pass 0.3 but not to fill, so the release still counts as a
    // click.
    Run(0.7f);
    EXPECT_GT(cherry.HoldFill(), 0.3f);
    EXPECT_GT(CursorBehavior::Instance().PickUpFill(), 0.3f) << "the ring fills around the cursor";
    Release();
    EXPECT_EQ(cherry.CurrentMode(), SlotMachineMode::Default);
    EXPECT_TRUE(cherry.IsSpinning());
    EXPECT_EQ(cherry.HoldFill(), 0.f);
    EXPECT_EQ(CursorBehavior::Instance().PickUpFill(), 0.f);
    EXPECT_EQ(StatsManager::Instance().GetTotalSpins(), spins + 1);

    ItemsManager::Instance().SpawnItemByID(kBell, 1);
    Step();
    SlotMachine& bell = Machine(1);
    Press(bell.Position() + kFace);
    // Longer than the 1.3 seconds that lift a permitted machine, so the empty ring is due to the
    // level and not to a short hold.
    Run(1.5f);
    EXPECT_EQ(bell.CurrentMode(), SlotMachineMode::Default);
    EXPECT_EQ(bell.HoldFill(), 0.f);
    Release();
    EXPECT_TRUE(bell.IsSpinning());
}

TEST_F(MachineMoving, AFullRingPicksTheMachineUpAndADropOnAFreeCellPutsItThereWithoutASpin) {
    SetRemodellingLevel(1);
    SlotMachine& cherry = Machine(0);
    const Cell from = cherry.TilePos();
    const Cell to = FreeCellBesides(cherry);
    const int spins = StatsManager::Instance().GetTotalSpins();

    Press(cherry.Position() + kFace);
    Run(1.3f);
    ASSERT_EQ(cherry.CurrentMode(), SlotMachineMode::Remodelling);
    EXPECT_FALSE(cherry.IsInteractable());
    EXPECT_TRUE(CursorBehavior::Instance().IsCarrying());
    EXPECT_TRUE(VcamPanZoomHandler::Instance()->BlockGestureInput());
    EXPECT_TRUE(Floor().IsMachineSpawnTileAvailable(from)) << "its cell is freed while it is carried";

    const Vec2 target = Floor().GetWorldPos(to);
    // The pointer is deliberately off centre: with the 1.3 drop the foot hangs at 0.3, 0.2 from
    // the cell's middle, and the cell must still be recognised. The marker shows the exact middle
    // while the machine follows the pointer.
    MoveMouse(target + Vec2{0.3f, 1.5f});
    EXPECT_EQ(cherry.TemporaryTilePosition(), to);
    ASSERT_TRUE(cherry.DropMarker()->Object().IsActiveInHierarchy());
    // Placed through the lifted machine that carries it, so up to rounding.
    EXPECT_NEAR(Distance(cherry.DropMarker()->Object().Position(), target), 0.f, 1e-4f);
    EXPECT_NEAR(Distance(cherry.Position(), target + Vec2{0.3f, 0.2f}), 0.f, 0.05f) << "it hangs below the finger";

    Release();
    EXPECT_EQ(cherry.CurrentMode(), SlotMachineMode::Default);
    EXPECT_EQ(cherry.TilePos(), to);
    // Compared exactly, unlike the carried position: the drop snaps the foot to the cell's middle
    // and discards the 0.3, 0.2 offset.
    EXPECT_EQ(cherry.Position(), target);
    EXPECT_FALSE(Floor().IsMachineSpawnTileAvailable(to));
    EXPECT_TRUE(Floor().IsMachineSpawnTileAvailable(from));
    EXPECT_FALSE(cherry.DropMarker()->Object().IsActiveInHierarchy());
    EXPECT_FALSE(CursorBehavior::Instance().IsCarrying());
    EXPECT_FALSE(VcamPanZoomHandler::Instance()->BlockGestureInput());
    EXPECT_EQ(Remodels(), 1);
    EXPECT_FALSE(cherry.IsSpinning()) << "the drop is no click";
    EXPECT_EQ(StatsManager::Instance().GetTotalSpins(), spins);

    // Sliding coins meet its base where it stands now, and no longer where it stood.
    Step(2);
    // A base counts as near when the midpoint of some segment lies within 1.5 of the foot.
    // Checking both places shows that the old segments are gone and not just that new ones were
    // added.
    const auto baseNear = [](Vec2 foot) {
        return std::ranges::any_of(BouncyCoinJobSystem::Instance().Segments(), [foot](const LineSegment& segment) {
            return Distance((segment.a + segment.b) / 2.f, foot) < 1.5f;
        });
    };
    EXPECT_TRUE(baseNear(target));
    EXPECT_FALSE(baseNear(Floor().GetWorldPos(from)));
}

TEST_F(MachineMoving, AHoldThatNeverMovesDropsTheMachineBackOnItsOwnCell) {
    SetRemodellingLevel(1);
    SlotMachine& cherry = Machine(0);
    const Cell own = cherry.TilePos();
    const Vec2 foot = cherry.Position();
    Press(foot + kFace);
    Run(1.3f);
    Release();
    EXPECT_EQ(cherry.TilePos(), own);
    EXPECT_EQ(cherry.Position(), foot);
    // Lifting frees the cell, so even a drop in the same place has to occupy it again. It also
    // counts as a remodel, as the next line shows.
    EXPECT_FALSE(Floor().IsMachineSpawnTileAvailable(own));
    EXPECT_EQ(Remodels(), 1);
}

TEST_F(MachineMoving, ADropOnAnotherMachineSwapsTheTwoAndTheFloorRemembersBoth) {
    SetRemodellingLevel(2);
    ItemsManager::Instance().SpawnItemByID(kBell, 1);
    Step();
    SlotMachine& cherry = Machine(0);
    SlotMachine& bell = Machine(1);
    // Both cells are copied before the carry, because TilePos gives the swapped values afterwards.
    const Cell cherryCell = cherry.TilePos();
    const Cell bellCell = bell.TilePos();
    ASSERT_NE(cherryCell, bellCell);

    Carry(cherry, bellCell);
    EXPECT_EQ(cherry.TilePos(), bellCell);
    EXPECT_EQ(bell.TilePos(), cherryCell);
    EXPECT_EQ(bell.Position(), Floor().GetWorldPos(cherryCell));
    // Neither cell may be left free by the swap, although the carried machine gave up its own when
    // it was lifted.
    EXPECT_FALSE(Floor().IsMachineSpawnTileAvailable(cherryCell));
    EXPECT_FALSE(Floor().IsMachineSpawnTileAvailable(bellCell));

    ASSERT_TRUE(Await(Service<LocalDataService>().SaveAll()));
    Launch();
    EnterFloor();
    ASSERT_EQ(SlotMachinesManager::Instance().SpawnedMachines().size(), 2u);
    // After the relaunch the machines are found by base id, so the check does not rely on the
    // order in which they are loaded or on references from the earlier run.
    for (const Handle<SlotMachine>& machine : SlotMachinesManager::Instance().SpawnedMachines())
        EXPECT_EQ(machine->TilePos(), machine->GetMachineBaseID() == kBell ? cherryCell : bellCell);
}

TEST_F(MachineMoving, ACarriedMachineScrollsTheFloorAtTheScreensEdgeUnlessFullyZoomedOut) {
    SetRemodellingLevel(1);
    VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
    camera.SetTargetZoom(camera.PanZoom.MaxZoom);
    ASSERT_TRUE(camera.IsAtMaxZoom());
    int pans = 0;
    const Subscription counting = camera.OnPanned.Subscribe([&pans](Vec2) { ++pans; });
    SlotMachine& cherry = Machine(0);
    Press(cherry.Position() + kFace);
    Run(1.3f);
    ASSERT_EQ(cherry.CurrentMode(), SlotMachineMode::Remodelling);
    const Vec2 edge{Camera::Main().ScreenSize().x - 5.f, Camera::Main().ScreenSize().y / 2.f};
    // The pointer rests 5 pixels from the right edge for half a second, yet at the widest zoom
    // nothing may scroll.
    Input::Current().Push(MouseMoveEvent{edge});
    Run(0.5f);
    EXPECT_EQ(pans, 0);

    // The machine is still held and the pointer still at the edge, so the zoom is the one thing
    // that changes before the pans begin.
    camera.SetTargetZoom(camera.PanZoom.MinZoom);
    Run(0.5f);
    EXPECT_GT(pans, 10);
    Input::Current().Push(MouseMoveEvent{Camera::Main().ScreenSize() / 2.f});
    Step(2);
    // Cleared after two steps with the pointer in the middle, so pans from its last moments at the
    // edge are not counted.
    pans = 0;
    Run(0.3f);
    EXPECT_EQ(pans, 0) << "away from the edge the floor stays";
    Release();
}

TEST_F(MachineMoving, AMachineThatGoesWhileCarriedGivesTheCursorAndTheCameraBack) {
    SetRemodellingLevel(1);
    SlotMachine& cherry = Machine(0);
    Press(cherry.Position() + kFace);
    Run(1.3f);
    ASSERT_TRUE(CursorBehavior::Instance().IsCarrying());
    // The machine goes while the button is still down, so no drop takes place; carrying and the
    // camera block have to end without one. The reference is not used after this.
    cherry.Dispose();
    Step();
    EXPECT_FALSE(CursorBehavior::Instance().IsCarrying());
    EXPECT_FALSE(VcamPanZoomHandler::Instance()->BlockGestureInput());
    Release();
}

} // namespace
} // namespace velmora
