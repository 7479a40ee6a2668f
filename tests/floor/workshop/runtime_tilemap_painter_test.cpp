/*
 * Tests the painter directly on a small tilemap, without the editor or its buttons. Strokes go in
 * as world points through begin, continue and end calls, and the results are read back from the
 * tilemap, the undo and redo history and the raised events. The main rule under test is that one
 * stroke is one step of history, whatever happens within it. Other tests cover the fill, the
 * history limit, the mode rules and the loading and capturing of a floor.
 */
#include "engine/math/random.hpp"
#include "engine/scene/scene.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/runtime_tilemap_painter.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// A 6 by 4 floor with the cell (0, 0) at the world origin, so that a cell's centre is its world point.
constexpr CellBounds kArea{{0, 0, 0}, {6, 4, 1}};

// Builds one board with a tilemap and a painter that writes to it. The painter starts from a floor
// without data, which shows the erase tile in all cells of kArea, so an untouched or undone cell
// equals Erase().
class Painter : public GameTest {
protected:
    Painter() : Painter(0) {}
    // The default of 0 does not mean a history without steps, since the tests that use it expect
    // several to be kept.
    explicit Painter(int maxUndoSteps)
        : object(Scene::Current().Root().AddChild("Board")), map(object.Add<Tilemap>()),
          painter(object.Add<RuntimeTilemapPainter>(&map, kArea, maxUndoSteps)) {
        painter.ApplyData(nullptr);
    }

    static RuntimeTileRef TileNamed(std::string_view name) {
        return RuntimeTilemapManager::Instance().Database()->GetByName(name);
    }
    // Adds half a cell to reach the centre: cell (2, 1) gives the point (2.5, 1.5), well away from
    // the borders where rounding could pick a neighbour.
    static Vec2 At(Cell cell) { return {static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f}; }

    // A copy of the map, so that later painting can't change what a test compares with.
    std::map<Cell, TileRef> Snapshot() const { return map.Tiles(); }
    TileRef Erase() const { return RuntimeTilemapManager::Instance().EraseFillTile()->Tile; }

    // Needs at least one cell, because the first is read without a check. With exactly one, the
    // stroke begins and ends with no move between.
    void Stroke(std::initializer_list<Cell> cells) {
        auto cell = cells.begin();
        painter.BeginPaint(At(*cell));
        for (++cell; cell != cells.end(); ++cell)
            painter.ContinuePaint(At(*cell));
        painter.EndPaint();
    }

    // The order of these three matters: members are initialised as declared, and the map is added
    // to the object, then the painter is given the map.
    SceneObject& object;
    Tilemap& map;
    RuntimeTilemapPainter& painter;
    const RuntimeTileRef carpet = TileNamed("carpet_base");
    const RuntimeTileRef felt = TileNamed("felt_base");
    const RuntimeTileRef marble = TileNamed("marble_base");
};

// Mixes modes, tiles, single cells and strokes at random, then runs the history fully back and
// fully forward. Seeds are fixed, so a failure repeats, and the trace names the seed.
TEST_F(Painter, AnySeededRunOfStrokesUndoneInFullGivesTheFirstMapAndRedoneGivesTheLast) {
    const RuntimeTileRef tiles[] = {carpet, felt, marble, TileNamed("plain_brass")};
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        RandomGenerator random(seed);
        painter.ApplyData(nullptr);
        const auto first = Snapshot();
        for (int stroke = 0; stroke < 30; ++stroke) {
            // The upper bound of Range is left out, as the indices into the four tiles show, so
            // this gives 0, 1 or 2, one for each mode.
            const auto mode = static_cast<TilePaintMode>(random.Range(0, 3));
            painter.SelectTile(tiles[random.Range(0, 4)]);
            // Set after the tile is selected, because selecting a tile while erasing switches back
            // to Paint. In the other order no stroke here would erase.
            painter.SetPaintMode(mode);
            if (random.Range(0, 6) == 0) {
                // Outside a stroke: a step for the one cell.
                painter.SetTile({random.Range(0, 6), random.Range(0, 4), 0}, tiles[random.Range(0, 4)]);
                continue;
            }
            painter.BeginPaint(At({random.Range(0, 6), random.Range(0, 4), 0}));
            for (int move = random.Range(0, 8); move > 0; --move) {
                const Cell cell{random.Range(0, 6), random.Range(0, 4), 0};
                // A tile changed mid-stroke, so that some cells change twice in one stroke.
                if (random.Range(0, 4) == 0)
                    painter.SetTile(cell, tiles[random.Range(0, 4)]);
                painter.ContinuePaint(At(cell));
            }
            painter.EndPaint();
        }
        const auto last = Snapshot();
        while (painter.CanUndo())
            painter.Undo();
        EXPECT_EQ(Snapshot(), first);
        while (painter.CanRedo())
            painter.Redo();
        EXPECT_EQ(Snapshot(), last);
    }
}

