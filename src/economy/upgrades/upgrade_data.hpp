// The entries of the upgrade catalogue: what each level costs and what it is worth.
#pragma once

#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/pricing/priced_entry.hpp"
#include "economy/trait_set.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/curve.hpp"
#include "engine/math/vector.hpp"

#include <string>
#include <vector>

namespace velmora {

// SlotMachineUpgradeData::Validate casts a machine's position in its list to this type, so 0 to 5
// have to stay in the machines' order.
enum class UpgradeGroupType {
    CherryMachine = 0,
    BellMachine = 1,
    DiamondMachine = 2,
    CloverMachine = 3,
    DiceMachine = 4,
    DragonMachine = 5,
    Gambler = 6,
    Cursor = 99
};

enum class SlotMachineUpgradeType {
    BaseRewardPaymentIncrease = 0,
    NothingResultChanceDecrease = 1,
    JackpotChanceIncrease = 2,
    JackpotRewardIncrease = 3,
    HoverToPlay = 4,
    SpinSpeedIncrease = 5
};

enum class GamblerUpgradeType {
    EfficiencyBoost = 0,
    BellSlotMachineUnlock = 1,
    DiamondSlotMachineUnlock = 2,
    CloverSlotMachineUnlock = 3,
    JokerSlotMachineUnlock = 4,
    WildSlotMachineUnlock = 5,
    AutoCoinCollectorUnlock = 6
};

enum class CursorUpgradeType {
    HoverToCollect = 0,
    HoverRadiusExpand = 1,
    HoverToCollectPoop = 2,
    Remodelling = 3,
    HoverToSpin = 4
};

// Locked while any of these items is missing from the floor.
struct ItemDependencyTrait {
    // An item with a stack of 0 or less counts as missing. An empty list locks nothing.
    std::vector<int> DependentItemIds;
    VELMORA_RECORD(DependentItemIds)
};

struct UpgradeDependencyTrait {
    std::vector<int> RequiredUpgradeIDs;
    // An upgrade counts as owned from level 1. When true, every id in the list is needed; when
    // false, one is enough. An empty list leaves the upgrade open with true but locked with false,
    // since no owned id is found.
    bool MustAllBeOwned = true;
    VELMORA_RECORD(RequiredUpgradeIDs, MustAllBeOwned)
};

// Keeps a level a secret while the item that it is about is still hidden.
struct LevelBasedItemDependency {
    // The key is the number of levels owned, so key 0 covers the first purchase.
    OrderedMap<int, int> LevelToItemIdMap;
    VELMORA_RECORD(LevelToItemIdMap)

    bool IsLevelDependent(int level) const { return LevelToItemIdMap.contains(level); }
    // Gives -1 for a level without an entry, so IsLevelDependent has to be asked first, as
    // IsUpgradeUnknown does.
    int GetItemIdForLevel(int level) const { return LevelToItemIdMap.ValueOr(level, -1); }
};

struct LevelIconOverrideTrait {
    // Need not cover every level: GetIconForStackSize uses the entry's plain Icon for one that is
    // not listed.
    OrderedMap<int, SpriteRef> LevelIcons;
    VELMORA_RECORD(LevelIcons)
};

// Has no fields, because its presence is the whole message: UpgradesManager locks such an upgrade
// until UnlockUpgrade is called for its id.
struct PrestigeUnlockableUpgradeTrait {};

struct BaseUpgradeData : PricedEntry {
    // The -1 marks an id that the data left out, and UpgradeCatalogue::Check refuses it.
    int DatabaseID = -1;
    // A machine upgrade's group follows from its target.
    velmora::UpgradeGroupType UpgradeGroupType = velmora::UpgradeGroupType::CherryMachine;
    int SortIndex = -1;
    StringRef UpgradeName;
    std::vector<DescriptionFieldData> DescriptionFields;
    SpriteRef Icon;
    TraitSet<ItemDependencyTrait, UpgradeDependencyTrait, LevelBasedItemDependency, LevelIconOverrideTrait,
             PrestigeUnlockableUpgradeTrait>
        Traits;

