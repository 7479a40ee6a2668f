/*
 * Keeps the list of gamblers on the floor, the pool of behaviour trees they borrow and the record
 * of which skins are worn and unlocked. Gamblers come in through the item spawn event, and a
 * restored save spawns its gamblers by the same route, so dressing and listing happen in one
 * place. A reboot pauses them, keeps a share and resumes those, while a full reset disposes of
 * them all. The saved record and the list of skins in use are separate: a capture copies the
 * second into the first, and a restore uses the first to dress the returning gamblers.
 */
#include "characters/gamblers/gambler_manager.hpp"

#include "characters/body/gambler_skin_data.hpp"
#include "characters/gamblers/gambler_tasks.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/math/random.hpp"
#include "engine/render/camera.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Around the body, from the feet: where a press or a script aims.
constexpr Vec2 kPressPoint{0.f, 0.7f};

// The text that a press target carries for each state. The empty string is reached only by a value
// outside the enum.
std::string_view StateName(GamblerState state) {
    switch (state) {
    case GamblerState::Idle:
        return "Idle";
    case GamblerState::Traversing:
        return "Traversing";
    case GamblerState::Spinning:
        return "Spinning";
    case GamblerState::Sleeping:
        return "Sleeping";
    case GamblerState::Pooping:
        return "Pooping";
    }
    return "";
}

} // namespace

void GamblerManagerConfig::Validate(const DataNode& node) const {
    // A pool of 0 is allowed, since trees are then made on demand.
    node["PoolSize"].Require(PoolSize >= 0, "must not be negative");
    for (const auto& [id, count] : StartingGamblers)
        node["StartingGamblers"].Require((id == static_cast<int>(GamblerType::DefaultGambler) ||
                                          id == static_cast<int>(GamblerType::WhaleGambler)) &&
                                             count >= 0,
                                         "holds only gambler item ids (4, 8) with counts of 0 or more");
}

GamblerManager::GamblerManager(SceneObject& object)
    : ManagerSingleton(object), _gamblersParent(object.AddChild("Gamblers")) {
    // The tasks are registered before the loop below loads the first trees.
    RegisterGamblerTasks(BehaviourRegistry::Global());
    const auto& config = LoadData<GamblerManagerConfig>("gamblers/manager");
    _defaultGamblersData.GamblerStacks = config.StartingGamblers;
    _defaultGamblersData.UnlockedGamblerSkins = velmora::GamblerSkins().StartingSkins;
    _gamblerSkinsData = LoadGamblerSkins();
    for (int index = 0; index < config.PoolSize; ++index)
        _availableSubtrees.push_back(MakeTree());
    Keep(PressTargets::Current().OnCollect.Subscribe(
        [this](std::vector<PressTarget>& targets) { CollectPressTargets(targets); }));
}

Task<> GamblerManager::Initialize() {
    ItemsManager& items = ItemsManager::Instance();
    // This listener has to be in place before the save service receives the entity: a restore
    // spawns the saved gamblers, and it is this handler that dresses and lists them.
    Listen(items.OnItemSpawned, [this](SceneObject& spawned, int itemId) { OnItemSpawned(spawned, itemId); });
    Listen(items.OnItemStackSizeChanged, [this](int itemId, int size) { OnUpdateStackData(itemId, size); });
    co_await Service<LocalDataService>().InsertEntity(*this);
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType type, Money balance) { OnCurrencyUpdated(type, balance); });
}

void GamblerManager::OnDestroy() {
    ManagerSingleton::OnDestroy();
    _availableSubtrees.clear();
}

std::vector<GamblerCharacter*> GamblerManager::GetGamblersByType(GamblerType type) const {
    std::vector<GamblerCharacter*> found;
    // The list can hold handles whose gambler is already gone. They test as false and are passed
    // over, here and in the other loops.
    for (const Handle<GamblerCharacter>& gambler : _spawnedGamblers)
        if (gambler && gambler->ID() == static_cast<int>(type))
            found.push_back(gambler.Get());
    return found;
}

