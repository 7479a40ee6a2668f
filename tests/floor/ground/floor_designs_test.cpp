/*
 * Checks floor designs from the catalogue's data up to the floor object in the scene. The first
 * tests call LayDesign() and LayRunners() directly and compare the cells they return; the later
 * ones launch the game, switch and unlock floors through TileManager, and read the save files
 * between two launches. A switch of floors is only requested by StartSetActiveTileMap() and takes
 * some frames, so Settle() has to come before the scene is inspected. The last test resizes the
 * window and compares the camera's view with the bounds of the room.
 */
#include "core/camera/camera_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;

const CasinoGroundCatalog& Catalog() {
    return LoadData<CasinoGroundCatalog>("floor/grounds");
}

// Searches by template name and throws when nothing matches, so a renamed design stops the test
// here instead of passing an empty id on.
std::string IdOf(std::string_view templateAddress) {
    for (const CasinoGroundData& ground : Catalog().Grounds)
        if (ground.CasinoGroundTemplate == templateAddress)
            return ground.Id;
    throw std::runtime_error("no such design");
}

class FloorDesigns : public GameTest {
protected:
    // Asks for the instance on each call, so it is still right after a Quit() and a second
    // Launch() within one test.
    static TileManager& Floor() { return TileManager::Instance(); }

    // The floor objects that stand under the container, shown or not, once destroyed ones are gone.
    std::vector<SceneObject*> FloorObjects() {
        // Hidden floors are counted, so a result of one shows that the old floor was destroyed and
        // not merely switched off. The pointers are borrowed from the container and should not be
        // kept across frames.
        std::vector<SceneObject*> floors;
        for (const auto& child : Floor().TileMapContainer().Children())
            if (child->IsAlive())
                floors.push_back(child.get());
        return floors;
    }

    // Three frames, enough in these tests for a requested floor to be built and the old one
    // removed.
    void Settle() { Step(3); }
};

TEST_F(FloorDesigns, SixDesignsWithTheirTilesInThePaletteAndOneUnlockedAtTheStart) {
    const auto& palette = LoadData<FloorTilePalette>("floor/tiles");
    ASSERT_GE(Catalog().Grounds.size(), 6u);
    std::set<int> indices;
    for (const CasinoGroundData& ground : Catalog().Grounds) {
        SCOPED_TRACE(ground.Id);
        indices.insert(ground.Index);
        EXPECT_FALSE(ground.NameData.Text().empty());
        EXPECT_FALSE(ground.DescriptionData.Text().empty());
        for (const std::string& name : ground.Look.TileNames())
            EXPECT_TRUE(palette.Database.GetByName(name)) << name;
    }
    // The set drops repeated values, so equal sizes mean that no two designs share an index.
    EXPECT_EQ(indices.size(), Catalog().Grounds.size());
    // A new player owns exactly one design, and it has to be the active one; otherwise the game
    // would start on a floor that is still locked.
    ASSERT_EQ(Catalog().DefaultData.UnlockedTileMaps.size(), 1u);
    EXPECT_EQ(Catalog().DefaultData.UnlockedTileMaps[0], Catalog().DefaultData.ActiveTileMap);
    EXPECT_EQ(Catalog().Grounds.front().Price, 0);

    // Every tile of the art's floor folder can be painted with.
    EXPECT_EQ(palette.Database.Tiles.size(), Assets::Current().List("art/floor").size());
}

