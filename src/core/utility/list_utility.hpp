// Random picks and shuffles from the game's shared generator.
#pragma once

#include "core/utility/vlog.hpp"
#include "engine/math/random.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {
namespace ListUtility {

// -1 for an empty list.
template <class T>
int PickRandomIndex(const std::vector<T>& list) {
    return list.empty() ? -1 : Random::Range(0, static_cast<int>(list.size()));
}

// A default value for an empty list.
template <class T>
T PickRandomElement(const std::vector<T>& list) {
    return list.empty() ? T{} : list[PickRandomIndex(list)];
}

template <class T>
void SwapElements(std::vector<T>& list, int indexA, int indexB) {
    if (std::min(indexA, indexB) < 0 || std::max(indexA, indexB) >= std::ssize(list))
        return VLog::LogWarning("Index out of range");
    std::swap(list[indexA], list[indexB]);
}

template <class T>
std::vector<T>& Shuffle(std::vector<T>& list) {
    const int count = static_cast<int>(list.size());
    for (int index = 0; index < count; ++index)
        SwapElements(list, index, Random::Range(index, count));
    return list;
}

} // namespace ListUtility

// Unpredictable numbers from the system, which the game's seed does not govern.
namespace RandomUtils {

std::uint64_t NextULong();
inline std::int64_t NextLong() {
    return static_cast<std::int64_t>(NextULong());
}

} // namespace RandomUtils
} // namespace velmora
