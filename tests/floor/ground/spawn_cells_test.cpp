/*
 * Pins down how TileManager hands out floor cells to slot machines. Manager() paints a small spawn
 * map and initializes the manager on it; the tests then occupy, free, restore or refresh cells and
 * compare three views of the same state: the spawn table, the cells still available and the saved
 * list for each kind of machine. A request for a cell first looks in the kind's saved list and
 * turns to the free cells only past its end. The last test uses the real room layout and checks
 * that machines, aisles and props do not get in each other's way.
 */
#include "economy/machines/slot_types.hpp"
#include "floor/ground/casino_room.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/ground/velm_tile.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr auto kCherry = SlotMachineType::Cherry;
constexpr auto kBell = SlotMachineType::Bell;

class SpawnCells : public GameTest {
protected:
    // A manager whose spawn map holds only these cells, initialized on a fresh folder.
    TileManager& Manager(std::vector<Cell> cells) {
        // The map has to be cleared and painted before Initialize(), which builds the table from
        // it; the tests expect exactly these cells right afterwards.
        TileManager& manager = TileManager::Instance();
        manager.SpawnTilemap().ClearAllTiles();
        // One marker object serves all cells, since a spawn cell is told by the class of its tile
        // and not by which object it is.
        const auto marker = std::make_shared<MachineSpawnTile>();
        for (const Cell& cell : cells)
            manager.SpawnTilemap().SetTile(cell, marker);
        // A painted cell of another class is no spawn cell.
        manager.SpawnTilemap().SetTile({40, 40}, std::make_shared<Tile>());
        Await(manager.Initialize());
        return manager;
    }

    // Keeps the table's own order, which the tests rely on to check how the cells are sorted.
    static std::vector<Cell> Keys(const OrderedMap<Cell, bool>& table) {
        std::vector<Cell> cells;
        for (const auto& [cell, occupied] : table)
            cells.push_back(cell);
        return cells;
    }

    // A kind without an entry gives an empty list, so callers need not ask first whether the kind
    // is there.
    static std::vector<Cell> Saved(const TileManager& manager, SlotMachineType type) {
        return manager.Data().MachineTilePositions.ValueOr(type);
    }
};

TEST_F(SpawnCells, TheTableTakesTheMarkedCellsByXThenYAndAnswersForThem) {
    TileManager& manager = Manager({{3, 1}, {-2, 4}, {3, -1}, {-2, -5}});
    EXPECT_THAT(Keys(manager.SpawnTable()), ElementsAre(Cell{-2, -5}, Cell{-2, 4}, Cell{3, -1}, Cell{3, 1}));
    EXPECT_TRUE(manager.IsItSpawnTile({3, 1}));
    EXPECT_FALSE(manager.IsItSpawnTile({40, 40}));
    // A cell outside the table counts as unavailable, not as free.
    EXPECT_FALSE(manager.IsMachineSpawnTileAvailable({5, 5}));
    EXPECT_TRUE(manager.IsMachineSpawnTileAvailable({3, -1}));
    // A cell's world position is its centre: 3 + 0.5 = 3.5 and -1 + 0.5 = -0.5.
    EXPECT_EQ(manager.GetWorldPos({3, -1}), (Vec2{3.5f, -0.5f}));
    // Coordinates are rounded down, not towards zero: 3.9 gives 3, and -0.01 gives -1.
    EXPECT_EQ(manager.GetCellPosition({3.9f, -0.01f}), (Cell{3, -1}));
    EXPECT_NE(manager.GetMachineSpawnTileAt<MachineSpawnTile>({3, 1}), nullptr);
    EXPECT_EQ(manager.GetMachineSpawnTileAt<MachineSpawnTile>({40, 40}), nullptr);

    manager.SetMachineSpawnTileOccupied(kCherry, {-2, 4}, true);
    EXPECT_THAT(manager.GetAvailableSpawnTiles(), ElementsAre(Cell{-2, -5}, Cell{3, -1}, Cell{3, 1}));
}

