// Spawns machines, gamblers and robots by id for their owners to adopt, and keeps their counts, locks and discounts.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/items/item_definition.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <map>
#include <set>
#include <vector>

namespace velmora {

// data/economy/items.json.
struct ItemCatalog {
    std::vector<ItemDefinition> ItemDefinitions;
    VELMORA_RECORD(ItemDefinitions)

    // Ids are unique, and an item depends only on another item of the catalogue.
    void Validate(const DataNode& node) const;
};

class ItemsManager : public ManagerSingleton<ItemsManager>,
                     public IAsyncInitializable,
                     public IVelmDisposable,
                     public IResettableEntity,
                     public IGameDifficultyListener {
public:
    explicit ItemsManager(SceneObject& object);

    Task<> Initialize() override;
    void Dispose() override;
    bool IsInitialized() const { return _isInitialized; }

    const std::vector<ItemDefinition>& ItemDefinitions() const { return _itemDefinitions; }
    const ItemDefinition* GetItemDefinitionByID(int itemId) const;
    void SetDefinitions(std::vector<ItemDefinition> definitions);

    // Announces each object before it is counted, so that its owner adopts it first. Without a definition or a
    // template it logs and spawns nothing; the owners' templates are builders, so nothing here has to wait.
    std::vector<Handle<SceneObject>> SpawnItemByID(int itemId, int count);
    // For a count read from a save: spawns no more than the catalogue lets the floor hold.
    std::vector<Handle<SceneObject>> RestoreItems(int itemId, int savedCount);

    bool IsItemVisible(int itemId) const { return !_lockedItemIDs.contains(itemId); }
    bool IsItemLocked(int itemId) const;
    void UnlockItemByID(int itemId);
    void SetItemDiscount(int itemId, int percentage);
    int GetDiscountPercentageForItem(int itemId) const { return _itemDiscounts.ValueOr(itemId); }
    // What the next one costs now: the curve at the floor's count, less the discount. 0 for an unknown id.
    Money GetCurrentPriceForItem(int itemId) const;

    int GetCurrentStackSizeForItem(int itemId) const { return _currentStackSizes.ValueOr(itemId); }
    int GetMaxStackSizeForItem(int itemId) const;
    // Not bounded by the catalogue: the shop and the prizes bound what they grant.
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
    void SetStackSize(int itemId, int count);
    // Null when the item cannot be made. An id without a definition is remembered, so it is reported only once.
    const TemplateBuilder* LoadTemplate(int itemId);

    std::vector<ItemDefinition> _itemDefinitions;
    std::map<int, const TemplateBuilder*> _templateCache;
    std::set<int> _lockedItemIDs;
    OrderedMap<int, int> _itemDiscounts;
    OrderedMap<int, int> _currentStackSizes;
    bool _isInitialized = false;
};

} // namespace velmora
