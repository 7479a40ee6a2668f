/*
 * Moves all launched coins once per tick against line segments taken from box colliders. A tick
 * rebuilds the segments if that is due, prunes the coin list, copies the moving coins into a flat
 * buffer, runs the job on it and writes the results back to the components. The job works on those
 * copies, so scene objects are changed only in TickAll itself. Until the geometry has been built
 * once, which OnStart sees to, ticks do nothing.
 */
#include "economy/coins/physics/bouncy_coin_job_system.hpp"

#include "economy/coins/physics/bouncy_coin_feel.hpp"
#include "economy/coins/physics/coin_floor.hpp"
#include "engine/base/log.hpp"
#include "engine/physics/physics.hpp"
#include "floor/ground/tile_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// About two coins wide: a sweep covers a few cells, and a cell holds a few segments.
constexpr float kGridCellSize = 1.f;
// The walls stand just outside the bounds.
constexpr float kGridMargin = 1.f;

// The sweep can meet a segment from either side, so the order of the corners does not matter to
// it.
void AddBox(const Rect& box, std::vector<LineSegment>& segments) {
    const Vec2 bottomLeft = box.min, topRight = box.max;
    const Vec2 bottomRight{topRight.x, bottomLeft.y}, topLeft{bottomLeft.x, topRight.y};
    segments.push_back({bottomLeft, bottomRight});
    segments.push_back({bottomRight, topRight});
    segments.push_back({topRight, topLeft});
    segments.push_back({topLeft, bottomLeft});
}

} // namespace

BouncyCoinJobSystem::BouncyCoinJobSystem(SceneObject& object) : ManagerSingleton(object) {
    _segments.reserve(128);
}

void BouncyCoinJobSystem::Register(BouncyCoinFeel& coin) {
    // Both OnEnable and Launch register a coin, so a repeat is normal and must not add a second
    // entry, which would simulate the coin twice in a tick.
    if (!_registeredSet.insert(&coin).second)
        return;
    // Let go of and taken back within one frame: its entry is still in the list.
    if (_pendingUnregister.erase(&coin) > 0)
        return;
    _registeredCoins.push_back({Handle<BouncyCoinFeel>(coin), &coin});
}

void BouncyCoinJobSystem::Unregister(BouncyCoinFeel& coin) {
    if (_registeredSet.erase(&coin) == 0)
        return;
    // The entry itself stays in the list, and in RegisteredCount, until Prune removes all pending
    // ones in a single pass.
    _pendingUnregister.insert(&coin);
    _dirtyUnregister = true;
}

void BouncyCoinJobSystem::SetWorldBounds(const Rect& bounds) {
    _worldBounds = bounds;
    // TickAll rebuilds before it simulates, so coins never run inside new bounds with a grid made
    // for the old ones.
    _geometryDirty = true;
}

void BouncyCoinJobSystem::OnStart() {
    // On the game's floor, coins are walled in by its bounds and meet only the barriers laid for them.
    if (TileManager* tiles = TileManager::TryInstance())
        PrepareCoinFloor(*this, tiles->GetFloorBounds());
    if (!_geometryInitialized)
        RebuildStaticGeometry();
}

void BouncyCoinJobSystem::RebuildStaticGeometry() {
    Physics& physics = Physics::Current();
    // Walls may have been put in place just before this call, so positions are synced before the
    // query reads them.
    physics.SyncTransforms();
    physics.OverlapBounds(_worldBounds, _bounceLayerMask, _found);
    _segments.clear();
    const std::size_t colliderCount = _found.size();
    for (const Collider* collider : _found)
        // The engine's colliders stay upright, so a box is its bounds. A circle has no straight side to slide along.
        if (const auto* box = dynamic_cast<const BoxCollider*>(collider))
            AddBox(box->Bounds(), _segments);
    _found.clear();
    // A segment reaching beyond this area is not lost: the grid clamps it to the edge cells, and
    // clamps a coin's lookup in the same way.
    _grid.Build(_segments, _worldBounds.Grown(kGridMargin), kGridCellSize);
    _geometryInitialized = true;
    _geometryDirty = false;
    // Restarted whatever caused the rebuild, so the automatic interval counts from the latest one.
    _timeSinceLastRebuild = 0.f;
    Log::Info(fmt::format("[BouncyCoinJobSystem] Built {} line segments from {} colliders.", _segments.size(),
                          colliderCount));
}

