/*
 * Loads behaviour trees from small JSON texts, ticks them and checks the order in which their
 * leaves are started, ticked, aborted and told of events. The leaves return scripted results and
 * write what happens to them into a log shared with the fixture, so an expected log spells out the
 * control flow of a tick. Trees are ticked by hand, except in the last two tests, where a runner
 * on a scene object ticks them as frames pass. Taking the log also empties it, so the next
 * comparison covers only what came after.
 */
#include "engine/assets/assets.hpp"
#include "engine/behaviour/behaviour_tree_runner.hpp"
#include "engine/data/data_node.hpp"
#include "support/test_game.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Behaviour = GameTest;

// Gives its scripted results in turn, repeating the last, and writes what happens to it into the log.
class ScriptedTask final : public BehaviourTask {
public:
    // The log is shared, since a tree that outlives the test body still reports its stop into it.
    ScriptedTask(const DataNode& params, std::shared_ptr<std::vector<std::string>> log)
        : _name(params.Get<std::string>("Name")), _log(std::move(log)) {
        // Without Gives the task succeeds on its first tick. A word other than Running or Failure
        // also counts as success.
        for (const std::string& result : params.Get<std::vector<std::string>>("Gives", {"Success"}))
            _gives.push_back(result == "Running"   ? TaskStatus::Running
                             : result == "Failure" ? TaskStatus::Failure
                                                   : TaskStatus::Success);
        _sends = params.Get<std::string>("Sends", "");
        _destroys = params.Get<bool>("Destroys", false);
    }

    void OnStart(BehaviourTree& /*tree*/) override { _log->push_back("start " + _name); }
    TaskStatus OnTick(BehaviourTree& tree) override {
        _log->push_back("tick " + _name);
        // Sent again on each tick, so a task that keeps running queues the event once per tick.
        if (!_sends.empty())
            tree.Send(_sends);
        // The object goes in mid-tick and the task still gives its result afterwards, which lets
        // the runner test check that the tree no longer acts on it.
        if (_destroys)
            tree.Object()->Destroy();
        // The index stops at the last entry: Running, Success gives Running once and Success from
        // then on. Starting again doesn't reset the count, so an aborted task resumes its script
        // where it left off.
        const TaskStatus status = _gives[std::min(_ticks++, _gives.size() - 1)];
        return status;
    }
    void OnAbort(BehaviourTree& /*tree*/) override { _log->push_back("abort " + _name); }
    void OnEvent(BehaviourTree& tree, std::string_view name) override {
        _log->push_back(fmt::format("event {} {}", _name, name));
        // The suffix tells an echo sent from a handler apart from the event sent in a tick.
        if (!_sends.empty())
            tree.Send(_sends + " again");
    }

private:
    std::string _name;
    std::shared_ptr<std::vector<std::string>> _log;
    std::vector<TaskStatus> _gives;
    std::size_t _ticks = 0;
    std::string _sends;
    bool _destroys = false;
};

// Puts scripted tasks behind the leaf kinds that the trees name and collects what they log.
struct Fixture {
    Fixture() {
        for (const char* kind : {"Scripted", "Flee", "WalkToMachine", "Spin"})
            Registry.Register(kind, [this, kind](const DataNode& params) {
                // A leaf without Params is named after its kind, so a plain Spin logs "start
                // Spin". The doubled braces are fmt's escapes for single ones.
                if (params.IsNull())
                    return std::make_unique<ScriptedTask>(DataNode::Parse(fmt::format(R"({{"Name": "{}"}})", kind)),
                                                          _log);
                return std::make_unique<ScriptedTask>(params, _log);
            });
    }

    std::unique_ptr<BehaviourTree> Load(std::string_view json) {
        return BehaviourTree::Load(DataNode::Parse(json, "tree.json", DataDialect::Content), Registry);
    }

    // Empties the shared vector in place instead of swapping the pointer, so tasks already loaded
    // go on writing to the vector that Log refers to.
    std::vector<std::string> Take() { return std::exchange(Log, {}); }

private:
    // Must stay declared before Log: members are initialised in declaration order, and Log binds
    // to the vector this points to.
    std::shared_ptr<std::vector<std::string>> _log = std::make_shared<std::vector<std::string>>();

public:
    BehaviourRegistry Registry;
    std::vector<std::string>& Log = *_log;
};

// The results are pasted into the JSON list as they are, so the caller supplies the quotes and
// commas.
std::string Leaf(std::string_view name, std::string_view gives) {
    return fmt::format(R"({{"Type": "Scripted", "Params": {{"Name": "{}", "Gives": [{}]}}}})", name, gives);
}

