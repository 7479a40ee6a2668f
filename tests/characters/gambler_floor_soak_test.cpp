// A full floor left to run while machines are carried by the mouse, moved, removed and bought again: on every step
// nobody may be stuck, walk into a machine or keep one for ever. VELMORA_FLOOR_SOAK_SECONDS sets its game time.
#include "characters/gamblers/floor_walk_graph.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/math/random.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/render/camera.hpp"
#include "floor/ground/tile_manager.hpp"
#include "gambler_fixture.hpp"

#include <cstdlib>
#include <map>

namespace velmora {
namespace {

constexpr int kFrameRate = 60;
// Longer than any walk across the floor and any spin: a target kept this long is kept for ever.
constexpr double kLongestHold = 120.;
// Walking without moving this long is being stuck; so is one state this long while awake.
constexpr double kLongestStandStill = 8.;
constexpr double kLongestState = 240.;
// A player who comes by now and then wakes a sleeper.
constexpr double kSleepBeforePoke = 20.;
constexpr int kRemodelling = 904;
// From a machine's foot: the middle of its face, where a hold picks it up.
constexpr Vec2 kFace{0.f, 1.4f};
constexpr Vec2 kCarriedBelowFinger{0.f, 1.3f};

double SoakSeconds() {
    const char* text = std::getenv("VELMORA_FLOOR_SOAK_SECONDS");
    return text ? std::atof(text) : 240.;
}

struct Watch {
    Vec2 lastPosition;
    Vec2 anchor;
    double anchorTime = 0.;
    GamblerState state = GamblerState::Idle;
    double stateSince = 0.;
    const SlotMachine* target = nullptr;
    double targetSince = 0.;
};

class FloorSoak : public GamblerTest {
protected:
    static std::vector<SlotMachine*> LiveMachines() {
        std::vector<SlotMachine*> machines;
        for (const Handle<SlotMachine>& machine : Machines())
            if (machine && !machine->IsDisposed())
                machines.push_back(machine.Get());
        return machines;
    }

    // Carried and put down on a free cell, as a player does with a held machine.
    static bool MoveAMachine() {
        TileManager& tiles = TileManager::Instance();
        const std::vector<Cell> free = tiles.GetAvailableSpawnTiles();
        const std::vector<SlotMachine*> machines = LiveMachines();
        if (free.empty() || machines.empty())
            return false;
        SlotMachine& machine = *machines[static_cast<std::size_t>(Random::Range(0, static_cast<int>(machines.size())))];
        const Cell to = free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
        const auto type = static_cast<SlotMachineType>(machine.GetMachineBaseID());
        machine.OnMachineStateChanged(SlotMachineMode::Remodelling);
        tiles.SetMachineSpawnTileOccupied(type, machine.TilePos(), false);
        machine.Object().SetPosition(tiles.GetWorldPos(to));
        tiles.SetMachineSpawnTileOccupied(type, to, true);
        machine.Init(machine.GetMachineBaseID(), to);
        machine.OnMachineStateChanged(SlotMachineMode::Default);
        FloorWalkGraph::Instance().Refresh();
        return true;
    }

    // A hold on a machine that picks it up, a carry to a cell on screen and a drop there, or a swap with the machine on
    // it: the player's own way, through the mouse, a few frames at a time.
    struct Carry {
        Handle<SlotMachine> machine;
        Vec2 from;
        Vec2 to;
        int frame = 0;
    };

    static bool OnScreen(Vec2 world) {
        const Rect screen{{0.f, 0.f}, Camera::Main().ScreenSize()};
        return screen.Grown(-40.f).Contains(Camera::Main().WorldToScreen(world));
    }
    static void Mouse(Vec2 world) { Input::Current().Push(MouseMoveEvent{Camera::Main().WorldToScreen(world)}); }

    static std::optional<Carry> BeginCarry() {
        std::vector<SlotMachine*> machines = LiveMachines();
        std::erase_if(machines, [](SlotMachine* machine) {
            return !machine->IsInteractable() || !OnScreen(machine->Position() + kFace);
        });
        TileManager& tiles = TileManager::Instance();
        std::vector<Vec2> cells;
        for (const auto& [cell, occupied] : tiles.SpawnTable())
            if (OnScreen(tiles.GetWorldPos(cell) + kCarriedBelowFinger))
                cells.push_back(tiles.GetWorldPos(cell));
        if (machines.empty() || cells.empty())
            return std::nullopt;
        SlotMachine& machine = *machines[static_cast<std::size_t>(Random::Range(0, static_cast<int>(machines.size())))];
        const Vec2 to = cells[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cells.size())))];
        Mouse(machine.Position() + kFace);
        Input::Current().Push(MouseButtonEvent{MouseButton::Left, true});
        return Carry{Handle<SlotMachine>(machine), machine.Position() + kFace, to + kCarriedBelowFinger};
    }

    // True once the carry is over, with `dropped` telling whether a machine was put down.
    static bool StepCarry(Carry& carry, bool& dropped) {
        constexpr int kHold = 80;
        constexpr int kMove = 60;
        ++carry.frame;
        SlotMachine* machine = carry.machine.Get();
        const bool carried = machine && machine->CurrentMode() == SlotMachineMode::Remodelling;
        if (carry.frame == kHold && !carried) {
            // Someone stood in front of it, or it was busy: the press was only a press.
            Input::Current().Push(MouseButtonEvent{MouseButton::Left, false});
            dropped = false;
            return true;
        }
        if (carry.frame > kHold && carry.frame <= kHold + kMove) {
            const float along = static_cast<float>(carry.frame - kHold) / kMove;
            Mouse(carry.from + (carry.to - carry.from) * along);
        }
        if (carry.frame == kHold + kMove + 5) {
            Input::Current().Push(MouseButtonEvent{MouseButton::Left, false});
            dropped = carried;
            return true;
        }
        return false;
    }

    static int RemoveAMachine() {
        const std::vector<SlotMachine*> machines = LiveMachines();
        if (machines.empty())
            return 0;
        SlotMachine& machine = *machines[static_cast<std::size_t>(Random::Range(0, static_cast<int>(machines.size())))];
        const int id = machine.GetMachineBaseID();
        machine.Dispose();
        FloorWalkGraph::Instance().Refresh();
        return id;
    }
};

