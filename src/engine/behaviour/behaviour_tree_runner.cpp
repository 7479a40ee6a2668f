/*
 * Ticks the tree once per update and holds back a stop that arrives during the tick: StopTree then
 * only halts the tree, and Update stops it once Tick has returned.
 */
#include "engine/behaviour/behaviour_tree_runner.hpp"

namespace velmora {

BehaviourTreeRunner::BehaviourTreeRunner(SceneObject& object, std::unique_ptr<BehaviourTree> tree)
    : Component(object), _tree(std::move(tree)) {
    if (!_tree)
        throw std::invalid_argument("A behaviour tree runner needs a tree");
    _tree->SetObject(Handle<SceneObject>(object));
}

void BehaviourTreeRunner::Update() {
    _ticking = true;
    const TaskStatus status = _tree->Tick();
    _ticking = false;
    // The status of a halted tick is dropped, so _last keeps the one before it.
    if (_tree->IsHalted())
        _tree->Stop();
    else
        _last = status;
}

void BehaviourTreeRunner::OnDisable() {
    StopTree();
}

void BehaviourTreeRunner::OnDestroy() {
    StopTree();
}

void BehaviourTreeRunner::StopTree() {
    if (_ticking)
        _tree->Halt();
    else
        _tree->Stop();
}

} // namespace velmora
