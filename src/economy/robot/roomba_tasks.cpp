/*
 * Drives the robot cleaner through small behaviour tree tasks: pick a coin, drive to it, wander,
 * stop. A pick is recorded twice, on the robot as its target, which other robots' picks respect,
 * and on the blackboard, from which the drive reads it. Movement goes through the robot's path
 * agent, except for a short straight stretch at the end of a drive. Parameters are checked when a
 * task is built, and the blackboard variable in Validate.
 */
#include "economy/robot/roomba_tasks.hpp"

#include "core/utility/graph_node_utility.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/robot/roomba_character.hpp"
#include "economy/robot/roomba_manager.hpp"
#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/behaviour/owner_task.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/random.hpp"
#include "engine/pathfinding/path_agent.hpp"

#include <algorithm>

namespace velmora {
namespace {

class RoombaTask : public OwnerTask<RoombaCharacter> {
protected:
    RoombaCharacter* Robot(BehaviourTree& tree) { return OwnerOf(tree); }
};

// Base of the yes-or-no tasks: a tree without its robot fails before Test is reached, so Test can
// take the robot by reference.
class RoombaConditional : public RoombaTask {
public:
    bool IsCondition() const override { return true; }
    TaskStatus OnTick(BehaviourTree& tree) override {
        RoombaCharacter* robot = Robot(tree);
        return robot && Test(*robot, tree) ? TaskStatus::Success : TaskStatus::Failure;
    }

protected:
    virtual bool Test(RoombaCharacter& robot, BehaviourTree& tree) = 0;
};

// The blackboard variable, of type object, that carries the target coin between the pick and the drive.
std::string CoinKey(const DataNode& params) {
    if (params.IsNull())
        return "TargetCoin";
    params.Require(params.IsObject(), "expected an object");
    // An unknown field is an error, so a misspelt name does not silently fall back to the default
    // variable.
    for (const auto& [field, value] : params.Members())
        if (field != "TargetCoin")
            value.Fail("is not a parameter of this task");
    return params.Get<std::string>("TargetCoin", "TargetCoin");
}

void RequireObjectVariable(const Blackboard& board, const std::string& key) {
    if (!board.Has(key) || !std::holds_alternative<Handle<SceneObject>>(board.Find(key)))
        throw DataError(fmt::format("TargetCoin: needs a blackboard object named \"{}\"", key));
}

// Null when the variable holds no object, when the object is gone or when it carries no Coin.
// Callers treat all three as a lost target.
Coin* CoinIn(BehaviourTree& tree, const std::string& key) {
    const auto* object = std::get_if<Handle<SceneObject>>(&tree.Board().Find(key));
    return object && *object ? (*object)->Get<Coin>() : nullptr;
}

// Still on its way: a path being searched or walked.
bool IsTravelling(const PathAgent& agent) {
    return agent.HasDestination();
}

class TryToPickTargetMucko final : public RoombaConditional {
public:
    explicit TryToPickTargetMucko(const DataNode& params) : _key(CoinKey(params)) {}
    void Validate(const Blackboard& board) const override { RequireObjectVariable(board, _key); }

protected:
    bool Test(RoombaCharacter& robot, BehaviourTree& tree) override {
        Coin* coin = PickTargetPoop(robot);
        // Written even when nothing was picked, so that a coin from an earlier pick does not stay
        // behind as the target of the next drive.
        tree.Board().Set(_key, coin ? Handle<SceneObject>(coin->Object()) : Handle<SceneObject>());
        return coin != nullptr;
    }

private:
    std::string _key;
};

// Drives in two stages: the path agent goes to a walkable cell near the coin, then OnTick moves
// the robot straight to the coin itself. The task fails as soon as the coin is gone, even in the
// middle of the path.
class MoveToMuckoCoin final : public RoombaTask {
public:
    static constexpr float kArrived = 0.05f;
    static constexpr float kFinalStretch = 2.f;

    explicit MoveToMuckoCoin(const DataNode& params) : _key(CoinKey(params)) {}
    void Validate(const Blackboard& board) const override { RequireObjectVariable(board, _key); }

