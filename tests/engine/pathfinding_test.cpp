#include "engine/pathfinding/path_agent.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using PathAgents = GameTest;

// Rows are y = 0, 1, ...; '#' is blocked, S and G are the start and the goal.
struct Map {
    std::unique_ptr<GridGraph> graph;
    Vec2Int start;
    Vec2Int goal;
};

Map Parse(const std::vector<std::string>& rows) {
    Map map{std::make_unique<GridGraph>(Vec2Int{static_cast<int>(rows[0].size()), static_cast<int>(rows.size())})};
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
            const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            map.graph->SetWalkable({x, y}, c != '#');
            if (c == 'S')
                map.start = {x, y};
            if (c == 'G')
                map.goal = {x, y};
        }
    return map;
}

// Each step goes to a walkable neighbour, and a diagonal one only between two walkable sides.
testing::AssertionResult IsWalkablePath(const GridGraph& graph, const std::vector<Vec2Int>& path, GridMoves moves) {
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!graph.IsWalkable(path[i]))
            return testing::AssertionFailure() << "step " << i << " is blocked";
        if (i == 0)
            continue;
        const Vec2Int from = path[i - 1];
        const Vec2Int step = path[i] - from;
        const bool diagonal = step.x != 0 && step.y != 0;
        if (std::abs(step.x) > 1 || std::abs(step.y) > 1 || step == Vec2Int{} || (diagonal && moves == GridMoves::Four))
            return testing::AssertionFailure() << "step " << i << " is not a move";
        if (diagonal && (!graph.IsWalkable({from.x + step.x, from.y}) || !graph.IsWalkable({from.x, from.y + step.y})))
            return testing::AssertionFailure() << "step " << i << " cuts a corner";
    }
    return testing::AssertionSuccess();
}

TEST(GridPaths, AreShortestOnSmallMapsAndNeverCutACorner) {
    constexpr float kRoot2 = std::numbers::sqrt2_v<float>;
    const struct {
        const char* name;
        std::vector<std::string> rows;
        float four;
        float eight; // Negative: unreachable.
    } cases[] = {
        {"open", {"S....", ".....", ".....", ".....", "....G"}, 8.f, 4.f * kRoot2},
        {"wide", {"S....", "....G", "....."}, 5.f, 3.f + kRoot2},
        // Around a wall whose end would let a corner-cutting walk save two diagonals.
        {"wall", {"S.#..", "..#..", "..#.G", "....."}, 8.f, 4.f + 2.f * kRoot2},
        {"maze", {"S.#.....", ".##.###.", "....#...", ".####.#.", "......#G"}, 15.f, 15.f},
        {"split", {"S.#..", "..#..", "..#.G"}, -1.f, -1.f},
        {"corner only", {"S#", "#G"}, -1.f, -1.f},
        {"same cell", {"G.", ".."}, 0.f, 0.f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Map map = Parse(test.rows);
        if (std::string_view(test.name) == "same cell")
            map.start = map.goal;
        for (const auto& [moves, expected] : {std::pair{GridMoves::Four, test.four}, {GridMoves::Eight, test.eight}}) {
            const std::vector<Vec2Int> path = map.graph->FindPath(map.start, map.goal, moves);
            EXPECT_EQ(map.graph->IsPathPossible(map.start, map.goal), expected >= 0.f);
            if (expected < 0.f) {
                EXPECT_TRUE(path.empty());
                continue;
            }
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(path.front(), map.start);
            EXPECT_EQ(path.back(), map.goal);
            EXPECT_TRUE(IsWalkablePath(*map.graph, path, moves));
            EXPECT_NEAR(GridGraph::PathLength(path), expected, 1e-4f);
        }
    }
}

TEST(GridPaths, LeadNowhereFromOrToABlockedOrMissingCell) {
    Map map = Parse({"S.#", "..G"});
    EXPECT_TRUE(map.graph->FindPath(map.start, {2, 0}).empty());
    EXPECT_TRUE(map.graph->FindPath({2, 0}, map.goal).empty());
    EXPECT_TRUE(map.graph->FindPath(map.start, {3, 1}).empty());
    EXPECT_TRUE(map.graph->FindPath({-1, 0}, map.goal).empty());
}

std::unique_ptr<GridGraph> ScatteredGraph(std::uint64_t seed) {
    RandomGenerator random(seed);
    auto graph = std::make_unique<GridGraph>(Vec2Int{40, 30}, .5f, Vec2{-3.f, 2.f});
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            graph->SetWalkable({x, y}, random.Range(0, 100) >= 15);
    // Free corners, so that the walks between them are seldom walled in.
    for (const Vec2Int cell : {Vec2Int{0, 0}, {1, 0}, {0, 1}, {39, 29}, {38, 29}, {39, 28}})
        graph->SetWalkable(cell, true);
    return graph;
}

TEST(GridPaths, AreTheSameForTheSameMapHoweverOftenAndInWhateverOrderTheyAreSought) {
    for (const std::uint64_t seed : {3u, 11u, 29u}) {
        const auto first = ScatteredGraph(seed);
        const auto second = ScatteredGraph(seed);
        const std::vector<Vec2Int> path = first->FindPath({0, 0}, {39, 29});
        ASSERT_FALSE(path.empty()) << seed;
        // Other searches in between leave their scratch behind, which must not steer the next one.
        second->FindPath({39, 29}, {0, 0});
        second->FindPath({5, 5}, {20, 3}, GridMoves::Four);
        EXPECT_EQ(second->FindPath({0, 0}, {39, 29}), path) << seed;
        EXPECT_EQ(first->FindPath({0, 0}, {39, 29}), path) << seed;
    }
    // Many ways of the same length through an open field: still one answer.
    GridGraph open({12, 12});
    const std::vector<Vec2Int> path = open.FindPath({0, 0}, {11, 5});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GridGraph({12, 12}).FindPath({0, 0}, {11, 5}), path);
}

