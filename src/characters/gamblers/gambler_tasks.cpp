/*
 * Supplies the leaves of a gambler's behaviour tree: conditions that read the gambler and the
 * managers, and actions that walk, spin, animate and lie down. RegisterGamblerTasks stores a
 * factory for each under a name, and parameters are checked when a factory builds its task. The
 * tree then drives the task through OnStart, OnTick and, when it is cut short, OnAbort. Tasks hand
 * results on through the gambler (target machine, spin count, rest spot) and the blackboard, not
 * directly to one another. PickSlotMachine chooses the target that the walking, spinning and
 * distance tasks rely on.
 */
#include "characters/gamblers/gambler_tasks.hpp"

#include "characters/gamblers/floor_walk_graph.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/graph_node_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/behaviour/owner_task.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/random.hpp"
#include "engine/pathfinding/path_agent.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace velmora {
namespace {

// Every task reads its parameters from "Params", an object, and names a stray one as a typo.
void AllowOnly(const DataNode& params, std::initializer_list<std::string_view> names) {
    // A node without parameters passes here even for a task that needs some; RequiredParam is what
    // rejects it. Call this first in a constructor, so that a misspelt name is reported as such
    // and not as a missing one.
    if (params.IsNull())
        return;
    params.Require(params.IsObject(), "expected an object");
    for (const auto& [field, value] : params.Members())
        if (std::find(names.begin(), names.end(), field) == names.end())
            value.Fail("is not a parameter of this task");
}

// Gives the fallback both when the node has no parameter object and when the object lacks this
// name.
template <class T>
T Param(const DataNode& params, std::string_view name, T fallback) {
    return params.IsObject() ? params.Get<T>(name, fallback) : fallback;
}

template <class T>
T RequiredParam(const DataNode& params, std::string_view name) {
    params.Require(params.IsObject(), "needs its parameters");
    return params.Get<T>(name);
}

// Pooled trees move from gambler to gambler.
class GamblerTask : public OwnerTask<GamblerCharacter> {
protected:
    // Can be null, so callers test it at each use. Do not keep the pointer in a field: the same
    // task object serves another gambler once its tree is lent again.
    GamblerCharacter* Gambler(BehaviourTree& tree) { return OwnerOf(tree); }
};

class GamblerAction : public GamblerTask {
public:
    // Success does not depend on OnStart having found a gambler, so a sequence carries on past the
    // action either way.
    TaskStatus OnTick(BehaviourTree& /*tree*/) override { return TaskStatus::Success; }
};

class GamblerConditional : public GamblerTask {
public:
    bool IsCondition() const override { return true; }
    TaskStatus OnTick(BehaviourTree& tree) override {
        // Without a gambler the answer is Failure and Test is not called, so a Test may use its
        // gambler unchecked.
        GamblerCharacter* gambler = Gambler(tree);
        return gambler && Test(*gambler, tree) ? TaskStatus::Success : TaskStatus::Failure;
    }

protected:
    virtual bool Test(GamblerCharacter& gambler, BehaviourTree& tree) = 0;
};

TaskStatus Succeeds(bool success) {
    return success ? TaskStatus::Success : TaskStatus::Failure;
}

// Actions that act once, at their start, and succeed.

class ChangeState final : public GamblerAction {
public:
    explicit ChangeState(const DataNode& params) {
        AllowOnly(params, {"NewState"});
        // There is no default state: a node that leaves it out is refused when the task is built,
        // not during play.
        _state = RequiredParam<GamblerState>(params, "NewState");
    }
    void OnStart(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree))
            gambler->SetState(_state);
    }

private:
    GamblerState _state{};
};

// Only switches the boost on; no task here switches it off. The manager's value starts at 0, which
// leaves the gambler untouched until a positive one is set.
class CheckForSpeedBoost final : public GamblerAction {
public:
    void OnStart(BehaviourTree& tree) override {
        const GamblerManager* manager = GamblerManager::TryInstance();
        if (GamblerCharacter* gambler = Gambler(tree); gambler && manager && manager->GetWakeUpSpeedBoost() > 0.f)
            gambler->SetMovementBoostActiveness(true);
    }
};

// Lets go of the machine after play. With the target null, PickSlotMachine no longer counts it as
// taken on this gambler's account. Clearing the count lets HasReachedTargetSpinCount begin afresh
// at the next machine, and resetting the trigger keeps an unused one from starting a spin
// animation later.
class CleanTargetMachine final : public GamblerAction {
public:
    void OnStart(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree)) {
            gambler->ResetAnimKey("Spin");
            gambler->ClearSpinCount();
            gambler->SetTargetMachine(nullptr);
        }
    }
};