std::unique_ptr<BehaviourTree> GamblerManager::MakeTree() {
    ++_madeTrees;
    return BehaviourTree::LoadAsset(kTreeName);
}

// Hands over a pooled tree, or a new one when the pool is empty, so PoolSize is a starting stock
// and no upper limit. With 5 pooled trees a sixth borrower gets a fresh one, and the pool holds 6
// once all are returned. The caller owns the tree until it passes it to ReleaseBehaviorInstance.
std::unique_ptr<BehaviourTree> GamblerManager::GetBehaviorInstance() {
    if (_availableSubtrees.empty())
        return MakeTree();
    std::unique_ptr<BehaviourTree> tree = std::move(_availableSubtrees.back());
    _availableSubtrees.pop_back();
    return tree;
}

void GamblerManager::ReleaseBehaviorInstance(std::unique_ptr<BehaviourTree> instance) {
    if (!instance)
        return;
    // The tree is stopped while it still has its object and unbound afterwards, so the next
    // borrower receives one that is idle and tied to nobody.
    instance->Stop();
    instance->SetObject({});
    _availableSubtrees.push_back(std::move(instance));
}

// The skin getters return pointers into this list, so none of them may be kept across this call.
void GamblerManager::SetGamblerSkins(std::vector<GamblerSkinData> skins) {
    _gamblerSkinsData = std::move(skins);
}

// Finds a skin by its id even if it is locked. An unknown or empty id gives a random available
// skin instead, and null comes back only when there is none to draw from.
const GamblerSkinData* GamblerManager::GetSkinDataById(std::string_view targetSkinId) const {
    for (const GamblerSkinData& skin : _gamblerSkinsData)
        if (skin.SkinID == targetSkinId)
            return &skin;
    const std::vector<const GamblerSkinData*> available = GetAvailableGamblerSkins();
    if (available.empty())
        return nullptr;
    return available[static_cast<std::size_t>(Random::Range(0, static_cast<int>(available.size())))];
}

std::vector<const GamblerSkinData*> GamblerManager::GetPurchasableGamblerSkins() const {
    std::vector<const GamblerSkinData*> found;
    for (const GamblerSkinData& skin : _gamblerSkinsData)
        if (skin.HasTrait<PurchasableGamblerSkinTrait>())
            found.push_back(&skin);
    return found;
}

std::vector<const GamblerSkinData*> GamblerManager::GetAvailableGamblerSkins() const {
    std::vector<const GamblerSkinData*> found = GetPurchasableGamblerSkins();
    // Both conditions count: a skin that is unlocked but lacks the purchasable trait is not
    // available, so the random choice cannot land on it.
    std::erase_if(found, [this](const GamblerSkinData* skin) { return !IsSkinUnlocked(skin->SkinID); });
    return found;
}

int GamblerManager::GetUnlockedGamblerSkinCount() const {
    return static_cast<int>(GetAvailableGamblerSkins().size());
}

bool GamblerManager::IsSkinUnlocked(std::string_view skinId) const {
    return std::ranges::find(_gamblersData.UnlockedGamblerSkins, skinId) != _gamblersData.UnlockedGamblerSkins.end();
}

void GamblerManager::UnlockSkin(const std::string& skinId) {
    // A repeated unlock stops here, which keeps the saved list free of duplicates and the cosmetic
    // count at one step for each skin.
    if (IsSkinUnlocked(skinId))
        return;
    _gamblersData.UnlockedGamblerSkins.push_back(skinId);
    if (StatsManager* stats = StatsManager::TryInstance())
        stats->IncrementCosmeticUnlockCount(1);
}

void GamblerManager::AddUsedSkinForGambler(GamblerType gamblerId, const std::string& skinId) {
    // There is one entry for each wearer, so two gamblers in the same skin leave two equal
    // entries. The counts below and ForgetUsedSkin rely on that.
    _skinsLocalData[static_cast<int>(gamblerId)].push_back(skinId);
}

