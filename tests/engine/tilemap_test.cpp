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

TileRef MakeTile(Vec2Int size = {100, 100}) {
    return std::make_shared<Tile>(Sprite::FromImage(Image(size, 255)));
}

TEST_F(Tilemaps, CellsAndWorldPointsConvertBothWaysOnAMovedAndScaledMap) {
    SceneObject& floor = Scene::Create("floor").SetLocalPosition({10.f, 5.f});
    const Tilemap& map = floor.Add<Tilemap>();
    const std::pair<Vec2, Cell> points[] = {
        {{10.2f, 5.9f}, {0, 0}}, {{10.f, 5.f}, {0, 0}},    {{9.99f, 4.99f}, {-1, -1}},
        {{7.5f, 5.f}, {-3, 0}},  {{13.f, -0.5f}, {3, -6}}, {{-90.f, 105.f}, {-100, 100}},
    };
    for (const auto& [world, cell] : points)
        EXPECT_EQ(map.WorldToCell(world), cell) << world.x << ", " << world.y;
    EXPECT_EQ(map.GetCellCenterWorld({-1, -2}), (Vec2{9.5f, 3.5f}));

    floor.SetLocalScale(2.f);
    EXPECT_EQ(map.WorldToCell({12.5f, 5.f}), (Cell{1, 0}));
    EXPECT_EQ(map.WorldToCell({9.f, 3.f}), (Cell{-1, -1}));
    EXPECT_EQ(map.GetCellCenterWorld({1, 0}), (Vec2{13.f, 6.f}));
    for (int x = -3; x <= 3; ++x)
        for (int y = -3; y <= 3; ++y)
            EXPECT_EQ(map.WorldToCell(map.GetCellCenterWorld({x, y})), (Cell{x, y}));
}

TEST_F(Tilemaps, BoundsGrowWithPaintAndShrinkOnlyWhenCompressed) {
    Tilemap& map = Scene::Create().Add<Tilemap>();
    EXPECT_TRUE(map.Bounds().IsEmpty());
    const TileRef red = MakeTile();
    const TileRef blue = MakeTile();
    map.SetTile({2, 3}, red);
    map.SetTile({-1, 5}, red);
    map.SetTile({4, -2}, blue);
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
    EXPECT_GE(darkest, 250);
}

} // namespace
} // namespace velmora
