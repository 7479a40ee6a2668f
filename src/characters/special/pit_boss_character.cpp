/*
 * Runs the pit boss from template to removal: BuildPitBoss assembles him, Initialize puts him on
 * the floor and starts his behaviour tree, and Dispose takes him off again. The tree steers him
 * through the small tasks at the bottom, which change his state or give his path agent a
 * destination, while Update turns his actual movement into animation. The aura works apart from
 * that, driven by the detector's events. Order matters in both places: parts are added before the
 * character that looks them up, and he is placed before the tree runs.
 */
#include "characters/special/pit_boss_character.hpp"

#include "characters/body/gambler_body.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/sorting/sorting_order_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "economy/floor_layers.hpp"
#include "economy/machines/slot_machine.hpp"
#include "engine/animation/animator.hpp"
#include "engine/behaviour/behaviour_tree_runner.hpp"
#include "engine/behaviour/owner_task.hpp"
#include "engine/data/data_node.hpp"
#include "engine/detection/detector.hpp"
#include "engine/math/random.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/time.hpp"

namespace velmora {

// Checks a member only when the data names it, so that a problem is reported on the node that
// holds it. An AuraCheckInterval of 0 fails, while a JackpotChanceIncrease of 0 passes and gives
// an aura that adds nothing.
void PitBossSettings::Validate(const DataNode& node) const {
    // Members left out keep their defaults.
    const auto check = [&node](std::string_view member, bool valid, std::string_view problem) {
        if (const auto found = node.Find(member))
            found->Require(valid, problem);
    };
    check("WalkSpeed", WalkSpeed > 0.f, "must be above 0");
    check("AuraRadius", AuraRadius > 0.f, "must be above 0");
    check("AuraCheckInterval", AuraCheckInterval > 0.f, "must be above 0");
    check("JackpotChanceIncrease", JackpotChanceIncrease >= 0.f, "must be 0 or above");
    check("ClickRadius", ClickRadius > 0.f, "must be above 0");
    check("DisposeDelay", DisposeDelay >= 0.f, "must be 0 or above");
}

namespace {

// The detector may report a part below the machine, so the machine is looked up through the
// parents.
SlotMachine* MachineOf(SceneObject& object) {
    return object.GetInParents<SlotMachine>();
}

// Destroys the object after the delay; a task of the object itself, so that it goes with it either way.
Task<> DestroyAfter(Handle<SceneObject> object, float seconds) {
    co_await Delay(seconds);
    // Asked again after the wait, since the object may have gone in the meantime.
    if (object)
        object->Destroy();
}

} // namespace

PitBossAuraEffectController::PitBossAuraEffectController(SceneObject& object, Detector& detector,
                                                         float jackpotChanceIncrease)
    : Component(object), _detector(detector), _jackpotChanceIncrease(jackpotChanceIncrease) {
    Listen(detector.OnDetected, [this](SceneObject& found) { OnEntered(found); });
    Listen(detector.OnLost, [this](SceneObject& found) { OnLeft(found); });
}

bool PitBossAuraEffectController::IsBoosting(const SlotMachine& machine) const {
    return std::ranges::any_of(_machines,
                               [&machine](const Handle<SlotMachine>& held) { return held.Get() == &machine; });
}

// A machine destroyed inside the aura leaves an empty handle in the list until the next OnEntered
// or OnLeft that changes it, so those are skipped here.
std::vector<SlotMachine*> PitBossAuraEffectController::AuraEffectedMachines() const {
    std::vector<SlotMachine*> machines;
    for (const Handle<SlotMachine>& machine : _machines)
        if (machine)
            machines.push_back(machine.Get());
    return machines;
}

// A machine gets the bonus once, however many of its objects are detected. With the default
// increase of 2, a second hit on a machine already held returns at IsBoosting, and the sum added
// stays 2.
void PitBossAuraEffectController::OnEntered(SceneObject& object) {
    SlotMachine* machine = _isActive ? MachineOf(object) : nullptr;
    if (!machine || IsBoosting(*machine))
        return;
    std::erase_if(_machines, [](const Handle<SlotMachine>& held) { return !held; });
    _machines.emplace_back(*machine);
    machine->AddOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, _jackpotChanceIncrease);
}

// Takes off exactly what OnEntered added: the amount is set in the constructor and not changed
// afterwards, and a machine that is not in the list is left alone. List and bonus have to change
// together.
void PitBossAuraEffectController::OnLeft(SceneObject& object) {
    SlotMachine* machine = _isActive ? MachineOf(object) : nullptr;
    if (!machine || !IsBoosting(*machine))
        return;
    std::erase_if(_machines, [machine](const Handle<SlotMachine>& held) { return !held || held.Get() == machine; });
    machine->RemoveOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, _jackpotChanceIncrease);
}