TEST_F(SpawnCells, OccupyingKeepsEachCellOnceInItsKindsListAndDropsEmptyLists) {
    TileManager& manager = Manager({{1, 1}, {2, 1}, {3, 1}});
    // One call together with both saved lists as they have to stand after it.
    struct Step {
        SlotMachineType Type;
        Cell At;
        bool Occupied;
        std::vector<Cell> Cherries;
        std::vector<Cell> Bells;
    };
    // The rows build on each other, each starting from the state the one before left, so they
    // cannot be reordered. The second repeats the first to show that a cell is not listed twice.
    const Step steps[] = {
        {kCherry, {2, 1}, true, {{2, 1}}, {}},
        {kCherry, {2, 1}, true, {{2, 1}}, {}},
        {kCherry, {1, 1}, true, {{2, 1}, {1, 1}}, {}},
        {kBell, {3, 1}, true, {{2, 1}, {1, 1}}, {{3, 1}}},
        // Freeing under a kind that does not hold the cell still frees the cell.
        {kBell, {2, 1}, false, {{2, 1}, {1, 1}}, {{3, 1}}},
        {kCherry, {1, 1}, false, {{2, 1}}, {{3, 1}}},
        {kBell, {3, 1}, false, {{2, 1}}, {}},
        // A cell outside the table joins it at the end.
        {kBell, {9, 9}, true, {{2, 1}}, {{9, 9}}},
    };
    for (const Step& step : steps) {
        manager.SetMachineSpawnTileOccupied(step.Type, step.At, step.Occupied);
        SCOPED_TRACE(testing::Message() << static_cast<int>(step.Type) << " " << step.At.x << " " << step.Occupied);
        EXPECT_EQ(Saved(manager, kCherry), step.Cherries);
        EXPECT_EQ(Saved(manager, kBell), step.Bells);
        // Availability follows the last call for the cell and not the saved lists, which may still
        // name a cell that was freed under another kind.
        EXPECT_EQ(manager.IsMachineSpawnTileAvailable(step.At), !step.Occupied);
        // A kind that loses its last cell has to leave the map altogether, as Bell does when (3,
        // 1) is freed.
        for (const auto& [type, cells] : manager.Data().MachineTilePositions)
            EXPECT_FALSE(cells.empty());
    }
    EXPECT_THAT(Keys(manager.SpawnTable()), ElementsAre(Cell{1, 1}, Cell{2, 1}, Cell{3, 1}, Cell{9, 9}));
}

TEST_F(SpawnCells, TheFirstMachineOfAKindTakesTheFreeCellNearestTheMiddleOfAllCells) {
    // The centroid is (2, 0); (1, 0) and (3, 0) tie and the smaller x wins; (2, 0) is nearest of all.
    TileManager& manager = Manager({{0, 5}, {1, 0}, {2, 0}, {3, 0}, {4, -5}});
    // The x values add up to 10 and the y values to 0 over five cells, which gives the middle (2,
    // 0).
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kCherry, 0), (Cell{2, 0}));
    manager.SetMachineSpawnTileOccupied(kCherry, {2, 0}, true);
    // Occupied cells still count for the middle, so it does not drift as the floor fills.
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kBell, 0), (Cell{1, 0}));
    manager.SetMachineSpawnTileOccupied(kBell, {1, 0}, true);
    // (3, 0) is 1 away from the middle, while (0, 5) and (4, -5) are both the square root of 29
    // away, about 5.4.
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(SlotMachineType::Dice, 0), (Cell{3, 0}));
    for (const Cell& cell : {Cell{0, 5}, Cell{3, 0}, Cell{4, -5}})
        manager.SetMachineSpawnTileOccupied(kBell, cell, true);
    // All five cells are taken now and Dragon has none saved, so the sentinel comes back; callers
    // have to check for it before they place a machine.
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(SlotMachineType::Dragon, 0), TileManager::kNoCell);
    // A saved cell is handed back even though it is taken; past the saved ones nothing is left.
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kBell, 3), (Cell{4, -5}));
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kBell, 4), TileManager::kNoCell);
}

TEST_F(SpawnCells, LaterMachinesOfAKindTakeAnyFreeCellAtRandomButNeverAnOccupiedOne) {
    std::vector<Cell> cells;
    for (int x = 1; x <= 6; ++x)
        cells.push_back({x, 2});
    TileManager& manager = Manager(cells);
    manager.SetMachineSpawnTileOccupied(kCherry, {2, 2}, true);
    manager.SetMachineSpawnTileOccupied(kBell, {5, 2}, true);
    std::set<Cell> drawn;
    // 1 + draw % 3 cycles through 1, 2 and 3, each past Cherry's single saved cell at index 0.
    for (int draw = 0; draw < 200; ++draw) {
        // Cherry has one saved cell, so its second machine and on draw at random.
        const Cell cell = manager.GetRandomAvailableMachineSpawnTilePos(kCherry, 1 + draw % 3);
        EXPECT_TRUE(manager.IsMachineSpawnTileAvailable(cell)) << cell.x;
        drawn.insert(cell);
    }
    // Four cells are free. With an even draw, the chance that 200 tries miss a given one is 0.75
    // to the power of 200, about 1 in 10 to the 25th, so the test does not fail by bad luck.
    EXPECT_EQ(drawn, (std::set<Cell>{{1, 2}, {3, 2}, {4, 2}, {6, 2}}));
}

