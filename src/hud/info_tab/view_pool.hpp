// The info tab's pages keep one view for each place in a list and reuse it; these grow such a pool.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A new view waits hidden until a row is bound to it, so that an unbound one never takes room in the list.
template <class View>
void GrowViewPool(std::vector<Handle<View>>& pool, SceneObject& container, std::size_t count, std::string_view name) {
    while (pool.size() < count) {
        SceneObject& object = container.AddChild(std::string(name));
        object.SetActive(false);
        pool.emplace_back(object.Add<View>());
    }
}

} // namespace velmora