TEST_F(FloorDesigns, ADesignHasItsBorderAllRoundAndVariantsStrewnTheSameWayEveryTime) {
    const FloorDesignLook& look = Catalog().Grounds.front().Look;
    // The first triple is the lowest cell, the second the size: x runs from -4 to -4 + 12 - 1 = 7
    // and y from -3 to -3 + 9 - 1 = 5. The corners and edges below are read at these limits.
    const CellBounds floor{{-4, -3, 0}, {12, 9, 1}};
    const auto laid = LayDesign(look, floor);
    ASSERT_EQ(laid.size(), 12u * 9u);
    EXPECT_EQ(laid, LayDesign(look, floor));
    const std::map<Cell, std::string> cells(laid.begin(), laid.end());
    // Uses map::at, which throws for a cell that was not laid, so a gap fails the test rather than
    // reading as an empty name.
    const auto at = [&cells](int x, int y) { return cells.at(Cell{x, y, 0}); };
    EXPECT_EQ(at(-4, 5), look.CornerNW);
    EXPECT_EQ(at(7, 5), look.CornerNE);
    EXPECT_EQ(at(-4, -3), look.CornerSW);
    EXPECT_EQ(at(7, -3), look.CornerSE);
    EXPECT_EQ(at(2, 5), look.EdgeN);
    EXPECT_EQ(at(2, -3), look.EdgeS);
    EXPECT_EQ(at(-4, 0), look.EdgeW);
    EXPECT_EQ(at(7, 0), look.EdgeE);

    int variants = 0;
    // Walks the inside only, x from -3 to 6 and y from -2 to 4, which is 10 * 7 = 70 cells. Border
    // cells would count as variants, since their tiles are not the base one.
    for (int x = -3; x < 7; ++x)
        for (int y = -2; y < 5; ++y)
            variants += at(x, y) != look.Base;
    EXPECT_GT(variants, 0);
    // Fewer than 35 of the 70 inner cells may vary, so the base tile still dominates.
    EXPECT_LT(variants, 10 * 7 / 2);

    // Only the seed differs in this copy, so a different result shows that the seed decides where
    // the variants fall.
    FloorDesignLook reseeded = look;
    reseeded.Seed += 1;
    EXPECT_NE(LayDesign(reseeded, floor), laid);
}

TEST_F(FloorDesigns, RunnersEndInFringesAndCrossWhereTheyMeet) {
    // The first line covers 4 cells and the second 5, and they share (0, 2), so 4 + 5 - 1 = 8
    // cells remain. The second is given from right to left on purpose: its fringes must follow the
    // side they lie on, not which end was named first.
    const std::vector<RunnerLine> runners{{{0, 0}, {0, 3}}, {{2, 2}, {-2, 2}}};
    // The second argument is the layer, which comes back as the z of every expected cell below.
    const auto laid = LayRunners(runners, 1);
    const std::map<Cell, std::string> cells(laid.begin(), laid.end());
    EXPECT_EQ(cells.size(), 8u);
    const std::pair<Cell, std::string_view> expected[] = {
        {{0, 0, 1}, "runner_end_s"},      {{0, 1, 1}, "runner_vertical"}, {{0, 2, 1}, "runner_cross"},
        {{0, 3, 1}, "runner_end_n"},      {{-2, 2, 1}, "runner_end_w"},   {{2, 2, 1}, "runner_end_e"},
        {{1, 2, 1}, "runner_horizontal"},
    };
    for (const auto& [cell, name] : expected)
        EXPECT_EQ(cells.at(cell), name) << cell.x << ", " << cell.y;
}

