// Clears the rows that a list screen has generated.
#pragma once

#include "engine/scene/scene_object.hpp"

#include <cstddef>

namespace velmora::TransformUtility {

// Every active object with a T, at or below the parent.
template <class T>
void ClearChildrenOfType(SceneObject& parent) {
    for (T* component : parent.GetAllInChildren<T>())
        if (component->Object().IsActiveInHierarchy())
            component->Object().Destroy();
}

// Every direct child with a T, active or not.
template <class T>
void ClearImmediateChildrenOfType(SceneObject& parent) {
    for (std::size_t index = parent.Children().size(); index-- > 0;)
        if (parent.Children()[index]->Get<T>())
            parent.Children()[index]->Destroy();
}

} // namespace velmora::TransformUtility
