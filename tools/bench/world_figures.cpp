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
double Microseconds(int repeats, Action action) {
    const Clock::time_point begun = Clock::now();
    for (int repeat = 0; repeat < repeats; ++repeat)
        action();
    return std::chrono::duration<double, std::micro>(Clock::now() - begun).count() / repeats;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The two take turns, so that a change in the machine's load falls on both alike.
template <class First, class Second>
std::pair<double, double> MedianMicroseconds(int repeats, First first, Second second) {
    std::vector<double> firsts, seconds;
    for (int round = 0; round < kRounds; ++round) {
        firsts.push_back(Microseconds(repeats, first));
        seconds.push_back(Microseconds(repeats, second));
    }
    return {Median(firsts), Median(seconds)};
}

// A map under the main camera, drawn as the picture would draw it into a renderer that keeps nothing.
class BenchFloor {
public:
    explicit BenchFloor(Vec2Int size) : _object(Scene::Create("BenchFloor")), _map(_object.Add<Tilemap>()) {
        const TileRef tile = std::make_shared<Tile>(Sprite("floor/carpet_base"));
        std::vector<std::pair<Cell, TileRef>> cells;
        cells.reserve(static_cast<std::size_t>(size.x) * size.y);
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y)
                cells.push_back({{x - size.x / 2, y - size.y / 2}, tile});
        _map.SetTiles(cells);
        const Camera& camera = Camera::Main();
        _screen = camera.ScreenSize();
        const Transform artToWorld{{1.f / kPixelsPerUnit, 0.f}, {0.f, -1.f / kPixelsPerUnit}, {}};
        _state = {.ToScreen = camera.WorldToScreenTransform() * _object.WorldTransform() * artToWorld,
                  .Clip = Rect::FromSize({}, _screen),
                  .Tint = Color::White()};
        // The first draw sorts the cells, which only a change of tiles asks for again.
        Draw();
    }
    ~BenchFloor() { _object.Destroy(); }
    BenchFloor(const BenchFloor&) = delete;
    BenchFloor& operator=(const BenchFloor&) = delete;

    void Draw() {
        _renderer.BeginFrame({static_cast<int>(_screen.x), static_cast<int>(_screen.y)}, Color::Black());
        _renderer.SetState(_state);
        _map.Draw(_renderer);
    }

private:
    SceneObject& _object;
    Tilemap& _map;
    NullRenderer _renderer;
    Vec2 _screen;
    Renderer::State _state;
};

} // namespace

void PrintWorldFigures(Game& game, std::ostream& out) {
    // A floor that the view just covers, and one of a quarter of a million cells under the same view.
    double small = 0., large = 0.;
    {
        BenchFloor smallFloor({32, 18});
        BenchFloor largeFloor({500, 500});
        std::tie(small, large) = MedianMicroseconds(
            20, [&] { smallFloor.Draw(); }, [&] { largeFloor.Draw(); });
    }
    game.Step();
    out << "floor_draw_us_small " << small << '\n'
        << "floor_draw_us_large " << large << '\n'
        << "floor_large_vs_small " << large / small << '\n';

    const auto step = [&] { game.Step(); };
    // Bursts keep the pool at its cap while the frames are timed.
    const auto stepFull = [&] {
        game.Step();
        while (LiveParticleCount() + 60 < kMaxLiveParticles)
            EmitParticles("confetti", {0.f, 0.f});
    };
    const auto medianOfThree = [](auto action) {
        return Median({Microseconds(20, action), Microseconds(20, action), Microseconds(20, action)});
    };
    const double idle = medianOfThree(step);
    stepFull();
    const double full = medianOfThree(stepFull);
    const std::size_t live = LiveParticleCount();
    for (int frame = 0; frame < 240; ++frame)
        game.Step();
    const double emptied = medianOfThree(step);
    out << "frame_us_before_particles " << idle << '\n'
        << "frame_us_with_full_particles " << full << '\n'
        << "frame_us_after_particles " << emptied << '\n'
        << "particles_live " << live << '\n';
}

} // namespace velmora