void BouncyCoinJobSystem::Prune() {
    const auto gone = [this](const Entry& entry) {
        if (!entry.coin) {
            // The address must leave the set with the coin. Otherwise a new coin allocated at the
            // same address would be taken for a registered one, and Register would turn it away.
            _registeredSet.erase(entry.key);
            _pendingUnregister.erase(entry.key);
            return true;
        }
        return _dirtyUnregister && _pendingUnregister.contains(entry.key);
    };
    std::erase_if(_registeredCoins, gone);
    if (_dirtyUnregister) {
        // Each pending key belonged to an entry of the list just swept, so none is still needed.
        _pendingUnregister.clear();
        _dirtyUnregister = false;
    }
}

void BouncyCoinJobSystem::TickAll(float deltaTime) {
    if (!_geometryInitialized)
        return;
    _timeSinceLastRebuild += deltaTime;
    if (_geometryDirty || (_autoRebuildInterval > 0.f && _timeSinceLastRebuild >= _autoRebuildInterval))
        RebuildStaticGeometry();
    Prune();

    // These raw pointers are gathered afresh each tick, after pruning, and are not used beyond it.
    _movingCoinsBuffer.clear();
    for (const Entry& entry : _registeredCoins)
        if (BouncyCoinFeel* coin = entry.coin.Get(); coin && coin->_isMoving)
            _movingCoinsBuffer.push_back(coin);
    if (_movingCoinsBuffer.empty())
        return;

    // From here on, the same index means the same coin in both buffers, which is how the results
    // find their way back.
    _simBuffer.resize(_movingCoinsBuffer.size());
    for (std::size_t index = 0; index < _movingCoinsBuffer.size(); ++index) {
        const BouncyCoinFeel& coin = *_movingCoinsBuffer[index];
        const CoinMotionSettings& s = coin._settings;
        // The bounce curve alone is passed by pointer, so the component's settings must stay alive
        // and unchanged until Run returns.
        _simBuffer[index] = {.position = coin.Position(),
                             .velocity = coin._velocity,
                             .baseScale = coin._baseScale,
                             .currentScale = coin._currentScale,
                             .bounceCount = coin._bounceCount,
                             .isMoving = true,
                             .onGround = coin._onGround,
                             .radius = s.Radius,
                             .gravityScale = s.GravityScale,
                             .drag = s.Drag,
                             .groundFriction = s.GroundFriction,
                             .stopThreshold = s.StopThreshold,
                             .maxSpeed = s.MaxSpeed,
                             .bounciness = s.Bounciness,
                             .maxBounces = s.MaxBounces,
                             .minBounceVelocity = s.MinBounceVelocity,
                             .squishOnBounce = s.SquishOnBounce,
                             .squishAmount = s.SquishAmount,
                             .squishMaxImpactSpeed = s.SquishMaxImpactSpeed,
                             .squishRecoverySpeed = s.SquishRecoverySpeed,
                             .subSteps = s.SubSteps,
                             .bouncinessCurve = &s.BouncinessCurve};
    }

    // SimulateCoin is given one coin and the shared geometry, so coins do not collide with each
    // other and their order does not affect the result.
    CoinSimulationJob{
        .coins = _simBuffer, .segments = _segments, .bounds = _worldBounds, .deltaTime = deltaTime, .grid = &_grid}
        .Run();

    for (std::size_t index = 0; index < _movingCoinsBuffer.size(); ++index) {
        BouncyCoinFeel& coin = *_movingCoinsBuffer[index];
        if (!coin.IsAlive())
            continue;
        const CoinSimData& data = _simBuffer[index];
        coin.Object().SetPosition(data.position);
        coin.Object().SetLocalScale(data.currentScale);
        coin._velocity = data.velocity;
        coin._currentScale = data.currentScale;
        coin._onGround = data.onGround;
        // Carried over between ticks, so MaxBounces limits the whole flight; only Launch sets the
        // count back to 0.
        coin._bounceCount = data.bounceCount;
        // Comes last because Stop may put the base scale back over the one just written. It also
        // clears the moving flag, so the next tick passes this coin by.
        if (!data.isMoving)
            coin.Stop();
    }
}

} // namespace velmora
