/*
 * Brings special characters onto the floor, keeps count of them and clears them away on a reboot
 * or reset. Spawns come from two sides: Update's one-second clock starts passes that roll for
 * random characters, and unlocking or the end of a reboot starts a pass that fills each upper
 * limit. Both go through SpawnCharacterByID, which loads or reuses the template, builds the object
 * and initializes it. The characters report themselves through IncrementCharacterCount and
 * DecrementCharacterCount. Much of this runs as tasks that wait on loads, so lists and counts may
 * change between two steps of one method.
 */
#include "characters/special/special_character_manager.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/framework/interactable.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/vlog.hpp"
#include "engine/data/data_node.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/math/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <set>

namespace velmora {

// The ranges are checked on the node of each trait that is present, and a member left out is
// passed over because its default applies. Both ends of the SpawnChance range are allowed.
void SpecialCharacterConfigData::Validate(const DataNode& node) const {
    node["CharacterName"].Require(!CharacterName.empty(), "must not be empty");
    node["CharacterTemplate"].Require(!CharacterTemplate.empty(), "must not be empty");
    const DataNode traits = node["Traits"];
    if (const auto* random = GetTrait<SpawnRandomlyTrait>()) {
        const DataNode trait = traits["SpawnRandomlyTrait"];
        if (const auto member = trait.Find("CheckIntervalInSeconds"))
            member->Require(random->CheckIntervalInSeconds >= 0, "must be 0 or above");
        if (const auto member = trait.Find("SpawnChance"))
            member->Require(random->SpawnChance >= 0.f && random->SpawnChance <= 1.f, "must be from 0 to 1");
        if (const auto member = trait.Find("SpawnCap"))
            member->Require(random->SpawnCap >= 0, "must be 0 or above");
    }
    if (const auto* limit = GetTrait<SpawnWithUpperLimitTrait>())
        if (const auto member = traits["SpawnWithUpperLimitTrait"].Find("UpperLimit"))
            member->Require(limit->UpperLimit >= 0, "must be 0 or above");
    if (const auto* reward = GetTrait<InteractionRewardTrait>())
        if (const auto member = traits["InteractionRewardTrait"].Find("RewardAmount"))
            member->Require(reward->RewardAmount >= 0, "must be 0 or above");
}

// Ids key the counts, check times and templates, and GetConfig returns the first match, so a
// repeated id would merge two characters. For the ids 3, 5, 3 the problem is reported on the third
// entry.
void SpecialCharacterCatalog::Validate(const DataNode& node) const {
    std::set<int> ids;
    const std::vector<DataNode> entries = node["Characters"].Items();
    for (std::size_t index = 0; index < Characters.size(); ++index)
        entries[index]["CharacterId"].Require(ids.insert(Characters[index].CharacterId).second, "repeats an id");
}

// One load shared by all who ask for the id's template while it is under way.
struct SpecialCharacterManager::TemplateLoad {
    TemplateBuilder builder;
    // Set after a failed load too; the builder is then empty, and those waiting get that instead
    // of waiting forever.
    bool done = false;
};

SpecialCharacterManager::SpecialCharacterManager(SceneObject& object)
    : ManagerSingleton(object),
      _specialCharacterConfigs(LoadData<SpecialCharacterCatalog>("special_characters").Characters),
      _charactersParent(object.AddChild("SpecialCharacters")) {
    Keep(PressTargets::Current().OnCollect.Subscribe(
        [this](std::vector<PressTarget>& targets) { CollectPressTargets(targets); }));
}

// Starts the template loads without waiting for them. _isInitialized comes last because Update may
// spawn as soon as it is set, and before RebuildLockedList an unlockable character would pass as
// unlocked.
Task<> SpecialCharacterManager::Initialize() {
    // Loaded ahead, so that the first spawn does not wait.
    for (const SpecialCharacterConfigData& config : _specialCharacterConfigs)
        Start([](SpecialCharacterManager* self, int id) -> Task<> {
            // The manager and the id are parameters, which the coroutine keeps in its own frame.
            // Captures would live in the temporary lambda and be gone by the time the load
            // resumes.
            co_await self->GetOrLoadTemplateByCharacterID(id);
        }(this, config.CharacterId));
    RebuildLockedList();
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
    _isInitialized = true;
    co_return;
}

void SpecialCharacterManager::Update() {
    if (!_isInitialized)
        return;
    const StateManager* states = StateManager::TryInstance();
    if (!states || !states->IsCurrentStateGameBased())
        return;
    // The clock runs in game-based states only and keeps the fraction. From 0, a frame of 2.5
    // seconds adds 2 to _totalSeconds, leaves 0.5 in _timer and starts a single pass.
    _timer += Time::Delta();
    bool counted = false;
    while (_timer >= 1.f) {
        _timer -= 1.f;
        ++_totalSeconds;
        counted = true;
    }
    // However many seconds the frame held, one pass.
    if (counted)
        Start(RunRandomPass());
}

Task<> SpecialCharacterManager::RunRandomPass() {
    // By index: a spawn may change the list while this waits.
    for (std::size_t index = 0; index < _specialCharacterConfigs.size(); ++index) {
        // A copy, since SetCharacterConfigs may replace the list during the spawn below; the trait
        // pointer points into this copy.
        const SpecialCharacterConfigData config = _specialCharacterConfigs[index];
        const int id = config.CharacterId;
        if (config.HasTrait<UnlockableCharacterTrait>() && IsCharacterLocked(id))
            continue;
        const auto* random = config.GetTrait<SpawnRandomlyTrait>();
        if (!random)
            continue;
        const auto next = _nextCheckTimes.find(id);
        // The first pass that meets a character only sets its time, so the first roll comes an
        // interval later. With an interval of 30, seen at second 1, it rolls at 31 and next at 61.
        if (next == _nextCheckTimes.end()) {
            _nextCheckTimes[id] = _totalSeconds + random->CheckIntervalInSeconds;
            continue;
        }
        if (_totalSeconds < next->second)
            continue;
        // Moved on before the capacity test and the spawn. A check skipped at capacity uses up its
        // interval as well, and a later pass that starts while this one waits does not roll for
        // the same check.
        next->second = _totalSeconds + random->CheckIntervalInSeconds;
        const int held = GetActiveCount(id) + GetPendingCount(id);
        if (held >= random->SpawnCap) {
            VLog::Log(fmt::format("SpecialCharacterManager: Skipping random spawn for {} – at capacity ({}/{}).",
                                  config.CharacterName, held, random->SpawnCap));
            continue;
        }
        VLog::Log("Checking spawn for: " + config.CharacterName);
        if (random->SpawnChance >= Random::Range(0.f, 1.f)) {
            VLog::Log("Spawning: " + config.CharacterName);
            co_await SpawnCharacterByID(id);
        }
    }
}

// Returns an empty handle when the character is at its limit or its template could not be loaded.
// The config pointer is used only before the wait, because the list it points into may be replaced
// meanwhile.
Task<Handle<SceneObject>> SpecialCharacterManager::SpawnCharacterByID(int characterId) {
    if (const SpecialCharacterConfigData* config = GetConfig(characterId)) {
        if (const auto* limit = config->GetTrait<SpawnWithUpperLimitTrait>()) {
            const int held = GetActiveCount(characterId) + GetPendingCount(characterId);
            if (held >= limit->UpperLimit) {
                VLog::Log(fmt::format("SpecialCharacterManager: Skipping spawn for {} – at capacity ({}/{}).",
                                      config->CharacterName, held, limit->UpperLimit));
                co_return Handle<SceneObject>();
            }
            // Reserves the place before waiting, so that overlapping spawns see it. With a limit
            // of 2, one on the floor and one loading, the next call finds 2 held and stops.
            ++_pendingSpawns[characterId];
        }
    }
    // Not a scope guard: a cancelled spawn dies with this manager, whose counts are gone by then.
    Handle<SceneObject> made;
    // Kept until the reserved place is given back, so that success and failure share the same
    // lines, and only then thrown on.
    std::exception_ptr error;
    try {
        made = co_await SpawnCharacter(characterId);
    } catch (...) {
        error = std::current_exception();
    }
    // Looked up afresh, because a reboot or reset may have cleared the counts during the wait.
    if (const auto pending = _pendingSpawns.find(characterId); pending != _pendingSpawns.end() && pending->second > 0)
        --pending->second;
    if (error)
        std::rethrow_exception(error);
    co_return made;
}

Task<Handle<SceneObject>> SpecialCharacterManager::SpawnCharacter(int characterId) {
    const TemplateBuilder builder = co_await GetOrLoadTemplateByCharacterID(characterId);
    if (!builder)
        co_return Handle<SceneObject>();
    SceneObject& made = builder(_charactersParent);
    // Fetched after the wait, not before. Initialize raises the active count while
    // SpawnCharacterByID still holds the pending place, so a limited character is briefly counted
    // twice rather than not at all.
    const SpecialCharacterConfigData* config = GetConfig(characterId);
    if (ISpecialCharacter* character = made.Get<ISpecialCharacter>(); character && config)
        character->Initialize(*config);
    co_return Handle<SceneObject>(made);
}

// Answers from the cache, joins a load under way or starts one. A failed load is not cached, so a
// later call tries again.
Task<TemplateBuilder> SpecialCharacterManager::GetOrLoadTemplateByCharacterID(int characterId) {
    if (const auto cached = _templateCache.find(characterId); cached != _templateCache.end() && cached->second)
        co_return cached->second;
    std::shared_ptr<TemplateLoad> load;
    if (const auto inFlight = _templateLoadTasks.find(characterId); inFlight != _templateLoadTasks.end()) {
        load = inFlight->second;
    } else {
        load = std::make_shared<TemplateLoad>();
        // Entered before the load starts, because LoadTemplate removes the entry when it ends; in
        // the other order, a load that finished at once would leave its entry behind.
        _templateLoadTasks[characterId] = load;
        Start(LoadTemplate(characterId, load));
    }
    co_await WaitUntil([&load] { return load->done; });
    co_return load->builder;
}

Task<> SpecialCharacterManager::LoadTemplate(int characterId, std::shared_ptr<TemplateLoad> load) {
    try {
        if (const SpecialCharacterConfigData* config = GetConfig(characterId)) {
            TemplateBuilder builder =
                co_await Service<AssetLoadService>().LoadObjByReferenceAsync(config->CharacterTemplate);
            if (builder) {
                _templateCache[characterId] = builder;
                load->builder = std::move(builder);
            } else {
                VLog::LogError(fmt::format(
                    "SpecialCharacterManager: the template load gave nothing for characterID: {}", characterId));
            }
        } else {
            VLog::LogError(fmt::format("SpecialCharacterManager: Config not found for characterID: {}", characterId));
        }
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("SpecialCharacterManager: loading the template failed for characterID: {}\n{}",
                                   characterId, error.what()));
    }
    load->done = true;
    // Removes the entry only if it is still this load: Dispose may have cleared the map, and a
    // newer load may stand under the same id.
    if (const auto inFlight = _templateLoadTasks.find(characterId);
        inFlight != _templateLoadTasks.end() && inFlight->second == load)
        _templateLoadTasks.erase(inFlight);
}

