/*
 * Checks the small helpers for lists, tilemaps, path graphs, spawn positions, scene hierarchies
 * and animation events, mostly at their edges: empty input, bad indices, blocked areas and
 * inactive objects. The tests build what they need in the game that GameTest provides and call the
 * helpers directly. Random helpers run for many rounds whose results must stay within bounds, and
 * one shuffle is repeated after a restart through LaunchEmpty.
 */
#include "core/utility/animator_event_helper.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "core/utility/list_utility.hpp"
#include "core/utility/spawn_position_finder.hpp"
#include "core/utility/tilemap_utils.hpp"
#include "core/utility/transform_utility.hpp"
#include "engine/physics/physics.hpp"
#include "support/test_game.hpp"

#include <set>

namespace velmora {
namespace {

using testing::ElementsAre;
using SmallUtilities = GameTest;

TEST_F(SmallUtilities, ListPicksAndShufflesComeFromTheSharedGenerator) {
    // An empty list has nothing to pick, so the answer is a zero cell or a null pointer. The index
    // version returns -1, since 0 would read as a valid index.
    EXPECT_EQ(ListUtility::PickRandomElement(std::vector<Cell>{}), (Cell{0, 0, 0}));
    EXPECT_EQ(ListUtility::PickRandomElement(std::vector<const SceneObject*>{}), nullptr);
    EXPECT_EQ(ListUtility::PickRandomIndex(std::vector<int>{}), -1);

    std::vector<int> one{7};
    EXPECT_EQ(&ListUtility::Shuffle(one), &one);
    EXPECT_THAT(one, ElementsAre(7));

    // Every order of three turns up, and a pick never falls outside the list.
    std::set<std::vector<int>> orders;
    // Three elements have 3! = 6 orders. If each is equally likely, the chance that 200 rounds
    // miss one is about 6 × (5/6)^200, far below one in a billion.
    std::set<int> picks;
    for (int round = 0; round < 200; ++round) {
        std::vector<int> three{1, 2, 3};
        orders.insert(ListUtility::Shuffle(three));
        picks.insert(ListUtility::PickRandomElement(three));
    }
    EXPECT_EQ(orders.size(), 6u);
    EXPECT_THAT(picks, ElementsAre(1, 2, 3));

    // The same seed gives the same shuffle.
    LaunchEmpty();
    std::vector<int> first{1, 2, 3, 4, 5, 6, 7, 8};
    ListUtility::Shuffle(first);
    LaunchEmpty();
    std::vector<int> second{1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(ListUtility::Shuffle(second), first);

    const LogCapture log;
    std::vector<int> pair{1, 2};
    ListUtility::SwapElements(pair, 0, 2);
    ListUtility::SwapElements(pair, -1, 1);
    ListUtility::SwapElements(pair, 0, 1);
    EXPECT_THAT(pair, ElementsAre(2, 1));
    EXPECT_EQ(log.Count("VelmoraLog - Index out of range"), 2);
}

struct SpawnTile : Tile {};
struct OtherSpawnTile : SpawnTile {};

TEST_F(SmallUtilities, TileCellsOfOneClassComeFromTheLowestLayerByXThenY) {
    Tilemap& map = Scene::Create().Add<Tilemap>();
    const auto spawn = std::make_shared<SpawnTile>();
    const auto derived = std::make_shared<OtherSpawnTile>();
    // The cells go in unsorted, so the order of the result comes from the query: x first (-3
    // before 2), then y (-1 before 5). The plain Tile has the wrong class and the tile at {1, 1,
    // 1} lies above the lowest layer, so both are left out.
    map.SetTile({2, 5, 0}, spawn);
    map.SetTile({2, -1, 0}, derived);
    map.SetTile({-3, 4, 0}, spawn);
    map.SetTile({0, 0, 0}, std::make_shared<Tile>());
    map.SetTile({1, 1, 1}, spawn);
    EXPECT_THAT(TilemapUtils::GetVelmTilePoints<SpawnTile>(map),
                ElementsAre(Cell{-3, 4, 0}, Cell{2, -1, 0}, Cell{2, 5, 0}));
    EXPECT_THAT(TilemapUtils::GetVelmTiles<OtherSpawnTile>(map), ElementsAre(derived));
    map.ClearAllTiles();
    map.CompressBounds();
    EXPECT_TRUE(TilemapUtils::GetVelmTilePoints<Tile>(map).empty());
}

TEST_F(SmallUtilities, WalkableNodeQueriesKeepToTheRegionThatCanBeReached) {
    EXPECT_EQ(GraphNodeUtility::GetRandomWalkableNode(), nullptr) << "no graph yet";
    EXPECT_EQ(GraphNodeUtility::GetNearestWalkableNode({}), nullptr);

    // Two rooms split by a wall at x = 3, the right room only one column wide.
    auto grid = std::make_unique<GridGraph>(Vec2Int{5, 4});
    for (int y = 0; y < 4; ++y)
        grid->SetWalkable({3, y}, false);
    GridGraph& graph = *Engine::Get<PathFinding>().Graphs.emplace_back(std::move(grid));
    const GraphNode& left = *graph.NodeAt({0, 0});
    const GraphNode& right = *graph.NodeAt({4, 0});
    std::set<int> reachedColumns;
    std::set<int> anyColumns;
    for (int round = 0; round < 300; ++round) {
        reachedColumns.insert(GraphNodeUtility::GetRandomWalkableNode(&right)->Cell.x);
        const GraphNode* any = GraphNodeUtility::GetRandomWalkableNode();
        ASSERT_TRUE(any->Walkable);
        anyColumns.insert(any->Cell.x);
    }
    EXPECT_THAT(reachedColumns, ElementsAre(4));
    EXPECT_THAT(anyColumns, ElementsAre(0, 1, 2, 4));

    // The right room closed: nothing qualifies even after the full scan.
    for (int y = 1; y < 4; ++y)
        graph.SetWalkable({4, y}, false);
    // Only {4, 0} is still open in the right room, so the start node is the one possible answer.
    // Once it is closed too the result is null, although the left room is open.
    EXPECT_EQ(GraphNodeUtility::GetRandomWalkableNode(&right), &right);
    graph.SetWalkable({4, 0}, false);
    EXPECT_EQ(GraphNodeUtility::GetRandomWalkableNode(&right), nullptr);
    EXPECT_NE(GraphNodeUtility::GetRandomWalkableNode(&left), nullptr);
    EXPECT_EQ(GraphNodeUtility::GetNearestWalkableNode({3.9f, 0.2f}), graph.NodeAt({2, 0}));
}

class SpawnFinderTest : public GameTest {
protected:
    static constexpr LayerMask kMachines = 2;

    // The area sits on the layer that the finder searches for obstacles, so the tests also rely on
    // the finder leaving out the area it was handed.
    BoxCollider& Area(Vec2 size) { return Scene::Create("area").Add<BoxCollider>(size, Vec2{}, kMachines); }
    void Occupy(Vec2 center, Vec2 size) {
        Scene::Create("machine").SetPosition(center).Add<BoxCollider>(size, Vec2{}, kMachines);
    }
};

TEST_F(SpawnFinderTest, TheRingScanTakesTheFirstFreeGridPointOutwardFromTheCentre) {
    BoxCollider& area = Area({10.f, 10.f});
    Occupy({0.f, 0.f}, {2.f, 2.f});
    // Layers outside the mask do not count.
    Scene::Create("coin").SetPosition({-3.f, -3.f}).Add<CircleCollider>(0.5f, Vec2{}, 4u);
    // The reach of 1.5 is half the item, 0.5, plus a default padding of 1. The machine reaches 1
    // from the centre, so at a distance of 2.5 the boxes still touch, and rings half a unit apart
    // get clear with the sixth, at 3. The coin lies exactly on that first point and would block it
    // if its layer counted.
    SpawnPositionFinder finder({.Layers = kMachines, .ItemSize = {1.f, 1.f}, .SearchFromCenter = true});
    // The item's box reaches 1.5 each way; the first ring clear of the machine is the sixth, begun at its corner.
    EXPECT_EQ(finder.FindFreePosition(area), (Vec2{-3.f, -3.f}));

    Occupy({0.f, 0.f}, {2.f, 2.f});
    const Vec2 free = SpawnPositionFinder({.Layers = kMachines, .SearchFromCenter = true}).FindFreePosition(area);
    EXPECT_EQ(free, (Vec2{-3.f, -3.f})) << "the search area itself never occupies";
}

TEST_F(SpawnFinderTest, WhereNothingIsFreeItFallsBackInsideThePaddedArea) {
    BoxCollider& area = Area({10.f, 10.f});
    // The machine is larger than the area, so both search modes run out of free points. The
    // fallback still keeps the padding of 1 from the edges: 5 - 1 = 4 on each side of the centre.
    Occupy({0.f, 0.f}, {12.f, 12.f});
    for (const bool fromCenter : {true, false}) {
        SpawnPositionFinder finder({.Layers = kMachines, .SearchFromCenter = fromCenter});
        for (int round = 0; round < 20; ++round) {
            const Vec2 position = finder.FindFreePosition(area);
            EXPECT_TRUE((Rect{{-4.f, -4.f}, {4.f, 4.f}}.Contains(position))) << position.x << ", " << position.y;
        }
    }
    // Narrower than twice the padding: the centre on that axis.
    BoxCollider& thin = Area({1.5f, 10.f});
    thin.Object().SetPosition({20.f, 0.f});
    EXPECT_EQ(SpawnPositionFinder({.Layers = kMachines}).FindFreePosition(thin).x, 20.f);
}

TEST_F(SpawnFinderTest, RandomAttemptsLandOnlyWhereTheItemFits) {
    BoxCollider& area = Area({20.f, 10.f});
    Occupy({-5.f, 0.f}, {10.f, 10.f});
    Scene::Create("round").SetPosition({6.f, 3.f}).Add<CircleCollider>(1.f, Vec2{}, kMachines);
    // Half the item plus its padding is 1. The left box ends at x = 0, which gives the lower bound
    // of 1; the upper bound of 9.5 is the area's edge at 10 less the padding alone.
    SpawnPositionFinder finder({.Layers = kMachines, .ItemSize = {1.f, 1.f}, .ItemPadding = 0.5f});
    for (int round = 0; round < 50; ++round) {
        const Vec2 position = finder.FindFreePosition(area);
        EXPECT_GE(position.x, 1.f) << "clear of the box that fills the left half";
        EXPECT_LE(position.x, 9.5f);
        // The padded item is 1 + 2 × 0.5 = 2 units wide. Clamp gives its point nearest to the
        // circle's centre, which must be farther off than the radius of 1. A box centred on {4.2,
        // 1.2} passes: its corner {5.2, 2.2} is 0.8 away on both axes, and 0.64 + 0.64 = 1.28.
        const Rect item = Rect::FromCenter(position, {2.f, 2.f});
        EXPECT_GT(DistanceSquared(item.Clamp({6.f, 3.f}), {6.f, 3.f}), 1.f) << "clear of the circle itself";
    }
}

struct Row : Component {
    using Component::Component;
};

TEST_F(SmallUtilities, ClearingRowsKeepsWhatIsNotARowOrIsHidden) {
    SceneObject& list = Scene::Create("list");
    list.Add<Row>();
    SceneObject& row = list.AddChild("row");
    row.Add<Row>();
    SceneObject& nested = row.AddChild("nested");
    nested.Add<Row>();
    SceneObject& hidden = list.AddChild("hidden");
    hidden.Add<Row>();
    hidden.SetActive(false);
    SceneObject& header = list.AddChild("header");
    SceneObject& deep = header.AddChild("deep");
    deep.Add<Row>();

    TransformUtility::ClearImmediateChildrenOfType<Row>(list);
    EXPECT_FALSE(row.IsAlive());
    EXPECT_FALSE(hidden.IsAlive()) << "direct children go whether active or not";
    EXPECT_TRUE(header.IsAlive());
    EXPECT_TRUE(deep.IsAlive()) << "a grandchild is not looked at";
    Step();

    SceneObject& screen = Scene::Create("screen");
    screen.Add<Row>();
    SceneObject& inactive = screen.AddChild("inactive");
    inactive.Add<Row>();
    inactive.SetActive(false);
    SceneObject& holder = Scene::Create("holder");
    SceneObject& shown = holder.AddChild("shown");
    shown.Add<Row>();
    SceneObject& under = shown.AddChild("under");
    TransformUtility::ClearChildrenOfType<Row>(holder);
    EXPECT_TRUE(holder.IsAlive());
    EXPECT_FALSE(shown.IsAlive());
    EXPECT_FALSE(under.IsAlive());
    // This has to precede the clearing of screen: inactive is its child and would be destroyed
    // with it.
    TransformUtility::ClearChildrenOfType<Row>(inactive);
    EXPECT_TRUE(inactive.IsAlive()) << "inactive objects are skipped";
    TransformUtility::ClearChildrenOfType<Row>(screen);
    EXPECT_FALSE(screen.IsAlive()) << "the parent itself carries a row";
}

TEST_F(SmallUtilities, AnimationEventsReachTheEventAtTheirIndexWhileEnabled) {
    AnimatorEventHelper& helper = Scene::Create().Add<AnimatorEventHelper>();
    helper.Events.resize(2);
    std::vector<int> heard;
    const Subscription first = helper.Events[0].Subscribe([&heard] { heard.push_back(0); });
    const Subscription second = helper.Events[1].Subscribe([&heard] { heard.push_back(1); });
    for (const int index : {1, -1, 2, 0})
        helper.TriggerEvent(index);
    helper.SetEnabled(false);
    helper.TriggerEvent(0);
    // The component is enabled again before its object is switched off, so the silence that
    // follows comes from the inactive object alone.
    helper.SetEnabled(true);
    helper.Object().SetActive(false);
    helper.TriggerEvent(1);
    EXPECT_THAT(heard, ElementsAre(1, 0));
}

} // namespace
} // namespace velmora
