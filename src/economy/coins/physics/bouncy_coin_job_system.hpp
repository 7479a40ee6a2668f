// Moves every sliding coin of the scene once a frame, on the worker threads, against the floor's static colliders.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "economy/coins/physics/coin_simulation.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <span>
#include <unordered_set>
#include <vector>

namespace velmora {

class BouncyCoinFeel;

class BouncyCoinJobSystem : public ManagerSingleton<BouncyCoinJobSystem> {
public:
    explicit BouncyCoinJobSystem(SceneObject& object);

    void Register(BouncyCoinFeel& coin);
    // The list is pruned at the next tick.
    void Unregister(BouncyCoinFeel& coin);

    // Colliders placed later stay unseen by coins until the next rebuild.
    void MarkGeometryDirty() { _geometryDirty = true; }
    void RebuildStaticGeometry();

    // Colliders are gathered from this area, and no coin ever leaves it.
    void SetWorldBounds(const Rect& bounds);
    const Rect& WorldBounds() const { return _worldBounds; }
    void SetBounceLayerMask(LayerMask layers) { _bounceLayerMask = layers; }
    // 0 never rebuilds by itself.
    void SetAutoRebuildInterval(float seconds) { _autoRebuildInterval = seconds; }

    // The coin manager calls this once a frame in the states in which the floor plays.
    void TickAll(float deltaTime);

    std::span<const LineSegment> Segments() const { return _segments; }
    std::size_t RegisteredCount() const { return _registeredCoins.size(); }

    void OnStart() override;

private:
    LayerMask _bounceLayerMask = kAllLayers;
    Rect _worldBounds = Rect::FromSize({-50.f, -50.f}, {100.f, 100.f});
    float _autoRebuildInterval = 0.f;

    struct Entry {
        Handle<BouncyCoinFeel> coin;
        // Still names the coin after it is gone, so that its place in the set can be given up.
        const BouncyCoinFeel* key = nullptr;
    };

    void Prune();

    std::vector<Entry> _registeredCoins;
    std::unordered_set<const BouncyCoinFeel*> _registeredSet;
    std::unordered_set<const BouncyCoinFeel*> _pendingUnregister;
    bool _dirtyUnregister = false;

    std::vector<BouncyCoinFeel*> _movingCoinsBuffer;
    std::vector<CoinSimData> _simBuffer;
    std::vector<LineSegment> _segments;
    SegmentGrid _grid;
    std::vector<Collider*> _found;
    bool _geometryInitialized = false;
    bool _geometryDirty = false;
    float _timeSinceLastRebuild = 0.f;
};

} // namespace velmora