// An id that is not locked changes nothing and starts no pass. During a reboot the spawning is
// left to OnRebootReset.
void SpecialCharacterManager::UnlockCharacter(int characterId) {
    const auto locked = std::ranges::find(_lockedCharacterIDs, characterId);
    if (locked == _lockedCharacterIDs.end())
        return;
    _lockedCharacterIDs.erase(locked);
    const StateManager* states = StateManager::TryInstance();
    if (!states || !states->IsCurrentState<RebootState>())
        Start(CheckForCharactersToSpawn());
}

bool SpecialCharacterManager::IsCharacterLocked(int characterId) const {
    return std::ranges::find(_lockedCharacterIDs, characterId) != _lockedCharacterIDs.end();
}

// Logs a failure instead of passing it on. The exception ends the whole pass, so characters
// further down the list wait for the next one.
Task<> SpecialCharacterManager::CheckForCharactersToSpawn() {
    try {
        co_await SpawnAvailableCharacters();
    } catch (const std::exception& error) {
        VLog::LogError(std::string("Error in CheckForCharactersToSpawn: ") + error.what());
    }
}

// Asks for UpperLimit spawns whatever is there already. With a limit of 3 and one on the floor,
// the first two calls spawn and the third is turned away.
Task<> SpecialCharacterManager::SpawnAvailableCharacters() {
    for (std::size_t index = 0; index < _specialCharacterConfigs.size(); ++index) {
        const SpecialCharacterConfigData config = _specialCharacterConfigs[index];
        const auto* limit = config.GetTrait<SpawnWithUpperLimitTrait>();
        if (IsCharacterLocked(config.CharacterId) || !limit)
            continue;
        // Each spawn checks the limit itself.
        for (int spawn = 0; spawn < limit->UpperLimit; ++spawn)
            co_await SpawnCharacterByID(config.CharacterId);
    }
}

