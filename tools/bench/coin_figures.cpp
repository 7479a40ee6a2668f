#include "bench/coin_figures.hpp"

#include "app/game.hpp"
#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "economy/coins/physics/coin_floor.hpp"
#include "engine/assets/assets.hpp"
#include "engine/math/random.hpp"
#include "engine/scene/scene.hpp"
#include "floor/ground/casino_ground_data.hpp"

#include <algorithm>
#include <chrono>
#include <ostream>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 15;
// Short enough that no coin of a fresh spray has come to rest by the last timed step.
constexpr int kStepsPerRound = 20;
constexpr float kFrame = 1.f / 60.f;

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Coins thrown from the machines of the real floor, as a payout throws them, so that they meet walls and bases.
class CoinSpray {
public:
    CoinSpray(std::size_t count, SceneObject& parent) {
        const GroundLayout& layout = LoadData<GroundLayout>("floor/layout");
        const std::vector<Cell> cells = layout.SpawnCells();
        RandomGenerator random(17);
        for (std::size_t index = 0; index < count; ++index) {
            const Cell& cell = cells[index % cells.size()];
            const Vec2 feet{static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f};
            SceneObject& coin = parent.AddChild("Coin");
            coin.SetPosition(feet + Vec2{random.Range(-0.25f, 0.25f), -0.1f});
            _starts.push_back(coin.Position());
            _pushes.push_back(Vec2{0.f, -1.f}.Rotated(random.Range(-45.f, 45.f)) * random.Range(4.f, 6.f));
            _coins.push_back(&coin.Add<BouncyCoinFeel>(CoinFloor().Motion));
        }
    }

    void Throw() {
        for (std::size_t index = 0; index < _coins.size(); ++index) {
            _coins[index]->Object().SetPosition(_starts[index]);
            _coins[index]->Launch(_pushes[index]);
        }
    }

    std::size_t Moving() const {
        return static_cast<std::size_t>(std::ranges::count_if(_coins, [](auto* coin) { return coin->IsMoving(); }));
    }

private:
    std::vector<BouncyCoinFeel*> _coins;
    std::vector<Vec2> _starts;
    std::vector<Vec2> _pushes;
};

// The median time of one TickAll, with every coin moving in every timed step.
double StepMicroseconds(BouncyCoinJobSystem& simulation, CoinSpray& spray, std::size_t count) {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds + 1; ++round) {
        spray.Throw();
        const Clock::time_point begun = Clock::now();
        for (int step = 0; step < kStepsPerRound; ++step)
            simulation.TickAll(kFrame);
        const double micros = std::chrono::duration<double, std::micro>(Clock::now() - begun).count();
        if (spray.Moving() != count)
            throw std::runtime_error("coins came to rest while being timed");
        // The first round warms the caches and the worker threads.
        if (round > 0)
            rounds.push_back(micros / kStepsPerRound);
    }
    return Median(rounds);
}

} // namespace

void PrintCoinFigures(Game& game, std::ostream& out) {
    BouncyCoinJobSystem& simulation = BouncyCoinJobSystem::Instance();
    const GroundLayout& layout = LoadData<GroundLayout>("floor/layout");
    PrepareCoinFloor(simulation, layout.FloorRect());
    SceneObject& floor = Scene::Create("BenchCoinFloor");
    for (const Cell& cell : layout.SpawnCells()) {
        SceneObject& machine = floor.AddChild("Machine");
        machine.SetPosition({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
        AddMachineCoinBarrier(machine);
    }
    game.Step();

    SceneObject& few = Scene::Create("FewCoins");
    SceneObject& many = Scene::Create("ManyCoins");
    CoinSpray fewSpray(500, few), manySpray(2000, many);
    // Only one spray at a time is registered, so each figure times its own coins.
    many.SetActive(false);
    const double fewMicros = StepMicroseconds(simulation, fewSpray, 500);
    few.SetActive(false);
    many.SetActive(true);
    const double manyMicros = StepMicroseconds(simulation, manySpray, 2000);

    out << "coin_step_us " << fewMicros << '\n'
        << "coin_scaling_4x " << manyMicros / fewMicros << '\n'
        << "coin_segments " << simulation.Segments().size() << '\n';
    Scene::Current().Root().DestroyChildren();
    game.Step();
}

} // namespace velmora
