/*
 * Builds behaviour trees from JSON and runs them a tick at a time. ReadNode makes the nodes by
 * recursion, taking leaf tasks from a registry of factories, and the finished tree is validated
 * against its blackboard before it is handed out. A tick first gives the queued events to the
 * tasks still running, then goes from the root down, and statuses come back up. Running flags
 * carry a node's progress from one tick to the next, and an abort follows them down. A halt
 * freezes those flags until Stop aborts what they mark.
 */
#include "engine/behaviour/behaviour_tree.hpp"

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time.hpp"

#include <algorithm>
#include <set>

namespace velmora {

// Lower: re-checked while a later sibling of a selector runs. Self: re-checked while it, or in a sequence a later
// sibling, runs.
enum class AbortMode { None, Self, Lower, Both };

// Parents call Tick and Abort, which keep the running flag; subclasses fill in the virtual
// functions behind them. Start comes once, before a run's first Update.
struct BehaviourTree::Node {
    virtual ~Node() = default;

    // A node that returns Running keeps its flag, so the next tick skips Start and goes on with
    // Update. Any other status clears the flag, and the tick after that begins a new run.
    TaskStatus Tick(BehaviourTree& tree) {
        if (!running) {
            running = true;
            Start(tree);
        }
        // The halt is looked at after Start, so a tree that is halted by then skips Update and the
        // node stays marked as running.
        const TaskStatus status = tree.IsHalted() ? TaskStatus::Running : Update(tree);
        // A halted tree keeps its running flags, so that its stop still aborts what ran.
        if (!tree.IsHalted())
            running = status == TaskStatus::Running;
        return status;
    }

    void Abort(BehaviourTree& tree) {
        // The flag falls before the hook runs, so a repeated abort does nothing. Idle nodes are
        // skipped, which lets a parent call this on every child.
        if (std::exchange(running, false))
            AbortRunning(tree);
    }

    virtual void Start(BehaviourTree& /*tree*/) {}
    virtual TaskStatus Update(BehaviourTree& tree) = 0;
    virtual void AbortRunning(BehaviourTree& tree) = 0;
    // The node's conditions as they stand now; nothing when it has none to re-check.
    virtual std::optional<bool> Guard(BehaviourTree& /*tree*/) { return std::nullopt; }
    virtual void CollectRunningTasks(std::vector<BehaviourTask*>& tasks) = 0;
    virtual void Validate(const Blackboard& board) const = 0;

    // Read by a parent Sequence or Selector, not by the node itself; below any other parent it has
    // no effect.
    AbortMode abort = AbortMode::None;
    bool running = false;
};

namespace {

using Node = BehaviourTree::Node;

// Both answers to Self and to Lower; None answers to neither.
bool Rechecks(AbortMode mode, AbortMode wanted) {
    return mode == wanted || mode == AbortMode::Both;
}

struct TaskNode final : Node {
    explicit TaskNode(std::unique_ptr<BehaviourTask> made) : task(std::move(made)) {}

    void Start(BehaviourTree& tree) override { task->OnStart(tree); }
    TaskStatus Update(BehaviourTree& tree) override {
        const TaskStatus status = task->OnTick(tree);
        // A condition must answer within the tick, because Guard takes its result as a plain yes
        // or no.
        if (task->IsCondition() && status == TaskStatus::Running)
            throw std::logic_error("A condition task returned Running");
        return status;
    }
    void AbortRunning(BehaviourTree& tree) override { task->OnAbort(tree); }
    // Calls OnTick without OnStart, and outside the task's own turn, so a condition's answer must
    // not depend on having been started.
    std::optional<bool> Guard(BehaviourTree& tree) override {
        if (!task->IsCondition())
            return std::nullopt;
        return task->OnTick(tree) == TaskStatus::Success;
    }
    // The flag is tested here as well, since the tree and the decorators ask without looking at it
    // first.
    void CollectRunningTasks(std::vector<BehaviourTask*>& tasks) override {
        if (running)
            tasks.push_back(task.get());
    }
    void Validate(const Blackboard& board) const override { task->Validate(board); }