void SpecialCharacterManager::IncrementCharacterCount(int characterId) {
    ++_activeCharacters[characterId];
}

// An unknown id is ignored and the count stops at 0, since characters may be disposed after the
// counts were cleared, as ResetEntity does.
void SpecialCharacterManager::DecrementCharacterCount(int characterId) {
    if (const auto active = _activeCharacters.find(characterId); active != _activeCharacters.end())
        active->second = std::max(0, active->second - 1);
}

int SpecialCharacterManager::GetActiveCount(int characterId) const {
    const auto active = _activeCharacters.find(characterId);
    return active == _activeCharacters.end() ? 0 : active->second;
}

int SpecialCharacterManager::GetPendingCount(int characterId) const {
    const auto pending = _pendingSpawns.find(characterId);
    return pending == _pendingSpawns.end() ? 0 : pending->second;
}

// Pointers from GetConfig into the old list end here. The locked list and the check times stay as
// they were.
void SpecialCharacterManager::SetCharacterConfigs(std::vector<SpecialCharacterConfigData> configs) {
    _specialCharacterConfigs = std::move(configs);
}

const SpecialCharacterConfigData* SpecialCharacterManager::GetConfig(int characterId) const {
    const auto found =
        std::ranges::find(_specialCharacterConfigs, characterId, &SpecialCharacterConfigData::CharacterId);
    return found == _specialCharacterConfigs.end() ? nullptr : &*found;
}

