/*
 * Turns the authored conditions of an achievement into objects and answers whether each one holds
 * now. AchievementTrait::Read takes the single member of a data object, finds its name in the
 * Kinds() table and lets that entry's ReadKind parse the body into the matching type. A trait
 * keeps just its targets and no progress, so IsAchieved asks the managers again on each call.
 * Managers are reached through TryInstance, and a missing one gives 0, empty progress or false
 * instead of an error. Category decides which refresh of AchievementsManager evaluates the trait.
 */
#include "progression/achievements/achievement_traits.hpp"

#include "core/platform/platform_service.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "floor/ground/tile_manager.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"

#include <set>

namespace velmora {
namespace {

// A trait never fails: without statistics every total reads as 0.
const StatsData* Stats() {
    // The pointer leads into the manager's own data, so callers fetch it for each check and do not
    // keep it.
    const StatsManager* stats = StatsManager::TryInstance();
    return stats ? &stats->StatsData() : nullptr;
}

// Adds up the counts of a keyed statistic and ignores the keys, so counts of 2 and 3 give 5 and an
// empty map gives 0.
template <class Map>
Money SumOf(const Map& map) {
    Money total = 0;
    for (const auto& [key, count] : map)
        total = SaturatingAdd(total, static_cast<Money>(count));
    return total;
}

// Takes a pointer to a StatsData member, so that one null check serves all the plain counters. The
// value is widened to Money before the comparison, whatever number type the statistic holds.
template <class Field>
Money StatOr0(Field field) {
    const StatsData* stats = Stats();
    return stats ? static_cast<Money>((stats->*field).Value()) : 0;
}

// Goes through AchievementsManager rather than the reboot manager, so a source set with
// SetPrestigeProgressSource reaches the traits too. Without a manager both id lists are empty.
PrestigeProgress Prestige() {
    const AchievementsManager* manager = AchievementsManager::TryInstance();
    return manager ? manager->GetPrestigeProgress() : PrestigeProgress{};
}

struct AllPermaBoostsUnlockedAchievementTrait final : BaseAchievementTrait {
    VELMORA_RECORD()
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Reboot; }
    // An empty tree is not a finished one.
    bool IsAchieved() const override {
        const PrestigeProgress progress = Prestige();
        // A set, so that an id listed twice in the tree is not demanded twice. With known ids 1,
        // 2, 3 and unlocked ids 1, 2, 2, 9 the count is 2 against 3, and the trait does not hold.
        const auto known = std::set(progress.KnownSkillIDs.begin(), progress.KnownSkillIDs.end());
        return !known.empty() && CountKnownUnlockedSkills(progress) >= static_cast<int>(known.size());
    }
};

// This is the common pattern of the counter traits: the statistic is compared with >=, so 10 of 10
// holds and 9 of 10 does not. A target of 0 holds even without statistics, as 0 >= 0.
struct CosmeticUnlockCountAchievementTrait final : BaseAchievementTrait {
    int TargetUnlockCount = 0;
    VELMORA_RECORD(TargetUnlockCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override { return StatOr0(&StatsData::CosmeticUnlockCount) >= TargetUnlockCount; }
};

// Sums the hits over all symbols, so three hits on three different symbols count as 3. The next
// trait looks at symbols one by one.
struct MuckoMachine15XJackpotHitAchievementTrait final : BaseAchievementTrait {
    int RequiredJackpotHits = 1;
    VELMORA_RECORD(RequiredJackpotHits)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        const StatsData* stats = Stats();
        return (stats ? SumOf(stats->Total15XJackpotPerSymbol.Value()) : 0) >= RequiredJackpotHits;
    }
};

// Each listed symbol needs a count of its own, and many hits on one do not make up for another.
struct MuckoMachine15XJackpotWithSymbolAchievementTrait final : BaseAchievementTrait {
    std::vector<std::string> SymbolsToCheck;
    VELMORA_RECORD(SymbolsToCheck)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        const StatsData* stats = Stats();
        // The null check sits inside the predicate, so missing statistics fail each listed symbol,
        // while an empty list holds without looking at them.
        return std::ranges::all_of(SymbolsToCheck, [stats](const std::string& symbol) {
            return stats && stats->Total15XJackpotPerSymbol.Value().ValueOr(symbol) != 0;
        });
    }
};