std::vector<std::string> GamblerManager::GetCurrentUsedSkinsForGambler(GamblerType gamblerId) const {
    const std::vector<std::string>* used = _skinsLocalData.Find(static_cast<int>(gamblerId));
    return used ? *used : std::vector<std::string>{};
}

int GamblerManager::GetCurrentUsedSkinCountForGambler(GamblerType gamblerId) const {
    const std::vector<std::string>* used = _skinsLocalData.Find(static_cast<int>(gamblerId));
    return used ? static_cast<int>(used->size()) : 0;
}

int GamblerManager::GetCurrentUsedSkinCountFor(GamblerType gamblerId, std::string_view skinId) const {
    const std::vector<std::string>* used = _skinsLocalData.Find(static_cast<int>(gamblerId));
    return used ? static_cast<int>(std::ranges::count(*used, skinId)) : 0;
}

void GamblerManager::SetAdrenalineParams(float speedBoostMultiplier, float durationInSeconds) {
    _adrenalineSpeedBoostMultiplier = speedBoostMultiplier;
    _adrenalineDuration = durationInSeconds;
}

void GamblerManager::SetSpecialPoopChance(int targetPoopId, float specialPoopChance) {
    _specialPoopChances[targetPoopId] = specialPoopChance;
}

int GamblerManager::CheckForSpecialPoopChance() const {
    // Each coin gets its own draw, in the map's order, and the first success ends the search. Two
    // coins with a chance of 0.5 each therefore come out at about 0.5 and 0.25, and the remaining
    // 0.25 gives -1, no special coin.
    for (const auto& [coinId, chance] : _specialPoopChances)
        if (chance >= Random::Range(0.f, 1.f))
            return coinId;
    return -1;
}

std::optional<std::string> GamblerManager::ChooseSkinFor(int itemId) const {
    // The record's skins less those in use: nothing once they are the same list.
    if (_recordSkinsAreInUse)
        return std::nullopt;
    const std::vector<std::string>* saved = _gamblersData.Skins.Find(itemId);
    if (!saved || saved->empty())
        return std::nullopt;
    std::vector<std::string> left = *saved;
    if (const std::vector<std::string>* used = _skinsLocalData.Find(itemId))
        for (const std::string& skin : *used)
            if (const auto found = std::ranges::find(left, skin); found != left.end())
                left.erase(found);
    if (left.empty())
        return std::nullopt;
    return left[static_cast<std::size_t>(Random::Range(0, static_cast<int>(left.size())))];
}

void GamblerManager::OnItemSpawned(SceneObject& object, int itemId) {
    GamblerCharacter* gambler = object.Get<GamblerCharacter>();
    if (!gambler)
        return;
    object.SetParent(_gamblersParent);
    // No choice is passed on as an empty id. The body id is read just after this start, without
    // waiting for the load to finish, so the skin is counted as used only if InitializeAsync has
    // set it by then.
    Start(gambler->InitializeAsync(itemId, ChooseSkinFor(itemId).value_or("")));
    _spawnedGamblers.emplace_back(*gambler);
    if (gambler->BodyID())
        _skinsLocalData[itemId].push_back(*gambler->BodyID());
}

void GamblerManager::OnUpdateStackData(int itemId, int newSize) {
    // A gambler holds -1 until its initialisation gives it an id, so this value must not be
    // matched against the list.
    if (itemId == -1)
        return;
    const bool listed = std::ranges::any_of(_spawnedGamblers, [itemId](const Handle<GamblerCharacter>& gambler) {
        return gambler && gambler->ID() == itemId && !gambler->IsSpecialCharacter();
    });
    // Only ids with a regular gambler on the floor are recorded, which keeps other items and
    // special characters out of the saved stacks.
    if (listed)
        _gamblersData.GamblerStacks[itemId] = newSize;
}