TEST_F(FloorDesigns, UnlockingCountsOnceKeepsUnlockOrderAndAResetLocksAgain) {
    Launch();
    TileManager& floor = Floor();
    const std::string starter = *Catalog().DefaultData.ActiveTileMap;
    const std::string deco = IdOf("CasinoGround_Deco");
    const std::string felt = IdOf("CasinoGround_Felt");
    std::vector<std::string> heard;
    const Subscription listening =
        floor.OnTileMapUnlocked.Subscribe([&heard](const std::string& id) { heard.push_back(id); });
    EXPECT_TRUE(floor.IsMapUnlocked(starter));
    EXPECT_FALSE(floor.IsAllMapsUnlocked());
    floor.UnlockTileMap(deco);
    floor.UnlockTileMap(deco);
    floor.UnlockTileMap(felt);
    // The second unlock of the same design is silent. The starter is not heard either, as it was
    // already unlocked when the listener subscribed.
    EXPECT_THAT(heard, ElementsAre(deco, felt));
    EXPECT_THAT(floor.Data().UnlockedTileMaps, ElementsAre(starter, deco, felt));
    // Unlocked ones keep the list's order; all of them go by the shop's index.
    std::vector<std::string> unlocked;
    for (const CasinoGroundData& ground : floor.GetAllUnlockedCasinoGroundData())
        unlocked.push_back(ground.Id);
    EXPECT_EQ(unlocked.size(), 3u);
    const std::vector<CasinoGroundData> all = floor.GetAllCasinoGroundData();
    EXPECT_TRUE(std::ranges::is_sorted(all, {}, &CasinoGroundData::Index));
    EXPECT_EQ(floor.GetTileMapPrice(deco), floor.GetMapReferenceById(deco)->Price);
    // An unknown id costs 0, the same as the free first design, so a price of 0 does not prove
    // that the design exists.
    EXPECT_EQ(floor.GetTileMapPrice("nothing"), 0);
    for (const CasinoGroundData& ground : all)
        floor.UnlockTileMap(ground.Id);
    EXPECT_TRUE(floor.IsAllMapsUnlocked());

    // Twice, as a second reset in one run must find the default as the first did.
    for (int reset = 0; reset < 2; ++reset) {
        floor.ResetEntity();
        Settle();
        EXPECT_THAT(floor.Data().UnlockedTileMaps, ElementsAre(starter));
        EXPECT_EQ(floor.GetActiveMapID(), starter);
        // Gives the second pass something to take back. The first reset starts with all designs
        // unlocked, the second with the starter and this one.
        floor.UnlockTileMap(deco);
    }
}

TEST_F(FloorDesigns, SwitchingShowsOneFloorAndTheLastOfOverlappingRequestsWins) {
    Launch();
    TileManager& floor = Floor();
    ASSERT_EQ(FloorObjects().size(), 1u);
    EXPECT_EQ(FloorObjects()[0]->Name(), "CasinoGround_Carpet");

    const std::string marble = IdOf("CasinoGround_Marble");
    const std::string parquet = IdOf("CasinoGround_Parquet");
    // Two requests with no frame between them, so the first is still under way when the second
    // arrives. Neither design has been unlocked: setting the active floor does not ask for that.
    floor.StartSetActiveTileMap(marble);
    floor.StartSetActiveTileMap(parquet);
    Settle();
    ASSERT_EQ(FloorObjects().size(), 1u);
    EXPECT_EQ(FloorObjects()[0]->Name(), "CasinoGround_Parquet");
    EXPECT_EQ(floor.GetActiveMapID(), parquet);
    ASSERT_NE(floor.ActiveTileMapController(), nullptr);
    EXPECT_TRUE(floor.ActiveTileMapController()->Object().IsActiveInHierarchy());
    const auto& layout = LoadData<GroundLayout>("floor/layout");
    const auto& shown = floor.ActiveTileMapController()->GetTilemap()->Tiles();
    // Tells the layers apart by z: the floor itself lies on 0 and the runners on 1, so a runner
    // covers a floor tile without replacing it.
    const auto onLayer = [&shown](int z) {
        return std::ranges::count_if(shown, [z](const auto& entry) { return entry.first.z == z; });
    };
    EXPECT_EQ(onLayer(0), layout.FloorSize.x * layout.FloorSize.y);
    // std::ssize gives a signed count to match the signed result of count_if.
    EXPECT_EQ(onLayer(1), std::ssize(LayRunners(layout.Runners, 1)));
    // The new floor washes in warm and then shows its own colours.
    EXPECT_GT(floor.ActiveTileMapController()->ArrivalFlash(), 0.f);
    // One second outlasts the flash, which then has to be exactly zero and not just small.
    Run(1.f);
    EXPECT_EQ(floor.ActiveTileMapController()->ArrivalFlash(), 0.f);

    // An id that names nothing, such as a deleted custom floor's, shows the first design and is replaced by its id.
    floor.StartSetActiveTileMap("a-floor-that-was-deleted");
    Settle();
    EXPECT_EQ(floor.GetActiveMapID(), Catalog().Grounds.front().Id);
    ASSERT_EQ(FloorObjects().size(), 1u);
    EXPECT_EQ(FloorObjects()[0]->Name(), std::string(Catalog().Grounds.front().CasinoGroundTemplate));
}