struct MuckoMachineBetAmountAchievementTrait final : BaseAchievementTrait {
    Money RequiredBetAmount = 0;
    VELMORA_RECORD(RequiredBetAmount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override { return StatOr0(&StatsData::TotalMuckoMachineBetAmount) >= RequiredBetAmount; }
};

struct MuckoMachineEarningTrait final : BaseAchievementTrait {
    int TargetChipCount = 0;
    VELMORA_RECORD(TargetChipCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override { return StatOr0(&StatsData::TotalMuckoMachineChipEarn) >= TargetChipCount; }
};

// Asks the machine's manager for the present state of each line instead of reading a statistic. A
// missing manager fails any listed line, and an empty list holds.
struct MuckoMachineLineUnlockAchievementTrait final : BaseAchievementTrait {
    std::vector<SlotReelType> TargetLineUnlocks;
    VELMORA_RECORD(TargetLineUnlocks)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        const MuckoMachineManager* mucko = MuckoMachineManager::TryInstance();
        return std::ranges::all_of(TargetLineUnlocks,
                                   [mucko](SlotReelType line) { return mucko && mucko->IsLineUnlocked(line); });
    }
};

struct MuckoMachineSpinCountAchievementTrait final : BaseAchievementTrait {
    int TargetSpinCount = 0;
    VELMORA_RECORD(TargetSpinCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override { return StatOr0(&StatsData::TotalMuckoMachineSpinCount) >= TargetSpinCount; }
};

// Compares the amount the currency manager reports at the moment of the check, whereas
// CurrencyEarn below reads a total kept in the statistics.
struct CurrencyCollectAchievementTrait final : BaseAchievementTrait {
    CoinType TargetCurrency = CoinType::Gold;
    Money TargetAmount = 0;
    VELMORA_RECORD(TargetCurrency, TargetAmount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        const CurrencyManager* currency = CurrencyManager::TryInstance();
        return (currency ? currency->GetCurrencyAmount(TargetCurrency) : 0) >= TargetAmount;
    }
};

// Looks at one coin type alone. Amounts of other types are not converted or added.
struct CurrencyEarnAchievementTrait final : BaseAchievementTrait {
    CoinType TargetCurrency = CoinType::Gold;
    Money TargetAmount = 0;
    VELMORA_RECORD(TargetCurrency, TargetAmount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        const StatsData* stats = Stats();
        return (stats ? stats->TotalCoinsEarnedPerType.Value().ValueOr(TargetCurrency) : 0) >= TargetAmount;
    }
};

struct GamblerPokeAchievementTrait final : BaseAchievementTrait {
    int PokesToDo = 0;
    VELMORA_RECORD(PokesToDo)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override { return StatOr0(&StatsData::TotalGamblerPokeCount) >= PokesToDo; }
};

// Sums the jackpots of all machines through SumOf, so it does not matter how they are spread: 4 on
// one and 6 on another meet a target of 10.
struct JackpotCountAchievementTrait final : BaseAchievementTrait {
    int JackpotsToDo = 0;
    VELMORA_RECORD(JackpotsToDo)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        const StatsData* stats = Stats();
        return (stats ? SumOf(stats->TotalJackpotPerMachine.Value()) : 0) >= JackpotsToDo;
    }
};

struct MachinePlaceLeftCountAchievementTrait final : BaseAchievementTrait {
    int RequiredCount = 0;
    VELMORA_RECORD(RequiredCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Items; }
    // Exactly, so that "one seat left" does not also hold on a full floor.
    bool IsAchieved() const override {
        const TileManager* tiles = TileManager::TryInstance();
        // A missing manager must give false here and not count as 0 tiles, since 0 would match a
        // RequiredCount of 0. The size is cast so that it compares as a signed number with the
        // target.
        return tiles && static_cast<int>(tiles->GetAvailableSpawnTiles().size()) == RequiredCount;
    }
};

// Takes the length of the unlocked list as it stands, without matching it against the tree as
// CountKnownUnlockedSkills does.
struct PermaBoostCountAchievementTrait final : BaseAchievementTrait {
    int RequiredCount = 0;
    VELMORA_RECORD(RequiredCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Reboot; }
    bool IsAchieved() const override { return static_cast<int>(Prestige().UnlockedSkillIDs.size()) >= RequiredCount; }
};

struct PurchaseAchievementTrait final : BaseAchievementTrait {
    std::vector<int> TargetItems;
    // Chooses between all and any of the items. With items 3 and 7 wanted and stacks of 2 and 0,
    // the trait holds when this is false and not when it is true.
    bool RequireAllItems = false;
    VELMORA_RECORD(TargetItems, RequireAllItems)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Items; }
    bool IsAchieved() const override {
        const ItemsManager* items = ItemsManager::TryInstance();
        // Looks at the current stack, so an item counts while its stack is above 0, not for having
        // been bought once.
        const auto onFloor = [items](int id) { return items && items->GetCurrentStackSizeForItem(id) > 0; };
        // An empty list holds when all items are required and does not when any one is enough.
        return RequireAllItems ? std::ranges::all_of(TargetItems, onFloor) : std::ranges::any_of(TargetItems, onFloor);
    }
};

