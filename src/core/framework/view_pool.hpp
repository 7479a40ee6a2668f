// Lists keep one view for each place and reuse it, rather than build the list anew each time their data changes;
// these grow such a pool.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora {

// Adds views under the container until there are count, each on an object named the name and its place; ready may
// add to a new object, told its place, before its view.
template <class View, class Ready>
void GrowViewPool(std::vector<Handle<View>>& pool, SceneObject& container, std::size_t count, std::string_view name,
                  Ready ready) {
    while (pool.size() < count) {
        SceneObject& object = container.AddChild(fmt::format("{}{}", name, pool.size()));
        ready(object, pool.size());
        pool.emplace_back(object.Add<View>());
    }
}

// A new view waits hidden until a row is bound to it, so that an unbound one never takes room in the list.
template <class View>
void GrowViewPool(std::vector<Handle<View>>& pool, SceneObject& container, std::size_t count, std::string_view name) {
    GrowViewPool(pool, container, count, name, [](SceneObject& object, std::size_t) { object.SetActive(false); });
}

} // namespace velmora