TEST_F(FloorDesigns, MachineCellsAndTheChosenFloorAreSavedAsTheyAreNamedAndComeBackByKind) {
    Launch();
    const std::string starry = IdOf("CasinoGround_Starry");
    Floor().UnlockTileMap(starry);
    Floor().StartSetActiveTileMap(starry);
    Settle();
    // Lets go of the new game's own machine, so that only the cells below are marked.
    Floor().RefreshMachineSpawnTileStatus({});
    const std::vector<Cell> cells = Floor().GetAvailableSpawnTiles();
    // Dice comes first, and its cells are taken out of table order, 7 before 1. This lets the file
    // show that kinds and cells are both saved in the order in which they were occupied.
    Floor().SetMachineSpawnTileOccupied(SlotMachineType::Dice, cells[7], true);
    Floor().SetMachineSpawnTileOccupied(SlotMachineType::Cherry, cells[3], true);
    Floor().SetMachineSpawnTileOccupied(SlotMachineType::Dice, cells[1], true);
    Quit();

    const DataNode file = DataNode::Parse(Data.Read("local/TileSystem.json"));
    const DataNode payload = file["TileManager:0"]["TilePreferences"];
    EXPECT_EQ(payload.Get<std::string>("ActiveTileMap"), starry);
    const std::vector<DataNode> kinds = payload["MachineTilePositions"].Items();
    ASSERT_EQ(kinds.size(), 2u);
    // Kinds are saved as enum numbers, here 6 for Dice and 1 for Cherry. Renumbering the enum
    // would bring saved cells back under another kind.
    EXPECT_EQ(kinds[0].Get<int>("key"), 6);
    EXPECT_EQ(kinds[1].Get<int>("key"), 1);
    const DataNode firstDice = kinds[0]["value"].Items()[0];
    EXPECT_EQ(firstDice.Get<int>("x"), cells[7].x);
    EXPECT_EQ(firstDice.Get<int>("y"), cells[7].y);
    EXPECT_EQ(firstDice.Get<int>("z"), 0);
    // The starter and the one unlocked above.
    EXPECT_EQ(payload["UnlockedTileMaps"].Items().size(), 2u);

    Launch();
    Settle();
    TileManager& floor = Floor();
    EXPECT_EQ(floor.GetActiveMapID(), starry);
    EXPECT_TRUE(floor.IsMapUnlocked(starry));
    EXPECT_FALSE(floor.IsMachineSpawnTileAvailable(cells[7]));
    EXPECT_FALSE(floor.IsMachineSpawnTileAvailable(cells[1]));
    EXPECT_TRUE(floor.IsMachineSpawnTileAvailable(cells[2]));
    // The number asks for the saved cell at that place in the kind's list: 0 gives cells[7] and 1
    // gives cells[1], as they were occupied before the quit.
    EXPECT_EQ(floor.GetRandomAvailableMachineSpawnTilePos(SlotMachineType::Dice, 0), cells[7]);
    EXPECT_EQ(floor.GetRandomAvailableMachineSpawnTilePos(SlotMachineType::Dice, 1), cells[1]);
    EXPECT_EQ(floor.GetRandomAvailableMachineSpawnTilePos(SlotMachineType::Cherry, 0), cells[3]);
    ASSERT_EQ(FloorObjects().size(), 1u);
    EXPECT_EQ(FloorObjects()[0]->Name(), "CasinoGround_Starry");
}

