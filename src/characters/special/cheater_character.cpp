/*
 * Runs a thief who walks the floor and takes the Gold coins that come within his reach. The
 * behaviour tree decides where he goes, while the theft itself hangs on the detector's event and
 * needs no task. Initialize puts him on the floor and starts the tree. After that he leaves by a
 * click, which pays out a reward and the stolen sum after a delay, or by the tree's Disappear
 * task, which pays nothing. Both ways end in Dispose, which undoes the registrations and schedules
 * the object's destruction.
 */
#include "characters/special/cheater_character.hpp"

#include "characters/body/gambler_body.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/camera/open_view.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/sorting/sorting_order_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "core/utility/vlog.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/floor_layers.hpp"
#include "engine/animation/animator.hpp"
#include "engine/behaviour/behaviour_tree_runner.hpp"
#include "engine/behaviour/owner_task.hpp"
#include "engine/data/data_node.hpp"
#include "engine/detection/detector.hpp"
#include "engine/math/random.hpp"
#include "engine/particles/particles.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/time.hpp"

namespace velmora {

void CheaterSettings::Validate(const DataNode& node) const {
    // Members left out keep their defaults.
    const auto check = [&node](std::string_view member, bool valid, std::string_view problem) {
        if (const auto found = node.Find(member))
            found->Require(valid, problem);
    };
    check("WalkSpeed", WalkSpeed > 0.f, "must be above 0");
    check("StealRadius", StealRadius > 0.f, "must be above 0");
    check("StealCheckInterval", StealCheckInterval > 0.f, "must be above 0");
    // Unlike the other times here, 0 is allowed: the reward then follows the click without a set
    // delay.
    check("RewardSpawnDelay", RewardSpawnDelay >= 0.f, "must be 0 or above");
    check("MinWanderSeconds", MinWanderSeconds > 0.f, "must be above 0");
    // Equal bounds are valid and give a fixed wander time.
    check("MaxWanderSeconds", MaxWanderSeconds >= MinWanderSeconds, "must not be below MinWanderSeconds");
    check("ClickRadius", ClickRadius > 0.f, "must be above 0");
}

namespace {

// Null for a coin without a single-currency trait as well as for one in another currency. The
// pointer leads into the coin's own data and is not a copy.
const CoinCollectData* GoldOf(const Coin& coin) {
    const auto* single = coin.CoinData().GetTrait<SingleCurrencyTrait>();
    return single && single->TargetCurrency.CoinType == CoinType::Gold ? &single->TargetCurrency : nullptr;
}

} // namespace

// Any Gold coin that the detector reports is taken while he collects, including one he merely
// passes on the way to another.
CheaterAutoCoinCollector::CheaterAutoCoinCollector(SceneObject& object, Detector& detector)
    : Component(object), _coinDetector(detector) {
    Listen(detector.OnDetected, [this](SceneObject& found) { TrySteal(found); });
}

// The detector keeps reporting either way; TrySteal checks this flag and ignores what it finds
// while collecting is off.
void CheaterAutoCoinCollector::SetCollecting(bool collecting) {
    _isCollecting = collecting;
    if (SceneObject* aura = Object().Find("Aura"))
        aura->SetActive(collecting);
}

void CheaterAutoCoinCollector::TrySteal(SceneObject& object) {
    if (!_isCollecting)
        return;
    Coin* coin = object.GetInParents<Coin>();
    // A coin that someone collected this very frame is still in reach, but no longer on the floor: taking it too
    // would pay it twice.
    if (!coin || !coin->IsInteractable())
        return;
    const CoinCollectData* gold = GoldOf(*coin);
    if (!gold)
        return;
    // Read before the coin despawns, so that the theft's effect appears where the coin lay.
    const Vec2 where = coin->Position();
    // The sum that SpawnRewards gives back. Coins of 5, 10 and 5 make 20, and a total that would
    // overflow stays at the limit instead of wrapping.
    _collectedCoinAmount = SaturatingAdd(_collectedCoinAmount, gold->Amount);
    coin->Despawn();
    OnStole(where, gold->Amount);
}

// Body, tree runner and collector are looked up once, here, so they must already be on the object.
// One that is absent stays null, and the methods test for that before use.
CheaterCharacter::CheaterCharacter(SceneObject& object, const CheaterSettings& settings)
    : Component(object), _settings(settings), _body(object.GetInChildren<GamblerBody>()),
      _treeRunner(object.Get<BehaviourTreeRunner>()), _autoCoinCollector(object.Get<CheaterAutoCoinCollector>()) {}

void CheaterCharacter::Initialize(const SpecialCharacterConfigData& config) {
    _configData = config;
    _isDisposed = false;
    _isDestroyScheduled = false;
    OnSpawned();
    PlaceOnFloor();
    // Taken after the placement; otherwise the first Update would see the jump to the spawn point
    // as movement.
    _lastPosition = Position();
    _wonderSeconds = Random::Range(_settings.MinWanderSeconds, _settings.MaxWanderSeconds);
    // Switched on only after the placement and the wander time, because the tree's tasks read the
    // path agent and WonderSeconds.
    if (_treeRunner)
        _treeRunner->SetEnabled(true);
    if (_autoCoinCollector)
        _autoCoinCollector->SetCollecting(true);
    if (auto* sorting = SortingOrderManager::TryInstance())
        sorting->TryToAddDynamicSorting(this);
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    // Opens Update and OnClicked, which both return at once while this is false.
    _isInteractable = true;
    // Paired with the decrement in Dispose, which uses the same CharacterId.
    SpecialCharacterManager::Instance().IncrementCharacterCount(_configData.CharacterId);
}

// The agent is set up only if a floor node was found. Callers of GetPathAgent therefore have to
// expect null.
void CheaterCharacter::PlaceOnFloor() {
    if (PlaceOnRandomFloorNode(Object()))
        EnsureFloorPathAgent(Object(), _pathAgent, _settings.WalkSpeed);
}

Animator* CheaterCharacter::GetAnimator() const {
    return _body ? _body->GetAnimator() : nullptr;
}

void CheaterCharacter::SetTrigger(std::string_view name) const {
    if (Animator* animator = GetAnimator())
        animator->SetTrigger(name);
}

void CheaterCharacter::SetFloat(std::string_view name, float value) const {
    if (Animator* animator = GetAnimator())
        animator->SetFloat(name, value);
}

void CheaterCharacter::Update() {
    if (!_isInteractable)
        return;
    // The time runs down only while he can be clicked, so a catch stops it. IsWonderTimeOver reads
    // it and succeeds from 0 downwards.
    _wonderSeconds -= Time::Delta();
    const Vec2 position = Position();
    // Worked out from the ground he really covered, not from the agent's set speed, so the walk
    // animation follows his actual movement.
    const Vec2 velocity = VelocityBetween(_lastPosition, position, Time::Delta());
    _lastPosition = position;
    if (GetPathAgent())
        _motion.Walk(GetAnimator(), velocity, _settings.MovementThreshold, Time::Delta());
}

void CheaterCharacter::OnClicked() {
    if (!_isInteractable)
        return;
    // Cleared before anything else, so that a second click during the reward delay returns above
    // and cannot start a second payout.
    _isInteractable = false;
    // The tree gets the event while its runner is still enabled; Dispose switches the runner off
    // later.
    if (_treeRunner)
        _treeRunner->Tree().Send("PlayerInteraction");
    OnCaught();
    if (_autoCoinCollector)
        _autoCoinCollector->SetCollecting(false);
    if (PathAgent* agent = GetPathAgent())
        agent->Stop();
    _motion.Stand(GetAnimator());
    // Not awaited: the click returns at once and the payout follows after RewardSpawnDelay.
    Start(BeCaught());
}

Task<> CheaterCharacter::BeCaught() {
    // Carries the failure out of the handler: an interrupted wait pays nothing, but he is still
    // disposed of below.
    bool interrupted = false;
    try {
        co_await AsyncWaitHelper::WaitForSeconds(_settings.RewardSpawnDelay);
    } catch (const std::exception& error) {
        VLog::LogWarning(
            fmt::format("CheaterCharacter '{}' OnClicked await interrupted: {}", Object().Name(), error.what()));
        interrupted = true;
    }
    // A reboot or a reset in the meantime took him away first, and gave nothing.
    if (_isDisposed || !IsAlive())
        co_return;
    if (!interrupted)
        SpawnRewards();
    Dispose();
}

// Pays in two ways: the configured reward falls as coins that the player still has to pick up,
// while the stolen sum goes straight to the currency.
void CheaterCharacter::SpawnRewards() {
    // Where he was caught, unless that lies behind the HUD or past the edge of the screen: what he hands back is to be
    // seen and picked up. The reach takes in the scatter, a coin's own size and the label rising over it.
    constexpr float kCoinAndLabelReach = 0.45f;
    // The margin is the scatter plus the fixed reach: a SpreadOffsetMultiplier of 0.5 keeps the
    // point 0.95 away from what covers it.
    const Vec2 position =
        OpenView::Now().NearestOpenPoint(Position(), _settings.SpreadOffsetMultiplier + kCoinAndLabelReach);
    CoinsManager& coins = CoinsManager::Instance();
    // The trait is optional; without it no coins fall, but the stolen sum is still returned.
    if (const auto* reward = _configData.GetTrait<InteractionRewardTrait>()) {
        // The amount comes back as runs of one coin kind each. Runs of 2 and 3 coins make five
        // spawns, each with its own random offset.
        for (const CoinRun& run : coins.GetCoinAssetsToSpawnByAmount(CoinType::Gold, reward->RewardAmount))
            for (Money coin = 0; coin < run.Count; ++coin)
                coins.SpawnCoinByRef(*run.Kind,
                                     position + Random::InsideUnitCircle() * _settings.SpreadOffsetMultiplier);
    }
    const Money stolen = _autoCoinCollector ? _autoCoinCollector->CollectedCoinAmount() : 0;
    // A thief caught empty-handed shows no feedback and books no zero amount.
    if (stolen > 0) {
        coins.SpawnCollectFeedback(CoinType::Gold, stolen, position);
        // At face value: the collect multipliers were never earned on these.
        CurrencyManager::Instance().AddCurrency(CoinType::Gold, stolen, "CheaterCaught", "n/a", true);
    }
}

// Reached from the Disappear task. If it runs during the reward delay, BeCaught finds him disposed
// of and pays nothing.
void CheaterCharacter::StartToDisappear() {
    _isInteractable = false;
    if (_autoCoinCollector)
        _autoCoinCollector->SetCollecting(false);
    // Raised before Dispose, while he is still active and in place, because the escape effect
    // reads his position.
    OnEscaped();
    Dispose();
}

// May be called more than once; only the first call since Initialize does anything.
void CheaterCharacter::Dispose() {
    if (_isDisposed)
        return;
    _isInteractable = false;
    // Set before the steps below, so that a call coming back in from one of them returns at the
    // guard.
    _isDisposed = true;
    // An exception skips the remaining steps in this block, but he is still hidden and destroyed
    // afterwards.
    try {
        // TryInstance here, where Initialize used Instance: he may be disposed of when the
        // registry no longer exists, and the step is then left out.
        if (auto* reboot = RebootListenerRegistry::TryInstance())
            reboot->UnregisterResettableComponent(*this);
        if (auto* spawner = SpecialCharacterManager::TryInstance())
            spawner->DecrementCharacterCount(_configData.CharacterId);
        if (_autoCoinCollector)
            _autoCoinCollector->SetCollecting(false);
        if (auto* sorting = SortingOrderManager::TryInstance())
            sorting->TryToRemoveDynamicSorting(this);
        if (_treeRunner)
            _treeRunner->SetEnabled(false);
        if (PathAgent* agent = GetPathAgent())
            agent->Stop();
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Failed while disposing cheater '{}': {}", Object().Name(), error.what()));
    }
    Object().SetActive(false);
    ScheduleDestruction();
}

void CheaterCharacter::ScheduleDestruction() {
    // Sets the flag and tests its old value in one go, so only the first call starts the timer.
    if (std::exchange(_isDestroyScheduled, true))
        return;
    // The lambda captures nothing on purpose. Its closure is gone once this statement ends, while
    // the coroutine lives on, so the handle and the delay are passed as parameters, which the
    // coroutine keeps. A negative DisposeDelay counts as 0.
    Start([](Handle<SceneObject> object, float seconds) -> Task<> {
        co_await Delay(seconds);
        // The object may have been destroyed by someone else during the wait.
        if (object)
            object->Destroy();
    }(Handle<SceneObject>(Object()), std::max(0.f, _settings.DisposeDelay)));
}

void CheaterCharacter::UpdateSortingOrder(int sortingOrder) {
    if (_body)
        _body->SetSortingOrder(sortingOrder);
}

SceneObject& BuildCheater(SceneObject& parent) {
    // The listeners below capture these settings by reference, so the loaded data must outlive the
    // cheater.
    const CheaterSettings& settings = LoadData<CheaterSettings>("special_cheater");
    SceneObject& root = parent.AddChild("Cheater");
    // Body, collector and tree runner all come before CheaterCharacter, whose constructor looks
    // them up.
    BuildGamblerBody(root, "cheater");
    root.Add<CircleCollider>(settings.ClickRadius, settings.ClickOffset, kCharacterLayer);
    auto& detector = root.Add<RangeDetector>(settings.StealRadius);
    // Limits detection to the coin layer and to objects with a Coin; TrySteal then sorts out the
    // ones that are not Gold.
    detector.SetLayers(kCoinLayer);
    detector.RequireComponent<Coin>();
    detector.SetInterval(settings.StealCheckInterval);
    auto& collector = root.Add<CheaterAutoCoinCollector>(detector);
    // Runs once he is started.
    root.Add<BehaviourTreeRunner>(BehaviourTree::LoadAsset(settings.Tree)).SetEnabled(false);
    CheaterCharacter& cheater = root.Add<CheaterCharacter>(settings);
    cheater.Listen(cheater.OnSpawned, [] { PlaySound("special.cheater"); });
    // The body's snatch plays the theft's sound, and its caught look the catch's.
    collector.Listen(collector.OnStole, [&cheater, &settings](Vec2 where, Money) {
        cheater.SetTrigger("Snatch");
        EmitParticles(settings.StealEffect, where, {0.5f, Color::FromRgb(0x4a3a5c)});
    });
    cheater.Listen(cheater.OnEscaped, [&cheater, &settings] {
        PlaySound("special.leave");
        EmitParticles(settings.EscapeEffect, cheater.Position() + Vec2{0.f, 0.6f}, {1.f, Color::FromRgb(0x4a3a5c)});
    });
    return root;
}

namespace {

// Base of the cheater's tasks. Owner and agent are fetched anew on each call, and either may be
// null.
class CheaterTask : public OwnerTask<CheaterCharacter> {
protected:
    CheaterCharacter* Cheater(BehaviourTree& tree) { return OwnerOf(tree); }
    PathAgent* Agent(BehaviourTree& tree) {
        CheaterCharacter* cheater = Cheater(tree);
        return cheater ? cheater->GetPathAgent() : nullptr;
    }
};

// Succeeds at once, after its start.
class CheaterInstantTask : public CheaterTask {
public:
    TaskStatus OnTick(BehaviourTree& /*tree*/) override { return TaskStatus::Success; }
};

class CheaterWaitIdle final : public CheaterInstantTask {
public:
    void OnStart(BehaviourTree& tree) override {
        if (CheaterCharacter* cheater = Cheater(tree))
            cheater->SetTrigger("Idle");
    }
};

class GetCaught final : public CheaterInstantTask {
public:
    // Only the caught look. Payout and removal belong to BeCaught, which runs on its own timer
    // whatever the tree does.
    void OnStart(BehaviourTree& tree) override {
        if (CheaterCharacter* cheater = Cheater(tree)) {
            cheater->SetFloat("Velocity", 0.f);
            cheater->SetTrigger("OnClick");
        }
    }
};

class Disappear final : public CheaterInstantTask {
public:
    void OnStart(BehaviourTree& tree) override {
        if (CheaterCharacter* cheater = Cheater(tree))
            cheater->StartToDisappear();
    }
};

class CheaterStopMoving final : public CheaterInstantTask {
public:
    void OnStart(BehaviourTree& tree) override {
        if (PathAgent* agent = Agent(tree))
            agent->Stop();
    }
};

class PickRandomSpotAndGo final : public CheaterTask {
public:
    void OnStart(BehaviourTree& tree) override {
        PathAgent* agent = Agent(tree);
        if (!agent)
            return;
        if (const GraphNode* node = GraphNodeUtility::GetRandomWalkableNode())
            agent->SetDestination(node->Position);
    }
    // Without an agent this succeeds at once, so the tree moves on instead of waiting for a walk
    // that cannot start.
    TaskStatus OnTick(BehaviourTree& tree) override {
        const PathAgent* agent = Agent(tree);
        return agent && agent->HasDestination() ? TaskStatus::Running : TaskStatus::Success;
    }
};

// Walks to a random Gold coin; fails once it is gone, whoever took it, and the tree chooses again.
class SeekCoin final : public CheaterTask {
public:
    void OnStart(BehaviourTree& tree) override {
        // Cleared first, so that a start that returns early makes OnTick fail instead of following
        // the coin of an earlier run.
        _targetCoin = {};
        PathAgent* agent = Agent(tree);
        const CoinsManager* coins = CoinsManager::TryInstance();
        if (!agent || !coins)
            return;
        const std::vector<Handle<Coin>> gold = coins->GetActiveCoins(CoinType::Gold);
        if (gold.empty())
            return;
        // The upper bound must be exclusive: with 3 coins the index is 0, 1 or 2. The empty list
        // was turned away above.
        _targetCoin = gold[static_cast<std::size_t>(Random::Range(0, static_cast<int>(gold.size())))];
        // Coins come to rest against the machines, where nobody walks: the nearest free spot is within reach.
        const GraphNode* node = GraphNodeUtility::GetNearestWalkableNode(_targetCoin->Position());
        // Falls back to the coin's own position when no walkable node is found.
        agent->SetDestination(node ? node->Position : _targetCoin->Position());
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        const PathAgent* agent = Agent(tree);
        // Coins are pooled: the handle empties when its coin leaves the floor, and the coin's own answer covers the
        // moment between a collect and its leaving.
        if (!_targetCoin || !_targetCoin->IsInteractable() || !agent)
            return TaskStatus::Failure;
        // Success means only that the walk ended with the coin still there. Taking it remains the
        // collector's work.
        return agent->HasDestination() ? TaskStatus::Running : TaskStatus::Success;
    }

private:
    Handle<Coin> _targetCoin;
};

class IsWonderTimeOver final : public CheaterTask {
public:
    bool IsCondition() const override { return true; }
    TaskStatus OnTick(BehaviourTree& tree) override {
        const CheaterCharacter* cheater = Cheater(tree);
        // Fails without an owner, so a tree that has lost its cheater never counts his time as
        // over.
        return cheater && cheater->WonderSeconds() <= 0.f ? TaskStatus::Success : TaskStatus::Failure;
    }
};

// Each tree node gets an instance of its own, which SeekCoin needs because it remembers its coin
// between ticks. The node's data is ignored, as these tasks have no settings.
template <class T>
void RegisterTask(std::string name) {
    BehaviourRegistry::Global().Register(std::move(name), [](const DataNode&) { return std::make_unique<T>(); });
}

} // namespace

// The strings are the names under which tree data asks for the tasks, so renaming one means
// changing the trees that use it.
void RegisterCheaterTasks() {
    RegisterTask<CheaterWaitIdle>("CheaterWaitIdle");
    RegisterTask<GetCaught>("GetCaught");
    RegisterTask<Disappear>("Disappear");
    RegisterTask<CheaterStopMoving>("CheaterStopMoving");
    RegisterTask<PickRandomSpotAndGo>("PickRandomSpotAndGo");
    RegisterTask<SeekCoin>("SeekCoin");
    RegisterTask<IsWonderTimeOver>("IsWonderTimeOver");
}

} // namespace velmora