    std::unique_ptr<BehaviourTask> task;
};

// Children stand in order of priority. Sequence and Selector keep their place in `current`;
// Parallel has a list of results instead.
struct Composite : Node {
    void Start(BehaviourTree& /*tree*/) override { current = 0; }
    // Asks every child, because under a Parallel several may be running at once.
    void AbortRunning(BehaviourTree& tree) override {
        for (const auto& child : children)
            child->Abort(tree);
    }
    void CollectRunningTasks(std::vector<BehaviourTask*>& tasks) override {
        for (const auto& child : children)
            if (child->running)
                child->CollectRunningTasks(tasks);
    }
    void Validate(const Blackboard& board) const override {
        for (const auto& child : children)
            child->Validate(board);
    }
    // False on the first tick of a run, so the re-checks concern only a child carried over from an
    // earlier tick.
    bool CurrentRuns() const { return current < children.size() && children[current]->running; }

    // Ticks children from `first` on until one gives other than `passOn`.
    TaskStatus RunFrom(BehaviourTree& tree, std::size_t first, TaskStatus passOn) {
        // The member itself is the loop variable, so the place is kept between ticks: if child 0
        // succeeds and child 1 of a sequence returns Running, `current` stays 1 and the next tick
        // resumes there.
        for (current = first; current < children.size(); ++current) {
            const TaskStatus status = children[current]->Tick(tree);
            // A halt ends the walk even on a status that would pass on, which leaves `current` at
            // the child that was being ticked.
            if (tree.IsHalted() || status != passOn)
                return status;
        }
        return passOn;
    }

    std::vector<std::unique_ptr<Node>> children;
    std::size_t current = 0;
};

// Runs its children in order until one does not succeed. With a Self condition followed by a wait,
// the condition turning false aborts the wait and fails the sequence on that same tick.
struct Sequence final : Composite {
    TaskStatus Update(BehaviourTree& tree) override {
        if (CurrentRuns())
            for (std::size_t index = 0; index < current; ++index)
                if (Rechecks(children[index]->abort, AbortMode::Self))
                    if (const auto guard = children[index]->Guard(tree); guard && !*guard) {
                        // Aborted before the return, because Failure clears this node's own flag
                        // and no later abort would get past it. The child would keep its flag and
                        // resume next time without a Start.
                        children[current]->Abort(tree);
                        return TaskStatus::Failure;
                    }
        return RunFrom(tree, current, TaskStatus::Success);
    }

    // The conditions that lead it, so that a sequence of "check, then act" can abort.
    std::optional<bool> Guard(BehaviourTree& tree) override {
        // Stays empty when the first child has no guard, so a sequence that opens with an action
        // is never re-checked.
        std::optional<bool> result;
        for (const auto& child : children) {
            // Children are asked only up to the first without a guard: true, false, action gives
            // false; true, action gives true; action, true gives nothing.
            const auto guard = child->Guard(tree);
            if (!guard)
                break;
            if (!*guard)
                return false;
            result = true;
        }
        return result;
    }
};

// Tries its children in order until one does not fail. If child 1 is running and child 0, marked
// Lower, has a guard that turns true, child 1 is aborted and child 0 ticked within the same tick.
struct Selector final : Composite {
    TaskStatus Update(BehaviourTree& tree) override {
        std::size_t first = current;
        if (CurrentRuns()) {
            for (std::size_t index = 0; index < current; ++index)
                if (Rechecks(children[index]->abort, AbortMode::Lower))
                    if (const auto guard = children[index]->Guard(tree); guard && *guard) {
                        children[current]->Abort(tree);
                        first = index;
                        break;
                    }
            // An unchanged `first` means that no earlier sibling took over, as those have lower
            // indexes. Only then is the running child's own guard worth asking.
            if (first == current && Rechecks(children[current]->abort, AbortMode::Self))
                if (const auto guard = children[current]->Guard(tree); guard && !*guard) {
                    children[current]->Abort(tree);
                    // Treated as if the child had failed. After the last child this equals the
                    // number of children, so RunFrom ticks nothing and gives Failure.
                    first = current + 1;
                }
        }
        return RunFrom(tree, first, TaskStatus::Failure);
    }
};

// Ticks every unfinished child on each tick and ends as soon as the outcome is certain.
struct Parallel final : Composite {
    TaskStatus Update(BehaviourTree& tree) override {
        std::size_t succeeded = 0;
        std::size_t failed = 0;
        for (std::size_t index = 0; index < children.size(); ++index) {
            Node& child = *children[index];
            // Running stands for not finished yet. A stored Success or Failure is counted again on
            // each tick without starting that child anew.
            TaskStatus status = finished[index];
            if (status == TaskStatus::Running) {
                status = child.Tick(tree);
                // Returns without storing the status or aborting anything, so the running children
                // are still marked when the tree is stopped.
                if (tree.IsHalted())
                    return TaskStatus::Running;
                finished[index] = status;
            }
            succeeded += status == TaskStatus::Success;
            failed += status == TaskStatus::Failure;
        }
        // With three children and All, three successes are needed, so one failure leaves only two
        // possible and decides it. With One, the first success is enough and it takes three
        // failures to fail.
        const std::size_t needed = succeedOnOne ? 1 : children.size();
        TaskStatus result = TaskStatus::Running;
        if (succeeded >= needed)
            result = TaskStatus::Success;
        else if (children.size() - failed < needed)
            result = TaskStatus::Failure;
        // The outcome can be settled while some children still run; they are aborted now, because
        // this node's flag is about to clear.
        if (result != TaskStatus::Running)
            AbortRunning(tree);
        return result;
    }
    // Sized at the start of each run, since the children are added after construction, and this
    // also forgets the last run's results.
    void Start(BehaviourTree& /*tree*/) override { finished.assign(children.size(), TaskStatus::Running); }

