/*
 * Runs one gambler: its body, its behaviour tree, its energy, the countdown to its next poop and
 * its timed speed boosts. InitializeAsync sets these up and lets Update work only at its end;
 * Dispose takes them down and destroys the object shortly afterwards, while OnDestroy covers an
 * object destroyed without it. Changes of state go through SetState, which runs the effects of
 * leaving one state and entering the next. Speed is derived from the upgrades and the boosts, so a
 * change to either must be followed by RefreshSpeed, which hands the result to the path agent.
 */
#include "characters/gamblers/gambler_character.hpp"

#include "characters/body/gambler_body.hpp"
#include "characters/body/gambler_skin_data.hpp"
#include "characters/gamblers/gambler_coin_collector.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "core/haptics/haptics_manager.hpp"
#include "core/sorting/sorting_order_manager.hpp"
#include "core/utility/vlog.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/math/random.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp" // the speed boost skill

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace velmora {
namespace {

// In seconds: after this long the shown direction has covered about 63% of the way to the facing.
constexpr float kFacingDampingTime = 0.1f;
// Seconds from Dispose to the destruction of the object.
constexpr float kDisposeDelay = 0.1f;
// The farthest that a coin of a larger poop first lands from the pooping point.
constexpr float kPoopScatter = 0.45f;
// The fan of a poop of several coins, in degrees from the right, y up: the front half, a little short of the sides.
constexpr float kPoopFanFrom = -165.f;
constexpr float kPoopFanTo = -15.f;

// Vectors too short to have a meaningful direction become zero, which also avoids a division by
// zero.
Vec2 NormalisedOrZero(Vec2 vector) {
    const float length = vector.Length();
    return length <= 0.00001f ? Vec2{} : vector / length;
}

// The tolerance is a millionth of the larger value, so around 1.5 a difference of 0.000001 still
// counts as equal. The tiny lower bound makes two zeros equal, as the strict comparison would fail
// with a tolerance of 0.
bool ApproximatelyEqual(float a, float b) {
    const float tolerance =
        std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::abs(b - a) < tolerance;
}

// Draws from the enclosing square until a point falls within the circle, which spreads the points
// evenly over its area. About one draw in five is thrown away.
Vec2 RandomInsideUnitCircle() {
    for (;;) {
        const Vec2 point{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
        if (point.LengthSquared() <= 1.f)
            return point;
    }
}

} // namespace

GamblerCharacter::GamblerCharacter(SceneObject& object, const GamblerConfig& config, PathAgent& agent)
    : Component(object), _config(config), _pathAgent(agent) {}

GamblerCharacter::~GamblerCharacter() = default;

// The handle may still lead to a machine that has been disposed, and that counts as no target.
SlotMachine* GamblerCharacter::TargetMachine() const {
    SlotMachine* machine = _target.Get();
    return machine && !machine->IsDisposed() ? machine : nullptr;
}

GamblerBody* GamblerCharacter::Body() const {
    return _body.Get();
}

// Null when the config names no special skin. The manager's own list is searched first, the
// general skin list only when that has no match.
const GamblerSkinData* GamblerCharacter::SpecialSkin() const {
    if (_config.SpecialSkin.empty())
        return nullptr;
    if (const GamblerManager* manager = GamblerManager::TryInstance())
        for (const GamblerSkinData& skin : manager->GamblerSkins())
            if (skin.SkinID == _config.SpecialSkin)
                return &skin;
    return GamblerSkins().FindSkin(_config.SpecialSkin);
}

// A special skin in the config wins over the given body ID, which is then ignored.
Task<> GamblerCharacter::InitializeAsync(int id, std::string bodyId) {
    _id = id;
    ReleaseBody();
    // Bodies left in the template go too.
    for (GamblerBody* leftover : Object().GetAllInChildren<GamblerBody>())
        leftover->Object().Destroy();
    if (const GamblerSkinData* special = SpecialSkin()) {
        co_await SetBodyAsync(special);
    } else {
        GamblerManager* manager = GamblerManager::TryInstance();
        co_await SetBodyAsync(manager ? manager->GetSkinDataById(bodyId) : nullptr);
    }
    // The gambler may have been disposed or destroyed during the wait; going on would subscribe it
    // and take a tree that Dispose has already had its chance to return.
    if (_isDisposed || !IsAlive())
        co_return;

    OnSpawn();
    DrawPoopTimer();
    _currentEnergy = GetFullEnergy();
    RefreshSpeed();
    if (UpgradesManager* upgrades = UpgradesManager::TryInstance())
        _upgradeSubscription = upgrades->OnUpgradePurchased.Subscribe(
            [this](const BaseUpgradeData* data, int level) { CheckForPossibleUpgrade(data, level); });
    // The tree is on loan from the manager: Dispose or OnDestroy gives it back.
    if (GamblerManager* manager = GamblerManager::TryInstance())
        _tree = manager->GetBehaviorInstance();
    if (_tree) {
        _tree->SetObject(Handle<SceneObject>(Object()));
        StartTree();
    }
    if (SortingOrderManager* sorting = SortingOrderManager::TryInstance()) {
        sorting->TryToAddDynamicSorting(this);
        _sorted = true;
    }
    _autoCoinCollector = Handle<GamblerAutoCoinCollector>(Object().GetInChildren<GamblerAutoCoinCollector>());
    // A gambler that arrives while the shop's speed boost is on gets it too.
    if (const PoopShopManager* shop = PoopShopManager::TryInstance())
        SetSpeedBoosterActive(shop->GetCurrentSpeedBoostMultiplier());
    // Without this the first Update would take the way from the old value to the spawn point for a
    // walk.
    _lastPosition = Position();
    _isInitialized = true;
}

// A second call does nothing. Both flags are set before anything is taken down, so Update and a
// body change still under way see that the gambler is finished.
void GamblerCharacter::Dispose() {
    if (_isDisposed)
        return;
    _isInitialized = false;
    _isDisposed = true;
    _upgradeSubscription.Reset();
    StopTree();
    if (_tree) {
        // Moved out first, so that the member is already empty while the manager takes the tree
        // back. TickTree relies on this when a task disposes of the gambler during a tick.
        std::unique_ptr<BehaviourTree> tree = std::move(_tree);
        tree->SetObject({});
        if (GamblerManager* manager = GamblerManager::TryInstance())
            manager->ReleaseBehaviorInstance(std::move(tree));
    }
    if (SortingOrderManager* sorting = SortingOrderManager::TryInstance(); sorting && _sorted)
        sorting->TryToRemoveDynamicSorting(this);
    // Cleared so that OnDestroy does not remove the gambler from the sorting a second time.
    _sorted = false;
    if (ItemsManager* items = ItemsManager::TryInstance())
        items->DecrementStackSizeForItem(_id, 1);
    if (_pathAgent)
        _pathAgent->Stop();
    ReleaseBody();
    // The gambler is passed as a parameter, not captured: the coroutine keeps its parameters,
    // whereas the captures would vanish with the temporary lambda before the delay is over.
    Start([](GamblerCharacter& self) -> Task<> {
        co_await Delay(kDisposeDelay);
        self.Object().Destroy();
    }(*this));
}

// After Dispose this finds nothing left to do: the subscription is reset, the sorting flag is
// false and the tree has been returned.
void GamblerCharacter::OnDestroy() {
    _upgradeSubscription.Reset();
    if (_sorted)
        if (SortingOrderManager* sorting = SortingOrderManager::TryInstance())
            sorting->TryToRemoveDynamicSorting(this);
    _sorted = false;
    if (_tree) {
        _tree->Stop();
        _tree->SetObject({});
        if (GamblerManager* manager = GamblerManager::TryInstance())
            manager->ReleaseBehaviorInstance(std::move(_tree));
        _tree.reset();
    }
}

// Setting the current state again has no effect, so a sleeper is not put to sleep twice. Otherwise
// the order is exit actions, entry actions, and the new state last.
void GamblerCharacter::SetState(GamblerState state) {
    if (state == _currentState)
        return;
    // Exit actions.
    if (_currentState == GamblerState::Sleeping)
        WakeUpActions();
    else if (_currentState == GamblerState::Pooping)
        DrawPoopTimer();
    // Entry actions, which still see the old state.
    switch (state) {
    case GamblerState::Spinning:
        // The direction is set at once, not damped, because UpdateWalkAnimation leaves it alone
        // while the gambler spins. Without a target it becomes zero.
        if (const SlotMachine* machine = TargetMachine())
            _direction = NormalisedOrZero(machine->Position() - Position());
        else
            _direction = {};
        // A zero direction is not remembered, so the last real facing survives for the next walk
        // or a new body.
        if (_direction.x != 0.f || _direction.y != 0.f)
            _walkFacing = _direction;
        SetAnimFloat("Velocity", 0.f);
        SetAnimFloat("Walk_X", _direction.x);
        SetAnimFloat("Walk_Y", _direction.y);
        break;
    case GamblerState::Sleeping:
        DoSleep();
        break;
    case GamblerState::Pooping:
        DoPoop();
        break;
    case GamblerState::Idle:
    case GamblerState::Traversing:
        break;
    }
    _currentState = state;
}

void GamblerCharacter::SetTargetMachine(SlotMachine* machine) {
    _target = machine ? Handle<SlotMachine>(*machine) : Handle<SlotMachine>();
}

void GamblerCharacter::SpinCurrentMachine() {
    SlotMachine* machine = TargetMachine();
    if (!machine)
        return;
    // Goes up even when the machine refuses the spin; only the statistic below depends on the spin
    // being accepted.
    ++_currentSpinCount;
    // Read before StartSpin, since afterwards a spin that was already running looks the same as a
    // new one.
    const bool alreadySpinning = machine->IsSpinning();
    machine->StartSpin(nullptr, false);
    OnSpinAction();
    // A machine that was still spinning refuses the spin, and a refused spin is no spin in the statistics.
    if (StatsManager* stats = StatsManager::TryInstance(); stats && !alreadySpinning && machine->IsSpinning())
        stats->IncrementTotalGamblerSpinsForMachineType(static_cast<SlotMachineType>(machine->GetMachineBaseID()), 1);
}

// A sleeper takes up the place where it lies. One that is awake takes up the spot it has claimed,
// but only once its energy has run out; otherwise the result is empty.
std::optional<Vec2> GamblerCharacter::RestSpot() const {
    if (_currentState == GamblerState::Sleeping)
        return Position();
    // A claim holds only until the sleep it was made for; energy is refilled as the gambler falls asleep.
    if (_restSpot && _currentEnergy <= 0.f)
        return _restSpot;
    return std::nullopt;
}

void GamblerCharacter::DoSleep() {
    if (_pathAgent)
        _pathAgent->Stop();
    // The claim is used up here; from now on RestSpot answers with the position itself once the
    // state is set.
    _restSpot.reset();
    OnSleep();
    // The target is dropped, so the gambler has to be given a machine again after it wakes.
    SetTargetMachine(nullptr);
    if (GamblerAutoCoinCollector* collector = _autoCoinCollector.Get())
        collector->SetSleeping(true);
    _currentSpinCount = 0;
    // Refilled as it falls asleep, not as it wakes.
    _currentEnergy = GetFullEnergy();
}

// Called by SetState whenever the sleeping state is left, whatever the next state is.
void GamblerCharacter::WakeUpActions() {
    if (GamblerAutoCoinCollector* collector = _autoCoinCollector.Get())
        collector->SetSleeping(false);
    OnWakeUp();
    const GamblerManager* manager = GamblerManager::TryInstance();
    if (manager && manager->IsSocializeWakeUpEnabled() && !SpeedBoostTriggererTemplate.empty()) {
        // A template that cannot be made is only logged; an exception let through here would end
        // SetState before the new state is stored.
        try {
            Instantiate(SpeedBoostTriggererTemplate).SetPosition(Position());
        } catch (const std::exception& error) {
            VLog::LogError(fmt::format("GamblerCharacter: no wake-up trigger: {}", error.what()));
        }
    }
    if (StatsManager* stats = StatsManager::TryInstance())
        stats->IncrementTotalGamblerPokeCount(1);
}

void GamblerCharacter::DoPoop() {
    if (_pathAgent)
        _pathAgent->Stop();
    OnPoop();
    CoinsManager* coins = CoinsManager::TryInstance();
    if (!coins)
        return;
    const GamblerManager* manager = GamblerManager::TryInstance();
    // Drawn once for the whole poop, so all its coins are of the same kind; -1 stands for ordinary
    // poop coins.
    const int coinId = manager ? manager->CheckForSpecialPoopChance() : -1;
    const int count = GetTotalPoopCount();
    std::vector<Handle<Coin>> dropped;
    // The coins are spawned one by one so that each gets its own random position.
    for (int index = 0; index < count; ++index) {
        const Vec2 position = GetPoopSpawnPosition();
        if (coinId == -1)
            std::ranges::move(coins->SpawnCoinsByAmount(CoinType::Poop, 1, position), std::back_inserter(dropped));
        else
            dropped.push_back(coins->SpawnCoinByID(coinId, position));
    }
    FanOut(dropped);
    if (StatsManager* stats = StatsManager::TryInstance())
        stats->IncrementTotalGamblerPoopCount(count);
}

// Pushes the coins of one poop apart onto an arc in front of the gambler. Empty handles go first,
// because the sort below reads each coin's position.
void GamblerCharacter::FanOut(std::vector<Handle<Coin>>& dropped) const {
    std::erase_if(dropped, [](const Handle<Coin>& coin) { return !coin; });
    // A radius of 0 or less turns the fan off. A single coin has no arc to share, and the division
    // by last would be by zero.
    if (_config.PoopFanRadius <= 0.f || dropped.size() < 2)
        return;
    // From the front left to the front right, each coin to the side it already lies on, so that none is thrown back
    // across the others.
    std::ranges::sort(dropped, {}, [](const Handle<Coin>& coin) { return coin->Position().x; });
    const Vec2 point = Position() + _config.PoopingPoint;
    const float last = static_cast<float>(dropped.size() - 1);
    for (std::size_t index = 0; index < dropped.size(); ++index) {
        // Three coins get -165, -90 and -15 degrees: low on the left, straight down and low on the
        // right. The first and the last coin lie exactly on the ends of the fan.
        const float degrees = kPoopFanFrom + (kPoopFanTo - kPoopFanFrom) * static_cast<float>(index) / last;
        const float radians = degrees * std::numbers::pi_v<float> / 180.f;
        const Vec2 spot = point + Vec2{std::cos(radians), std::sin(radians)} * _config.PoopFanRadius;
        // The push is the way from where the coin lies to its spot, not the spot itself.
        dropped[index]->PushBy(spot - dropped[index]->Position());
    }
}

// A single coin lands exactly on the pooping point; two or more are scattered around it, and
// FanOut then spreads them.
Vec2 GamblerCharacter::GetPoopSpawnPosition() const {
    const Vec2 point = Position() + _config.PoopingPoint;
    if (GetTotalPoopCount() < 2)
        return point;
    return point + RandomInsideUnitCircle() * kPoopScatter;
}

// Purchases of other kinds fail the cast or the type check and are ignored.
void GamblerCharacter::CheckForPossibleUpgrade(const BaseUpgradeData* data, int /*level*/) {
    const auto* gamblerUpgrade = dynamic_cast<const GamblerUpgradeData*>(data);
    if (!gamblerUpgrade || gamblerUpgrade->UpgradeType != GamblerUpgradeType::EfficiencyBoost)
        return;
    RefreshSpeed();
    // The upgrade counts at once: energy is drawn anew at the new level, even for a gambler that
    // was nearly worn out.
    _currentEnergy = GetFullEnergy();
}

// Boosts are added up, not multiplied with each other: with a base speed of 2, an extra of 0.2 and
// a boost of 0.5, the speed is 2 * 1.7 = 3.4. A sum of 0 or less gives the base speed, so the
// result does not fall below it.
float GamblerCharacter::BoostedSpeed(float extra) const {
    float sum = extra;
    for (const SpeedBoostEntry& boost : _activeSpeedBoosts)
        sum += boost.Multiplier;
    return sum > 0.f ? _config.BaseMovementSpeed * (1.f + sum) : _config.BaseMovementSpeed;
}

float GamblerCharacter::GetMovementSpeed() const {
    const UpgradesManager* upgrades = UpgradesManager::TryInstance();
    const float efficiency =
        upgrades ? upgrades->GetGamblerUpgradeLevelMultiplier(GamblerUpgradeType::EfficiencyBoost, 0.f) : 0.f;
    return BoostedSpeed(efficiency);
}

float GamblerCharacter::DrawEnergy() const {
    return Random::Range(_config.BaseEnergyMin, _config.BaseEnergyMax);
}

// Random at each call, so two calls need not agree. A draw of 100 with an efficiency of 0.5 and a
// difficulty multiplier of 0.8 gives 100 * 1.5 * 0.8 = 120.
float GamblerCharacter::GetFullEnergy() const {
    float energy = DrawEnergy();
    const UpgradesManager* upgrades = UpgradesManager::TryInstance();
    const float efficiency =
        upgrades ? upgrades->GetGamblerUpgradeLevelMultiplier(GamblerUpgradeType::EfficiencyBoost, 0.f) : 0.f;
    if (efficiency > 0.f)
        energy *= 1.f + efficiency;
    const GameDifficultyManager* difficulty = GameDifficultyManager::TryInstance();
    return energy * (difficulty ? difficulty->GetCurrentDifficultyGroupData().GamblerEnergyMultiplier : 1.f);
}

// The agent holds a plain number, so a new boost or upgrade has no effect on walking until this is
// called.
void GamblerCharacter::RefreshSpeed() {
    if (_pathAgent)
        _pathAgent->Speed = GetMovementSpeed();
}

// Boosts of the same strength do not stack; the longer time counts. With 3 seconds left, a new 5
// makes it 5 and a new 2 leaves it at 3. A boost of another strength gets its own entry. True, and
// the activation hook, only for a new entry. The caller must refresh the speed.
bool GamblerCharacter::AddBoost(float duration, float multiplier) {
    for (SpeedBoostEntry& boost : _activeSpeedBoosts)
        if (ApproximatelyEqual(boost.Multiplier, multiplier)) {
            boost.RemainingDuration = std::max(boost.RemainingDuration, duration);
            return false;
        }
    _activeSpeedBoosts.push_back({duration, multiplier});
    OnSpeedBoostActivated();
    return true;
}

void GamblerCharacter::GiveTempBoost(float duration, float speedBoostAmount) {
    AddBoost(duration, speedBoostAmount);
    RefreshSpeed();
}

void GamblerCharacter::SetMovementBoostActiveness(bool state) {
    // False takes no boost away; then the speed is merely worked out again.
    if (state)
        if (const GamblerManager* manager = GamblerManager::TryInstance())
            AddBoost(manager->GetWakeUpSpeedBoostDuration(), manager->GetWakeUpSpeedBoost());
    RefreshSpeed();
}

void GamblerCharacter::SetSpeedBoosterActive(float currentSpeedBoostMultiplier) {
    // A multiplier of 1 or less means that no boost is on.
    if (currentSpeedBoostMultiplier <= 1.f)
        return;
    const PoopShopManager* shop = PoopShopManager::TryInstance();
    // Without a shop the duration is 0, and the entry is dropped by the next Update that runs.
    const float duration = shop ? shop->GetSkillSettings(ActiveSkillType::SpeedBoost).Duration : 0.f;
    AddBoost(duration, currentSpeedBoostMultiplier);
    RefreshSpeed();
}

// Null while there is no body. The four helpers below then do nothing, so callers need not check.
Animator* GamblerCharacter::GetAnimator() const {
    const GamblerBody* body = _body.Get();
    return body ? body->GetAnimator() : nullptr;
}

void GamblerCharacter::SetAnimBool(std::string_view paramName, bool value) {
    if (Animator* animator = GetAnimator())
        animator->SetBool(paramName, value);
}

void GamblerCharacter::SetAnimFloat(std::string_view paramName, float value) {
    if (Animator* animator = GetAnimator())
        animator->SetFloat(paramName, value);
}

void GamblerCharacter::ResetAnimKey(std::string_view paramName) {
    if (Animator* animator = GetAnimator())
        animator->SetFloat(paramName, 0.f);
}

void GamblerCharacter::TriggerAnimKey(std::string_view paramName) {
    if (Animator* animator = GetAnimator())
        animator->SetTrigger(paramName);
}

Task<> GamblerCharacter::SetBodyAsync(const GamblerSkinData* skin) {
    // No skin, or the skin already asked for last, leaves the body as it is.
    if (!skin || (_bodyId && *_bodyId == skin->SkinID))
        co_return;
    _bodyId = skin->SkinID;
    // Each request takes a new number, by which an older one can tell below that it has been
    // overtaken.
    const int version = ++_bodyLoadVersion;
    // Copied, so that nothing below depends on the skin entry staying where it is.
    const std::string skinId = skin->SkinID;
    const std::string reference = skin->BodyTemplateReference;
    GamblerBody* made = nullptr;
    try {
        made = &BuildGamblerBody(Object(), reference);
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("GamblerCharacter: could not create the body of skin {}: {}", skinId, error.what()));
    }
    // A body that comes too late, after disposal or a newer request, is destroyed here, as it is
    // not held by the handle and ReleaseBody would not find it.
    if (_isDisposed || !IsAlive() || version != _bodyLoadVersion) {
        if (made)
            made->Object().Destroy();
        co_return;
    }
    if (!made)
        co_return;
    // Only now, with the new body made, does the old one go; when the making fails, the gambler
    // keeps the body it had.
    ReleaseBody();
    _body = Handle<GamblerBody>(*made);
    // A new body faces where the old one did.
    SetAnimFloat("Walk_X", _walkFacing.x);
    SetAnimFloat("Walk_Y", _walkFacing.y);
}

void GamblerCharacter::ReleaseBody() {
    if (GamblerBody* body = _body.Get())
        body->Object().Destroy();
    _body.Reset();
}

// The tree stands still during the change. Changes may overlap, and the last to finish starts the
// tree: with two under way the count goes 2, 1, 0, and only 0 starts it.
Task<> GamblerCharacter::ChangeSkin(std::string skinId) {
    if (_isDisposed)
        co_return;
    // Before the tree stops, so that a sleeping or pooping gambler goes through its exit actions
    // first.
    SetState(GamblerState::Idle);
    StopTree();
    ++_pendingSkinChanges;
    try {
        GamblerManager* manager = GamblerManager::TryInstance();
        co_await SetBodyAsync(manager ? manager->GetSkinDataById(skinId) : nullptr);
    } catch (...) {
        // The count must drop on failure too, or no later change would bring it to 0 and start the
        // tree again.
        --_pendingSkinChanges;
        throw;
    }
    if (--_pendingSkinChanges == 0 && !_isDisposed && IsAlive())
        StartTree();
}

// Changes no state here; the tree receives the message and its tasks decide what follows.
void GamblerCharacter::OnPoked() {
    if (_tree)
        _tree->Send("PlayerInteraction");
}

// Only the tree stops. Update goes on draining energy and running down the poop countdown and the
// boosts.
void GamblerCharacter::PauseBehavior() {
    StopTree();
}

// Starts over, not where the pause began: spins, boosts and target are cleared. The boosts go
// before RefreshSpeed so that the agent gets the speed without them.
void GamblerCharacter::ResumeBehavior() {
    _currentSpinCount = 0;
    _activeSpeedBoosts.clear();
    RefreshSpeed();
    OnSpeedBoostDeactivated();
    SetTargetMachine(nullptr);
    StartTree();
}

void GamblerCharacter::OnClicked() {
    OnClickedByPlayer();
    OnPoked();
    if (HapticsManager* haptics = HapticsManager::TryInstance())
        haptics->PlayPreset(HapticPreset::MediumImpact);
}

void GamblerCharacter::UpdateSortingOrder(int sortingOrder) {
    if (GamblerBody* body = _body.Get())
        body->SetSortingOrder(sortingOrder);
}

Vec2 GamblerCharacter::GetPosition() const {
    return Position() + _config.BodyLocalPositionOffset;
}

// Called at the start and again when the pooping state is left, so whatever ran down in the
// meantime is overwritten.
void GamblerCharacter::DrawPoopTimer() {
    _timeLeftToNextPoop = Random::Range(_config.PoopFrequencyMinTime, _config.PoopFrequencyMaxTime);
}

void GamblerCharacter::StartTree() {
    if (_tree) {
        // A tree that is still running is stopped before it is started again; its first tick comes
        // from Update.
        _tree->Stop();
        _treeRunning = true;
    }
}

void GamblerCharacter::StopTree() {
    // Cleared even without a tree, so that TickTree stays idle.
    _treeRunning = false;
    if (!_tree)
        return;
    // A task that stops its own tree mid-tick leaves the stop to the tick's end.
    if (_ticking)
        _tree->Halt();
    else
        _tree->Stop();
}

void GamblerCharacter::TickTree() {
    if (!_tree || !_treeRunning)
        return;
    _ticking = true;
    _tree->Tick();
    // Cleared before the stop below, so that from here on StopTree stops the tree directly.
    _ticking = false;
    // Checked again, because a task may have disposed of the gambler during the tick and so given
    // the tree away.
    if (_tree && _tree->IsHalted())
        _tree->Stop();
}

// The tree is ticked last, so its tasks see the energy, countdown and boosts of this frame.
void GamblerCharacter::Update() {
    if (!_isInitialized || _isDisposed)
        return;
    const float dt = Time::Delta();
    if (_currentState != GamblerState::Sleeping && _currentState != GamblerState::Pooping) {
        // A rate per second, drawn anew each frame: a draw of 2 at a frame of 0.02 seconds costs
        // 0.04. Sleeping and pooping cost nothing.
        const float drain = Random::Range(_config.EnergySpentDuringWorkMin, _config.EnergySpentDuringWorkMax);
        _currentEnergy = std::max(0.f, _currentEnergy - drain * dt);
    }
    const GamblerManager* manager = GamblerManager::TryInstance();
    const float poopSpeed = manager ? manager->GetPoopFrequencyMultiplier() : 1.f;
    // The multiplier speeds up the clock, not the drawn time: at 2, a countdown of 10 seconds is
    // over in 5.
    _timeLeftToNextPoop = std::max(0.f, _timeLeftToNextPoop - poopSpeed * dt);

    bool removed = false;
    // Backwards, so that erasing an entry does not make the loop skip the one after it.
    for (std::size_t index = _activeSpeedBoosts.size(); index-- > 0;) {
        _activeSpeedBoosts[index].RemainingDuration -= dt;
        if (_activeSpeedBoosts[index].RemainingDuration <= 0.f) {
            _activeSpeedBoosts.erase(_activeSpeedBoosts.begin() + static_cast<std::ptrdiff_t>(index));
            removed = true;
        }
    }
    if (removed) {
        // The hook waits for the last boost to end, but the speed is worked out again after each
        // removal.
        if (_activeSpeedBoosts.empty())
            OnSpeedBoostDeactivated();
        RefreshSpeed();
    }

    UpdateWalkAnimation(dt);
    TickTree();
}

void GamblerCharacter::UpdateWalkAnimation(float dt) {
    const Vec2 position = Position();
    const Vec2 moved = position - _lastPosition;
    // Stored before the early return, so that a gambler that was moved without a body does not
    // seem to leap when it gets one.
    _lastPosition = position;
    Animator* animator = GetAnimator();
    if (!animator || !_pathAgent)
        return;
    const Vec2 velocity = dt > 0.f ? moved / dt : Vec2{};
    const Vec2 unit = NormalisedOrZero(velocity);
    // The vector is normalised, so this is about 1 for movement and 0 for none. The animator
    // learns whether the gambler walks, not how fast.
    const float s = unit.LengthSquared();
    if (s < _config.MovementThreshold || _currentState != GamblerState::Traversing) {
        animator->SetFloat("Velocity", 0.f);
    } else {
        animator->SetFloat("Velocity", s);
        // The facing snaps to the stronger axis: (0.6, -0.8) becomes (0, -1). On a tie the
        // vertical one wins.
        if (std::abs(unit.x) > std::abs(unit.y))
            _walkFacing = {unit.x >= 0.f ? 1.f : -1.f, 0.f};
        else
            _walkFacing = {0.f, unit.y >= 0.f ? 1.f : -1.f};
    }
    // SetState has already turned the gambler to its machine, and the damping would pull that
    // direction towards one of the four walk facings.
    if (_currentState == GamblerState::Spinning)
        return;
    // Moves towards the facing as a damped spring would, without overshoot.
    const float blend = dt > 0.f ? 1.f - std::exp(-dt / kFacingDampingTime) : 0.f;
    // At 0.02 seconds a frame, blend is 1 - e^-0.2, about 0.18 of the remaining way. Two frames of
    // 0.01 seconds turn it as far as one of 0.02, so the turn does not depend on the frame rate.
    _direction += (_walkFacing - _direction) * blend;
    animator->SetFloat("Walk_X", _direction.x);
    animator->SetFloat("Walk_Y", _direction.y);
}

} // namespace velmora