class SetGamblerAnimBool final : public GamblerAction {
public:
    explicit SetGamblerAnimBool(const DataNode& params) {
        AllowOnly(params, {"m_BoolParameterName", "m_BoolValue"});
        _name = RequiredParam<std::string>(params, "m_BoolParameterName");
        // A node that gives just the name switches the bool off.
        _value = Param(params, "m_BoolValue", false);
    }
    void OnStart(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree))
            gambler->SetAnimBool(_name, _value);
    }

private:
    std::string _name;
    bool _value = false;
};

class SetGamblerAnimFloat final : public GamblerAction {
public:
    explicit SetGamblerAnimFloat(const DataNode& params) {
        AllowOnly(params, {"m_FloatParameterName", "m_FloatValue"});
        _name = RequiredParam<std::string>(params, "m_FloatParameterName");
        // Left out, the value is 0, so a node with just a name zeroes the parameter.
        _value = Param(params, "m_FloatValue", 0.f);
    }
    void OnStart(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree))
            gambler->SetAnimFloat(_name, _value);
    }

private:
    std::string _name;
    float _value = 0.f;
};

// The agent of an object on the blackboard.
class StopMoving final : public GamblerAction {
public:
    explicit StopMoving(const DataNode& params) {
        AllowOnly(params, {"AgentVariable"});
        _key = RequiredParam<std::string>(params, "AgentVariable");
    }
    // Settles the key's type beforehand, so that OnStart can read it as an object handle without a
    // test. Has comes first, so the type is asked only of a key that exists.
    void Validate(const Blackboard& board) const override {
        if (!board.Has(_key) || !std::holds_alternative<Handle<SceneObject>>(board.Find(_key)))
            throw std::logic_error("StopMoving: '" + _key + "' is not an object on the blackboard");
    }
    void OnStart(BehaviourTree& tree) override {
        // An empty handle or an object without an agent stops nothing, and the task still
        // succeeds. The object need not be the gambler; StopMovingGambler is the one that goes to
        // the tree's owner.
        if (SceneObject* object = tree.Board().Get<Handle<SceneObject>>(_key).Get())
            if (PathAgent* agent = object->Get<PathAgent>())
                agent->Stop();
    }

private:
    std::string _key;
};

class StopMovingGambler final : public GamblerAction {
public:
    void OnStart(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree))
            gambler->Agent().Stop();
    }
};

// Walks to the machine's stand point and steps onto it exactly; fails once the machine is gone.
class MoveTowardsMachine final : public GamblerTask {
public:
    // The longest gap closed by gliding straight to the stand point. A larger one means that the
    // path ended elsewhere, and the gambler is not slid across the floor.
    static constexpr float kArrivalGlide = 0.8f;
    // How far the stand point must shift from the last destination before a new path is asked for.
    static constexpr float kReplanDistance = 0.3f;

    void OnStart(BehaviourTree& tree) override {
        GamblerCharacter* gambler = Gambler(tree);
        if (!gambler)
            return;
        gambler->SetState(GamblerState::Traversing);
        if (const SlotMachine* machine = gambler->TargetMachine()) {
            // Records what the agent was last told, not where the gambler is; OnTick compares the
            // stand point with it.
            _destination = machine->GamblerStandPoint();
            gambler->Agent().SetDestination(_destination);
        }
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        GamblerCharacter* gambler = Gambler(tree);
        const SlotMachine* machine = gambler ? gambler->TargetMachine() : nullptr;
        // The target is read again at each tick because it can be lost during the walk. The agent
        // is stopped, or it would go on to the old place.
        if (!machine) {
            if (gambler)
                gambler->Agent().Stop();
            return TaskStatus::Failure;
        }
        PathAgent& agent = gambler->Agent();
        const Vec2 stand = machine->GamblerStandPoint();
        // Put down elsewhere: told once, the agent searches once. While it is carried it is followed nowhere.
        if (machine->IsInteractable() && Distance(stand, _destination) > kReplanDistance) {
            // Storing the new place keeps it to one search a move: a machine shifted by 2 units
            // passes the 0.3 test once, and at the next tick its distance from _destination is 0.
            _destination = stand;
            agent.SetDestination(stand);
        }
        if (agent.HasDestination())
            return TaskStatus::Running;
        // The grid ends at a node's centre; the last step is onto the stand point itself.
        const Vec2 position = gambler->Position();
        // Success means that the walk is over, not that the gambler stands at the machine. With
        // 0.5 left it glides, with 0.005 it has arrived, and with 2 left it stays where the path
        // ended. CanISpinTheMachine and IsMachineFar are the tests for being close.
        const float left = Distance(position, stand);
        if (left <= 0.01f || left > kArrivalGlide)
            return TaskStatus::Success;
        // At speed 2 and a frame of 0.02 s the step is 0.04, so with 0.5 left it covers 0.08 of
        // the gap. A step as long as the gap lands exactly on the stand point instead of
        // overshooting, and the next tick finds 0 left and succeeds.
        const float step = agent.Speed * Time::Delta();
        gambler->Object().SetPosition(step >= left ? stand : position + (stand - position) * (step / left));
        return TaskStatus::Running;
    }
    void OnAbort(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree))
            gambler->Agent().Stop();
    }