TEST_F(FloorSoak, NobodyIsStuckWalksIntoAMachineOrKeepsOneForEverWhileMachinesMoveAndGo) {
    UseSave("busy_floor");
    StartGame();
    while (PopupManager::Instance().GetActivePopup())
        PopupManager::Instance().CloseActivePopup();
    InputManager::Instance().SetGameInputEnabled(true);
    // Every kind may be carried.
    for (int level = 0; level < 6; ++level)
        UpgradesManager::Instance().UpdateLevelByDatabaseId(kRemodelling);
    GamblerManager& manager = GamblerManager::Instance();
    ASSERT_EQ(manager.SpawnedGamblers().size(), 31u);
    ASSERT_EQ(LiveMachines().size(), 40u);
    FloorWalkGraph& floor = FloorWalkGraph::Instance();
    const StatsManager& stats = StatsManager::Instance();
    const int spinsBefore = stats.GetTotalSpins();

    std::map<const GamblerCharacter*, Watch> watches;
    std::vector<int> removed;
    int moves = 0;
    int carries = 0;
    std::optional<Carry> carry;
    int sleeps = 0;
    int pokes = 0;
    const int frames = static_cast<int>(SoakSeconds() * kFrameRate);
    for (int frame = 0; frame < frames; ++frame) {
        // Every few seconds the player moves a machine, sells one or buys one back.
        if (frame % (7 * kFrameRate) == 0)
            moves += MoveAMachine();
        if (!carry && frame % (5 * kFrameRate) == 2 * kFrameRate)
            carry = BeginCarry();
        bool dropped = false;
        if (carry && StepCarry(*carry, dropped)) {
            carries += dropped;
            carry.reset();
        }
        if (frame % (23 * kFrameRate) == 11 * kFrameRate)
            removed.push_back(RemoveAMachine());
        if (frame % (23 * kFrameRate) == 0 && !removed.empty()) {
            (void)ItemsManager::Instance().SpawnItemByID(removed.back(), 1);
            removed.pop_back();
            floor.Refresh();
        }
        Step();
        const double now = Time::Now();
        for (const Handle<GamblerCharacter>& handle : manager.SpawnedGamblers()) {
            ASSERT_TRUE(handle);
            GamblerCharacter& gambler = *handle;
            const Vec2 position = gambler.Position();
            const bool fresh = !watches.contains(&gambler);
            Watch& watch = watches[&gambler];
            if (fresh)
                watch = {position, position, now, gambler.CurrentState(), now, gambler.TargetMachine(), now};
            const std::string who = fmt::format("gambler {} at ({:.2f}, {:.2f}) in state {} at {:.1f} s", gambler.ID(),
                                                position.x, position.y, static_cast<int>(gambler.CurrentState()), now);

            ASSERT_FALSE(position != watch.lastPosition && floor.IsInsideMachine(position) &&
                         !floor.IsInsideMachine(watch.lastPosition))
                << who << " walked into a machine from (" << watch.lastPosition.x << ", " << watch.lastPosition.y
                << ")";
            watch.lastPosition = position;

            if (Distance(position, watch.anchor) > 0.05f || gambler.CurrentState() != GamblerState::Traversing ||
                !gambler.Agent().HasDestination()) {
                watch.anchor = position;
                watch.anchorTime = now;
            }
            ASSERT_LT(now - watch.anchorTime, kLongestStandStill) << who << " walks without moving";

            if (gambler.CurrentState() != watch.state) {
                sleeps += gambler.CurrentState() == GamblerState::Sleeping;
                watch.state = gambler.CurrentState();
                watch.stateSince = now;
            }
            if (watch.state == GamblerState::Sleeping) {
                if (now - watch.stateSince > kSleepBeforePoke && frame % kFrameRate == 0) {
                    gambler.OnClicked();
                    ++pokes;
                }
            } else {
                ASSERT_LT(now - watch.stateSince, kLongestState) << who << " never changes its state";
            }

            if (gambler.TargetMachine() != watch.target) {
                watch.target = gambler.TargetMachine();
                watch.targetSince = now;
            }
            ASSERT_FALSE(watch.target && now - watch.targetSince > kLongestHold) << who << " keeps its machine";
        }
    }
    // The floor was alive, not merely quiet.
    EXPECT_GT(moves, 0);
    EXPECT_GT(carries, 0);
    EXPECT_GT(stats.GetTotalSpins() - spinsBefore, frames / kFrameRate / 4);
    EXPECT_GT(stats.StatsData().TotalGamblerPoopCount.Value(), 0);
    EXPECT_GT(sleeps, 0);
    EXPECT_GT(pokes, 0);
    RecordProperty("spins", stats.GetTotalSpins() - spinsBefore);
    RecordProperty("sleeps", sleeps);
    RecordProperty("moves", moves);
    RecordProperty("carries", carries);
}

} // namespace
} // namespace velmora
