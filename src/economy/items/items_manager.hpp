// Spawns machines, gamblers and robots by id for their owners to adopt, and keeps their counts, locks and discounts.
#pragma once

#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/items/item_definition.hpp"

#include <set>

namespace velmora {

class ItemsManager : public ManagerSingleton<ItemsManager>,
                     public IAsyncInitializable,
                     public IResettableEntity,
                     public IGameDifficultyListener {
public:
    explicit ItemsManager(SceneObject& object);

    Task<> Initialize() override;
    bool IsInitialized() const { return _isInitialized; }

    const std::vector<ItemDefinition>& ItemDefinitions() const { return _itemDefinitions; }
    const ItemDefinition* GetItemDefinitionByID(int itemId) const;

    // Announces each object before it is counted. Without a definition or template it logs and spawns nothing.
    std::vector<Handle<SceneObject>> SpawnItemByID(int itemId, int count);
    // For a count read from a save: spawns no more than the catalogue lets the floor hold.
    void RestoreItems(int itemId, int savedCount);

    bool IsItemVisible(int itemId) const { return !_lockedItemIDs.contains(itemId); }
    bool IsItemLocked(int itemId) const;
    void UnlockItemByID(int itemId);
    void SetItemDiscount(int itemId, int percentage);
    int GetDiscountPercentageForItem(int itemId) const { return _itemDiscounts.ValueOr(itemId); }

    int GetCurrentStackSizeForItem(int itemId) const { return _currentStackSizes.ValueOr(itemId); }
    int GetMaxStackSizeForItem(int itemId) const;
    void IncrementStackSizeForItem(int itemId, int amount);
    void DecrementStackSizeForItem(int itemId, int amount);
    void UpdateStackSizeForItem(int itemId, int newCount);

    void ResetEntity() override;
    int GetResetPriority() const override { return -100; }
    void OnDifficultyChanged(GameDifficultyType) override { OnItemsDataChanged(); }

    Event<> OnItemsDataChanged;
    // The item id and its new count.
    Event<int, int> OnItemStackSizeChanged;
    Event<SceneObject&, int> OnItemSpawned;

private:
    void LockPrestigeItems();
    SceneObject* TryInstantiate(const ItemDefinition& item);

    const std::vector<ItemDefinition>& _itemDefinitions;
    std::set<int> _lockedItemIDs;
    OrderedMap<int, int> _itemDiscounts;
    OrderedMap<int, int> _currentStackSizes;
    bool _isInitialized = false;
};

} // namespace velmora
