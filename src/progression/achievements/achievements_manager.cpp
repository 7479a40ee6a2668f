/*
 * Loads the authored achievements, restores the ids already unlocked and unlocks further ones as
 * game state changes. Reboot, item and upgrade events re-check their category at once, while
 * statistics events just set a flag that Update acts on after an interval. A re-check runs through
 * the category lookup, tests all traits of each locked achievement and hands those that pass to
 * UnlockAchievement. The lookup holds pointers into _achievementsList, so each change of that list
 * must be followed by RebuildCategoryLookup.
 */
#include "progression/achievements/achievements_manager.hpp"

#include "core/platform/platform_service.hpp"
#include "core/save/local_data_service.hpp"
#include "core/sound/audio_event.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/time.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <set>

namespace velmora {
namespace {

// Must name each category, since RebuildCategoryLookup makes its empty lists from it.
constexpr std::array kCategories{AchievementTraitCategory::Stats, AchievementTraitCategory::Reboot,
                                 AchievementTraitCategory::Items, AchievementTraitCategory::Upgrades};

// A trait whose Kind is null counts as not met. An empty trait list would pass, but such an
// achievement never enters the category lookup and so is not tested by a refresh.
bool AllHold(const AchievementContentData& achievement) {
    return std::ranges::all_of(achievement.Traits,
                               [](const AchievementTrait& trait) { return trait.Kind && trait.Kind->IsAchieved(); });
}

} // namespace

void AchievementContentData::Validate(const DataNode& node) const {
    node.Require(!AchievementID.empty(), "AchievementID: must not be empty");
    node.Require(!AchievementName.empty(), "AchievementName: must not be empty");
    node.Require(!AchievementDescription.empty(), "AchievementDescription: must not be empty");
    // Reads as an implication: the Android id may be empty as long as the override is off.
    node.Require(!IsOverriddenOnAndroid || !AndroidAchievementID.empty(),
                 "AndroidAchievementID: must be set when IsOverriddenOnAndroid is");
}

// Returns a reference to a member, valid no longer than the achievement itself. Unlocks are
// recorded under AchievementID, not under this result.
const std::string& AchievementContentData::GetAchievementID() const {
#ifdef __ANDROID__
    if (IsOverriddenOnAndroid)
        return AndroidAchievementID;
#endif
    return AchievementID;
}

void AchievementsSettings::Validate(const DataNode& node) const {
    std::set<std::string_view> ids;
    for (const AchievementContentData& achievement : Achievements)
        node.Require(ids.insert(achievement.AchievementID).second,
                     "Achievements: repeats the id \"" + achievement.AchievementID + "\"");
    node.Require(StatsCheckInterval > 0.f, "StatsCheckInterval: must be above 0");
}

void AchievementsManager::Initialize() {
    const auto& settings = LoadData<AchievementsSettings>("achievements");
    _achievementsList = settings.Achievements;
    _defaultAchievementsData = settings.DefaultAchievementsData;
    _statsCheckInterval = settings.StatsCheckInterval;
    // Overwrites any source set earlier, so a test has to set its own after Initialize. The reboot
    // manager is looked up on each call, and without one the progress is empty.
    _prestigeSource = [] {
        PrestigeProgress progress;
        if (const RebootManager* reboot = RebootManager::TryInstance()) {
            progress.UnlockedSkillIDs = reboot->GetUnlockedPrestigeSkillIDs();
            for (const PrestigeSkillNodeData& node : reboot->GetAllPrestigeSkills())
                progress.KnownSkillIDs.push_back(node.SkillID);
        }
        return progress;
    };
    // Comes last, because the restore uses the list and the default data assigned above.
    Start(Restore());
}

Task<> AchievementsManager::Restore() {
    // Awaited before anything subscribes, so no event can unlock an achievement before the record
    // has been inserted.
    co_await Service<LocalDataService>().InsertEntity(*this);
    RebuildCategoryLookup();
    // Sets just a flag, because statistics may change many times in a short while. The callbacks
    // below check at once.
    _subscriptions.push_back(StatsManager::Instance().StatsUpdated.Subscribe([this] { _statsDirty = true; }));
    _subscriptions.push_back(RebootManager::Instance().OnRebootSkillUnlocked.Subscribe(
        [this] { RefreshAchievementsForCategory(AchievementTraitCategory::Reboot); }));
    _subscriptions.push_back(ItemsManager::Instance().OnItemsDataChanged.Subscribe(
        [this] { RefreshAchievementsForCategory(AchievementTraitCategory::Items); }));
    _subscriptions.push_back(UpgradesManager::Instance().OnUpgradesUpdated.Subscribe(
        [this] { RefreshAchievementsForCategory(AchievementTraitCategory::Upgrades); }));
    // The platform refuses unlocks until the player has signed in, which may finish before or after this.
    if (auto* platform = ServiceLocator::Instance().GetService<PlatformService>()) {
        _subscriptions.push_back(platform->Wrapper().OnSignedIn.Subscribe([this] { SendSavedUnlocks(); }));
        // Covers a player who signed in before the subscription, when the event is no longer to
        // come.
        SendSavedUnlocks();
    }
    _isRestored = true;
}

// The timer runs only while a change is waiting, and further changes do not restart it. With an
// interval of 2 seconds, changes at 0 and 1.5 seconds share the check at about 2.
void AchievementsManager::Update() {
    if (!_statsDirty)
        return;
    // Scaled time: a paused game postpones the check.
    _statsCheckTimer += Time::Delta();
    if (_statsCheckTimer < _statsCheckInterval)
        return;
    _statsCheckTimer = 0.f;
    // Cleared before the refresh, so a statistic changed by an unlock's listener sets it again and
    // gets a later check.
    _statsDirty = false;
    RefreshAchievementsForCategory(AchievementTraitCategory::Stats);
}

void AchievementsManager::OnDestroy() {
    ManagerSingleton::OnDestroy();
    // The callbacks capture this, so they must not outlive the manager.
    _subscriptions.clear();
}

void AchievementsManager::SetAchievements(std::vector<AchievementContentData> achievements) {
    _achievementsList = std::move(achievements);
    // The old pointers refer to elements that have just been replaced. Ids already unlocked stay
    // in the record.
    RebuildCategoryLookup();
}

void AchievementsManager::RebuildCategoryLookup() {
    _achievementsByCategory.clear();
    for (const AchievementTraitCategory category : kCategories)
        _achievementsByCategory[category];
    for (const AchievementContentData& achievement : _achievementsList)
        for (const AchievementTrait& trait : achievement.Traits) {
            if (!trait.Kind)
                continue;
            auto& list = _achievementsByCategory[trait.Kind->Category()];
            // An achievement with two traits of one category is listed once there, and one with
            // traits in two categories stands in both lists.
            if (std::ranges::find(list, &achievement) == list.end())
                list.push_back(&achievement);
        }
}

void AchievementsManager::RefreshAchievementsForCategory(AchievementTraitCategory category) {
    const auto* list = _achievementsByCategory.Find(category);
    if (!list)
        return;
    // A copy: an unlock's listener may change the list.
    const std::vector<const AchievementContentData*> achievements = *list;
    // Goes from back to front, so when several pass together the one authored last unlocks first.
    for (auto it = achievements.rbegin(); it != achievements.rend(); ++it)
        if (!IsAchievementUnlocked(**it) && AllHold(**it))
            UnlockAchievement((*it)->AchievementID);
}

void AchievementsManager::UnlockAchievement(const std::string& achievementID) {
    // Makes a repeated call harmless, with no second entry, sound or event.
    if (IsAchievementUnlocked(achievementID))
        return;
    // Recorded before the event is raised, so a listener that asks or unlocks again already finds
    // the id. The id is not checked against the authored list.
    _data.UnlockedAchievementIDs.push_back(achievementID);
    // A signed-out player still unlocks here; the platform hears of it after sign-in.
    if (auto* platform = ServiceLocator::Instance().GetService<PlatformService>())
        (void)platform->Wrapper().UnlockAchievement(achievementID);
    PlaySound("achievement.unlock");
    OnAchievementUnlocked(achievementID);
}

void AchievementsManager::SendSavedUnlocks() {
    // Reporting an unlock the platform already holds changes nothing there.
    if (auto* platform = ServiceLocator::Instance().GetService<PlatformService>())
        for (const std::string& id : _data.UnlockedAchievementIDs)
            (void)platform->Wrapper().UnlockAchievement(id);
}

bool AchievementsManager::IsAchievementUnlocked(const AchievementContentData& achievement) const {
    return IsAchievementUnlocked(achievement.AchievementID);
}

// Searches the saved record alone, so it also answers for ids that have no authored achievement.
bool AchievementsManager::IsAchievementUnlocked(std::string_view achievementID) const {
    return std::ranges::find(_data.UnlockedAchievementIDs, achievementID) != _data.UnlockedAchievementIDs.end();
}

std::string AchievementsManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_data);
}

void AchievementsManager::RestoreStateFromJson(std::string_view json) {
    // The type needs its namespace because the member function AchievementsData hides it inside
    // the class.
    auto data = VelmJsonUtility::DeserializeFromJson<velmora::AchievementsData>(json, _defaultAchievementsData);
    // Without duplicates, whatever an old save says.
    _data = {};
    for (std::string& id : data.UnlockedAchievementIDs)
        if (!IsAchievementUnlocked(id))
            _data.UnlockedAchievementIDs.push_back(std::move(id));
}

} // namespace velmora