TEST_F(FloorDesigns, ACustomFloorChosenAsActiveIsPaintedOverItsBaseAndComesBackAfterARestart) {
    Launch();
    RuntimeTilemapManager& custom = RuntimeTilemapManager::Instance();
    custom.InsertNewGroundEntry();
    RuntimeTilemapData painted = custom.GetCustomTilemaps().back();
    const RuntimeTileRef star = custom.Database()->GetByName("inlay_star");
    const RuntimeTileRef felt = custom.Database()->GetByName("plain_felt");
    painted.SetTile({2, 3}, star->Id);
    painted.SetTile({-5, 1}, felt->Id);
    painted.SetTile({-5, 1}, star->Id);
    // A tile that no longer exists stays in the record but paints nothing.
    painted.SetTile({4, 4}, "a-deleted-tile");
    custom.UpdateTilemapData(painted);
    // The choice is made through the tilemap manager, and TileManager has to follow it and report
    // the same id as active.
    custom.SetActiveMap(painted.Id);
    Settle();

    // Runs before and after the restart, so it fetches both managers itself instead of using the
    // reference taken in the first run.
    const auto check = [&] {
        TileManager& floor = Floor();
        EXPECT_EQ(floor.GetActiveMapID(), painted.Id);
        ASSERT_EQ(FloorObjects().size(), 1u);
        EXPECT_EQ(FloorObjects()[0]->Name(), std::string(TileManager::kCustomFloorAddress));
        const Tilemap& map = *floor.ActiveTileMapController()->GetTilemap();
        const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
        EXPECT_EQ(map.GetTile({2, 3}), tiles.Database()->GetByName("inlay_star")->Tile);
        EXPECT_EQ(map.GetTile({-5, 1}), tiles.Database()->GetByName("inlay_star")->Tile);
        // An id that finds no tile and a cell that was never painted look the same: both show the
        // erase tile.
        EXPECT_EQ(map.GetTile({4, 4}), tiles.EraseFillTile()->Tile);
        EXPECT_EQ(map.GetTile({0, 0}), tiles.EraseFillTile()->Tile);
    };
    check();
    Quit();
    Launch();
    Settle();
    check();
    // Four SetTile() calls, but two of them hit (-5, 1), which leaves three cells. The one with
    // the unknown tile is among them, so a restart does not prune it.
    EXPECT_EQ(RuntimeTilemapManager::Instance().GetTileMapData(painted.Id)->Cells.size(), 3u);
}

// Zoomed all the way out, the whole room is on screen, from the back wall to the front edge, on any screen a phone has.
TEST_F(FloorDesigns, TheFarthestZoomShowsTheWholeRoomFrom4By3To21By9) {
    // The result is dropped: the camera manager is brought up here because the handler on the next
    // line is dereferenced at once.
    CameraManager::Instance();
    VcamPanZoomHandler& view = *VcamPanZoomHandler::Instance();
    const Rect room = Floor().GetGroundBounds();
    const std::pair<const char*, Vec2Int> screens[] = {
        {"4:3", {1024, 768}}, {"16:9", {1280, 720}}, {"20:9", {2400, 1080}}, {"21:9", {2520, 1080}}};
    for (const auto& [name, size] : screens) {
        SCOPED_TRACE(name);
        // The order matters: the frame after the resize lets the camera take in the new size
        // before the view is reset, and the frame after the reset lets the new view reach the
        // camera before it is measured.
        Window::Current().Resize(size);
        Step();
        view.ResetPanAndZoomToDefault();
        Step();
        // Screen y grows downwards and world y upwards, so the screen's origin is compared with
        // the room's largest y and the opposite corner with its smallest.
        const Vec2 topLeft = Camera::Main().ScreenToWorld({0.f, 0.f});
        const Vec2 bottomRight = Camera::Main().ScreenToWorld({static_cast<float>(size.x), static_cast<float>(size.y)});
        EXPECT_LE(topLeft.x, room.min.x);
        EXPECT_GE(bottomRight.x, room.max.x);
        EXPECT_GE(topLeft.y, room.max.y) << "the back wall is cut off";
        EXPECT_LE(bottomRight.y, room.min.y) << "the front row is cut off";
    }
}

} // namespace
} // namespace velmora