TEST(GridNearest, FindsTheClosestWalkableNodeNearAndFar) {
    // Checked against every node, for points inside the grid, between its nodes and far outside it.
    const auto graph = ScatteredGraph(7);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x + y) % 3 != 0)
                graph->SetWalkable({x, y}, false);
    RandomGenerator random(5);
    for (int i = 0; i < 300; ++i) {
        const Vec2 point{random.Range(-30.f, 40.f), random.Range(-20.f, 40.f)};
        float best = std::numeric_limits<float>::max();
        for (const GraphNode& node : graph->Nodes())
            if (node.Walkable)
                best = std::min(best, DistanceSquared(node.Position, point));
        const GraphNode* nearest = graph->GetNearest(point, true);
        ASSERT_NE(nearest, nullptr);
        EXPECT_TRUE(nearest->Walkable);
        EXPECT_FLOAT_EQ(DistanceSquared(nearest->Position, point), best) << point.x << ", " << point.y;
    }

    // One free cell in a far corner of a large blocked floor.
    GridGraph floor({200, 150});
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            floor.SetWalkable({x, y}, x == 199 && y == 149);
    EXPECT_EQ(floor.GetNearest({0.2f, 0.1f}, true)->Cell, (Vec2Int{199, 149}));
    EXPECT_EQ(floor.GetNearest({-50.f, 400.f}, true)->Cell, (Vec2Int{199, 149}));
    EXPECT_EQ(floor.GetNearest({-50.f, 400.f}, false)->Cell, (Vec2Int{0, 149}));
    floor.SetWalkable({199, 149}, false);
    EXPECT_EQ(floor.GetNearest({3.f, 3.f}, true), nullptr);
    EXPECT_EQ(GridGraph({0, 0}).GetNearest({}, false), nullptr);
}

TEST(GridAreas, FollowCellsBlockedAndFreedAtRunTime) {
    Map map = Parse({"S....", ".....", "....G"});
    std::vector<Vec2Int> changed;
    const Subscription subscription =
        map.graph->OnCellChanged.Subscribe([&](Vec2Int cell) { changed.push_back(cell); });
    for (int y = 0; y < 3; ++y)
        map.graph->SetWalkable({2, y}, false);
    EXPECT_FALSE(map.graph->IsPathPossible(map.start, map.goal));
    EXPECT_NE(map.graph->NodeAt({0, 0})->Area, map.graph->NodeAt({4, 2})->Area);
    map.graph->SetWalkable({2, 1}, true);
    EXPECT_TRUE(map.graph->IsPathPossible(map.start, map.goal));
    EXPECT_NEAR(GridGraph::PathLength(map.graph->FindPath(map.start, map.goal)),
                2.f + 2.f * std::numbers::sqrt2_v<float>, 1e-4f);
    // Setting a cell to what it already is changes nothing.
    map.graph->SetWalkable({2, 1}, true);
    EXPECT_EQ(changed.size(), 4u);
}