struct RebootCountAchievementTrait final : BaseAchievementTrait {
    int TargetRebootCount = 0;
    VELMORA_RECORD(TargetRebootCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override { return StatOr0(&StatsData::TotalRebootCount) >= TargetRebootCount; }
};

// Reads the same list length as PermaBoostCount but belongs to Stats, so it is evaluated in the
// timed statistics check and not at once when a skill is unlocked.
struct RebootNodeUnlockCountAchievementTrait final : BaseAchievementTrait {
    int TargetRebootNodeUnlockCount = 0;
    VELMORA_RECORD(TargetRebootNodeUnlockCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        return static_cast<int>(Prestige().UnlockedSkillIDs.size()) >= TargetRebootNodeUnlockCount;
    }
};

struct RemodelAchievementTrait final : BaseAchievementTrait {
    int RemodelCount = 0;
    VELMORA_RECORD(RemodelCount)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override { return StatOr0(&StatsData::TotalRemodelCount) >= RemodelCount; }
};

struct SessionTimeAchievementTrait final : BaseAchievementTrait {
    // Compared with the session's seconds, despite the name. The total over sessions belongs to
    // TotalPlaytime.
    int TotalPlaytimeInSeconds = 0;
    VELMORA_RECORD(TotalPlaytimeInSeconds)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        const StatsManager* stats = StatsManager::TryInstance();
        return (stats ? stats->SessionTimeSeconds() : 0) >= TotalPlaytimeInSeconds;
    }
};

struct TotalPlaytimeAchievementTrait final : BaseAchievementTrait {
    int TotalPlaytimeInSeconds = 0;
    VELMORA_RECORD(TotalPlaytimeInSeconds)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Stats; }
    bool IsAchieved() const override {
        // Stays 0 when there is no platform service, so the local total alone decides.
        int platform = 0;
        if (const auto* service = ServiceLocator::Instance().GetService<PlatformService>())
            platform = std::max(0, service->Wrapper().GetTotalPlaytimeSeconds());
        const StatsManager* stats = StatsManager::TryInstance();
        // The larger of the two totals counts, and they are never added. With 1800 seconds from
        // the platform and 3600 from the statistics, a target of 3600 is met.
        return std::max(platform, stats ? stats->GetTotalPlayTime() : 0) >= TotalPlaytimeInSeconds;
    }
};

// The cursor's group sits at 99, past the enumerators that data can name, so it is read by hand.
struct UpgradeGroupName {
    velmora::UpgradeGroupType Value = velmora::UpgradeGroupType::CherryMachine;
    // Lets the wrapper be passed wherever the enum is expected, as in the call to IsGroupMaxed
    // below.
    operator velmora::UpgradeGroupType() const { return Value; }

    void Read(const DataNode& node) {
        // The special name is tested before the general conversion, which would otherwise get a
        // name it cannot resolve. Numbers and all other names go on to that conversion.
        if (node.IsString() && node.As<std::string>() == "Cursor")
            Value = velmora::UpgradeGroupType::Cursor;
        else
            Value = node.As<velmora::UpgradeGroupType>();
    }
};

struct UpgradeMaxAchievementTrait final : BaseAchievementTrait {
    // The field shares its name with the enum and hides it inside this struct, so the enum would
    // need its namespace here.
    UpgradeGroupName UpgradeGroupType;
    VELMORA_RECORD(UpgradeGroupType)
    AchievementTraitCategory Category() const override { return AchievementTraitCategory::Upgrades; }
    bool IsAchieved() const override {
        const UpgradesManager* upgrades = UpgradesManager::TryInstance();
        return upgrades && upgrades->IsGroupMaxed(UpgradeGroupType);
    }
};