    bool succeedOnOne = false;
    std::vector<TaskStatus> finished;
};

// Passes aborts, task collection and validation on to its one child. Of the decorators only
// Inverter answers Guard, so an Abort mode on the others has nothing to re-check.
struct Decorator : Node {
    void AbortRunning(BehaviourTree& tree) override { child->Abort(tree); }
    void CollectRunningTasks(std::vector<BehaviourTask*>& tasks) override { child->CollectRunningTasks(tasks); }
    void Validate(const Blackboard& board) const override { child->Validate(board); }

    std::unique_ptr<Node> child;
};

struct Inverter final : Decorator {
    TaskStatus Update(BehaviourTree& tree) override {
        const TaskStatus status = child->Tick(tree);
        if (status == TaskStatus::Running)
            return status;
        return status == TaskStatus::Success ? TaskStatus::Failure : TaskStatus::Success;
    }
    std::optional<bool> Guard(BehaviourTree& tree) override {
        const auto guard = child->Guard(tree);
        return guard ? std::optional(!*guard) : std::nullopt;
    }
};

// Runs the child again after each success, at most once a tick; zero times means for ever. Fails when it fails.
struct Repeat final : Decorator {
    void Start(BehaviourTree& /*tree*/) override { done = 0; }
    TaskStatus Update(BehaviourTree& tree) override {
        const TaskStatus status = child->Tick(tree);
        if (status != TaskStatus::Success)
            return status;
        // With a count of 3, the first two successes give Running and the third gives Success. A
        // count of zero never reaches the increment, so `done` cannot overflow in an endless loop.
        return count > 0 && ++done >= count ? TaskStatus::Success : TaskStatus::Running;
    }

    int count = 0;
    int done = 0;
};

// A success of the child also reads as Running, so the child starts again on the next tick. This
// node itself never fails.
struct UntilFail final : Decorator {
    TaskStatus Update(BehaviourTree& tree) override {
        return child->Tick(tree) == TaskStatus::Failure ? TaskStatus::Success : TaskStatus::Running;
    }
};

// Fails without ticking the child until the seconds have passed since the child last finished.
struct Cooldown final : Decorator {
    TaskStatus Update(BehaviourTree& tree) override {
        // A child in mid-run is let through whatever the time, and before the first finish there
        // is no time to wait for.
        if (!child->running && readyAt && Time::Now() < *readyAt)
            return TaskStatus::Failure;
        const TaskStatus status = child->Tick(tree);
        // Only a real finish starts the wait: with 3 seconds and a finish at 10, ticks before 13
        // fail. An abort does not touch readyAt, and neither does a new run of this node.
        if (status != TaskStatus::Running && !tree.IsHalted())
            readyAt = Time::Now() + seconds;
        return status;
    }

    float seconds = 0.f;
    std::optional<double> readyAt;
};

// A handle counts only while its object lives, so the answer can change without a write to the
// blackboard.
bool Truthy(const BlackboardValue& value) {
    return std::visit(
        [](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, bool>)
                return held;
            else if constexpr (std::is_same_v<T, std::string>)
                return !held.empty();
            else if constexpr (std::is_same_v<T, Vec2>)
                return held.x != 0.f || held.y != 0.f;
            else if constexpr (std::is_same_v<T, Handle<SceneObject>>)
                return static_cast<bool>(held);
            else
                return held != 0;
        },
        value);
}

// Both kinds of number become double, which holds integers exactly up to 2^53. Any other kind
// throws.
double Number(const BlackboardValue& value, std::string_view key) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    if (const auto* real = std::get_if<float>(&value))
        return *real;
    throw std::logic_error("The blackboard's '" + std::string(key) + "' is not a number");
}