    // The catalogue holds the kinds through pointers to this base, so deleting one needs a virtual
    // destructor to reach the derived members.
    virtual ~BaseUpgradeData() = default;

    // The price of the next level while `level` are owned, before any discount.
    Money GetPriceForStackSize(int level) const;
    virtual float GetValueForStackSize(int /*level*/) const { return 0.f; }
    // What the description shows for the level that the player owns.
    virtual std::string GetValueForStackSizeAsText(int /*level*/) const { return "N/A"; }
    SpriteRef GetIconForStackSize(int level) const;

    // Null when the entry lacks the trait. The pointer leads into Traits, so it lasts no longer
    // than this entry.
    template <class T>
    const T* GetTrait() const {
        return Traits.Get<T>();
    }
    template <class T>
    bool HasTrait() const {
        return GetTrait<T>() != nullptr;
    }

protected:
    // The kinds' value rule: level 0 is the curve's start and MaxStackSize its end.
    float ValueAt(int level, float baseValue, float maxValue, const Curve& curve) const;
};

struct SlotMachineUpgradeData final : BaseUpgradeData {
    SlotMachineUpgradeType UpgradeType{};
    int TargetSlotMachineID = 0;
    float BaseValue = 0.f;
    float MaxValue = 0.f;
    Curve ValueCurve{{Vec2{}}};
    VELMORA_RECORD(UpgradeType, TargetSlotMachineID, DatabaseID, SortIndex, UpgradeName, DescriptionFields, Icon,
                   BaseValue, MaxValue, ValueCurve, Traits, BasePrice, MaxPrice, PriceCurve, MaxStackSize,
                   OverriddenPrices, CoinType)

    void Validate(const DataNode& node);
    // The value runs from BaseValue to MaxValue, and MaxValue may be the smaller of the two: from
    // 1 down to 0.5, a curve result of 0.5 gives 0.75.
    float GetValueForStackSize(int level) const override { return ValueAt(level, BaseValue, MaxValue, ValueCurve); }
    std::string GetValueForStackSizeAsText(int level) const override;
    // The text-icon tag of the target machine's kind.
    std::string GetMachineTextIcon() const;
};

// The constructor sets the group, and UpgradeGroupType is left out of the record list, since the
// kind alone decides it.
struct GamblerUpgradeData final : BaseUpgradeData {
    GamblerUpgradeType UpgradeType{};
    float BaseValue = 0.f;
    float MaxValue = 0.f;
    Curve ProgressCurve{{Vec2{}}};
    VELMORA_RECORD(UpgradeType, DatabaseID, SortIndex, UpgradeName, DescriptionFields, Icon, BaseValue, MaxValue,
                   ProgressCurve, Traits, BasePrice, MaxPrice, PriceCurve, MaxStackSize, OverriddenPrices, CoinType)

    GamblerUpgradeData() { UpgradeGroupType = velmora::UpgradeGroupType::Gambler; }
    float GetValueForStackSize(int level) const override { return ValueAt(level, BaseValue, MaxValue, ProgressCurve); }
    std::string GetValueForStackSizeAsText(int level) const override;
};

struct CursorUpgradeData final : BaseUpgradeData {
    CursorUpgradeType UpgradeType{};
    float BaseValue = 0.f;
    float MaxValue = 0.f;
    Curve ProgressionCurve{{Vec2{}}};
    VELMORA_RECORD(UpgradeType, DatabaseID, SortIndex, UpgradeName, DescriptionFields, Icon, BaseValue, MaxValue,
                   ProgressionCurve, Traits, BasePrice, MaxPrice, PriceCurve, MaxStackSize, OverriddenPrices, CoinType)

    CursorUpgradeData() { UpgradeGroupType = velmora::UpgradeGroupType::Cursor; }
    float GetValueForStackSize(int level) const override {
        return ValueAt(level, BaseValue, MaxValue, ProgressionCurve);
    }
    std::string GetValueForStackSizeAsText(int level) const override;
};

} // namespace velmora