private:
    Vec2 _destination;
};

// Plays the target once and waits for the spin's end, or for the machine to be picked up.
class SpinMachine final : public GamblerTask {
public:
    void OnStart(BehaviourTree& tree) override {
        // One task object serves spin after spin, so the last run's flag and subscriptions go
        // before anything can return early. With no gambler or machine, _machine then stays empty
        // and OnTick fails.
        _done = false;
        Unsubscribe();
        GamblerCharacter* gambler = Gambler(tree);
        if (!gambler)
            return;
        gambler->SetState(GamblerState::Spinning);
        SlotMachine* machine = gambler->TargetMachine();
        if (!machine)
            return;
        _machine = Handle<SlotMachine>(*machine);
        // Both subscriptions are made before the spin begins, so that an end or a pick-up
        // announced during SpinCurrentMachine is caught too. The callbacks only raise the flag;
        // OnTick unsubscribes, so that no subscription is dropped from inside its own event.
        _spinEnded = machine->OnSpinEnded.Subscribe([this](SlotOutcomeType) { _done = true; });
        _stateChanged = machine->OnMachineStateChanged.Subscribe([this](SlotMachineMode mode) {
            if (mode == SlotMachineMode::Remodelling)
                _done = true;
        });
        gambler->SpinCurrentMachine();
    }
    TaskStatus OnTick(BehaviourTree& /*tree*/) override {
        // Asked before the machine's state, because a machine whose spin has ended may no longer
        // report IsSpinning, and the checks below would then turn a finished spin into a failure.
        // A pick-up counts as Success as well.
        if (_done) {
            Unsubscribe();
            return TaskStatus::Success;
        }
        const SlotMachine* machine = _machine.Get();
        // Gone, sold or refused: nothing will end this spin.
        if (!machine || machine->IsDisposed() || !machine->IsSpinning()) {
            Unsubscribe();
            return TaskStatus::Failure;
        }
        return TaskStatus::Running;
    }
    void OnAbort(BehaviourTree& /*tree*/) override { Unsubscribe(); }

private:
    // From the machine it subscribed to, whatever has become of the gambler's target since.
    void Unsubscribe() {
        _spinEnded.Reset();
        _stateChanged.Reset();
        _machine.Reset();
    }

    Handle<SlotMachine> _machine;
    Subscription _spinEnded;
    Subscription _stateChanged;
    bool _done = false;
};

// Sets a trigger and, when asked to, waits until the animation it starts has played that far.
class TriggerGamblerAnimKey final : public GamblerTask {
public:
    explicit TriggerGamblerAnimKey(const DataNode& params) {
        AllowOnly(params, {"m_TriggerParameterName", "m_WaitForCompletion", "m_WaitPercentage"});
        _name = RequiredParam<std::string>(params, "m_TriggerParameterName");
        _wait = Param(params, "m_WaitForCompletion", false);
        // A fraction in spite of its name: 0.5 waits for half the animation. It is clamped when
        // playback starts, so 50 becomes 1, the end.
        _percentage = Param(params, "m_WaitPercentage", 1.f);
    }
    // A task that does not wait succeeds while Play may still be running, so playback can outlast
    // the node's turn and is ended here.
    ~TriggerGamblerAnimKey() override { _playback.Cancel(); }

    // The trigger is set at the first tick and not here, so a task aborted between the two fires
    // nothing.
    void OnStart(BehaviourTree& /*tree*/) override {
        _started = false;
        *_playing = false;
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        if (!_started) {
            _started = true;
            _playback.Cancel();
            // Each run gets a fresh flag. An earlier Play holds the old one, so nothing it writes
            // can show up in this run.
            _playing = std::make_shared<bool>(false);
            GamblerCharacter* gambler = Gambler(tree);
            _playback = Play(gambler ? Handle<GamblerCharacter>(*gambler) : Handle<GamblerCharacter>(), _name,
                             std::clamp(_percentage, 0.f, 1.f), _playing);
        }
        return _wait && *_playing ? TaskStatus::Running : TaskStatus::Success;
    }
    void OnAbort(BehaviourTree& /*tree*/) override { Finish(); }

private:
    // Cancelling ends the wait only; a trigger already given to the animator is not taken back.
    // The flag is lowered by hand because a cancelled Play does not reach its own last line.
    void Finish() {
        _playback.Cancel();
        *_playing = false;
        _started = false;
    }