// {"Key": "Chips", "Above": 5}; with "Equals" it compares to a bool, number or string; alone it asks whether the
// variable is set (true, not zero, not empty, a live object).
struct CheckTask final : BehaviourTask {
    explicit CheckTask(const DataNode& params) {
        params.Require(params.IsObject(), "expected an object");
        // An unknown field is refused, because a misspelt "Above" would otherwise turn the check
        // into a plain test of whether the variable is set.
        for (const auto& [field, value] : params.Members())
            if (field != "Key" && field != "Equals" && field != "Above" && field != "Below")
                value.Fail("is not a field of Check");
        key = params.Get<std::string>("Key");
        // Kept for Validate, which runs after the whole tree has been read and reports its
        // failures at this field.
        keyNode = params["Key"];
        above = params.Get<std::optional<double>>("Above", std::nullopt);
        below = params.Get<std::optional<double>>("Below", std::nullopt);
        // The JSON type picks the comparison: 5 is kept as a double, true as a bool. Without the
        // field `equals` stays monostate.
        if (const auto equal = params.Find("Equals")) {
            if (equal->IsString())
                equals = equal->As<std::string>();
            else if (equal->IsNumber())
                equals = equal->As<double>();
            else
                equals = equal->As<bool>();
        }
    }

    bool IsCondition() const override { return true; }
    // Finds at load what would otherwise throw during a tick, such as a bound on a string. A bool
    // in Equals suits every kind of value, since Truthy accepts them all.
    void Validate(const Blackboard& board) const override {
        if (!board.Has(key))
            keyNode->Fail("'" + key + "' is not on the blackboard");
        const BlackboardValue& value = board.Find(key);
        const bool number = std::holds_alternative<std::int64_t>(value) || std::holds_alternative<float>(value);
        if ((above || below || std::holds_alternative<double>(equals)) && !number)
            keyNode->Fail("'" + key + "' is not a number");
        if (std::holds_alternative<std::string>(equals) && !std::holds_alternative<std::string>(value))
            keyNode->Fail("'" + key + "' is not a string");
    }
    TaskStatus OnTick(BehaviourTree& tree) override {
        const BlackboardValue& value = tree.Board().Find(key);
        bool pass = true;
        // Bounds are exclusive and combine: with Above 2 and Below 5, 3 passes while 2 and 5 do
        // not.
        if (above)
            pass = pass && Number(value, key) > *above;
        if (below)
            pass = pass && Number(value, key) < *below;
        // The last branch, which asks whether the variable is set, counts only when there is no
        // other test. That is why a zero passes an Above of -1.
        if (const auto* text = std::get_if<std::string>(&equals))
            pass = pass && tree.Board().Get<std::string>(key) == *text;
        else if (const auto* number = std::get_if<double>(&equals))
            pass = pass && Number(value, key) == *number;
        else if (const auto* flag = std::get_if<bool>(&equals))
            pass = pass && Truthy(value) == *flag;
        else if (!above && !below)
            pass = Truthy(value);
        return pass ? TaskStatus::Success : TaskStatus::Failure;
    }

    std::string key;
    std::optional<DataNode> keyNode;
    std::optional<double> above;
    std::optional<double> below;
    std::variant<std::monostate, bool, double, std::string> equals;
};

// Succeeds on the tick that handles the event.
struct EventTask final : BehaviourTask {
    explicit EventTask(const DataNode& params) : name(params.Get<std::string>("Name")) {}
    // As a condition it can also be a guard. Marked Lower in a selector, it lets an event
    // interrupt a later sibling; marked Self in a sequence, it turns false on the next tick and
    // aborts what follows, unless the event comes again.
    bool IsCondition() const override { return true; }
    TaskStatus OnTick(BehaviourTree& tree) override {
        return tree.Heard(name) ? TaskStatus::Success : TaskStatus::Failure;
    }
    std::string name;
};

struct WaitTask final : BehaviourTask {
    explicit WaitTask(const DataNode& params) : seconds(params.Get<float>("Seconds")) {
        params["Seconds"].Require(seconds >= 0.f, "must not be negative");
    }
    // The end is fixed when a run starts, so each run waits the full time. With zero seconds the
    // first tick succeeds.
    void OnStart(BehaviourTree& /*tree*/) override { endsAt = Time::Now() + seconds; }
    TaskStatus OnTick(BehaviourTree& /*tree*/) override {
        return Time::Now() >= endsAt ? TaskStatus::Success : TaskStatus::Running;
    }
    float seconds;
    double endsAt = 0.;
};