// Each case puts one node over scripted leaves, ticks it once and stops it. The stop is what turns
// a leaf still running into an abort line.
TEST(BehaviourTrees, CompositesAndDecoratorsCombineTheirChildrensResults) {
    struct Case {
        std::string_view type;
        // One result per child, repeated on each tick. The children are named a, b, c by position.
        std::vector<std::string_view> children;
        TaskStatus expected;
        std::vector<std::string> ticked;
        // Left running by the tick and aborted by the stop, or ended early by the composite itself.
        std::vector<std::string> aborted = {};
    };
    // Sequence and Selector go on to the next child within the same tick and leave the rest alone
    // once the result is settled. Parallel ticks all three children although the second fails,
    // then aborts only a, which is still running. Repeat without a Count and UntilFail report
    // Running after a success, with no leaf left to abort.
    const Case cases[] = {
        {"Sequence", {"Success", "Success"}, TaskStatus::Success, {"a", "b"}},
        {"Sequence", {"Success", "Failure", "Success"}, TaskStatus::Failure, {"a", "b"}},
        {"Sequence", {"Running", "Success"}, TaskStatus::Running, {"a"}, {"a"}},
        {"Sequence", {"Success", "Running"}, TaskStatus::Running, {"a", "b"}, {"b"}},
        {"Selector", {"Failure", "Failure"}, TaskStatus::Failure, {"a", "b"}},
        {"Selector", {"Failure", "Success", "Failure"}, TaskStatus::Success, {"a", "b"}},
        {"Selector", {"Failure", "Running", "Success"}, TaskStatus::Running, {"a", "b"}, {"b"}},
        {"Parallel", {"Success", "Running"}, TaskStatus::Running, {"a", "b"}, {"b"}},
        {"Parallel", {"Success", "Success"}, TaskStatus::Success, {"a", "b"}},
        {"Parallel", {"Running", "Failure", "Success"}, TaskStatus::Failure, {"a", "b", "c"}, {"a"}},
        {"Inverter", {"Success"}, TaskStatus::Failure, {"a"}},
        {"Inverter", {"Failure"}, TaskStatus::Success, {"a"}},
        {"Inverter", {"Running"}, TaskStatus::Running, {"a"}, {"a"}},
        {"Repeat", {"Success"}, TaskStatus::Running, {"a"}},
        {"Repeat", {"Failure"}, TaskStatus::Failure, {"a"}},
        {"UntilFail", {"Success"}, TaskStatus::Running, {"a"}},
        {"UntilFail", {"Failure"}, TaskStatus::Success, {"a"}},
    };
    for (const Case& test : cases) {
        Fixture fixture;
        std::string children;
        for (std::size_t index = 0; index < test.children.size(); ++index)
            children += (index ? ", " : "") + Leaf(std::string(1, static_cast<char>('a' + index)),
                                                   fmt::format("\"{}\"", test.children[index]));
        // A decorator takes a single Child, a composite a list of Children. Telling them apart by
        // count works because the composite cases have at least two.
        const bool decorator = test.children.size() == 1;
        const auto tree = fixture.Load(
            decorator ? fmt::format(R"({{"Root": {{"Type": "{}", "Child": {}}}}})", test.type, children)
                      : fmt::format(R"({{"Root": {{"Type": "{}", "Children": [{}]}}}})", test.type, children));
        const std::string context = fmt::format("{} of {}", test.type, children);
        EXPECT_EQ(tree->Tick(), test.expected) << context;
        tree->Stop();
        std::vector<std::string> ticked;
        std::vector<std::string> aborted;
        // Start lines are passed over. 5 and 6 are the lengths of the prefixes, so the leaf's name
        // is left.
        for (const std::string& line : fixture.Log) {
            if (line.starts_with("tick "))
                ticked.push_back(line.substr(5));
            if (line.starts_with("abort "))
                aborted.push_back(line.substr(6));
        }
        EXPECT_EQ(ticked, test.ticked) << context;
        EXPECT_EQ(aborted, test.aborted) << context;
    }
}

TEST(BehaviourTrees, ParallelCanSucceedOnOneAndAbortsTheRest) {
    Fixture fixture;
    const auto tree =
        fixture.Load(fmt::format(R"({{"Root": {{"Type": "Parallel", "Succeed": "One", "Children": [{}, {}]}}}})",
                                 Leaf("slow", R"("Running")"), Leaf("quick", R"("Running", "Success")")));
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    // Both children are ticked, quick's success settles the node, and slow is aborted within this
    // tick, without a call to Stop.
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_THAT(fixture.Take(), ElementsAre("start slow", "tick slow", "start quick", "tick quick", "tick slow",
                                            "tick quick", "abort slow"));
}