using Reader = std::shared_ptr<const BaseAchievementTrait> (*)(const DataNode&);

// Each instance has the same signature, which lets parsers of different types stand in one table.
// The result is const and shared, so copies of an achievement point to the same trait object.
template <class T>
std::shared_ptr<const BaseAchievementTrait> ReadKind(const DataNode& node) {
    return std::make_shared<const T>(node.As<T>());
}

// Named as in data: the type's name without "AchievementTrait" (or "Trait").
const std::vector<std::pair<std::string_view, Reader>>& Kinds() {
    // Built on the first call and kept for the rest of the run. A new kind can be read from data
    // only once it has an entry here, and changing a name breaks the data that uses it.
    static const std::vector<std::pair<std::string_view, Reader>> kinds{
        {"AllPermaBoostsUnlocked", ReadKind<AllPermaBoostsUnlockedAchievementTrait>},
        {"CosmeticUnlockCount", ReadKind<CosmeticUnlockCountAchievementTrait>},
        {"MuckoMachine15XJackpotHit", ReadKind<MuckoMachine15XJackpotHitAchievementTrait>},
        {"MuckoMachine15XJackpotWithSymbol", ReadKind<MuckoMachine15XJackpotWithSymbolAchievementTrait>},
        {"MuckoMachineBetAmount", ReadKind<MuckoMachineBetAmountAchievementTrait>},
        {"MuckoMachineEarning", ReadKind<MuckoMachineEarningTrait>},
        {"MuckoMachineLineUnlock", ReadKind<MuckoMachineLineUnlockAchievementTrait>},
        {"MuckoMachineSpinCount", ReadKind<MuckoMachineSpinCountAchievementTrait>},
        {"CurrencyCollect", ReadKind<CurrencyCollectAchievementTrait>},
        {"CurrencyEarn", ReadKind<CurrencyEarnAchievementTrait>},
        {"GamblerPoke", ReadKind<GamblerPokeAchievementTrait>},
        {"JackpotCount", ReadKind<JackpotCountAchievementTrait>},
        {"MachinePlaceLeftCount", ReadKind<MachinePlaceLeftCountAchievementTrait>},
        {"PermaBoostCount", ReadKind<PermaBoostCountAchievementTrait>},
        {"Purchase", ReadKind<PurchaseAchievementTrait>},
        {"RebootCount", ReadKind<RebootCountAchievementTrait>},
        {"RebootNodeUnlockCount", ReadKind<RebootNodeUnlockCountAchievementTrait>},
        {"Remodel", ReadKind<RemodelAchievementTrait>},
        {"SessionTime", ReadKind<SessionTimeAchievementTrait>},
        {"TotalPlaytime", ReadKind<TotalPlaytimeAchievementTrait>},
        {"UpgradeMax", ReadKind<UpgradeMaxAchievementTrait>},
    };
    return kinds;
}

} // namespace

// Replaces Kind only after the name and the body have been read.
void AchievementTrait::Read(const DataNode& node) {
    node.Require(node.IsObject(), "expected an object that names one trait kind");
    const auto members = node.Members();
    // Must come before front(), which needs a member to be there. Two kinds in one object are
    // refused, so two conditions take two entries in the list.
    node.Require(members.size() == 1, "expected one member, the trait kind");
    const auto& [name, body] = members.front();
    const auto kind = std::ranges::find(Kinds(), std::string_view(name), &std::pair<std::string_view, Reader>::first);
    // Fail must not return, because the line after it calls through the entry found.
    if (kind == Kinds().end())
        node.Fail("unknown trait kind \"" + name + "\"");
    Kind = kind->second(body);
}

// Derived from the table, so the names and their order cannot drift from what Read accepts. The
// views point at string literals and stay valid.
const std::vector<std::string_view>& AchievementTraitKindNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const auto& [name, reader] : Kinds())
            all.push_back(name);
        return all;
    }();
    return names;
}

// Sets on both sides drop repeats and ids the tree does not know. Unlocked ids 4, 4, 9 against
// known ids 4, 5 give 1.
int CountKnownUnlockedSkills(const PrestigeProgress& progress) {
    const std::set<int> known(progress.KnownSkillIDs.begin(), progress.KnownSkillIDs.end());
    std::set<int> counted;
    for (const int id : progress.UnlockedSkillIDs)
        if (known.contains(id))
            counted.insert(id);
    return static_cast<int>(counted.size());
}

} // namespace velmora