    // Static and with its own copies of the handle, name and flag, because it runs across frames
    // while the task's fields change with the next run. The handle is tested after every wait, as
    // the gambler can vanish between frames.
    static Task<> Play(Handle<GamblerCharacter> gambler, std::string name, float target,
                       std::shared_ptr<bool> playing) {
        *playing = true;
        if (!gambler) {
            *playing = false;
            co_return;
        }
        gambler->TriggerAnimKey(name);
        // The animator needs a frame to take up the trigger; read sooner, its progress would still
        // be that of the old state.
        co_await NextFrame();
        // Sits out the blend into the new state, so that NormalizedTime below is that of the
        // triggered animation.
        while (gambler && gambler->GetAnimator() && gambler->GetAnimator()->IsInTransition())
            co_await NextFrame();
        while (gambler) {
            const Animator* animator = gambler->GetAnimator();
            // With a target of 0.6 the wait ends at 60 percent. It also ends when another
            // transition begins, since the animation is then being left and might not get that
            // far.
            if (!animator || animator->NormalizedTime() >= target || animator->IsInTransition())
                break;
            co_await NextFrame();
        }
        *playing = false;
    }

    std::string _name;
    bool _wait = false;
    float _percentage = 1.f;
    bool _started = false;
    std::shared_ptr<bool> _playing = std::make_shared<bool>(false);
    Task<> _playback;
};

// Until the body leaves the state that it was in, or entering, at the start.
class WaitForGamblerAnimState final : public GamblerTask {
public:
    explicit WaitForGamblerAnimState(const DataNode& params) {
        AllowOnly(params, {"m_Layer"});
        _layer = Param(params, "m_Layer", 0);
    }
    void OnStart(BehaviourTree& tree) override {
        GamblerCharacter* gambler = Gambler(tree);
        const Animator* animator = gambler ? gambler->GetAnimator() : nullptr;
        // Kept as a string of its own, because it is compared in later frames, when the animator
        // may have moved on.
        _remembered = animator ? std::string(animator->CurrentState()) : std::string();
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        GamblerCharacter* gambler = Gambler(tree);
        const Animator* animator = gambler ? gambler->GetAnimator() : nullptr;
        // Having no animator counts as done, so that the branch is not held up for good.
        if (!animator)
            return TaskStatus::Success;
        // Names are not compared during a blend, so the wait ends only when the new state is fully
        // entered. A blend that leads back to the remembered state keeps it waiting.
        if (animator->IsInTransition())
            return TaskStatus::Running;
        return animator->CurrentState() != _remembered ? TaskStatus::Success : TaskStatus::Running;
    }

private:
    // The animator has a single layer; the parameter is kept for trees that name one.
    int _layer = 0;
    std::string _remembered;
};

// Walks from one random reachable spot to the next until a higher branch takes over.
class WonderRandomly final : public GamblerTask {
public:
    void OnStart(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree)) {
            gambler->SetState(GamblerState::Traversing);
            PickSpot(*gambler);
        }
    }
    // Does not end by itself, and returns Running even without a gambler. An agent with no
    // destination, because it arrived or because no spot was found last time, gets a new try at
    // each tick.
    TaskStatus OnTick(BehaviourTree& tree) override {
        GamblerCharacter* gambler = Gambler(tree);
        if (gambler && !gambler->Agent().HasDestination())
            PickSpot(*gambler);
        return TaskStatus::Running;
    }
    void OnAbort(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree))
            gambler->Agent().Stop();
    }

private:
    static void PickSpot(GamblerCharacter& gambler) {
        // The draw starts from the node nearest to the agent, so that the spot is one it can reach
        // from there.
        const GraphNode* from = GraphNodeUtility::GetNearestWalkableNode(gambler.Agent().Position());
        if (const GraphNode* spot = GraphNodeUtility::GetRandomWalkableNode(from))
            gambler.Agent().SetDestination(spot->Position);
    }
};

// The room a lying body takes: two sleepers, or a sleeper and a player at a machine, closer than this across, or than
// this up and down (the one in front hides the legs of the one behind), are drawn as one.
constexpr Vec2 kRestRoom{1.1f, 1.5f};
// How far a tired gambler looks for a spot of its own before it settles for the least crowded one.
constexpr float kRestSearchRadius = 6.f;

// Below 1, the two bodies overlap.
float Room(Vec2 a, Vec2 b) {
    // Measures distance in units of kRestRoom, which makes the limit an ellipse: 1.1 apart
    // sideways gives 1, and so does 1.5 up and down. Bodies 0.55 and 0.75 apart on the two axes
    // give the length of (0.5, 0.5), about 0.71, and overlap.
    return ((a - b) / kRestRoom).Length();
}

