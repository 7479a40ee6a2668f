/*
 * Checks how a tilemap places, bounds and draws its tiles. The cell tests take world points
 * through the map's transform to cells and back, and compare the cells along a line with a
 * separate walk over it. The paint tests follow the bounds and the list of cells to draw as tiles
 * come, go and change. The last fixture opens an offscreen window and reads pixels back, as a seam
 * is a matter of blending.
 */
#include "engine/math/math.hpp"
#include "engine/math/random.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/image.hpp"
#include "engine/render/picture.hpp"
#include "engine/tilemap/tilemap.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Tilemaps = GameTest;

// Gives a fresh tile, so the results of two calls never compare equal as pointers. A picture is
// fitted to its cell by width: 100 by 100 fills one cell, 50 by 100 stands two cells tall.
TileRef MakeTile(Vec2Int size = {100, 100}) {
    return std::make_shared<Tile>(Sprite::FromImage(Image(size, 255)));
}

TEST_F(Tilemaps, CellsAndWorldPointsConvertBothWaysOnAMovedAndScaledMap) {
    SceneObject& floor = Scene::Create("floor").SetLocalPosition({10.f, 5.f});
    const Tilemap& map = floor.Add<Tilemap>();
    // A cell is one unit wide, and positions are floored, not truncated: with the map at (10, 5),
    // the world x of 9.99 is -0.01 on the map and falls in cell -1, not 0.
    const std::pair<Vec2, Cell> points[] = {
        {{10.2f, 5.9f}, {0, 0}}, {{10.f, 5.f}, {0, 0}},    {{9.99f, 4.99f}, {-1, -1}},
        {{7.5f, 5.f}, {-3, 0}},  {{13.f, -0.5f}, {3, -6}}, {{-90.f, 105.f}, {-100, 100}},
    };
    for (const auto& [world, cell] : points)
        EXPECT_EQ(map.WorldToCell(world), cell) << world.x << ", " << world.y;
    EXPECT_EQ(map.GetCellCenterWorld({-1, -2}), (Vec2{9.5f, 3.5f}));

    // Under scale 2 the offset from the origin is halved before it is floored: (12.5 - 10) / 2 =
    // 1.25 gives cell 1, whose centre lies at 10 + 1.5 * 2 = 13.
    floor.SetLocalScale(2.f);
    EXPECT_EQ(map.WorldToCell({12.5f, 5.f}), (Cell{1, 0}));
    EXPECT_EQ(map.WorldToCell({9.f, 3.f}), (Cell{-1, -1}));
    EXPECT_EQ(map.GetCellCenterWorld({1, 0}), (Vec2{13.f, 6.f}));
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y)
            EXPECT_EQ(map.WorldToCell(map.GetCellCenterWorld({x, y})), (Cell{x, y}));
}

