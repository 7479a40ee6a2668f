// One entry of the catalogue of things that can stand on the floor.
#pragma once

#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/pricing/priced_entry.hpp"
#include "economy/trait_set.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"

#include <string>
#include <vector>

namespace velmora {

// Locked while the floor holds none of that item.
struct ItemDependencyItemTrait {
    int DependentItemID = 0;
    VELMORA_RECORD(DependentItemID)
};

// Hidden until a prestige skill unlocks it.
struct PrestigeBasedUnlockableItemTrait {};

struct ItemDefinition : PricedEntry {
    ItemDefinition() {
        BasePrice = 0;
        MaxPrice = 100;
        MaxStackSize = 70;
    }

    int DatabaseID = -1;
    StringRef ItemName;
    int SortIndex = -1;
    SpriteRef Icon;
    SpriteRef StoreIcon;
    std::string TemplateReference;
    std::vector<DescriptionFieldData> DescriptionsWhenUnlocked;
    std::vector<DescriptionFieldData> DescriptionsWhenLocked;
    TraitSet<ItemDependencyItemTrait, PrestigeBasedUnlockableItemTrait> Traits;
    VELMORA_RECORD(DatabaseID, ItemName, SortIndex, Icon, StoreIcon, TemplateReference, DescriptionsWhenUnlocked,
                   DescriptionsWhenLocked, Traits, BasePrice, MaxPrice, PriceCurve, MaxStackSize, OverriddenPrices,
                   CoinType)

    void Validate(const DataNode& node) const;

    // The price of the next one while `level` are owned, before any discount. The curve ends at the last one that
    // the floor can take.
    Money GetPriceForLevel(int level) const;

    template <class T>
    const T* GetTrait() const {
        return Traits.Get<T>();
    }
    template <class T>
    bool HasTrait() const {
        return GetTrait<T>() != nullptr;
    }
};

} // namespace velmora