TEST_F(SpawnCells, SavedCellsOfAKindComeBackInSpawnOrderThoughTheRestoreMarkedThemOccupied) {
    TileManager& manager = Manager({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    // Key 1 is Cherry. The cells are listed out of table order so that a sorted answer would show,
    // and the second leaves out z, which then reads as 0.
    manager.RestoreStateFromJson(
        R"({"MachineTilePositions":[{"key":1,"value":[{"x":4,"y":1,"z":0},{"x":1,"y":1},{"x":5,"y":1,"z":0}]}]})");
    EXPECT_THAT(manager.GetAvailableSpawnTiles(), ElementsAre(Cell{2, 1}, Cell{3, 1}));
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kCherry, 0), (Cell{4, 1}));
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kCherry, 1), (Cell{1, 1}));
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kCherry, 2), (Cell{5, 1}));
    // Index 3 lies past the three saved cells, so this is a random draw from the two free ones and
    // either is right.
    const Cell fourth = manager.GetRandomAvailableMachineSpawnTilePos(kCherry, 3);
    EXPECT_TRUE((fourth == Cell{2, 1} || fourth == Cell{3, 1}));
    // Another kind has no saved cells: its first machine goes to the middle.
    EXPECT_EQ(manager.GetRandomAvailableMachineSpawnTilePos(kBell, 0), (Cell{3, 1}));
}