// Releases the assets while the cache still says which ones were loaded, then forgets it. The
// service may be missing by now, in which case only the maps are cleared.
void SpecialCharacterManager::Dispose() {
    auto* assets = ServiceLocator::Instance().GetService<AssetLoadService>();
    for (const auto& [id, builder] : _templateCache)
        if (const SpecialCharacterConfigData* config = GetConfig(id); config && assets)
            assets->ReleaseAsset(config->CharacterTemplate);
    _templateCache.clear();
    _templateLoadTasks.clear();
}

// Counts objects in the scene, not reports: a character waiting out its dispose delay is included
// here though GetActiveCount has already dropped it.
int SpecialCharacterManager::LiveCharacterCount() const {
    int live = 0;
    for (const auto& child : _charactersParent.Children())
        live += child->IsAlive() && child->IsActiveSelf() && child->Get<ISpecialCharacter>() ? 1 : 0;
    return live;
}

void SpecialCharacterManager::CollectPressTargets(std::vector<PressTarget>& targets) const {
    const Camera& camera = Camera::Main();
    const Rect screen{{0.f, 0.f}, camera.ScreenSize()};
    const StateManager* states = StateManager::TryInstance();
    const bool playing = states && states->IsCurrentState<GameMainState>();
    std::map<std::string, int> counts;
    for (const auto& child : _charactersParent.Children()) {
        const auto* interactable = child->IsAlive() && child->IsActiveSelf() ? child->Get<IInteractable>() : nullptr;
        if (!interactable)
            continue;
        std::string name = child->Name();
        // Taken as unsigned char because std::tolower is undefined for negative values.
        std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::tolower(letter); });
        const Collider* collider = child->Get<Collider>();
        // The collider's centre is preferred because it can sit away from the object's position,
        // as the pit boss's does through ClickOffset.
        const Vec2 point = camera.WorldToScreen(collider ? collider->Bounds().Center() : child->Position());
        const bool pressable = playing && interactable->IsInteractable() && screen.Contains(point);
        // Numbered by name in child order: two children called PitBoss become pitboss.0 and
        // pitboss.1. Characters that cannot be pressed now are listed too, with Pressable false.
        targets.push_back({.Id = fmt::format("{}.{}", name, counts[name]++),
                           .Point = point,
                           .Text = child->Name(),
                           .Pressable = pressable,
                           .InWorld = true});
    }
}

// Locks every unlockable character again, including those unlocked before.
void SpecialCharacterManager::RebuildLockedList() {
    _lockedCharacterIDs.clear();
    for (const SpecialCharacterConfigData& config : _specialCharacterConfigs)
        if (config.HasTrait<UnlockableCharacterTrait>())
            _lockedCharacterIDs.push_back(config.CharacterId);
}

// The two interfaces are unrelated, hence the dynamic_cast across them. All are gathered before
// the first Dispose, so that nothing it changes can disturb the search.
void SpecialCharacterManager::DisposeCharacters() {
    std::vector<IVelmDisposable*> characters;
    for (ISpecialCharacter* character : _charactersParent.GetAllInChildren<ISpecialCharacter>())
        if (auto* disposable = dynamic_cast<IVelmDisposable*>(character))
            characters.push_back(disposable);
    for (IVelmDisposable* character : characters)
        character->Dispose();
}

// Unlike ResetEntity this leaves the locked list alone, so unlocked characters stay unlocked
// through a reboot.
void SpecialCharacterManager::OnEnteredReboot() {
    _timer = 0.f;
    _totalSeconds = 0;
    // Has to go along with _totalSeconds: a check time of 400 left over would hold its character
    // back until the new clock reached 400.
    _nextCheckTimes.clear();
    DisposeCharacters();
    _activeCharacters.clear();
    _pendingSpawns.clear();
}

// Refills the characters with an upper limit at once; random ones return through the clock in
// Update.
void SpecialCharacterManager::OnRebootReset() {
    Start(CheckForCharactersToSpawn());
}

// The counts are already empty when the characters are disposed, so their decrements find no entry
// and do nothing.
void SpecialCharacterManager::ResetEntity() {
    _timer = 0.f;
    _totalSeconds = 0;
    _activeCharacters.clear();
    _pendingSpawns.clear();
    _nextCheckTimes.clear();
    DisposeCharacters();
    RebuildLockedList();
}

} // namespace velmora
