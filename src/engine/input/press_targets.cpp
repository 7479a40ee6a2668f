/*
 * Gathers the targets that subscribers append, then marks the world ones that the UI covers as not
 * pressable.
 */
#include "engine/input/press_targets.hpp"

namespace velmora {

std::vector<PressTarget> PressTargets::Collect() {
    std::vector<PressTarget> targets;
    OnCollect.Invoke(targets);
    for (PressTarget& target : targets)
        if (target.InWorld && target.Pressable && Covers(target.Point))
            target.Pressable = false;
    return targets;
}

std::optional<PressTarget> PressTargets::Find(std::string_view id) {
    std::optional<PressTarget> best;
    // The first match is kept until a pressable one turns up; after that nothing replaces it.
    for (PressTarget& target : Collect())
        if (target.Id == id && (!best || (target.Pressable && !best->Pressable)))
            best = std::move(target);
    return best;
}

} // namespace velmora