TEST(BehaviourTrees, RepeatRunsItsChildTheGivenNumberOfTimes) {
    Fixture fixture;
    const auto tree = fixture.Load(
        fmt::format(R"({{"Root": {{"Type": "Repeat", "Count": 3, "Child": {}}}}})", Leaf("a", R"("Success")")));
    // One run of the child per tick: the node reports Running after the first two successes and
    // Success after the third.
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_EQ(std::ranges::count(fixture.Log, "start a"), 3);
}

TEST(BehaviourTrees, AHigherBranchWhoseConditionTurnsTrueAbortsTheLowerOnceAndStartsInTheSameTick) {
    Fixture fixture;
    const auto tree = fixture.Load(fmt::format(R"({{
        "Blackboard": {{"Spooked": {{"Type": "bool"}}}},
        "Root": {{"Type": "Selector", "Children": [
            {{"Type": "Sequence", "Abort": "Lower", "Children": [{{"Type": "Check", "Params": {{"Key": "Spooked"}}}}, {}]}},
            {}]}}}})",
                                               Leaf("flee", R"("Running")"), Leaf("walk", R"("Running")")));
    // Spooked is declared without a Value and starts out false, so the Check fails and the
    // selector falls through to walk.
    tree->Tick();
    tree->Tick();
    EXPECT_THAT(fixture.Take(), ElementsAre("start walk", "tick walk", "tick walk"));

    // Setting the variable logs nothing by itself; the next tick acts on it. The running branch is
    // aborted before the higher one starts, so the two don't overlap.
    tree->Board().Set("Spooked", true);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_THAT(fixture.Take(), ElementsAre("abort walk", "start flee", "tick flee"));
    tree->Tick();
    EXPECT_THAT(fixture.Take(), ElementsAre("tick flee"));

    // Without an abort the higher branch waits for the lower one to end.
    Fixture patient;
    const auto waits = patient.Load(fmt::format(R"({{
        "Blackboard": {{"Spooked": {{"Type": "bool"}}}},
        "Root": {{"Type": "Selector", "Children": [
            {{"Type": "Sequence", "Children": [{{"Type": "Check", "Params": {{"Key": "Spooked"}}}}, {}]}},
            {}]}}}})",
                                                Leaf("flee", R"("Running")"), Leaf("walk", R"("Running", "Success")")));
    // The change comes while walk is running. The second tick still goes to walk, whose success
    // ends the selector; the third starts from the top, finds the Check true and starts flee.
    waits->Tick();
    waits->Board().Set("Spooked", true);
    waits->Tick();
    waits->Tick();
    EXPECT_THAT(patient.Take(), ElementsAre("start walk", "tick walk", "tick walk", "start flee", "tick flee"));
}

TEST(BehaviourTrees, ABlackboardChangeAbortsARunningBranchThatGuardsItself) {
    Fixture fixture;
    const auto tree = fixture.Load(fmt::format(R"({{
        "Blackboard": {{"Chips": {{"Type": "int", "Value": 2}}, "Speed": {{"Type": "float", "Value": 1.5}}}},
        "Root": {{"Type": "Selector", "Children": [
            {{"Type": "Sequence", "Abort": "Self", "Children": [
                {{"Type": "Check", "Params": {{"Key": "Chips", "Above": 0}}}},
                {{"Type": "Inverter", "Child": {{"Type": "Check", "Params": {{"Key": "Speed", "Above": 3}}}}}},
                {}]}},
            {}]}}}})",
                                               Leaf("spin", R"("Running")"), Leaf("idle", R"("Running")")));
    tree->Tick();
    // A change that leaves the condition true doesn't disturb the branch: 1 is still above 0.
    tree->Board().Set("Chips", std::int64_t{1});
    tree->Tick();
    EXPECT_THAT(fixture.Take(), ElementsAre("start spin", "tick spin", "tick spin"));

    // 4 is above 3, so the Check succeeds, the Inverter turns that into a failure, and the
    // selector moves on to idle in the same tick.
    tree->Board().Set("Speed", 4.f);
    tree->Tick();
    EXPECT_THAT(fixture.Take(), ElementsAre("abort spin", "start idle", "tick idle"));
    // The conditions hold again, but Self only lets the branch abort itself. Taking over from the
    // running idle would need Lower.
    tree->Board().Set("Speed", 1.f);
    tree->Tick();
    EXPECT_THAT(fixture.Take(), ElementsAre("tick idle"));

    // A variable keeps the type it was declared with.
    EXPECT_THROW(tree->Board().Set("Chips", 2.f), std::logic_error);
    EXPECT_THROW(tree->Board().Set("Speed", "fast"), std::logic_error);
    // Mood isn't declared in the tree; setting it adds it to the board.
    tree->Board().Set("Mood", "cheerful");
    EXPECT_EQ(tree->Board().Get<std::string>("Mood"), "cheerful");
}