// Turns a misspelt or misplaced field into an error at load, where it would otherwise go
// unnoticed.
void RejectFieldsOtherThan(const DataNode& node, std::initializer_list<std::string_view> allowed) {
    for (const auto& [field, value] : node.Members())
        if (std::find(allowed.begin(), allowed.end(), field) == allowed.end())
            value.Fail("is not a field of a " + node.Get<std::string>("Type") + " node");
}

// Builds a node and, by recursion, all that is below it. Built-in types are matched before the
// registry, so a task registered as "Repeat" could not be reached from data.
std::unique_ptr<Node> ReadNode(const DataNode& node, const BehaviourRegistry& registry) {
    node.Require(node.IsObject(), "expected an object");
    const std::string type = node.Get<std::string>("Type");
    std::unique_ptr<Node> made;
    const auto readChildren = [&](Composite& composite) {
        const std::vector<DataNode> children = node["Children"].Items();
        // Without children a sequence would succeed, and a selector fail, without doing anything.
        node["Children"].Require(!children.empty(), "a composite needs children");
        for (const DataNode& child : children)
            composite.children.push_back(ReadNode(child, registry));
    };
    if (type == "Sequence" || type == "Selector") {
        RejectFieldsOtherThan(node, {"Type", "Abort", "Children"});
        // The first arm is spelled as a pointer to Composite because pointers to Sequence and to
        // Selector have no common type for the conditional.
        auto composite = type == "Sequence" ? std::unique_ptr<Composite>(new Sequence) : std::make_unique<Selector>();
        readChildren(*composite);
        made = std::move(composite);
    } else if (type == "Parallel") {
        RejectFieldsOtherThan(node, {"Type", "Abort", "Children", "Succeed"});
        auto parallel = std::make_unique<Parallel>();
        readChildren(*parallel);
        const std::string succeed = node.Get<std::string>("Succeed", "All");
        if (succeed != "All" && succeed != "One")
            node["Succeed"].Fail("expected All or One");
        parallel->succeedOnOne = succeed == "One";
        made = std::move(parallel);
    } else if (type == "Inverter" || type == "Repeat" || type == "UntilFail" || type == "Cooldown") {
        std::unique_ptr<Decorator> decorator;
        if (type == "Inverter") {
            RejectFieldsOtherThan(node, {"Type", "Abort", "Child"});
            decorator = std::make_unique<Inverter>();
        } else if (type == "Repeat") {
            RejectFieldsOtherThan(node, {"Type", "Abort", "Child", "Count"});
            auto repeat = std::make_unique<Repeat>();
            repeat->count = node.Get<int>("Count", 0);
            node.Require(repeat->count >= 0, "Count must not be negative");
            decorator = std::move(repeat);
        } else if (type == "UntilFail") {
            RejectFieldsOtherThan(node, {"Type", "Abort", "Child"});
            decorator = std::make_unique<UntilFail>();
        } else {
            RejectFieldsOtherThan(node, {"Type", "Abort", "Child", "Seconds"});
            auto cooldown = std::make_unique<Cooldown>();
            cooldown->seconds = node.Get<float>("Seconds");
            node["Seconds"].Require(cooldown->seconds >= 0.f, "must not be negative");
            decorator = std::move(cooldown);
        }
        decorator->child = ReadNode(node["Child"], registry);
        made = std::move(decorator);
    } else if (const TaskFactory* factory = registry.Find(type)) {
        RejectFieldsOtherThan(node, {"Type", "Abort", "Params"});
        const std::optional<DataNode> params = node.Find("Params");
        // The factory gets a node in any case: without Params it is a JSON null, which a task that
        // needs fields can refuse, as Check does.
        auto task = (*factory)(params ? *params : DataNode::Parse("null"));
        // TaskNode uses its task without testing it, so an empty result has to be caught here.
        if (!task)
            node["Type"].Fail("the task '" + type + "' made nothing");
        made = std::make_unique<TaskNode>(std::move(task));
    } else {
        node["Type"].Fail("'" + type + "' is neither a composite, a decorator nor a registered task");
    }
    // Read in one place for every type, once the node exists; without the field the mode stays
    // None.
    if (const auto abort = node.Find("Abort")) {
        const std::string mode = abort->As<std::string>();
        if (mode == "None")
            made->abort = AbortMode::None;
        else if (mode == "Self")
            made->abort = AbortMode::Self;
        else if (mode == "Lower")
            made->abort = AbortMode::Lower;
        else if (mode == "Both")
            made->abort = AbortMode::Both;
        else
            abort->Fail("expected None, Self, Lower or Both");
    }
    return made;
}

} // namespace