// Where others lie or are about to, and where players stand to spin.
std::vector<Vec2> TakenPlaces(const GamblerCharacter& gambler) {
    // Built anew for each search, since claims and machines change in between. The gambler itself
    // is left out, or its own earlier claim could push it away from where it stands.
    std::vector<Vec2> taken;
    const auto add = [&](const GamblerCharacter& other) {
        if (&other != &gambler && !other.IsDisposed())
            if (const std::optional<Vec2> spot = other.RestSpot())
                taken.push_back(*spot);
    };
    if (const GamblerManager* manager = GamblerManager::TryInstance())
        for (const Handle<GamblerCharacter>& other : manager->SpawnedGamblers())
            if (other)
                add(*other);
    // Special characters are not listed in SpawnedGamblers, so they are collected from their own
    // parent object.
    if (const SpecialCharacterManager* specials = SpecialCharacterManager::TryInstance())
        for (const GamblerCharacter* other : specials->CharactersParent().GetAllInChildren<GamblerCharacter>())
            add(*other);
    // A stand point counts as taken even while nobody plays there, which keeps sleepers out of the
    // next player's way.
    if (const SlotMachinesManager* registry = SlotMachinesManager::TryInstance())
        for (const Handle<SlotMachine>& machine : registry->SpawnedMachines())
            if (machine && !machine->IsDisposed())
                taken.push_back(machine->GamblerStandPoint());
    return taken;
}

float LeastRoom(Vec2 spot, const std::vector<Vec2>& taken) {
    // With nothing taken the result stays at the largest float, which the callers' test for 1 or
    // more reads as free.
    float least = std::numeric_limits<float>::max();
    for (const Vec2 place : taken)
        least = std::min(least, Room(spot, place));
    return least;
}

// Where it stands, when that is free; else the nearest free spot it can walk to; else the least crowded one.
Vec2 PickSleepingSpot(const GamblerCharacter& gambler) {
    const Vec2 here = gambler.Position();
    const std::vector<Vec2> taken = TakenPlaces(gambler);
    if (LeastRoom(here, taken) >= 1.f)
        return here;
    const FloorWalkGraph* floor = FloorWalkGraph::TryInstance();
    // With no floor graph or no starting node there is nothing to search, and the gambler lies
    // down where it is, overlapping or not.
    const GraphNode* start = floor ? floor->Graph().GetNearest(here, true) : nullptr;
    if (!start)
        return here;
    const GridGraph& graph = floor->Graph();
    // Cells to scan on each side of the start, rounded up: nodes of size 0.5 give 12, a square of
    // 25 by 25 cells. The distance test in the loop trims the square to a circle around the
    // gambler.
    const int reach = static_cast<int>(std::ceil(kRestSearchRadius / graph.NodeSize()));
    const GraphNode* nearestFree = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    // The start node is the first candidate for the least crowded spot, so there is a result even
    // if no other node qualifies.
    const GraphNode* roomiest = start;
    float mostRoom = LeastRoom(start->Position, taken);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const GraphNode* node = graph.NodeAt(start->Cell + Vec2Int{dx, dy});
            // Passes over cells off the grid, blocked nodes and nodes of another area, which the
            // gambler could not walk to from the start.
            if (!node || !node->Walkable || node->Area != start->Area)
                continue;
            const float distance = Distance(node->Position, here);
            if (distance > kRestSearchRadius)
                continue;
            const float room = LeastRoom(node->Position, taken);
            // Two contests in one pass. Among free nodes the nearest wins: room 1.2 at 3 units
            // beats room 2 at 5. The roomiest node matters only when none is free: 0.9 then beats
            // 0.4. Any free node beats the initial largest float, so nearestFree is set as soon as
            // one turns up.
            if (room >= 1.f && distance < nearestDistance) {
                nearestFree = node;
                nearestDistance = distance;
            } else if (room > mostRoom) {
                roomiest = node;
                mostRoom = room;
            }
        }
    return (nearestFree ? nearestFree : roomiest)->Position;
}

// Out of energy, it drags itself to a spot of its own to lie down: off the machines' stand points and clear of every
// other sleeper, so that three sleepers read as three.
class WalkToSleepingSpot final : public GamblerTask {
public:
    void OnStart(BehaviourTree& tree) override {
        GamblerCharacter* gambler = Gambler(tree);
        if (!gambler)
            return;
        const Vec2 spot = PickSleepingSpot(*gambler);
        // Claimed before the walk begins, so that the next gambler to call TakenPlaces finds the
        // spot occupied although nobody lies there yet. Claimed on arrival only, two tired
        // gamblers could head for the same place.
        gambler->ClaimRestSpot(spot);
        // When it already stands on the spot, no path is asked for and its state stays as it was.
        if (Distance(spot, gambler->Position()) > 0.01f) {
            gambler->SetState(GamblerState::Traversing);
            gambler->Agent().SetDestination(spot);
        }
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        GamblerCharacter* gambler = Gambler(tree);
        if (!gambler)
            return TaskStatus::Failure;
        if (gambler->Agent().HasDestination())
            return TaskStatus::Running;
        // Arrived, or held up on the way: it lies where it is, and says so.
        gambler->ClaimRestSpot(gambler->Position());
        return TaskStatus::Success;
    }
    void OnAbort(BehaviourTree& tree) override {
        if (GamblerCharacter* gambler = Gambler(tree))
            gambler->Agent().Stop();
    }
};