// Looks his parts up once, so the body, tree runner and aura controller must already be on the
// object; one added later would stay null here. The settings are held by reference and have to
// outlive him.
PitBossCharacter::PitBossCharacter(SceneObject& object, const PitBossSettings& settings)
    : Component(object), _settings(settings), _body(object.GetInChildren<GamblerBody>()),
      _treeRunner(object.Get<BehaviourTreeRunner>()), _auraEffectController(object.Get<PitBossAuraEffectController>()),
      _pathAgent(object.Get<PathAgent>()) {}

void PitBossCharacter::Initialize(const SpecialCharacterConfigData& config) {
    _configData = config;
    if (auto* sorting = SortingOrderManager::TryInstance())
        sorting->TryToAddDynamicSorting(this);
    OnSpawned();
    // He is constructed as Idle, so this counts as a change of state and fires OnIdleEnd on
    // spawning too.
    SetState(PitBossState::Walking);
    PlaceOnFloor();
    // Taken after he is placed; otherwise the next Update would measure the jump to his first node
    // as speed.
    _lastPosition = Position();
    if (_treeRunner)
        _treeRunner->SetEnabled(true);
    SpecialCharacterManager::Instance().IncrementCharacterCount(_configData.CharacterId);
}

// Without a floor node no path agent is set up here, which is why the other methods test
// GetPathAgent before they use it.
void PitBossCharacter::PlaceOnFloor() {
    if (PlaceOnRandomFloorNode(Object()))
        EnsureFloorPathAgent(Object(), _pathAgent, _settings.WalkSpeed);
}

PathAgent* PitBossCharacter::GetPathAgent() const {
    return _pathAgent.Get();
}

Animator* PitBossCharacter::GetAnimator() const {
    return _body ? _body->GetAnimator() : nullptr;
}

void PitBossCharacter::SetTrigger(std::string_view name) const {
    if (Animator* animator = GetAnimator())
        animator->SetTrigger(name);
}

void PitBossCharacter::SetFloat(std::string_view name, float value) const {
    if (Animator* animator = GetAnimator())
        animator->SetFloat(name, value);
}

// Setting the current state again does nothing, so the idle events mark real changes. _state is
// written last: listeners of OnIdleStart and OnIdleEnd still read the old value from State().
void PitBossCharacter::SetState(PitBossState state) {
    if (state == _state)
        return;
    if (state == PitBossState::Walking) {
        OnIdleEnd();
        _isInteractable = true;
    } else {
        OnIdleStart();
        _isInteractable = false;
        if (PathAgent* agent = GetPathAgent())
            agent->Stop();
    }
    _state = state;
}

void PitBossCharacter::OnClicked() {
    if (_isDisposed)
        return;
    // Cleared here as well, because SetState returns early when he is already Idle.
    _isInteractable = false;
    if (_treeRunner)
        _treeRunner->Tree().Send("PlayerInteraction");
    OnClick();
    SetState(PitBossState::Idle);
}

void PitBossCharacter::Update() {
    const Vec2 position = Position();
    // Speed comes from the ground covered since the last frame, not from the agent. The last
    // position is kept up while he stands too, so the first walking frame measures one frame of
    // movement.
    const Vec2 velocity = VelocityBetween(_lastPosition, position, Time::Delta());
    _lastPosition = position;
    if (_state == PitBossState::Walking && GetPathAgent())
        _motion.Walk(GetAnimator(), velocity, _settings.MovementThreshold, Time::Delta());
    else
        _motion.Stand(GetAnimator());
}

void PitBossCharacter::UpdateSortingOrder(int sortingOrder) {
    if (_body)
        _body->SetSortingOrder(sortingOrder);
}

void PitBossCharacter::Dispose() {
    // The flag is swapped first, so a second call, such as a reset during the delay, neither
    // lowers the count again nor starts another destruction.
    if (std::exchange(_isDisposed, true))
        return;
    if (auto* sorting = SortingOrderManager::TryInstance())
        sorting->TryToRemoveDynamicSorting(this);
    // The count drops now, while the object stays for DisposeDelay seconds, so a successor may
    // appear before he is out of the scene.
    if (auto* spawner = SpecialCharacterManager::TryInstance())
        spawner->DecrementCharacterCount(_configData.CharacterId);
    _isInteractable = false;
    if (_auraEffectController)
        _auraEffectController->Dispose();
    if (SceneObject* aura = Object().Find("Aura"))
        aura->SetActive(false);
    // The tree stops before the agent does, so that no task can give the agent a new destination
    // afterwards.
    if (_treeRunner) {
        _treeRunner->Tree().Stop();
        _treeRunner->SetEnabled(false);
    }
    if (PathAgent* agent = GetPathAgent())
        agent->Stop();
    Start(DestroyAfter(Handle<SceneObject>(Object()), _settings.DisposeDelay));
}