BehaviourRegistry::BehaviourRegistry() {
    Register("Check", [](const DataNode& params) { return std::make_unique<CheckTask>(params); });
    Register("Event", [](const DataNode& params) { return std::make_unique<EventTask>(params); });
    Register("Wait", [](const DataNode& params) { return std::make_unique<WaitTask>(params); });
}

// Built on first use, so code that registers tasks during static initialisation finds it ready.
BehaviourRegistry& BehaviourRegistry::Global() {
    static BehaviourRegistry registry;
    return registry;
}

void BehaviourRegistry::Register(std::string name, TaskFactory factory) {
    // A later registration replaces an earlier one of the same name, built-in tasks included.
    // Trees already loaded keep their tasks, because factories run only while a tree is read.
    _factories.insert_or_assign(std::move(name), std::move(factory));
}

bool BehaviourRegistry::Has(std::string_view name) const {
    return _factories.contains(name);
}

const TaskFactory* BehaviourRegistry::Find(std::string_view name) const {
    const auto found = _factories.find(name);
    return found == _factories.end() ? nullptr : &found->second;
}

// Defined here because Node is complete only in this file, and destroying the root needs the whole
// type.
BehaviourTree::BehaviourTree() = default;
BehaviourTree::~BehaviourTree() = default;

std::unique_ptr<BehaviourTree> BehaviourTree::Load(const DataNode& node, const BehaviourRegistry& registry) {
    node.Require(node.IsObject(), "expected an object");
    for (const auto& [field, value] : node.Members())
        if (field != "Blackboard" && field != "Root")
            value.Fail("is not a field of a behaviour tree");
    std::unique_ptr<BehaviourTree> tree(new BehaviourTree);
    if (const auto board = node.Find("Blackboard"))
        tree->_board.Read(*board);
    tree->_root = ReadNode(node["Root"], registry);
    // Done once the blackboard and all nodes are read, so a wrong key shows at load and not when
    // its branch first runs.
    tree->_root->Validate(tree->_board);
    return tree;
}

std::unique_ptr<BehaviourTree> BehaviourTree::LoadAsset(std::string_view name, const BehaviourRegistry& registry) {
    return Load(Assets::Current().ReadJson("data/behaviour/" + std::string(name) + ".json"), registry);
}

TaskStatus BehaviourTree::Tick() {
    // An event counts as heard for one tick only: the one that takes it off the queue.
    _heard.clear();
    // Only what was queued before this tick: an event sent while handling these waits for the next.
    const std::size_t count = _queued.size();
    // If a task halts the tree midway, the events not yet handled stay in the queue.
    for (std::size_t index = 0; index < count && !_halted; ++index) {
        std::string event = std::move(_queued.front());
        _queued.pop_front();
        std::vector<BehaviourTask*> tasks;
        // These are the tasks left running by the previous tick. One that starts later in this
        // tick can learn of the event only through Heard.
        _root->CollectRunningTasks(tasks);
        for (BehaviourTask* task : tasks)
            if (!_halted)
                task->OnEvent(*this, event);
        // Added after the delivery, so Heard does not report an event to the tasks that are just
        // receiving it.
        _heard.push_back(std::move(event));
    }
    // The root is not ticked while halted, which keeps its running flags for Stop.
    if (_halted)
        return TaskStatus::Running;
    return _root->Tick(*this);
}

void BehaviourTree::Stop() {
    // Lifted before the abort, so tasks see a tree that is no longer halted as they end. Queued
    // events are kept, and the next Tick starts the root afresh.
    _halted = false;
    _root->Abort(*this);
}

bool BehaviourTree::IsRunning() const {
    return _root->running;
}

// Out of line: inlined into callers with a literal, g++ 12 warns falsely about the string's copy.
void BehaviourTree::Send(std::string event) {
    _queued.push_back(std::move(event));
}

bool BehaviourTree::Heard(std::string_view event) const {
    return std::find(_heard.begin(), _heard.end(), event) != _heard.end();
}

} // namespace velmora