// Waits for as many seconds as a blackboard number says, read at the start.
class WaitForVariable final : public BehaviourTask {
public:
    explicit WaitForVariable(const DataNode& params) {
        AllowOnly(params, {"Key"});
        _key = RequiredParam<std::string>(params, "Key");
    }
    void Validate(const Blackboard& board) const override {
        if (!board.Has(_key) || !std::holds_alternative<float>(board.Find(_key)))
            throw std::logic_error("WaitForVariable: '" + _key + "' is not a float on the blackboard");
    }
    // The end is fixed here, so a later change of the number does not alter a wait in progress: 30
    // read at second 100 ends at 130. Zero or less is over at the first tick.
    void OnStart(BehaviourTree& tree) override { _endsAt = Time::Now() + tree.Board().Get<float>(_key); }
    TaskStatus OnTick(BehaviourTree& /*tree*/) override {
        return Time::Now() >= _endsAt ? TaskStatus::Success : TaskStatus::Running;
    }

private:
    std::string _key;
    double _endsAt = 0.;
};

// Conditions.

class CanISpinTheMachine final : public GamblerConditional {
public:
    explicit CanISpinTheMachine(const DataNode& params) {
        AllowOnly(params, {"MachineDistanceThreshold"});
        _threshold = Param(params, "MachineDistanceThreshold", 0.5f);
    }

protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override {
        const SlotMachine* machine = gambler.TargetMachine();
        // Measured to the machine's own position, while IsMachineFar measures to its stand point,
        // so the threshold has to cover the gap between the two. A machine that is not
        // interactable fails however near it is.
        return machine && machine->IsInteractable() && Distance(gambler.Position(), machine->Position()) <= _threshold;
    }

private:
    float _threshold = 0.5f;
};

// The threshold is a squared length.
class IsMachineFar final : public GamblerConditional {
public:
    explicit IsMachineFar(const DataNode& params) {
        AllowOnly(params, {"DistanceThreshold"});
        _threshold = RequiredParam<float>(params, "DistanceThreshold");
    }

protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override {
        const SlotMachine* machine = gambler.TargetMachine();
        // A threshold of 0.25 means farther than 0.5 units. Having no machine also gives Failure,
        // so that answer alone does not prove that the gambler is near one.
        return machine && DistanceSquared(machine->GamblerStandPoint(), gambler.Position()) > _threshold;
    }

private:
    float _threshold = 0.f;
};

class CompareState final : public GamblerConditional {
public:
    explicit CompareState(const DataNode& params) {
        AllowOnly(params, {"StateToCompare"});
        _state = RequiredParam<GamblerState>(params, "StateToCompare");
    }

protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override { return gambler.CurrentState() == _state; }

private:
    GamblerState _state{};
};

class HasAutoWakeUp final : public GamblerConditional {
public:
    explicit HasAutoWakeUp(const DataNode& params) {
        AllowOnly(params, {"AutoWakeUpDelay"});
        // The parameter names a blackboard key; the seconds themselves come from the manager.
        _key = Param<std::string>(params, "AutoWakeUpDelay", "AutoWakeUpDelay");
    }
    void Validate(const Blackboard& board) const override {
        if (!board.Has(_key) || !std::holds_alternative<float>(board.Find(_key)))
            throw std::logic_error("HasAutoWakeUp: '" + _key + "' is not a float on the blackboard");
    }

protected:
    bool Test(GamblerCharacter& /*gambler*/, BehaviourTree& tree) override {
        const GamblerManager* manager = GamblerManager::TryInstance();
        const float delay = manager ? manager->GetGamblerAutoWakeUp() : -1.f;
        // Zero or less means no automatic waking, and the manager starts at -1.
        if (delay <= 0.f)
            return false;
        // Passes the delay on: a WaitForVariable with the same key reads it at its start, so this
        // condition has to run before that wait.
        tree.Board().Set(_key, delay);
        return true;
    }

private:
    std::string _key;
};

class HasDesiredOutcome final : public GamblerConditional {
protected:
    bool Test(GamblerCharacter& /*gambler*/, BehaviourTree& /*tree*/) override {
        const GamblerManager* manager = GamblerManager::TryInstance();
        // Nothing stands for having no wish, and it is the manager's starting value.
        return manager && manager->GetDesiredSlotOutcome() != SlotOutcomeType::Nothing;
    }
};

class HasDesiredOutcomeOccured final : public GamblerConditional {
protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override {
        const GamblerManager* manager = GamblerManager::TryInstance();
        const SlotMachine* machine = gambler.TargetMachine();
        // Compares with whatever is set, Nothing included, so HasDesiredOutcome is the test that
        // tells whether an outcome is wanted at all.
        return manager && machine && machine->RecentOutcome() == manager->GetDesiredSlotOutcome();
    }
};