void GamblerManager::OnCurrencyUpdated(CoinType type, Money /*balance*/) {
    // The balance itself is not looked at, so a gain and a loss of RAM count alike.
    // ResetParameters leaves the duration at 0, which turns the boost off here although the
    // multiplier stays at 2.
    if (type != CoinType::RAM || _adrenalineDuration <= 0.f || _adrenalineSpeedBoostMultiplier <= 0.f)
        return;
    // The loop runs over a copy, so the list may change while gamblers are poked and boosted.
    for (const Handle<GamblerCharacter>& gambler : std::vector(_spawnedGamblers)) {
        if (!gambler)
            continue;
        if (gambler->CurrentState() == GamblerState::Sleeping)
            gambler->OnPoked();
        gambler->GiveTempBoost(_adrenalineDuration, _adrenalineSpeedBoostMultiplier);
    }
}

std::string GamblerManager::CapturePayload() {
    // The skins in use are what the next launch gives back. From here on the record follows them: a gambler bought
    // later draws from the unlocked skins, instead of taking the skin of one removed since this save, which would make
    // his look hang on when the autosave last ran.
    _gamblersData.Skins = _skinsLocalData;
    _recordSkinsAreInUse = true;
    return VelmJsonUtility::SerializeToJson(_gamblersData);
}

void GamblerManager::RestoreStateFromJson(std::string_view jsonPayload) {
    GamblersData data = VelmJsonUtility::DeserializeFromJson<GamblersData>(jsonPayload, _defaultGamblersData);
    // A gambler whose saved look is not in the wardrobe is dressed from it as a new one is.
    for (auto& [itemId, skins] : data.Skins)
        std::erase_if(skins, [this](const std::string& skin) {
            const bool known =
                std::ranges::find(_gamblerSkinsData, skin, &GamblerSkinData::SkinID) != _gamblerSkinsData.end();
            if (!known)
                SaveUtilities::WarnUnknownChoice("gambler skin", "\"" + skin + "\"", "one from the wardrobe");
            return !known;
        });
    _gamblersData = data;
    // The record and this flag are set before the spawning starts, because ChooseSkinFor reads the
    // saved skins during each spawn and only while the flag is false.
    _recordSkinsAreInUse = false;
    ItemsManager& items = ItemsManager::Instance();
    // The loop walks the local copy: spawning can call OnUpdateStackData, which writes to the
    // member's stacks and would disturb a loop over them.
    for (const auto& [itemId, count] : data.GamblerStacks)
        for (int index = 0; index < count; ++index)
            (void)items.SpawnItemByID(itemId, 1);
}

void GamblerManager::ForgetUsedSkin(int itemId, const std::optional<std::string>& skinId) {
    std::vector<std::string>* used = _skinsLocalData.Find(itemId);
    if (!used || !skinId)
        return;
    // Only one entry goes, since another gambler with this id may wear the same skin. A list that
    // becomes empty is removed with its key.
    if (const auto found = std::ranges::find(*used, *skinId); found != used->end())
        used->erase(found);
    if (used->empty())
        _skinsLocalData.erase(itemId);
}

// The first half of a reboot: the gamblers are hidden and paused but stay in the list until
// OnRebootReset decides who remains.
void GamblerManager::OnEnteredReboot() {
    _gamblersParent.SetActive(false);
    for (const Handle<GamblerCharacter>& gambler : _spawnedGamblers)
        if (gambler)
            gambler->PauseBehavior();
}

