/*
 * Keeps floor items in one list and derives each one's draw order from its height and priority.
 * Registering writes an order at once; after that LateUpdate works through the list in slices,
 * resuming where the last pass stopped. Removal only marks an item, and a later pass purges it
 * before sorting. Entries are matched by pointer and life sign together, since a new object can
 * occupy a dead one's address.
 */
#include "core/sorting/sorting_order_manager.hpp"

#include "core/states/game_states.hpp"
#include "engine/math/math.hpp"

namespace velmora {

LifeSign SortingOrderManager::LifeOf(const IDynamicSorting& item) {
    const auto* component = dynamic_cast<const Component*>(&item);
    return component ? component->Life() : nullptr;
}

void SortingOrderManager::TryToAddDynamicSorting(IDynamicSorting* dynamicSorting) {
    if (!dynamicSorting)
        return;
    LifeSign life = LifeOf(*dynamicSorting);
    if (life && !*life)
        return;
    const auto registered = _registeredSet.find(dynamicSorting);
    if (registered != _registeredSet.end() && registered->second == life)
        return;

    const Entry entry{dynamicSorting, life};
    _registeredSet[dynamicSorting] = life;
    if (const auto pending = _pendingRemove.find(dynamicSorting);
        pending != _pendingRemove.end() && pending->second == life) {
        // Back before its removal took effect: it still has its place in the list.
        _pendingRemove.erase(pending);
    } else {
        // A dead item at the same address keeps its own entry until the scan drops it; only its cache goes.
        if (registered != _registeredSet.end())
            _sortingStates.erase(dynamicSorting);
        _dynamicSortedItems.push_back(entry);
    }
    ApplySorting(entry, true);
}

void SortingOrderManager::TryToRemoveDynamicSorting(IDynamicSorting* dynamicSorting) {
    const auto registered = _registeredSet.find(dynamicSorting);
    if (registered == _registeredSet.end())
        return;
    // Purge needs this life sign to tell the removed registration from a later one at the same
    // address.
    _pendingRemove[dynamicSorting] = std::move(registered->second);
    _registeredSet.erase(registered);
    _dirtyRemove = true;
}

void SortingOrderManager::SetSettings(const Settings& settings) {
    _settings = settings;
    // Lifts the budget for one full pass. The flag survives passes that return early, so settings
    // changed outside the main game still reach the items afterwards.
    _forceRefresh = true;
}

void SortingOrderManager::ApplySorting(const Entry& entry, bool forceWrite) {
    if (!entry.IsLive())
        return;
    // Rounded in single precision, halves to even: 1.005 x 100 is exactly 100.5 there, and gives 100.
    const float scaled = entry.Item->GetPosition().y * static_cast<float>(_settings.SortingOrderPerUnit);
    const int quantizedY = RoundToInt(scaled);
    const int priority = entry.Item->GetPriority();
    // Wraps as 32-bit arithmetic does, rather than overflowing.
    const std::int64_t wide = std::int64_t{_settings.BaseSortingOrder} +
                              std::int64_t{priority} * _settings.SortingOrderPerUnit * 100 - quantizedY;
    // With base 0 and 100 orders per unit, height 1.5 gives 0 - 150 = -150 at priority 0, and
    // 10000 - 150 = 9850 at priority 1.
    const auto order = static_cast<int>(static_cast<std::uint32_t>(wide));

    const auto cached = _sortingStates.find(entry.Item);
    if (forceWrite || cached == _sortingStates.end() || cached->second.QuantizedY != quantizedY ||
        cached->second.Priority != priority || cached->second.Order != order)
        entry.Item->UpdateSortingOrder(order);
    // Looked up afresh, since the write above may register items and so invalidate the iterator.
    _sortingStates[entry.Item] = {quantizedY, priority, order};
}

void SortingOrderManager::LateUpdate() {
    const StateManager* states = StateManager::TryInstance();
    if (!_settings.IsActive || !states || !states->IsCurrentState<GameMainState>())
        return;
    if (_dirtyRemove)
        Purge();
    if (++_framesSinceLastNullScan >= NullScanInterval) {
        _framesSinceLastNullScan = 0;
        ScanForDead();
    }
    if (_dynamicSortedItems.empty())
        return;

    if (_nextProcessIndex >= _dynamicSortedItems.size())
        _nextProcessIndex = 0;
    const std::size_t size = _dynamicSortedItems.size();
    const int budget = _settings.MaxItemsToProcessPerFrame;
    // With 1000 items and a budget of 256, the fourth pass takes 768 to 999, then wraps to 0 to
    // 23.
    const std::size_t count =
        _forceRefresh || budget <= 0 || static_cast<std::size_t>(budget) >= size ? size : std::size_t(budget);
    for (std::size_t step = 0; step < count; ++step) {
        // Copied: an implementer may register or unregister others from inside its write.
        const Entry entry = _dynamicSortedItems[_nextProcessIndex];
        ApplySorting(entry, _forceRefresh);
        // The size is read again because a write may have appended an entry; count stays fixed, so
        // the loop still ends.
        _nextProcessIndex = (_nextProcessIndex + 1) % _dynamicSortedItems.size();
    }
    _forceRefresh = false;
}

void SortingOrderManager::Purge() {
    std::erase_if(_dynamicSortedItems, [this](const Entry& entry) {
        const auto pending = _pendingRemove.find(entry.Item);
        return pending != _pendingRemove.end() && pending->second == entry.Life;
    });
    // The cache is keyed by pointer alone, so it stays when a newer item is registered at that
    // address.
    for (const auto& [item, life] : _pendingRemove)
        if (!_registeredSet.contains(item))
            _sortingStates.erase(item);
    _pendingRemove.clear();
    _dirtyRemove = false;
}

void SortingOrderManager::ScanForDead() {
    // An item that never was a scene object goes too: it could never be sorted.
    const auto isDead = [](const Entry& entry) { return !entry.IsLive(); };
    if (std::ranges::none_of(_dynamicSortedItems, isDead))
        return;
    for (const Entry& entry : _dynamicSortedItems) {
        if (!isDead(entry))
            continue;
        // A dead item's pointer serves only as a key here. If a newer item shares the address,
        // losing the cache costs it one extra write.
        _sortingStates.erase(entry.Item);
        if (const auto registered = _registeredSet.find(entry.Item);
            registered != _registeredSet.end() && registered->second == entry.Life)
            _registeredSet.erase(registered);
    }
    std::erase_if(_dynamicSortedItems, isDead);
}

} // namespace velmora