struct Walker {
    SceneObject& object;
    PathAgent& agent;
    int arrived = 0;
    int unreachable = 0;
    Subscription onArrived;
    Subscription onUnreachable;

    Walker(GridGraph& graph, Vec2 at)
        : object(Scene::Create("walker").SetPosition(at)), agent(object.Add<PathAgent>(graph)) {
        onArrived = agent.OnArrived.Subscribe([this] { ++arrived; });
        onUnreachable = agent.OnUnreachable.Subscribe([this] { ++unreachable; });
    }
};

TEST_F(PathAgents, WalkToTheirDestinationSearchingOnlyWhenAsked) {
    GridGraph graph({10, 4});
    Walker walker(graph, {0.f, 1.f});
    walker.agent.Speed = 3.f;
    walker.agent.SetDestination({9.2f, 2.9f});
    const double start = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return walker.arrived > 0; }, 10.f));
    EXPECT_EQ(walker.object.Position(), (Vec2{9.f, 3.f}));
    EXPECT_FALSE(walker.agent.HasDestination());
    // Seven straight steps and two diagonal ones at three a second, give or take the frame that ends it.
    EXPECT_NEAR(static_cast<float>(Time::Now() - start), (7.f + 2.f * std::numbers::sqrt2_v<float>) / 3.f, 0.05f);
    Run(1.f);
    // A change away from a walker that stands still does not make it search.
    graph.SetWalkable({5, 0}, false);
    Run(0.5f);
    EXPECT_EQ(walker.arrived, 1);
    EXPECT_EQ(walker.agent.SearchCount(), 1);
}

TEST_F(PathAgents, FindANewWayWhenTheirsIsBlockedOrSayThereIsNone) {
    GridGraph graph({12, 5});
    Walker walker(graph, {0.f, 2.f});
    walker.agent.Speed = 2.f;
    walker.agent.SetDestination({11.f, 2.f});
    Run(1.f);
    ASSERT_EQ(walker.agent.SearchCount(), 1);

    // Off the path: no new search.
    graph.SetWalkable({6, 4}, false);
    Step();
    EXPECT_EQ(walker.agent.SearchCount(), 1);

    // On the path: a new search, and the walk never enters the blocked cell.
    const std::span<const Vec2Int> ahead = walker.agent.RemainingPath();
    ASSERT_GE(ahead.size(), 4u);
    const Vec2Int blocked = ahead[3];
    graph.SetWalkable(blocked, false);
    bool enteredBlocked = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            enteredBlocked |= graph.CellAt(walker.object.Position()) == blocked;
            return walker.arrived + walker.unreachable > 0;
        },
        20.f));
    EXPECT_EQ(walker.arrived, 1);
    EXPECT_EQ(walker.agent.SearchCount(), 2);
    EXPECT_FALSE(enteredBlocked);

    // Back again, and a wall goes up across the floor midway.
    walker.agent.SetDestination({0.f, 2.f});
    Run(1.f);
    for (int y = 0; y < 5; ++y)
        graph.SetWalkable({5, y}, false);
    Step();
    EXPECT_EQ(walker.unreachable, 1);
    EXPECT_FALSE(walker.agent.HasDestination());
    const Vec2 stoppedAt = walker.object.Position();
    Run(1.f);
    EXPECT_EQ(walker.object.Position(), stoppedAt);
    EXPECT_EQ(walker.arrived, 1);

    // A destination on a blocked cell is unreachable at once.
    walker.agent.SetDestination({5.f, 1.f});
    Step();
    EXPECT_EQ(walker.unreachable, 2);
}

TEST_F(PathAgents, DestroyedMidWalkLeaveNothingBehind) {
    GridGraph graph({8, 8});
    auto walker = std::make_unique<Walker>(graph, Vec2{0.f, 0.f});
    const Handle<PathAgent> agent(walker->agent);
    walker->agent.SetDestination({7.f, 7.f});
    Run(0.5f);
    EXPECT_TRUE(graph.OnCellChanged.HasListeners());
    walker->object.Destroy();
    EXPECT_FALSE(agent);
    Step();
    EXPECT_FALSE(graph.OnCellChanged.HasListeners());
    // The graph goes on changing, and nobody is told of it or walks.
    for (int y = 0; y < 8; ++y)
        graph.SetWalkable({4, y}, false);
    Run(5.f);
    EXPECT_EQ(walker->arrived + walker->unreachable, 0);
    EXPECT_EQ(Scene::Current().Root().Find("walker"), nullptr);
}

} // namespace
} // namespace velmora
