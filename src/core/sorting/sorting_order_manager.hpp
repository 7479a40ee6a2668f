// Turns the height of every registered floor sprite into its sorting order, a bounded share of them each late frame.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/sorting/dynamic_sorting.hpp"
#include "engine/base/handle.hpp"

#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velmora {

class SortingOrderManager : public ManagerSingleton<SortingOrderManager> {
public:
    // The last values computed for one item.
    struct SortingState {
        int QuantizedY = 0;
        int Priority = 0;
        int Order = 0;
    };

    struct Settings {
        // Master switch of the late pass; registration writes all the same.
        bool IsActive = true;
        // Added to every order.
        int BaseSortingOrder = 0;
        // Orders per world unit of height; a band is 100 units wide.
        int SortingOrderPerUnit = 100;
        // 0 or less: all of them, every frame.
        int MaxItemsToProcessPerFrame = 256;
    };

    // Dead entries are looked for once in this many counted passes.
    static constexpr int NullScanInterval = 600;

    using ManagerSingleton::ManagerSingleton;

    // Writes the item's order at once, in any state. A destroyed or already registered item is ignored.
    void TryToAddDynamicSorting(IDynamicSorting* dynamicSorting);
    // The item is no longer written to; it leaves the list at the next main-game pass.
    void TryToRemoveDynamicSorting(IDynamicSorting* dynamicSorting);

    const Settings& GetSettings() const { return _settings; }
    // The next pass rewrites every item.
    void SetSettings(const Settings& settings);

private:
    struct Entry {
        IDynamicSorting* Item;
        // Empty when the item is no scene object, which is never sorted.
        LifeSign Life;

        bool IsLive() const { return Life && *Life; }
    };

    static LifeSign LifeOf(const IDynamicSorting& item);

    void LateUpdate() override;
    void ApplySorting(const Entry& entry, bool forceWrite);
    void Purge();
    void ScanForDead();

    Settings _settings;
    std::vector<Entry> _dynamicSortedItems;
    // With the life each was registered with, so that a new object at a dead one's address is a new item.
    std::unordered_map<IDynamicSorting*, LifeSign> _registeredSet;
    std::unordered_map<IDynamicSorting*, LifeSign> _pendingRemove;
    std::unordered_map<IDynamicSorting*, SortingState> _sortingStates;
    bool _dirtyRemove = false;
    bool _forceRefresh = true;
    std::size_t _nextProcessIndex = 0;
    int _framesSinceLastNullScan = 0;
};

} // namespace velmora
