#include "bench/world_figures.hpp"

#include "app/game.hpp"
#include "engine/particles/particles.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tilemap/tilemap.hpp"

#include <algorithm>
#include <chrono>
#include <ostream>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 9;

template <class Action>
double MedianMicroseconds(int repeats, Action action) {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point begun = Clock::now();
        for (int repeat = 0; repeat < repeats; ++repeat)
            action();
        rounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begun).count() / repeats);
    }
    std::ranges::sort(rounds);
    return rounds[rounds.size() / 2];
}

// Draws the map as the picture would, with the main camera, into a renderer that keeps nothing.
double FloorDrawMicroseconds(Vec2Int size) {
    SceneObject& floor = Scene::Create("BenchFloor");
    Tilemap& map = floor.Add<Tilemap>();
    const TileRef tile = std::make_shared<Tile>(Sprite("floor/carpet_base"));
    std::vector<std::pair<Cell, TileRef>> cells;
    cells.reserve(static_cast<std::size_t>(size.x) * size.y);
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            cells.push_back({{x - size.x / 2, y - size.y / 2}, tile});
    map.SetTiles(cells);

    const Camera& camera = Camera::Main();
    const Vec2 screen = camera.ScreenSize();
    NullRenderer renderer;
    const Transform artToWorld{{1.f / kPixelsPerUnit, 0.f}, {0.f, -1.f / kPixelsPerUnit}, {}};
    const Renderer::State state{.ToScreen = camera.WorldToScreenTransform() * floor.WorldTransform() * artToWorld,
                                .Clip = Rect::FromSize({}, screen),
                                .Tint = Color::White()};
    const auto draw = [&] {
        renderer.BeginFrame({static_cast<int>(screen.x), static_cast<int>(screen.y)}, Color::Black());
        renderer.SetState(state);
        map.Draw(renderer);
    };
    // The first draw sorts the cells, which only a change of tiles asks for again.
    draw();
    const double microseconds = MedianMicroseconds(20, draw);
    floor.Destroy();
    return microseconds;
}

} // namespace

void PrintWorldFigures(Game& game, std::ostream& out) {
    // A floor that the view just covers, and one of a quarter of a million cells under the same view.
    const double small = FloorDrawMicroseconds({32, 18});
    const double large = FloorDrawMicroseconds({500, 500});
    game.Step();
    out << "floor_draw_us_small " << small << '\n'
        << "floor_draw_us_large " << large << '\n'
        << "floor_large_vs_small " << large / small << '\n';

    const double idle = MedianMicroseconds(20, [&] { game.Step(); });
    // Bursts keep the pool at its cap while the frames are timed.
    const auto fill = [] {
        while (LiveParticleCount() + 60 < kMaxLiveParticles)
            EmitParticles("confetti", {0.f, 0.f});
    };
    fill();
    const double full = MedianMicroseconds(20, [&] {
        game.Step();
        fill();
    });
    const std::size_t live = LiveParticleCount();
    for (int frame = 0; frame < 240; ++frame)
        game.Step();
    const double emptied = MedianMicroseconds(20, [&] { game.Step(); });
    out << "frame_us_before_particles " << idle << '\n'
        << "frame_us_with_full_particles " << full << '\n'
        << "frame_us_after_particles " << emptied << '\n'
        << "particles_live " << live << '\n';
}

} // namespace velmora