SceneObject& BuildPitBoss(SceneObject& parent) {
    const PitBossSettings& settings = LoadData<PitBossSettings>("special_pit_boss");
    SceneObject& root = parent.AddChild("PitBoss");
    GamblerBody& body = BuildGamblerBody(root, "pit_boss");
    if (SceneObject* aura = body.Object().Find("Aura"))
        aura->SetActive(true);
    root.Add<CircleCollider>(settings.ClickRadius, settings.ClickOffset, kCharacterLayer);
    auto& detector = root.Add<RangeDetector>(settings.AuraRadius);
    detector.SetLayers(kMachineLayer | kCoinBarrierLayer);
    // Coin barriers are in the layer mask too; what passes is an object with a machine among its
    // parents, the same lookup the aura controller makes through MachineOf.
    detector.SetFilter([](const SceneObject& found) { return found.GetInParents<SlotMachine>() != nullptr; });
    detector.SetInterval(settings.AuraCheckInterval);
    root.Add<PitBossAuraEffectController>(detector, settings.JackpotChanceIncrease);
    // Runs once he is started.
    root.Add<BehaviourTreeRunner>(BehaviourTree::LoadAsset(settings.Tree)).SetEnabled(false);
    // Added last, since his constructor looks up the body, the tree runner and the aura
    // controller.
    PitBossCharacter& boss = root.Add<PitBossCharacter>(settings);
    boss.Listen(boss.OnSpawned, [] { PlaySound("special.pit_boss"); });
    // The body's own poke plays its sound.
    boss.Listen(boss.OnClick, [&boss] { boss.SetTrigger("Poked"); });
    return root;
}

} // namespace velmora

namespace velmora {
namespace {

class PitBossTask : public OwnerTask<PitBossCharacter> {
protected:
    PitBossCharacter* Boss(BehaviourTree& tree) { return OwnerOf(tree); }
};

// Does not hold the tree up: it fires the Idle trigger and succeeds on its first tick.
class PitBossWaitIdle final : public PitBossTask {
public:
    void OnStart(BehaviourTree& tree) override {
        if (PitBossCharacter* boss = Boss(tree))
            boss->SetTrigger("Idle");
    }
    TaskStatus OnTick(BehaviourTree& /*tree*/) override { return TaskStatus::Success; }
};

class SetPitBossState final : public PitBossTask {
public:
    explicit SetPitBossState(const DataNode& params) : _newState(params.Get<PitBossState>("NewState")) {}
    void OnStart(BehaviourTree& tree) override {
        if (PitBossCharacter* boss = Boss(tree))
            boss->SetState(_newState);
    }
    TaskStatus OnTick(BehaviourTree& /*tree*/) override { return TaskStatus::Success; }

private:
    PitBossState _newState;
};

// OnStart picks one target, and OnTick keeps the tree here while the agent has a destination.
// Without a boss or an agent it succeeds at once, so the tree can go on.
class SetPitBossTargetPoint final : public PitBossTask {
public:
    void OnStart(BehaviourTree& tree) override {
        PitBossCharacter* boss = Boss(tree);
        PathAgent* agent = boss ? boss->GetPathAgent() : nullptr;
        if (!agent)
            return;
        // Without a node the destination stays as it was.
        if (const GraphNode* node = GraphNodeUtility::GetRandomWalkableNode())
            agent->SetDestination(node->Position);
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        const PitBossCharacter* boss = Boss(tree);
        const PathAgent* agent = boss ? boss->GetPathAgent() : nullptr;
        return agent && agent->HasDestination() ? TaskStatus::Running : TaskStatus::Success;
    }
};

// A missing boss gives Failure whichever state is asked for.
class ComparePitBossState final : public PitBossTask {
public:
    explicit ComparePitBossState(const DataNode& params) : _compareTo(params.Get<PitBossState>("CompareTo")) {}
    bool IsCondition() const override { return true; }
    TaskStatus OnTick(BehaviourTree& tree) override {
        const PitBossCharacter* boss = Boss(tree);
        return boss && boss->State() == _compareTo ? TaskStatus::Success : TaskStatus::Failure;
    }

private:
    PitBossState _compareTo;
};

} // namespace

// Tree data refers to the tasks by these names, so renaming one means changing the tree as well.
void RegisterPitBossTasks() {
    BehaviourRegistry& registry = BehaviourRegistry::Global();
    registry.Register("PitBossWaitIdle", [](const DataNode&) { return std::make_unique<PitBossWaitIdle>(); });
    registry.Register("SetPitBossState",
                      [](const DataNode& params) { return std::make_unique<SetPitBossState>(params); });
    registry.Register("SetPitBossTargetPoint",
                      [](const DataNode&) { return std::make_unique<SetPitBossTargetPoint>(); });
    registry.Register("ComparePitBossState",
                      [](const DataNode& params) { return std::make_unique<ComparePitBossState>(params); });
}

} // namespace velmora
