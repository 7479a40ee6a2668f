// Lets an awake gambler collect the small gold coins that come near it, once the player owns the upgrade for it.
#pragma once

#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

class Collider;
struct BaseUpgradeData;

class GamblerAutoCoinCollector : public Component {
public:
    static constexpr std::size_t MaxCollidersPerScan = 32;

    GamblerAutoCoinCollector(SceneObject& object, float radius, float scanInterval);

    void SetSleeping(bool isSleeping) { _isSleeping = isSleeping; }
    bool IsSleeping() const { return _isSleeping; }
    void SetCollecting(bool isCollecting);
    bool IsCollecting() const { return _isCollecting; }
    // Reads the upgrade's level; collecting while it is above 0.
    void RefreshCachedUpgradeLevel();
    int CachedUpgradeLevel() const { return _cachedUpgradeLevel; }
    // Scans now, whatever the clock says.
    void Scan();
    std::int64_t ScanCount() const { return _scans; }

    void Update() override;

private:
    void Examine(Collider& collider);

    float _radius;
    float _scanInterval;
    int _cachedUpgradeLevel = -1;
    bool _isSleeping = false;
    bool _isCollecting = false;
    double _nextScanTime = 0.;
    std::int64_t _scans = 0;
    std::vector<Collider*> _scanBuffer;
    // A coin is examined in the first scan that finds it, and again only after it has left the circle.
    std::vector<Collider*> _currentColliders;
    std::vector<Collider*> _previousColliders;
};

} // namespace velmora
