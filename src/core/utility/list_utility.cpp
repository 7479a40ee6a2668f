/*
 * Draws uniformly from the full 64-bit range, opening a random device per call.
 */
#include "core/utility/list_utility.hpp"

#include <random>

namespace velmora {

std::uint64_t RandomUtils::NextULong() {
    std::random_device entropy;
    return std::uniform_int_distribution<std::uint64_t>()(entropy);
}

} // namespace velmora