class HasReachedTargetSpinCount final : public GamblerConditional {
protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override {
        const GamblerManager* manager = GamblerManager::TryInstance();
        // At least, not exactly: if the target drops from 5 to 2 after three spins, the gambler is
        // done. Without a manager a single spin is enough.
        return gambler.CurrentSpinCount() >= (manager ? manager->GetTargetSpinCount() : 1);
    }
};

class HasTargetMachineAlready final : public GamblerConditional {
protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override { return gambler.TargetMachine(); }
};

// Needs no gambler and so derives from BehaviourTask directly. Without a state manager the game
// counts as not started.
class IsGameNotYetStarted final : public BehaviourTask {
public:
    bool IsCondition() const override { return true; }
    TaskStatus OnTick(BehaviourTree& /*tree*/) override {
        const StateManager* states = StateManager::TryInstance();
        return Succeeds(!states || !states->IsCurrentStateGameBased());
    }
};

class IsItTimeToPoop final : public GamblerConditional {
protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override {
        // Zero or below, as a countdown can step past zero between two ticks; IsOutOfEnergy
        // compares in the same way.
        return gambler.TimeLeftToNextPoop() <= 0.f;
    }
};

class IsOutOfEnergy final : public GamblerConditional {
protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override { return gambler.CurrentEnergy() <= 0.f; }
};

// A condition that changes the gambler: each evaluation draws again and replaces the target, with
// null when no machine is free. HasTargetMachineAlready only looks.
class TryToPickSlotMachine final : public GamblerConditional {
protected:
    bool Test(GamblerCharacter& gambler, BehaviourTree& /*tree*/) override { return PickSlotMachine(gambler); }
};

// For tasks that can be built without arguments. The empty list of names makes any parameter an
// error instead of something silently ignored.
template <class T>
void RegisterPlain(BehaviourRegistry& registry, std::string name) {
    registry.Register(std::move(name), [](const DataNode& params) -> std::unique_ptr<BehaviourTask> {
        AllowOnly(params, {});
        return std::make_unique<T>();
    });
}

// For tasks whose constructor takes the node's parameters and does its own checking.
template <class T>
void RegisterWithParams(BehaviourRegistry& registry, std::string name) {
    registry.Register(std::move(name), [](const DataNode& params) -> std::unique_ptr<BehaviourTask> {
        return std::make_unique<T>(params);
    });
}

// Scratch shared by every gambler's choice, filled and emptied within one call.
struct MachineChoiceScratch {
    std::vector<const SlotMachine*> takenMachines;
    std::vector<int> lockedMachineTypes;
    std::vector<SlotMachine*> freeMachines;
    std::vector<SlotMachine*> machinesWithVipCapacity;
};

// One static set of buffers, so that the vectors keep their capacity from call to call.
// PickSlotMachine must therefore not be entered again, by nesting or from a second thread, while
// it is running.
MachineChoiceScratch& Scratch() {
    static MachineChoiceScratch scratch;
    return scratch;
}

// The pairs decide which upgrade opens which machine, not the names: the Joker upgrade opens Dice
// and the Wild one Dragon. A machine type without an entry is not locked.
constexpr std::pair<GamblerUpgradeType, SlotMachineType> kUnlockRequirements[] = {
    {GamblerUpgradeType::BellSlotMachineUnlock, SlotMachineType::Bell},
    {GamblerUpgradeType::DiamondSlotMachineUnlock, SlotMachineType::Diamond},
    {GamblerUpgradeType::CloverSlotMachineUnlock, SlotMachineType::Clover},
    {GamblerUpgradeType::JokerSlotMachineUnlock, SlotMachineType::Dice},
    {GamblerUpgradeType::WildSlotMachineUnlock, SlotMachineType::Dragon},
};

} // namespace