TEST(BehaviourTrees, EventsAreHandledInOrderAtTheNextTickAndAnEventCanAbort) {
    Fixture fixture;
    // The third leaf is written out because Leaf has no place for Sends. It sends hello on each
    // tick and an echo for each event it hears.
    const auto tree = fixture.Load(
        fmt::format(R"({{"Root": {{"Type": "Selector", "Children": [
            {{"Type": "Sequence", "Abort": "Lower", "Children": [{{"Type": "Event", "Params": {{"Name": "poked"}}}}, {}]}},
            {{"Type": "Parallel", "Children": [{}, {}]}}]}}}})",
                    Leaf("flinch", R"("Running")"), Leaf("play", R"("Running")"),
                    R"({"Type": "Scripted", "Params": {"Name": "chat", "Gives": ["Running"], "Sends": "hello"}})"));
    // No task is running yet when these two are handled, so they leave no event lines, though
    // Heard knows of them after the tick.
    tree->Send("first");
    tree->Send("second");
    tree->Tick();
    EXPECT_THAT(fixture.Take(), ElementsAre("start play", "tick play", "start chat", "tick chat"));

    tree->Send("third");
    // Heard covers the events handled by the latest tick, so "second" drops out as soon as another
    // tick has run.
    EXPECT_TRUE(tree->Heard("second"));
    tree->Tick();
    EXPECT_FALSE(tree->Heard("second"));
    // "hello", sent in the last tick, comes after what came before it; the echoes sent while handling wait.
    EXPECT_THAT(fixture.Take(), ElementsAre("event play hello", "event chat hello", "event play third",
                                            "event chat third", "tick play", "tick chat"));
    EXPECT_TRUE(tree->Heard("third"));

    tree->Send("poked");
    tree->Tick();
    // The echoes and another hello are queued ahead of "poked", so other lines come first in this
    // log. That is why only its last four are compared: both children of the parallel are aborted
    // before flinch starts.
    const std::vector<std::string> log = fixture.Take();
    EXPECT_EQ(std::ranges::count(log, "abort play"), 1);
    EXPECT_EQ(std::ranges::count(log, "abort chat"), 1);
    EXPECT_THAT(std::vector(log.end() - 4, log.end()),
                ElementsAre("abort play", "abort chat", "start flinch", "tick flinch"));
}

TEST(BehaviourTrees, ABadTreeIsNamedWithItsField) {
    // Each tree has one mistake, paired with part of its message. The path leads to the offending
    // field, or to the node itself when a member is missing, as with the Cooldown that lacks
    // Seconds.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"Root": {"Type": "Selector", "Children": [{"Type": "Dance"}]}})",
         "tree.json: Root.Children[0].Type: 'Dance'"},
        {R"({"Root": {"Type": "Sequence", "Children": []}})", "Root.Children: a composite needs children"},
        {R"({"Root": {"Type": "Inverter", "Child": {"Type": "Spin"}, "Abort": "Sideways"}})", "Root.Abort: expected"},
        {R"({"Root": {"Type": "Repeat", "Count": -1, "Child": {"Type": "Spin"}}})", "Root: Count must not be negative"},
        {R"({"Root": {"Type": "Spin", "Children": []}})", "Root.Children: is not a field"},
        {R"({"Root": {"Type": "Parallel", "Succeed": "Most", "Children": [{"Type": "Spin"}]}})",
         "Root.Succeed: expected"},
        {R"({"Root": {"Type": "Cooldown", "Child": {"Type": "Spin"}}})", "Root: lacks the member 'Seconds'"},
        {R"({"Root": {"Type": "Check", "Params": {"Key": "Chips", "Over": 1}}})", "Root.Params.Over: is not a field"},
        {R"({"Blackboard": {"Chips": {"Type": "money"}}, "Root": {"Type": "Spin"}})", "Blackboard.Chips.Type: 'money'"},
        {R"({"Blackboard": {"Chips": {"Type": "int", "Value": "lots"}}, "Root": {"Type": "Spin"}})",
         "Blackboard.Chips.Value: expected"},
        {R"({"Roots": {"Type": "Spin"}})", "Roots: is not a field"},
        {R"({"Root": {"Type": "Inverter", "Child": {"Type": "Check", "Params": {"Key": "Chips"}}}})",
         "Root.Child.Params.Key: 'Chips' is not on the blackboard"},
        {R"({"Blackboard": {"Mood": {"Type": "string"}}, "Root": {"Type": "Check", "Params": {"Key": "Mood", "Above": 1}}})",
         "Root.Params.Key: 'Mood' is not a number"},
    };
    for (const auto& [json, message] : cases) {
        Fixture fixture;
        // A tree that loads is recorded as a failure without ending the loop, so the remaining
        // cases still run.
        try {
            fixture.Load(json);
            ADD_FAILURE() << "loaded " << json;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(message)) << json;
        }
    }
}