// Cell (1, 1) goes from the erase tile to carpet to felt within one stroke. Undo has to return to
// the tile from before the stroke, not to the carpet in between, and redo has to end at felt.
TEST_F(Painter, ACellChangedTwiceInOneStrokeIsRestoredAndRedoneToItsLastTile) {
    painter.SelectTile(carpet);
    painter.BeginPaint(At({1, 1, 0}));
    painter.SetTile({1, 1, 0}, felt);
    painter.ContinuePaint(At({2, 1, 0}));
    painter.EndPaint();
    ASSERT_EQ(painter.UndoCount(), 1u);
    EXPECT_EQ(map.GetTile({1, 1, 0}), felt->Tile);

    painter.Undo();
    EXPECT_EQ(map.GetTile({1, 1, 0}), Erase());
    EXPECT_EQ(map.GetTile({2, 1, 0}), Erase());
    painter.Redo();
    EXPECT_EQ(map.GetTile({1, 1, 0}), felt->Tile);
    EXPECT_EQ(map.GetTile({2, 1, 0}), carpet->Tile);
}

TEST_F(Painter, AStrokeIsOneStepAndCellsThatAlreadyHoldTheTileRecordNothing) {
    int painted = 0;
    const Subscription counting =
        painter.OnTilePainted.Subscribe([&painted](Cell, const RuntimeTileRef&) { ++painted; });
    painter.SelectTile(carpet);
    Stroke({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(painter.UndoCount(), 1u);
    // The event counts cells painted, not cells changed: one at the start and one for each of
    // three moves, though only two cells got a new tile. A line to the next point does not paint
    // its starting cell again.
    EXPECT_EQ(painted, 4);
    // Over cells that already show the tile: painted again, but no step.
    Stroke({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(painter.UndoCount(), 1u);
    painter.Undo();
    EXPECT_EQ(map.GetTile({0, 0, 0}), Erase());
    // Checked first, so that the loss of the redo step below is known to come from the new stroke.
    EXPECT_TRUE(painter.CanRedo());
    // A new stroke forgets what was undone.
    Stroke({{3, 3, 0}});
    EXPECT_FALSE(painter.CanRedo());
}

TEST_F(Painter, ADragPaintsEveryCellBetweenItsPointsAsOneStepButNothingWhereTheBrushWasLifted) {
    const auto cellsOf = [this](const RuntimeTileRef& tile) {
        std::vector<Cell> cells;
        for (const auto& [cell, shown] : map.Tiles())
            if (shown == tile->Tile)
                cells.push_back(cell);
        return cells;
    };
    painter.SelectTile(carpet);
    // Two samples from corner to corner: the cells in between are painted too, each sharing a side with the next.
    Stroke({{0, 0, 0}, {5, 3, 0}});
    EXPECT_EQ(painter.UndoCount(), 1u);
    const std::vector<Cell> diagonal = cellsOf(carpet);
    // Going from (0, 0) to (5, 3) by shared sides takes 5 moves across and 3 up, and the starting
    // cell makes 9. A line with diagonal moves would have only 6.
    EXPECT_EQ(diagonal.size(), 9u);
    EXPECT_EQ(map.GetTile({0, 0, 0}), carpet->Tile);
    EXPECT_EQ(map.GetTile({5, 3, 0}), carpet->Tile);
    painter.Undo();
    EXPECT_TRUE(cellsOf(carpet).empty());

    // The pointer went off the floor and came back elsewhere: no line joins the two.
    painter.BeginPaint(At({0, 1, 0}));
    // Lifting keeps the stroke open but drops the last point, so the next sample paints its own
    // cell alone and the one after that draws a line again.
    painter.LiftBrush();
    painter.ContinuePaint(At({5, 1, 0}));
    painter.ContinuePaint(At({5, 3, 0}));
    painter.EndPaint();
    EXPECT_THAT(cellsOf(carpet), testing::ElementsAre(Cell{0, 1, 0}, Cell{5, 1, 0}, Cell{5, 2, 0}, Cell{5, 3, 0}));

    // Erasing sweeps the same way.
    painter.SetPaintMode(TilePaintMode::Erase);
    Stroke({{5, 3, 0}, {5, 1, 0}});
    EXPECT_THAT(cellsOf(carpet), testing::ElementsAre(Cell{0, 1, 0}));
    // The first stroke was undone, so the steps are the interrupted stroke and the erasing sweep;
    // the lift did not split the former in two.
    EXPECT_EQ(painter.UndoCount(), 2u);
}

TEST_F(Painter, AFillTakesTheFourConnectedRegionInsideThePaintedCellsAsOneStep) {
    painter.SelectTile(carpet);
    // A wall of carpet down column 2, with a gap only diagonally reachable.
    Stroke({{2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}});
    painter.SelectTile(felt);
    painter.SetPaintMode(TilePaintMode::BucketFill);
    Stroke({{0, 0, 0}});
    EXPECT_EQ(painter.UndoCount(), 2u) << "the fill is a step of its own and the stroke adds none";
    // Column 2 is carpet in all four rows, so a fill from (0, 0) takes columns 0 and 1 and stops.
    // Column 3 keeps the erase tile.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(map.GetTile({1, y, 0}), felt->Tile);
        EXPECT_EQ(map.GetTile({2, y, 0}), carpet->Tile);
        EXPECT_EQ(map.GetTile({3, y, 0}), Erase());
    }
    EXPECT_EQ(map.GetTile({-1, 0, 0}), nullptr) << "never beyond the painted cells";
    // Filling with the tile already there records nothing.
    painter.BucketFillAtWorldPosition(At({0, 0, 0}));
    EXPECT_EQ(painter.UndoCount(), 2u);
    painter.Undo();
    EXPECT_EQ(map.GetTile({0, 3, 0}), Erase());
}

TEST_F(Painter, TheHistoryKeepsTheNewestStepsUpToItsLimit) {
    // From here on the fixture's object, map and painter refer to a destroyed board and must not
    // be used; the tiles held by the fixture are still good.
    Scene::Current().Root().Find("Board")->Destroy();
    SceneObject& board = Scene::Current().Root().AddChild("Limited");
    Tilemap& small = board.Add<Tilemap>();
    RuntimeTilemapPainter& limited = board.Add<RuntimeTilemapPainter>(&small, kArea, 3);
    limited.ApplyData(nullptr);
    limited.SelectTile(carpet);
    // Painted outside a stroke, each cell is a step of its own: five steps against a limit of 3.
    // Those for x = 0 and x = 1 fall out, so undoing all that is left clears x = 4, 3 and 2 and
    // leaves carpet at x = 1.
    for (int x = 0; x < 5; ++x)
        limited.PaintAtCellPosition({x, 0, 0});
    EXPECT_EQ(limited.UndoCount(), 3u);
    while (limited.CanUndo())
        limited.Undo();
    EXPECT_EQ(small.GetTile({1, 0, 0}), carpet->Tile) << "the oldest steps were dropped";
    EXPECT_EQ(small.GetTile({2, 0, 0}), Erase());
}

TEST_F(Painter, ModesFollowTheSelectionRules) {
    std::vector<TilePaintMode> raised;
    const Subscription modes =
        painter.OnPaintModeChanged.Subscribe([&raised](TilePaintMode mode) { raised.push_back(mode); });
    // Three toggles go once round the three modes and raise a change each time, ending at Paint
    // again.
    for (int step = 0; step < 3; ++step)
        painter.TogglePaintMode();
    EXPECT_EQ(painter.PaintMode(), TilePaintMode::Paint);
    EXPECT_EQ(raised.size(), 3u);
    painter.SetPaintMode(TilePaintMode::BucketFill);
    painter.SelectTile(carpet);
    // Selecting a tile leaves a fill as it is, since a fill uses the tile; only erasing gives way
    // to Paint.
    EXPECT_EQ(painter.PaintMode(), TilePaintMode::BucketFill);
    painter.SetPaintMode(TilePaintMode::Erase);
    painter.SelectTile(carpet);
    EXPECT_EQ(painter.PaintMode(), TilePaintMode::Paint);
}

TEST_F(Painter, AFloorRoundTripsThroughItsRecordAndUnknownTilesAreDropped) {
    RuntimeTilemapData floor;
    floor.SetTile({0, 0, 0}, carpet->Id);
    floor.SetTile({1, 0, 0}, std::string("no-such-tile"));
    floor.SetTile({0, 1, 0}, felt->Id);
    painter.ApplyData(&floor);
    EXPECT_FALSE(painter.CanUndo());
    // Once a floor has cells of its own, the rest is not filled with the erase tile: three records
    // less the unknown one leave two.
    EXPECT_EQ(map.Tiles().size(), 2u);
    const std::optional<RuntimeTilemapData> captured = painter.CaptureCurrentState();
    ASSERT_TRUE(captured);
    ASSERT_EQ(captured->Cells.size(), 2u);
    EXPECT_EQ(captured->GetTileId({0, 0, 0}), carpet->Id);
    EXPECT_EQ(captured->GetTileId({0, 1, 0}), felt->Id);
    // A capture is a new record with an id of its own, so whoever stores it over the old floor has
    // to carry the old id across.
    EXPECT_NE(captured->Id, floor.Id);

    // A floor without cells shows the base fill of the erase tile.
    painter.ApplyDataFromJson("");
    EXPECT_EQ(map.Tiles().size(), 24u);
    EXPECT_EQ(map.GetTile({5, 3, 0}), Erase());
}

} // namespace
} // namespace velmora