TEST_F(SpawnCells, ARefreshRebuildsOccupancyAndSavedCellsFromTheMachinesInTheirOrder) {
    TileManager& manager = Manager({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    // Both marks are out of date once the machines below are reported, and the refresh has to
    // discard them rather than add to them.
    manager.SetMachineSpawnTileOccupied(kCherry, {1, 1}, true);
    manager.SetMachineSpawnTileOccupied(kBell, {2, 1}, true);
    // The Cherry was carried onto the Bell's cell and the Bell took the Cherry's; a third stands off the table.
    const PlacedMachine machines[] = {
        {kBell, manager.GetWorldPos({1, 1})},
        {kCherry, manager.GetWorldPos({2, 1}) + Vec2{0.3f, -0.2f}},
        {kCherry, manager.GetWorldPos({8, 8})},
        {kCherry, manager.GetWorldPos({4, 1})},
    };
    // Positions are turned back into cells: the carried Cherry stands at (2.5 + 0.3, 1.5 - 0.2) =
    // (2.8, 1.3), which is still cell (2, 1). The machine at (8, 8) is on no spawn cell and is
    // left out, unlike a direct call to occupy a cell outside the table.
    manager.RefreshMachineSpawnTileStatus(machines);
    EXPECT_THAT(Saved(manager, kCherry), ElementsAre(Cell{2, 1}, Cell{4, 1}));
    EXPECT_THAT(Saved(manager, kBell), ElementsAre(Cell{1, 1}));
    EXPECT_THAT(manager.GetAvailableSpawnTiles(), ElementsAre(Cell{3, 1}));

    // An empty list of machines frees every cell and clears the saved lists.
    manager.RefreshMachineSpawnTileStatus({});
    EXPECT_TRUE(manager.Data().MachineTilePositions.empty());
    EXPECT_EQ(manager.GetAvailableSpawnTiles().size(), 4u);
}

TEST_F(SpawnCells, TheAdjacentCellIsTheNearestCentreAndTheNearestAtADistanceMayFail) {
    TileManager& empty = Manager({});
    // Starts with a value that is no answer, to show that a failed search overwrites it with
    // kNoCell.
    Cell cell{7, 7};
    EXPECT_FALSE(empty.TryGetAdjacentSpawnTile({1.f, 1.f}, cell));
    EXPECT_EQ(cell, TileManager::kNoCell);
    EXPECT_EQ(empty.GetRandomCellPosition(), empty.GetWorldPos(TileManager::kNoCell));
    // The manager is a singleton, so a new game is needed for a second table. The reference called
    // empty belongs to the game that ends here.
    Quit();
    LaunchEmpty();

    TileManager& manager = Manager({{1, 1}, {4, 1}, {1, 5}});
    // Occupied on purpose: the searches below go by distance alone and still return this cell.
    manager.SetMachineSpawnTileOccupied(kCherry, {4, 1}, true);
    // Distances are measured to cell centres. From x = 3, the centres at 1.5 and 4.5 are both 1.5
    // away, which makes the tie in the second row.
    const std::pair<Vec2, Cell> points[] = {
        {{4.2f, 1.9f}, {4, 1}},
        // Halfway between (1, 1) and (4, 1): the earlier cell in the table.
        {{3.f, 1.5f}, {1, 1}},
        {{-30.f, 40.f}, {1, 5}},
    };
    for (const auto& [point, expected] : points) {
        EXPECT_TRUE(manager.TryGetAdjacentSpawnTile(point, cell));
        EXPECT_EQ(cell, expected) << point.x << ", " << point.y;
    }
    // The second argument is a least distance. From the centre of (1, 1), that cell is 0 away, (4,
    // 1) is 3 and (1, 5) is 4, so a least distance of 1 gives (4, 1). The bound is inclusive: 0
    // still admits the cell itself.
    EXPECT_EQ(manager.GetNearestSpawnTile({1.5f, 1.5f}, 1.f), (Cell{4, 1}));
    EXPECT_EQ(manager.GetNearestSpawnTile({1.5f, 1.5f}, 0.f), (Cell{1, 1}));
    // No cell is farther than 4, and a search that finds nothing throws here, where the adjacent
    // search returns false.
    EXPECT_THROW(manager.GetNearestSpawnTile({1.5f, 1.5f}, 10.f), std::logic_error);
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_TRUE(manager.IsItSpawnTile(manager.GetCellPosition(manager.GetRandomCellPosition())));
}

TEST_F(SpawnCells, TheRoomHasFortyMachineCellsInRowsWithTheirAislesAndPropsKeepOutOfBoth) {
    const auto& layout = LoadData<GroundLayout>("floor/layout");
    const std::vector<Cell> cells = layout.SpawnCells();
    ASSERT_EQ(cells.size(), 40u);
    // kNoCell stands for "no cell", so a real spawn cell with that value could not be told from a
    // failed search.
    EXPECT_THAT(cells, testing::Not(testing::Contains(TileManager::kNoCell)));
    TileManager& manager = Manager(cells);
    EXPECT_EQ(manager.GetAvailableSpawnTiles().size(), 40u);

    // The comparisons are strict, so rectangles that merely share an edge do not overlap and props
    // may stand flush against an aisle or a machine.
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    const Rect floor = layout.FloorRect();
    // A cabinet is 2.6 wide and covers about a cell and a half of floor behind its foot; its player stands in front.
    std::vector<Rect> machines;
    for (const Cell& cell : cells) {
        const Vec2 foot = manager.GetWorldPos(cell);
        machines.push_back({{foot.x - 1.3f, foot.y - 0.3f}, {foot.x + 1.3f, foot.y + 1.1f}});
        // The front of a machine is towards smaller y, so the player's spot lies 0.8 below its
        // foot and has to be inside some aisle.
        const Vec2 stand = foot - Vec2{0.f, 0.8f};
        EXPECT_TRUE(std::ranges::any_of(layout.Aisles, [stand](const Rect& aisle) { return aisle.Contains(stand); }))
            << "no aisle in front of " << cell.x << ", " << cell.y;
    }
    for (std::size_t a = 0; a < machines.size(); ++a) {
        // Two opposite corners are enough, as both rectangles are aligned with the axes.
        EXPECT_TRUE(floor.Contains(machines[a].min) && floor.Contains(machines[a].max));
        for (std::size_t b = a + 1; b < machines.size(); ++b)
            EXPECT_FALSE(overlaps(machines[a], machines[b])) << a << " and " << b;
    }

    // Props are read from the built room and not from the layout, so the footprints checked are
    // those of the objects actually placed.
    SceneObject& room = BuildCasinoRoom(Scene::Current().Root(), layout);
    const std::vector<FloorProp*> props = room.GetAllInChildren<FloorProp>();
    EXPECT_GE(props.size(), 30u);
    for (const FloorProp* prop : props) {
        const Rect footprint = prop->Footprint();
        SCOPED_TRACE(prop->Object().Name());
        EXPECT_TRUE(floor.Contains(footprint.min) && floor.Contains(footprint.max));
        for (const Rect& aisle : layout.Aisles)
            EXPECT_FALSE(overlaps(footprint, aisle));
        for (const Rect& machine : machines)
            EXPECT_FALSE(overlaps(footprint, machine));
    }
}

} // namespace
} // namespace velmora