TEST_F(Behaviour, TheExampleTreeSpinsRestsAndFleesOnItsObject) {
    Fixture fixture;
    SceneObject& gambler = Scene::Create("gambler");
    auto& runner = gambler.Add<BehaviourTreeRunner>(BehaviourTree::LoadAsset("example", fixture.Registry));
    EXPECT_EQ(runner.Tree().Object(), &gambler);
    EXPECT_EQ(runner.Tree().Board().Get<std::string>("Mood"), "calm");
    // Favourite is on the board as an object handle that refers to nothing yet.
    EXPECT_FALSE(runner.Tree().Board().Get<Handle<SceneObject>>("Favourite"));
    // The scripted leaves succeed at once, so the walk and the spin both fit into a single tick,
    // and the next step starts the tree over.
    Step();
    EXPECT_THAT(fixture.Take(), ElementsAre("start WalkToMachine", "tick WalkToMachine", "start Spin", "tick Spin"));
    // The spin is on its cooldown, so the gambler waits; once it is over the machine is walked to and spun again.
    Step();
    EXPECT_THAT(fixture.Take(), ElementsAre("start WalkToMachine", "tick WalkToMachine"));
    Run(2.5f);
    // Many ticks fit into 2.5 s, yet the cooldown lets just one spin through.
    EXPECT_EQ(std::ranges::count(fixture.Take(), "tick Spin"), 1);

    runner.Tree().Board().Set("Spooked", true);
    Step();
    EXPECT_THAT(fixture.Take(), ElementsAre("start Flee", "tick Flee"));
}

TEST_F(Behaviour, ARunnerStopsWhenDisabledAndATaskMayDestroyItsObjectInItsTick) {
    Fixture fixture;
    SceneObject& gambler = Scene::Create("gambler");
    // walk's script spans the whole test: the first Running is cut off by the disable, the second
    // follows the restart, and Success then lets the sequence reach leave.
    auto& runner = gambler.Add<BehaviourTreeRunner>(fixture.Load(fmt::format(
        R"({{"Root": {{"Type": "Sequence", "Children": [{}, {{"Type": "Selector", "Children": [{}, {}]}}]}}}})",
        Leaf("walk", R"("Running", "Running", "Success")"),
        R"({"Type": "Scripted", "Params": {"Name": "leave", "Gives": ["Failure"], "Destroys": true}})",
        Leaf("after", R"("Success")"))));
    Step();
    // Disabling stops the tree, which aborts walk, and the three steps that follow don't tick it.
    // Enabling it again starts from the root, hence a second "start walk".
    runner.SetEnabled(false);
    Step(3);
    EXPECT_THAT(fixture.Take(), ElementsAre("start walk", "tick walk", "abort walk"));

    runner.SetEnabled(true);
    Step();
    EXPECT_THAT(fixture.Take(), ElementsAre("start walk", "tick walk"));
    // Taken while the object still exists, since the reference can't be used to ask about it
    // afterwards.
    const Handle<SceneObject> handle(gambler);
    // leave destroys the object and then gives Failure, which would otherwise send the selector on
    // to its next child.
    Step();
    // The task that destroyed the object hears the stop; nothing after it in the tree is touched.
    EXPECT_THAT(fixture.Take(), ElementsAre("tick walk", "start leave", "tick leave", "abort leave"));
    EXPECT_FALSE(handle);
    // Further frames must not reach the tree once its object is gone.
    Step(3);
    EXPECT_TRUE(fixture.Log.empty());
}

} // namespace
} // namespace velmora