void GamblerManager::OnRebootReset() {
    // Dead handles go first, because the loops below dereference the entries without a test.
    std::erase_if(_spawnedGamblers, [](const Handle<GamblerCharacter>& gambler) { return !gambler; });
    int regular = 0;
    int whales = 0;
    for (const Handle<GamblerCharacter>& gambler : _spawnedGamblers) {
        if (gambler->IsSpecialCharacter())
            continue;
        (gambler->ID() == static_cast<int>(GamblerType::WhaleGambler) ? whales : regular) += 1;
    }
    // The share is a fraction and is rounded down for each kind separately: 0.5 keeps 2 of 5
    // regular gamblers, and 0.25 keeps none of 3 whales.
    const int keepRegular = std::max(0, static_cast<int>(std::floor(_prestigeKeepPercentage * regular)));
    const int keepWhales = std::max(0, static_cast<int>(std::floor(_prestigeKeepPercentage * whales)));
    int keptRegular = 0;
    int keptWhales = 0;
    // Going backwards keeps the gamblers listed last, and an erase moves only entries that have
    // already been visited. Special characters are skipped, so they stay whatever the share is.
    for (std::size_t index = _spawnedGamblers.size(); index-- > 0;) {
        GamblerCharacter& gambler = *_spawnedGamblers[index];
        if (gambler.IsSpecialCharacter())
            continue;
        const bool whale = gambler.ID() == static_cast<int>(GamblerType::WhaleGambler);
        int& kept = whale ? keptWhales : keptRegular;
        if (kept < (whale ? keepWhales : keepRegular)) {
            ++kept;
            continue;
        }
        // Giving up the skin here keeps the next capture from saving the look of a gambler who has
        // left.
        ForgetUsedSkin(gambler.ID(), gambler.BodyID());
        gambler.Dispose();
        _spawnedGamblers.erase(_spawnedGamblers.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // The parent is made active before the behaviours resume, so the trees restart on active
    // objects.
    _gamblersParent.SetActive(true);
    for (const Handle<GamblerCharacter>& gambler : _spawnedGamblers)
        gambler->ResumeBehavior();
}

void GamblerManager::ResetParameters() {
    _specialPoopChances.clear();
    _socializeWakeUpEnabled = false;
    _desiredSlotOutcome = SlotOutcomeType::Nothing;
    _wakeUpSpeedBoostDuration = 0.f;
    _targetSpinCount = 1;
    _prestigeKeepPercentage = 0.f;
    _poopFrequencyMultiplier = 1.f;
    _autoWakeUpDelay = -1.f;
    _wakeUpSpeedBoost = 0.f;
    _adrenalineSpeedBoostMultiplier = 2.f;
    _adrenalineDuration = 0.f;
}

void GamblerManager::ResetEntity() {
    // A full reset spares nobody, special characters included. The copy lets the list change while
    // the gamblers are disposed of.
    for (const Handle<GamblerCharacter>& gambler : std::vector(_spawnedGamblers))
        if (gambler)
            gambler->Dispose();
    ResetParameters();
    _spawnedGamblers.clear();
    _skinsLocalData.clear();
    // The stacks and saved skins end up empty rather than at the starting set, and only the
    // unlocked skins return to their defaults.
    _gamblersData = GamblersData{{}, {}, _defaultGamblersData.UnlockedGamblerSkins};
    _recordSkinsAreInUse = false;
}

void GamblerManager::CollectPressTargets(std::vector<PressTarget>& targets) const {
    const Camera& camera = Camera::Main();
    const Rect screen{{0.f, 0.f}, camera.ScreenSize()};
    const StateManager* states = StateManager::TryInstance();
    const bool playing = states && states->IsCurrentState<GameMainState>();
    int index = 0;
    bool sleeperNamed = false;
    for (const Handle<GamblerCharacter>& gambler : _spawnedGamblers) {
        if (!gambler)
            continue;
        const Vec2 point = camera.WorldToScreen(gambler->Position() + kPressPoint);
        // A gambler that fails these tests is still listed with its position and state, but cannot
        // be pressed. IsInteractable limits presses to sleepers, unless a derived character
        // overrides it.
        const bool pressable = playing && gambler->Object().IsActiveInHierarchy() && gambler->IsInteractable() &&
                               screen.Contains(point) && !PressTargets::Current().Covers(point);
        // The numbers count living gamblers in list order, so an id can pass to another gambler
        // once an earlier one is gone.
        targets.push_back({.Id = fmt::format("gambler.{}", index++),
                           .Point = point,
                           .Text = std::string(StateName(gambler->CurrentState())),
                           .Pressable = pressable,
                           .InWorld = true});
        // A script cannot know who fell asleep: this names the first sleeper that a press can reach.
        if (pressable && !sleeperNamed) {
            targets.push_back({.Id = "gambler.asleep", .Point = point, .Text = "Sleeping", .InWorld = true});
            sleeperNamed = true;
        }
    }
}

} // namespace velmora
