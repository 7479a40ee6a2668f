// Holds the authored achievements, re-checks them when what they read changes, and keeps the ones unlocked for good.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/tasks/task.hpp"
#include "progression/achievements/achievement_traits.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

struct AchievementContentData {
    StringRef AchievementName;
    StringRef AchievementDescription;
    SpriteRef AchievedIcon;
    SpriteRef UnachievedIcon;
    std::string AchievementID;
    bool IsOverriddenOnAndroid = false;
    std::string AndroidAchievementID;
    // The list hides it while it is locked.
    bool IsHidden = false;
    // All must hold; with none it unlocks only by id.
    std::vector<AchievementTrait> Traits;
    VELMORA_RECORD(AchievementName, AchievementDescription, AchievedIcon, UnachievedIcon, AchievementID,
                   IsOverriddenOnAndroid, AndroidAchievementID, IsHidden, Traits)

    void Validate(const DataNode& node) const;
    // The id a phone's game services know it by.
    const std::string& GetAchievementID() const;
};

struct AchievementsData {
    std::vector<std::string> UnlockedAchievementIDs;
    VELMORA_RECORD(UnlockedAchievementIDs)
};

// data/achievements.json.
struct AchievementsSettings {
    std::vector<AchievementContentData> Achievements;
    AchievementsData DefaultAchievementsData;
    float StatsCheckInterval = 2.f;
    VELMORA_RECORD(Achievements, DefaultAchievementsData, StatsCheckInterval)

    void Validate(const DataNode& node) const;
};

// Neither a reboot nor a full data reset touches it: an achievement never locks again.
class AchievementsManager : public ManagerSingleton<AchievementsManager>, public IInitializable, public IDataEntity {
public:
    using ManagerSingleton::ManagerSingleton;

    // Restores the record, then listens; it does not wait for the save to be read.
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

    // Also called by the endings, which have no traits.
    void UnlockAchievement(const std::string& achievementID);
    bool IsAchievementUnlocked(const AchievementContentData& achievement) const;
    bool IsAchievementUnlocked(std::string_view achievementID) const;
    const std::vector<AchievementContentData>& GetAchievements() const { return _achievementsList; }
    const velmora::AchievementsData& AchievementsData() const { return _data; }
    bool IsRestored() const { return _isRestored; }

    void RefreshAchievementsForCategory(AchievementTraitCategory category);
    // Replaces the authored list, for tests.
    void SetAchievements(std::vector<AchievementContentData> achievements);

    // The skill tree's progress as the reboot traits read it: the reboot manager's, unless a test hands in its own.
    void SetPrestigeProgressSource(std::function<PrestigeProgress()> source) { _prestigeSource = std::move(source); }
    PrestigeProgress GetPrestigeProgress() const { return _prestigeSource ? _prestigeSource() : PrestigeProgress{}; }

    VelmEntityData GetEntityData() const override { return {"AchievementsManager"}; }
    std::string GetDataGroup() const override { return "Achievements"; }
    std::string GetPayloadKey() const override { return "AchievementsManager"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;

    Event<std::string> OnAchievementUnlocked;

private:
    Task<> Restore();
    void RebuildCategoryLookup();
    void SendSavedUnlocks();

    std::vector<AchievementContentData> _achievementsList;
    velmora::AchievementsData _defaultAchievementsData;
    float _statsCheckInterval = 2.f;
    velmora::AchievementsData _data;
    bool _statsDirty = false;
    float _statsCheckTimer = 0.f;
    bool _isRestored = false;
    OrderedMap<AchievementTraitCategory, std::vector<const AchievementContentData*>> _achievementsByCategory;
    std::function<PrestigeProgress()> _prestigeSource;
    std::vector<Subscription> _subscriptions;
};

} // namespace velmora