SlotMachine* PickSlotMachine(GamblerCharacter& gambler) {
    MachineChoiceScratch& scratch = Scratch();
    const GamblerManager* manager = GamblerManager::TryInstance();
    // The chooser is not skipped, so when it is listed its own present machine counts as taken. A
    // second call then moves it to another machine or leaves it with none.
    if (manager)
        for (const Handle<GamblerCharacter>& other : manager->SpawnedGamblers())
            if (other)
                if (const SlotMachine* taken = other->TargetMachine())
                    scratch.takenMachines.push_back(taken);
    // Level 0 locks the machine type. A gambler that ignores locks, or a game without an upgrades
    // manager, leaves the list empty and each type open.
    if (!gambler.IgnoresMachineLocks())
        if (const UpgradesManager* upgrades = UpgradesManager::TryInstance())
            for (const auto& [upgrade, kind] : kUnlockRequirements)
                if (upgrades->GetGamblerUpgradeLevel(upgrade) == 0)
                    scratch.lockedMachineTypes.push_back(MachineId(kind));
    const CurrencyManager* wallet = CurrencyManager::TryInstance();
    if (const SlotMachinesManager* registry = SlotMachinesManager::TryInstance())
        for (const Handle<SlotMachine>& handle : registry->SpawnedMachines()) {
            SlotMachine* machine = handle.Get();
            if (!machine || machine->IsDisposed())
                continue;
            if (std::ranges::find(scratch.takenMachines, machine) != scratch.takenMachines.end() ||
                std::ranges::find(scratch.lockedMachineTypes, machine->GetMachineBaseID()) !=
                    scratch.lockedMachineTypes.end())
                continue;
            scratch.freeMachines.push_back(machine);
            const int id = machine->GetMachineBaseID();
            // Strictly below capacity: a machine with 4 tokens of 5 qualifies, one with 5 of 5
            // does not.
            if (wallet && wallet->GetVipTokenResourceFromMachine(id) < wallet->GetVipTokenCapacityForMachine(id))
                scratch.machinesWithVipCapacity.push_back(machine);
        }
    // Machines with room for VIP tokens go first. If one of three free machines has room, it is
    // picked for certain; if all are full, or there is no wallet, the draw is among all three.
    // This refers to a scratch vector, so the pick must be drawn before the clearing below.
    const std::vector<SlotMachine*>& from =
        scratch.machinesWithVipCapacity.empty() ? scratch.freeMachines : scratch.machinesWithVipCapacity;
    SlotMachine* pick =
        from.empty() ? nullptr : from[static_cast<std::size_t>(Random::Range(0, static_cast<int>(from.size())))];
    // Must be reached on every path, so add no early return above. Entries left behind would count
    // as taken or locked in the next gambler's choice.
    scratch.takenMachines.clear();
    scratch.lockedMachineTypes.clear();
    scratch.freeMachines.clear();
    scratch.machinesWithVipCapacity.clear();
    // Null is stored too, so a failed choice drops any earlier target.
    gambler.SetTargetMachine(pick);
    return pick;
}

// The strings are the names under which the registry finds the tasks, so a class can be renamed
// while its string stays. A new task needs a line here, with the template that fits its
// constructor; RegisterPlain does not compile for a task that requires parameters.
void RegisterGamblerTasks(BehaviourRegistry& registry) {
    RegisterWithParams<ChangeState>(registry, "ChangeState");
    RegisterPlain<CheckForSpeedBoost>(registry, "CheckForSpeedBoost");
    RegisterPlain<CleanTargetMachine>(registry, "CleanTargetMachine");
    RegisterWithParams<SetGamblerAnimBool>(registry, "SetGamblerAnimBool");
    RegisterWithParams<SetGamblerAnimFloat>(registry, "SetGamblerAnimFloat");
    RegisterWithParams<StopMoving>(registry, "StopMoving");
    RegisterPlain<StopMovingGambler>(registry, "StopMovingGambler");
    RegisterPlain<MoveTowardsMachine>(registry, "MoveTowardsMachine");
    RegisterPlain<SpinMachine>(registry, "SpinMachine");
    RegisterWithParams<TriggerGamblerAnimKey>(registry, "TriggerGamblerAnimKey");
    RegisterWithParams<WaitForGamblerAnimState>(registry, "WaitForGamblerAnimState");
    RegisterPlain<WonderRandomly>(registry, "WonderRandomly");
    RegisterPlain<WalkToSleepingSpot>(registry, "WalkToSleepingSpot");
    RegisterWithParams<WaitForVariable>(registry, "WaitForVariable");
    RegisterWithParams<CanISpinTheMachine>(registry, "CanISpinTheMachine");
    RegisterWithParams<IsMachineFar>(registry, "IsMachineFar");
    RegisterWithParams<CompareState>(registry, "CompareState");
    RegisterWithParams<HasAutoWakeUp>(registry, "HasAutoWakeUp");
    RegisterPlain<HasDesiredOutcome>(registry, "HasDesiredOutcome");
    RegisterPlain<HasDesiredOutcomeOccured>(registry, "HasDesiredOutcomeOccured");
    RegisterPlain<HasReachedTargetSpinCount>(registry, "HasReachedTargetSpinCount");
    RegisterPlain<HasTargetMachineAlready>(registry, "HasTargetMachineAlready");
    RegisterPlain<IsGameNotYetStarted>(registry, "IsGameNotYetStarted");
    RegisterPlain<IsItTimeToPoop>(registry, "IsItTimeToPoop");
    RegisterPlain<IsOutOfEnergy>(registry, "IsOutOfEnergy");
    RegisterPlain<TryToPickSlotMachine>(registry, "TryToPickSlotMachine");
}

} // namespace velmora
