/*
 * Times repeated bucket fills of the casino floor and prints the median in milliseconds with the
 * number of cells painted. A temporary board carries the map and its painter, and a subscription
 * counts the painted cells. The board and the tilemap manager's object are destroyed before the
 * last step.
 */
#include "bench/workshop_figures.hpp"

#include "app/game.hpp"
#include "engine/assets/assets.hpp"
#include "engine/scene/scene.hpp"
#include "floor/ground/casino_ground_data.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/runtime_tilemap_painter.hpp"

#include <algorithm>
#include <chrono>
#include <ostream>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Odd, so that the sorted times have a true middle: index 4 of 9.
constexpr int kRounds = 9;

} // namespace

void PrintWorkshopFigures(Game& game, std::ostream& out) {
    const GroundLayout& layout = LoadData<GroundLayout>("floor/layout");
    const RuntimeTileDatabase& tiles = *RuntimeTilemapManager::Instance().Database();
    const CellBounds area = layout.FloorCells();
    SceneObject& board = Scene::Create("BenchWorkshop");
    Tilemap& map = board.Add<Tilemap>();
    RuntimeTilemapPainter& painter = board.Add<RuntimeTilemapPainter>(&map, area);
    painter.ApplyData(nullptr);
    const RuntimeTileRef choices[] = {tiles.GetByName("carpet_base"), tiles.GetByName("felt_base")};
    painter.SetPaintMode(TilePaintMode::BucketFill);
    const Vec2 middle = layout.FloorRect().Center();

    // Each fill changes every cell of the floor, from one tile to the other, as one undo step.
    std::vector<double> fills;
    // Reset before each fill, so the printed count is that of the last round alone.
    std::size_t filled = 0;
    const Subscription counting = painter.OnTilePainted.Subscribe([&filled](Cell, const RuntimeTileRef&) { ++filled; });
    for (int round = 0; round < kRounds + 1; ++round) {
        painter.SelectTile(choices[round % 2]);
        filled = 0;
        // Picking the tile stays outside the timed span; the counting callback's cost falls within
        // it.
        const Clock::time_point begun = Clock::now();
        painter.BucketFillAtWorldPosition(middle);
        fills.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begun).count());
    }
    // The first round warms the caches up.
    fills.erase(fills.begin());
    std::ranges::sort(fills);
    out << "workshop_fill_ms " << fills[fills.size() / 2] << '\n' << "workshop_fill_cells " << filled << '\n';
    board.Destroy();
    RuntimeTilemapManager::Instance().Object().Destroy();
    game.Step();
}

} // namespace velmora