    void OnStart(BehaviourTree& tree) override {
        RoombaCharacter* robot = Robot(tree);
        const Coin* coin = CoinIn(tree, _key);
        // Nothing is started without a coin; the next OnTick finds the same gap and returns
        // Failure.
        if (!robot || !coin)
            return;
        // A coin that slid against a machine lies off the walkable cells: drive to the nearest one that is not.
        const GraphNode* near = GraphNodeUtility::GetNearestWalkableNode(coin->Position());
        robot->Agent().SetDestination(near ? near->Position : coin->Position());
        robot->TriggerMoving();
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        RoombaCharacter* robot = Robot(tree);
        const Coin* coin = CoinIn(tree, _key);
        if (!robot || !coin)
            return TaskStatus::Failure;
        PathAgent& agent = robot->Agent();
        if (IsTravelling(agent))
            return TaskStatus::Running;
        // The path ends at a cell's centre, and a coin may lie beside a machine off the walkable cells: the last
        // stretch is driven straight.
        const Vec2 position = robot->Position();
        const float left = Distance(position, coin->Position());
        // Success means that the drive is over, not that the coin was reached. A coin 1.5 away is
        // still driven to, while one 3 away, perhaps pushed off or out of the path's reach, ends
        // the task at once.
        if (left <= kArrived || left > kFinalStretch)
            return TaskStatus::Success;
        // At speed 2 and a frame of 0.02 s the step is 0.04; with 0.5 left, the robot covers 0.04
        // / 0.5 = 8% of the gap. A step that would overshoot lands on the coin instead, and the
        // next tick reports Success. The check above keeps left over kArrived, so the division is
        // never by zero.
        const float step = agent.Speed * Time::Delta();
        robot->Object().SetPosition(step >= left ? coin->Position()
                                                 : position + (coin->Position() - position) * (step / left));
        return TaskStatus::Running;
    }
    void OnAbort(BehaviourTree& tree) override {
        if (RoombaCharacter* robot = Robot(tree))
            robot->Agent().Stop();
    }

private:
    std::string _key;
};

// Succeeds when the robot has no living target, whether its coin is gone or its last pick found
// none. It asks the robot, not the blackboard.
class IsTargetMuckoTaken final : public RoombaConditional {
protected:
    bool Test(RoombaCharacter& robot, BehaviourTree& /*tree*/) override { return robot.TargetPoop() == nullptr; }
};

class RoombaWonderRandomly final : public RoombaTask {
public:
    void OnStart(BehaviourTree& tree) override {
        RoombaCharacter* robot = Robot(tree);
        if (!robot)
            return;
        const GraphNode* from = GraphNodeUtility::GetNearestWalkableNode(robot->Position());
        // Without a spot no drive begins, and an agent with no destination makes OnTick succeed at
        // once.
        if (const GraphNode* spot = GraphNodeUtility::GetRandomWalkableNode(from)) {
            robot->Agent().SetDestination(spot->Position);
            robot->TriggerMoving();
        }
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        const RoombaCharacter* robot = Robot(tree);
        return robot && IsTravelling(robot->Agent()) ? TaskStatus::Running : TaskStatus::Success;
    }
    void OnAbort(BehaviourTree& tree) override {
        if (RoombaCharacter* robot = Robot(tree))
            robot->Agent().Stop();
    }
};

// Done within one tick: the agent is halted first, so listeners to OnStopped find it already
// stopped.
class RoombaSuddenStop final : public RoombaTask {
public:
    void OnStart(BehaviourTree& tree) override {
        if (RoombaCharacter* robot = Robot(tree)) {
            robot->Agent().Stop();
            robot->TriggerStopped();
        }
    }
    TaskStatus OnTick(BehaviourTree& /*tree*/) override { return TaskStatus::Success; }
};

template <class T>
void RegisterPlain(BehaviourRegistry& registry, std::string name) {
    registry.Register(std::move(name), [](const DataNode& params) -> std::unique_ptr<BehaviourTask> {
        // Members is read only once the node is known to be an object; an empty object counts as
        // no parameters.
        if (!params.IsNull())
            params.Require(params.IsObject() && params.Members().empty(), "takes no parameters");
        return std::make_unique<T>();
    });
}

// For tasks whose constructor reads the parameters itself, so that a bad field is reported while
// the tree is being built.
template <class T>
void RegisterWithParams(BehaviourRegistry& registry, std::string name) {
    registry.Register(std::move(name), [](const DataNode& params) -> std::unique_ptr<BehaviourTask> {
        return std::make_unique<T>(params);
    });
}

} // namespace

// The robot's own present target counts as taken as well, once the manager has adopted it. Heading
// for coin A with B also free, it picks B; with A alone on the floor it gets null and loses its
// target. Without a CoinsManager the old target stays.
Coin* PickTargetPoop(RoombaCharacter& robot) {
    const CoinsManager* coins = CoinsManager::TryInstance();
    if (!coins)
        return nullptr;
    std::vector<const Coin*> taken;
    if (const RoombaManager* manager = RoombaManager::TryInstance())
        for (const Handle<RoombaCharacter>& other : manager->RoombaCharacters())
            if (other && other->TargetPoop())
                taken.push_back(other->TargetPoop());
    std::vector<Coin*> free;
    for (const Handle<Coin>& coin : coins->GetActiveCoins(CoinType::Poop))
        if (coin && std::ranges::find(taken, coin.Get()) == taken.end())
            free.push_back(coin.Get());
    // The index needs Range to leave out its upper bound: 3 free coins allow 0, 1 and 2. The empty
    // list is handled first, since it has no valid index.
    Coin* picked =
        free.empty() ? nullptr : free[static_cast<std::size_t>(Random::Range(0, static_cast<int>(free.size())))];
    robot.SetTargetPoop(picked);
    return picked;
}

// Tree assets find the tasks by these strings, so renaming one here breaks the trees that use it.
// This runs from the manager's constructor and again for each robot built.
void RegisterRoombaTasks(BehaviourRegistry& registry) {
    RegisterWithParams<TryToPickTargetMucko>(registry, "TryToPickTargetMucko");
    RegisterWithParams<MoveToMuckoCoin>(registry, "MoveToMuckoCoin");
    RegisterPlain<IsTargetMuckoTaken>(registry, "IsTargetMuckoTaken");
    RegisterPlain<RoombaWonderRandomly>(registry, "RoombaWonderRandomly");
    RegisterPlain<RoombaSuddenStop>(registry, "RoombaSuddenStop");
}

} // namespace velmora