TEST_F(Tilemaps, ALineCrossesEveryCellOnItsWayAndNoOther) {
    SceneObject& floor = Scene::Create("floor").SetLocalPosition({10.f, 5.f});
    floor.SetLocalScale(0.4f);
    const Tilemap& map = floor.Add<Tilemap>();
    // Lines are written in the map's own units, where cell edges are whole numbers. The first one
    // rises through y = 1 at x = 1.5, so it goes from (1, 0) to (1, 1) before it reaches x = 2.
    const auto world = [&floor](Vec2 local) { return floor.WorldTransform().Apply(local); };
    // Standing still is the one cell.
    EXPECT_THAT(map.CellsAlong(world({0.2f, 0.5f}), world({2.8f, 1.5f})),
                ElementsAre(Cell{0, 0}, Cell{1, 0}, Cell{1, 1}, Cell{2, 1}));
    EXPECT_THAT(map.CellsAlong(world({3.2f, -0.5f}), world({0.1f, -0.9f})),
                ElementsAre(Cell{3, -1}, Cell{2, -1}, Cell{1, -1}, Cell{0, -1}));
    EXPECT_THAT(map.CellsAlong(world({-1.5f, 2.5f}), world({-1.2f, 2.9f})), ElementsAre(Cell{-2, 2}));

    RandomGenerator random(7);
    for (int line = 0; line < 300; ++line) {
        const Vec2 from{random.Range(-20.f, 20.f), random.Range(-20.f, 20.f)};
        const Vec2 to{random.Range(-20.f, 20.f), random.Range(-20.f, 20.f)};
        SCOPED_TRACE(fmt::format("({}, {}) to ({}, {})", from.x, from.y, to.x, to.y));
        const std::vector<Cell> cells = map.CellsAlong(world(from), world(to));
        ASSERT_FALSE(cells.empty());
        // Both ends are compared through WorldToCell and not by flooring the local point, since
        // 0.4 has no exact float and the way there and back may round across an edge.
        EXPECT_EQ(cells.front(), map.WorldToCell(world(from)));
        EXPECT_EQ(cells.back(), map.WorldToCell(world(to)));
        // Never a step back or aside.
        EXPECT_EQ(std::ssize(cells),
                  std::abs(cells.back().x - cells.front().x) + std::abs(cells.back().y - cells.front().y) + 1);
        // With the count fixed at the distance in x plus the distance in y plus one, steps of
        // exactly one leave no room for a diagonal or a detour: (0, 0) to (2, 1) takes four cells.
        for (std::size_t index = 1; index < cells.size(); ++index)
            EXPECT_EQ(std::abs(cells[index].x - cells[index - 1].x) + std::abs(cells[index].y - cells[index - 1].y), 1);
        // Every cell that a close walk along the line meets is among them.
        const std::set<Cell> crossed(cells.begin(), cells.end());
        for (int step = 0; step <= 2000; ++step) {
            const Vec2 point = Lerp(from, to, static_cast<float>(step) / 2000.f);
            const Cell cell{FloorToInt(point.x), FloorToInt(point.y), 0};
            // A point on a cell's edge may fall to either side.
            const bool onEdge =
                std::abs(point.x - std::round(point.x)) < 1e-3f || std::abs(point.y - std::round(point.y)) < 1e-3f;
            if (!onEdge) {
                EXPECT_TRUE(crossed.contains(cell)) << cell.x << ", " << cell.y;
            }
        }
    }
}

TEST_F(Tilemaps, BoundsGrowWithPaintAndShrinkOnlyWhenCompressed) {
    Tilemap& map = Scene::Create().Add<Tilemap>();
    EXPECT_TRUE(map.Bounds().IsEmpty());
    const TileRef red = MakeTile();
    const TileRef blue = MakeTile();
    map.SetTile({2, 3}, red);
    map.SetTile({-1, 5}, red);
    map.SetTile({4, -2}, blue);
    // The bounds hold a least cell and a size: x from -1 to 4 makes 6, y from -2 to 5 makes 8.
    EXPECT_EQ(map.Bounds(), (CellBounds{{-1, -2, 0}, {6, 8, 1}}));
    EXPECT_EQ(map.GetTile({4, -2}), blue);
    EXPECT_EQ(map.GetTile({0, 0}), nullptr);

    map.SetTile({4, -2}, nullptr);
    EXPECT_EQ(map.GetTile({4, -2}), nullptr);
    EXPECT_EQ(map.Bounds(), (CellBounds{{-1, -2, 0}, {6, 8, 1}}));
    map.CompressBounds();
    EXPECT_EQ(map.Bounds(), (CellBounds{{-1, 3, 0}, {4, 3, 1}}));
    EXPECT_TRUE(map.Bounds().Contains({2, 5}));
    EXPECT_FALSE(map.Bounds().Contains({3, 5}));

    // The batch overpaints, erases and adds on layer 1. The bounds grow to x = -4 and keep y up to
    // 5 although (-1, 5) is now empty, since nothing compresses them.
    const std::pair<Cell, TileRef> batch[] = {{{2, 3}, blue}, {{-1, 5}, nullptr}, {{-4, 0, 1}, red}};
    map.SetTiles(batch);
    EXPECT_EQ(map.GetTile({2, 3}), blue);
    EXPECT_EQ(map.Tiles().size(), 2u);
    EXPECT_EQ(map.Bounds(), (CellBounds{{-4, 0, 0}, {7, 6, 2}}));

    map.ClearAllTiles();
    EXPECT_TRUE(map.Tiles().empty());
    EXPECT_TRUE(map.Bounds().IsEmpty());
}

