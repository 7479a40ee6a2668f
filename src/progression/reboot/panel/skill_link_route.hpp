// The ways the links of the skill tree run on its board, so that each visibly joins only its own two badges.
#pragma once

#include "engine/math/vector.hpp"

#include <span>
#include <vector>

namespace velmora {

struct SkillLinkEnds {
    Vec2 From;
    Vec2 To;
};

// For every link, its points from its first badge to its second, both included: straight where no other badge is in
// the way, else a trace of straight and diagonal runs round them that keeps `clearance` from the centre of every
// badge but its own two and, where it can, stays off the other links. `badges` are the centres of all badges.
std::vector<std::vector<Vec2>> RouteSkillLinks(std::span<const Vec2> badges, std::span<const SkillLinkEnds> links,
                                               float clearance);

// How near the line from a to b passes to the point.
float DistanceToSegment(Vec2 point, Vec2 a, Vec2 b);

} // namespace velmora
