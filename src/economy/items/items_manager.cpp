/*
 * Turns catalogue entries into scene objects and keeps the count, lock and discount of each item
 * id. Spawning goes from the id to its definition, to a cached template builder, and then to one
 * object at a time, each announced and counted. Prices are worked out on demand from the count,
 * the difficulty and the discount, so whatever changes one of these raises OnItemsDataChanged.
 * Initialize must run before the locks hold and before difficulty changes and resets are heard.
 */
#include "economy/items/items_manager.hpp"
#include "economy/robot/roomba_manager.hpp"

#include "core/reset/data_reset_manager.hpp"
#include "core/utility/vlog.hpp"

#include <algorithm>

namespace velmora {

void ItemCatalog::Validate(const DataNode& node) const {
    const DataNode list = node["ItemDefinitions"];
    std::set<int> ids;
    for (const ItemDefinition& item : ItemDefinitions)
        ids.insert(item.DatabaseID);
    // The set drops repeats, so ids 1, 2, 2 leave two members against three definitions and the
    // check fails.
    list.Require(ids.size() == ItemDefinitions.size(), "repeats a DatabaseID");
    const std::vector<DataNode> entries = list.Items();
    // Nodes and definitions share their order, so one index finds both the parsed trait and the
    // node to blame for it.
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (const auto* dependency = ItemDefinitions[index].GetTrait<ItemDependencyItemTrait>())
            entries[index]["Traits"]["ItemDependencyItemTrait"]["DependentItemID"].Require(
                ids.contains(dependency->DependentItemID), "is not in the catalogue");
}

void ItemDefinition::Validate(const DataNode& node) const {
    // The default of -1 fails this, so an entry cannot go without an id. The checks below run only
    // for members that are present.
    node["DatabaseID"].Require(DatabaseID >= 0, "must be 0 or above");
    if (const auto member = node.Find("MaxStackSize"))
        member->Require(MaxStackSize >= 1, "must be at least 1");
    if (const auto member = node.Find("BasePrice"))
        member->Require(BasePrice >= 0, "must be 0 or above");
    if (const auto member = node.Find("MaxPrice"))
        member->Require(MaxPrice >= BasePrice, "must not be below BasePrice");
}

Money ItemDefinition::GetPriceForLevel(int level) const {
    const GameDifficultyManager* difficulty = GameDifficultyManager::TryInstance();
    const float multiplier = difficulty ? difficulty->GetCurrentDifficultyGroupData().ItemPriceMultiplier : 1.f;
    // Levels count from 0, so the last one that can be bought is MaxStackSize - 1: a stack of 70
    // uses levels 0 to 69.
    return PriceAt(level, MaxStackSize - 1, multiplier);
}

ItemsManager::ItemsManager(SceneObject& object)
    : ManagerSingleton(object), _itemDefinitions(LoadData<ItemCatalog>("economy/items").ItemDefinitions) {}

Task<> ItemsManager::Initialize() {
    LockPrestigeItems();
    GameDifficultyManager::Instance().RegisterListener(*this);
    DataResetManager::Instance().Register(*this);
    // Set before the wait below, so IsInitialized can be true while the RoombaManager is still
    // starting.
    _isInitialized = true;
    co_await RoombaManager::Instance().Initialize();
}

void ItemsManager::Dispose() {
    _templateCache.clear();
}

// A linear search. The pointer leads into _itemDefinitions, so SetDefinitions invalidates it. An
// unknown id gives null.
const ItemDefinition* ItemsManager::GetItemDefinitionByID(int itemId) const {
    const auto found = std::ranges::find(_itemDefinitions, itemId, &ItemDefinition::DatabaseID);
    return found == _itemDefinitions.end() ? nullptr : &*found;
}

void ItemsManager::SetDefinitions(std::vector<ItemDefinition> definitions) {
    _itemDefinitions = std::move(definitions);
    // The same id may now name another template, so cached builders cannot stay. Counts, locks and
    // discounts are left as they were.
    _templateCache.clear();
}

const TemplateBuilder* ItemsManager::LoadTemplate(int itemId) {
    if (const auto cached = _templateCache.find(itemId); cached != _templateCache.end())
        return cached->second;
    const ItemDefinition* item = GetItemDefinitionByID(itemId);
    if (!item) {
        VLog::LogError(fmt::format("ItemsManager: ItemDefinition not found for itemID: {}", itemId));
        // The stored null makes the next call return from the cache lookup, before it reaches the
        // log.
        _templateCache[itemId] = nullptr;
        return nullptr;
    }
    try {
        const TemplateBuilder& builder = Assets::Current().Template(item->TemplateReference);
        _templateCache[itemId] = &builder;
        return &builder;
    } catch (const std::exception& error) {
        VLog::LogError(
            fmt::format("ItemsManager: could not load the template of itemID: {}\n{}", itemId, error.what()));
        // Unlike an unknown id, a failed load is not cached, so the next call tries it again and
        // logs again if it fails.
        return nullptr;
    }
}

std::vector<Handle<SceneObject>> ItemsManager::SpawnItemByID(int itemId, int count) {
    std::vector<Handle<SceneObject>> spawned;
    const TemplateBuilder* builder = LoadTemplate(itemId);
    if (!builder)
        return spawned;
    for (int index = 0; index < count; ++index) {
        SceneObject& object = (*builder)(Object());
        OnItemSpawned(object, itemId);
        // Counted one by one, so spawning three objects raises the count events three times, and
        // each listener call sees a count that includes the object just made.
        IncrementStackSizeForItem(itemId, 1);
        spawned.emplace_back(object);
    }
    return spawned;
}

std::vector<Handle<SceneObject>> ItemsManager::RestoreItems(int itemId, int savedCount) {
    // With a limit of 70 and 68 on the floor, a saved count of 5 spawns 2. The max keeps room at 0
    // when the floor already holds more than the limit.
    const int room = std::max(GetMaxStackSizeForItem(itemId) - GetCurrentStackSizeForItem(itemId), 0);
    return SpawnItemByID(itemId, std::min(savedCount, room));
}

bool ItemsManager::IsItemLocked(int itemId) const {
    if (_lockedItemIDs.contains(itemId))
        return true;
    const ItemDefinition* item = GetItemDefinitionByID(itemId);
    const auto* dependency = item ? item->GetTrait<ItemDependencyItemTrait>() : nullptr;
    // The count is read at each call, so the lock opens with the first of the needed item and
    // closes again when the last one goes.
    return dependency && GetCurrentStackSizeForItem(dependency->DependentItemID) == 0;
}

void ItemsManager::UnlockItemByID(int itemId) {
    if (_lockedItemIDs.erase(itemId) > 0)
        OnItemsDataChanged();
}

void ItemsManager::SetItemDiscount(int itemId, int percentage) {
    _itemDiscounts[itemId] = percentage;
    OnItemsDataChanged();
}

Money ItemsManager::GetCurrentPriceForItem(int itemId) const {
    const ItemDefinition* item = GetItemDefinitionByID(itemId);
    if (!item)
        return 0;
    return DiscountedPrice(item->GetPriceForLevel(GetCurrentStackSizeForItem(itemId)),
                           GetDiscountPercentageForItem(itemId));
}

int ItemsManager::GetMaxStackSizeForItem(int itemId) const {
    const ItemDefinition* item = GetItemDefinitionByID(itemId);
    return item ? item->MaxStackSize : 0;
}

void ItemsManager::IncrementStackSizeForItem(int itemId, int amount) {
    // Summed in 64 bits, because two large ints could overflow before the clamp. With 3 owned, an
    // amount of -5 gives -2, which is stored as 0.
    const auto sum = static_cast<long long>(GetCurrentStackSizeForItem(itemId)) + amount;
    SetStackSize(itemId, static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max())));
}

void ItemsManager::DecrementStackSizeForItem(int itemId, int amount) {
    // The lowest int has no positive counterpart, so negating it would overflow. The highest int
    // stands in for it.
    IncrementStackSizeForItem(itemId,
                              amount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amount);
}

void ItemsManager::UpdateStackSizeForItem(int itemId, int newCount) {
    SetStackSize(itemId, newCount);
}

void ItemsManager::SetStackSize(int itemId, int count) {
    // Stored before the events, so a listener that asks for the count or the price gets the new
    // one.
    _currentStackSizes[itemId] = count;
    OnItemStackSizeChanged(itemId, count);
    OnItemsDataChanged();
}

void ItemsManager::LockPrestigeItems() {
    for (const ItemDefinition& item : _itemDefinitions)
        if (item.HasTrait<PrestigeBasedUnlockableItemTrait>())
            _lockedItemIDs.insert(item.DatabaseID);
}

void ItemsManager::ResetEntity() {
    _lockedItemIDs.clear();
    // Has to follow the clear, which also removes the locks of prestige items. Items that were
    // unlocked since the start are locked again here.
    LockPrestigeItems();
    _itemDiscounts.clear();
    _currentStackSizes.clear();
    OnItemsDataChanged();
}

} // namespace velmora
