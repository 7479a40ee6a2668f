// The conditions an achievement waits for: each kind reads one piece of game state and says whether its target is met.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/upgrades/upgrade_data.hpp"
#include "engine/data/data_node.hpp"
#include "progression/mucko/mucko_machine_data.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// Which kind of change re-checks a trait.
enum class AchievementTraitCategory { Stats = 0, Reboot = 1, Items = 2, Upgrades = 3 };

class BaseAchievementTrait {
public:
    virtual ~BaseAchievementTrait() = default;
    virtual bool IsAchieved() const = 0;
    virtual AchievementTraitCategory Category() const = 0;
};

// In data: an object whose one member names the kind, {"GamblerPoke": {"PokesToDo": 50}}.
struct AchievementTrait {
    std::shared_ptr<const BaseAchievementTrait> Kind;

    void Read(const DataNode& node);
};

// The kinds' names as they stand in data.
const std::vector<std::string_view>& AchievementTraitKindNames();

// What the reboot traits read of the skill tree.
struct PrestigeProgress {
    // In the order bought; a save may hold ids the tree no longer has.
    std::vector<int> UnlockedSkillIDs;
    std::vector<int> KnownSkillIDs;
};

// Unlocked ids that name a node of the tree, each once.
int CountKnownUnlockedSkills(const PrestigeProgress& progress);

} // namespace velmora
