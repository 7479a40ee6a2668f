// Runs a behaviour tree on its object: a tick each frame while enabled, a stop when disabled or destroyed.
#pragma once

#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/scene/scene_object.hpp"

#include <memory>

namespace velmora {

class BehaviourTreeRunner : public Component {
public:
    BehaviourTreeRunner(SceneObject& object, std::unique_ptr<BehaviourTree> tree);

    BehaviourTree& Tree() { return *_tree; }
    // What the last tick gave; Running before the first.
    TaskStatus LastStatus() const { return _last; }

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Keeps the tree whole while a task's tick disables or destroys its object: the stop waits for the tick's end.
    void StopTree();

    std::unique_ptr<BehaviourTree> _tree;
    TaskStatus _last = TaskStatus::Running;
    bool _ticking = false;
};

} // namespace velmora
