// Behaviour trees read from data: composites, decorators, conditional aborts and tasks that game code registers by
// name.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/behaviour/blackboard.hpp"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class DataNode;
class SceneObject;
class BehaviourTree;

enum class TaskStatus { Running, Success, Failure };

// A leaf of a tree. One instance serves one tree, so it may keep state between its ticks.
class BehaviourTask {
public:
    virtual ~BehaviourTask() = default;

    virtual void OnStart(BehaviourTree& /*tree*/) {}
    virtual TaskStatus OnTick(BehaviourTree& tree) = 0;
    // A higher branch, or the tree's stop, ended it while it was Running. It is not ticked again before a new OnStart.
    virtual void OnAbort(BehaviourTree& /*tree*/) {}
    // A tree event, heard at the start of the tick after it was sent, by every task that is Running then.
    virtual void OnEvent(BehaviourTree& /*tree*/, std::string_view /*name*/) {}
    // A condition is ticked again on every tick to decide conditional aborts, so it keeps no state and never runs.
    virtual bool IsCondition() const { return false; }
    // Once the tree is read: fail here, through a DataNode, for a blackboard variable that is missing or mistyped.
    virtual void Validate(const Blackboard& /*board*/) const {}
};

// Makes a task from its node's "Params" (null when there are none); a bad parameter is failed through the node.
using TaskFactory = std::function<std::unique_ptr<BehaviourTask>(const DataNode& params)>;

class BehaviourRegistry {
public:
    // Holds the engine's own tasks ("Check", "Wait", "Event").
    BehaviourRegistry();

    // The registry that trees use unless they are given another; game code adds its tasks here at start-up.
    static BehaviourRegistry& Global();

    // A second registration of the same name replaces the first.
    void Register(std::string name, TaskFactory factory);
    bool Has(std::string_view name) const;
    const TaskFactory* Find(std::string_view name) const;

private:
    std::map<std::string, TaskFactory, std::less<>> _factories;
};

class BehaviourTree {
public:
    struct Node;

    // {"Blackboard": {...}, "Root": {...}}; throws DataError naming the field.
    static std::unique_ptr<BehaviourTree> Load(const DataNode& node,
                                               const BehaviourRegistry& registry = BehaviourRegistry::Global());
    // data/behaviour/<name>.json from the assets folder.
    static std::unique_ptr<BehaviourTree> LoadAsset(std::string_view name,
                                                    const BehaviourRegistry& registry = BehaviourRegistry::Global());

    ~BehaviourTree();

    // Handles the queued events, then runs the root once. A tree that ended starts again from the root.
    TaskStatus Tick();
    // Aborts whatever runs; the next Tick starts from the root.
    void Stop();
    bool IsRunning() const;
    // Makes Tick return at once, at the next node, without touching more tasks: the owner is going.
    void Halt() { _halted = true; }
    bool IsHalted() const { return _halted; }

    // Queued for the start of the next tick, even when sent in the middle of one.
    void Send(std::string event);
    // Whether this tick handled the event.
    bool Heard(std::string_view event) const;

    Blackboard& Board() { return _board; }
    // Null when the tree runs on no object.
    SceneObject* Object() const { return _object.Get(); }
    void SetObject(Handle<SceneObject> object) { _object = std::move(object); }

private:
    BehaviourTree();

    Blackboard _board;
    std::unique_ptr<Node> _root;
    std::deque<std::string> _queued;
    std::vector<std::string> _heard;
    Handle<SceneObject> _object;
    bool _halted = false;
};

} // namespace velmora
