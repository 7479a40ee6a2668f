// A task of a tree that works on one component of the tree's object, found once, and found again when a pooled tree
// moves to another object.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

template <class Owner>
class OwnerTask : public BehaviourTask {
protected:
    Owner* OwnerOf(BehaviourTree& tree) {
        SceneObject* object = tree.Object();
        if (!object)
            return nullptr;
        if (object != _object || !_owner) {
            _object = object;
            _owner = Handle<Owner>(object->Get<Owner>());
        }
        return _owner.Get();
    }

private:
    SceneObject* _object = nullptr;
    Handle<Owner> _owner;
};

} // namespace velmora