TEST_F(Tilemaps, OnlyCellsInViewAreDrawnWithTheRowsFurtherUpFirst) {
    SceneObject& floor = Scene::Create("floor").SetLocalPosition({-100.f, -100.f});
    Tilemap& map = floor.Add<Tilemap>();
    const TileRef plain = MakeTile();
    std::vector<std::pair<Cell, TileRef>> cells;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 300; ++y)
            cells.push_back({{x, y}, plain});
    map.SetTiles(cells);

    // On the map this view spans 10.5 to 12.5 by 20.5 to 21.5, so it touches columns 10 to 12 of
    // rows 20 and 21.
    const Rect view{{-89.5f, -79.5f}, {-87.5f, -78.5f}};
    EXPECT_THAT(map.CellsToDraw(view),
                ElementsAre(Cell{10, 21}, Cell{11, 21}, Cell{12, 21}, Cell{10, 20}, Cell{11, 20}, Cell{12, 20}));

    // A tile twice as tall as its cell reaches into the row above; a higher layer comes after the whole floor.
    map.SetTile({11, 19}, MakeTile({50, 100}));
    map.SetTile({10, 21, 1}, plain);
    EXPECT_THAT(map.CellsToDraw(view), ElementsAre(Cell{10, 21}, Cell{11, 21}, Cell{12, 21}, Cell{10, 20}, Cell{11, 20},
                                                   Cell{12, 20}, Cell{11, 19}, Cell{10, 21, 1}));

    // Beyond the painted cells, and once they are gone, there is nothing to draw.
    EXPECT_TRUE(map.CellsToDraw({{300.f, 0.f}, {310.f, 10.f}}).empty());
    std::vector<Cell> everything = map.CellsToDraw({{-1000.f, -1000.f}, {1000.f, 1000.f}});
    EXPECT_EQ(everything.size(), 300u * 300u + 1);
    EXPECT_EQ(everything.front(), (Cell{0, 299}));
    map.ClearAllTiles();
    EXPECT_TRUE(map.CellsToDraw(view).empty());
}

TEST_F(Tilemaps, ATileRepaintedInPlaceShowsOnceTheMapIsRefreshed) {
    Tilemap& map = Scene::Create().Add<Tilemap>();
    const auto blank = std::make_shared<Tile>();
    map.SetTile({0, 0}, blank);
    map.SetTile({1, 0}, MakeTile());
    const Rect view{{-1.f, -1.f}, {3.f, 3.f}};
    EXPECT_THAT(map.CellsToDraw(view), ElementsAre(Cell{1, 0}));
    // A tall picture now: until the refresh, the map knows neither that it shows nor that it reaches upward.
    blank->Picture = Sprite::FromImage(Image({20, 60}, 255));
    // A 20 by 60 picture is three cells tall on a cell one wide, so from row 0 it reaches up to y
    // = 3 and into this strip.
    EXPECT_THAT(map.CellsToDraw({{-1.f, 2.5f}, {3.f, 3.f}}), ElementsAre());
    map.RefreshAllTiles();
    EXPECT_THAT(map.CellsToDraw({{-1.f, 2.5f}, {3.f, 3.f}}), ElementsAre(Cell{0, 0}));
    EXPECT_THAT(map.CellsToDraw(view), ElementsAre(Cell{0, 0}, Cell{1, 0}));
}

class TilemapFrame : public GameTest {
protected:
    TilemapFrame() {
        Options.Window = WindowKind::Offscreen;
        Options.ScreenSize = {96, 64};
        LaunchEmpty();
        Picture::Current().Background = Color::Black();
    }
};

TEST_F(TilemapFrame, AFloorOfOpaqueTilesShowsNoSeamsAtAnOddScale) {
    // 13.7 pixels to a cell, so that most edges between tiles fall inside a pixel.
    Picture::Current().View.OrthoSize = 64.f / 13.7f / 2.f;
    // The view is about 7 by 4.7 units around this point, and the floor from (-6, -4) to (6, 4)
    // covers it whole, so the black background can show through a seam alone.
    Picture::Current().View.Position = {0.31f, 0.17f};
    Tilemap& map = Scene::Create("floor").SetLocalPosition({-6.f, -4.f}).Add<Tilemap>();
    // About as many texels as pixels, as the floor's drawings are rasterised.
    const TileRef white = MakeTile({14, 14});
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 8; ++y)
            map.SetTile({x, y}, white);
    Image frame;
    try {
        frame = Picture::Current().Capture();
    } catch (const std::runtime_error& error) {
        GTEST_SKIP() << "GL cannot start here: " << error.what();
    }
    int darkest = 255;
    for (int y = 0; y < frame.Size.y; ++y)
        for (int x = 0; x < frame.Size.x; ++x)
            darkest = std::min<int>(darkest, frame.At(x, y)[0]);
    // Two neighbours that each cover half a pixel and are blended in turn over black would give
    // 255 * 0.75 = 191, well under the limit. One channel is enough, as the scene is black and
    // white.
    EXPECT_GE(darkest, 250);
}

} // namespace
} // namespace velmora
