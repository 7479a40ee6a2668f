#include "progression/reboot/panel/skill_link_route.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <queue>

namespace velmora {
namespace {

// A trace runs on a lattice this fine, in board pixels, in the eight directions of a circuit board's wires.
constexpr float kStep = 30.f;
// What a turn of 45 degrees costs, in pixels of length: a trace that wanders looks like a wire of its own.
constexpr float kTurnCost = 60.f;
// What a step costs that lies on another link, where two golden wires crossing read as a junction: a trace goes a
// good way round rather than cross one, and crosses where there is no way round.
constexpr float kOnOtherLinkCost = 250.f;
// A step nearer to another link than this lies on it.
constexpr float kOtherLinkReach = 24.f;
// How far beside the straight way a trace may go to get round, in clearances.
constexpr float kDetourRoom = 2.5f;
constexpr std::array<Vec2Int, 8> kDirections{{{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
// The heading of a trace that has not yet left its first badge.
constexpr int kNoHeading = 8;
constexpr int kHeadings = 9;

bool IsEnd(Vec2 badge, const SkillLinkEnds& link) {
    return DistanceSquared(badge, link.From) < 1.f || DistanceSquared(badge, link.To) < 1.f;
}

bool SameLink(const SkillLinkEnds& a, const SkillLinkEnds& b) {
    return IsEnd(b.From, a) && IsEnd(b.To, a);
}

bool Clears(Vec2 a, Vec2 b, std::span<const Vec2> badges, const SkillLinkEnds& link, float clearance) {
    return std::ranges::none_of(
        badges, [&](Vec2 badge) { return !IsEnd(badge, link) && DistanceToSegment(badge, a, b) < clearance; });
}

int Turns(int from, int to) {
    const int turn = std::abs(from - to) % 8;
    return std::min(turn, 8 - turn);
}

// The cheapest way on the lattice round the badges in the way, by length, turns and steps on other links.
std::vector<Vec2> Detour(const SkillLinkEnds& link, std::span<const Vec2> badges, std::span<const SkillLinkEnds> links,
                         float clearance) {
    const float room = kDetourRoom * clearance;
    const Vec2 low{std::min(link.From.x, link.To.x) - room, std::min(link.From.y, link.To.y) - room};
    const Vec2 high{std::max(link.From.x, link.To.x) + room, std::max(link.From.y, link.To.y) + room};
    // The lattice passes through the first badge.
    const Vec2Int start{static_cast<int>(std::ceil((link.From.x - low.x) / kStep)),
                        static_cast<int>(std::ceil((link.From.y - low.y) / kStep))};
    const Vec2 origin = link.From - Vec2{static_cast<float>(start.x), static_cast<float>(start.y)} * kStep;
    const Vec2Int size{static_cast<int>(std::ceil((high.x - origin.x) / kStep)) + 1,
                       static_cast<int>(std::ceil((high.y - origin.y) / kStep)) + 1};
    const Vec2Int goal{static_cast<int>(std::lround((link.To.x - origin.x) / kStep)),
                       static_cast<int>(std::lround((link.To.y - origin.y) / kStep))};
    const auto at = [&](Vec2Int cell) {
        return origin + Vec2{static_cast<float>(cell.x), static_cast<float>(cell.y)} * kStep;
    };
    const auto indexOf = [&](Vec2Int cell) {
        return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(cell.x);
    };
    const auto cellOf = [&](std::size_t index) {
        return Vec2Int{static_cast<int>(index % static_cast<std::size_t>(size.x)),
                       static_cast<int>(index / static_cast<std::size_t>(size.x))};
    };

    // Only what lies near the lattice can be in the way.
    const Rect area{origin - Vec2{clearance, clearance}, at({size.x - 1, size.y - 1}) + Vec2{clearance, clearance}};
    std::vector<Vec2> near;
    for (const Vec2 badge : badges)
        if (!IsEnd(badge, link) && area.Contains(badge))
            near.push_back(badge);
    std::vector<SkillLinkEnds> crossed;
    for (const SkillLinkEnds& other : links)
        if (!SameLink(other, link) &&
            area.Overlaps(Rect{{std::min(other.From.x, other.To.x), std::min(other.From.y, other.To.y)},
                               {std::max(other.From.x, other.To.x), std::max(other.From.y, other.To.y)}}))
            crossed.push_back(other);

    const std::size_t count = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    std::vector<bool> blocked(count, false);
    std::vector<float> toll(count, 0.f);
    for (std::size_t index = 0; index < count; ++index) {
        const Vec2 point = at(cellOf(index));
        for (const Vec2 badge : near)
            if (DistanceSquared(point, badge) < clearance * clearance) {
                blocked[index] = true;
                break;
            }
        // Every link meets others at its own badges; only away from them does lying on one join the two.
        if (blocked[index] || Distance(point, link.From) <= clearance || Distance(point, link.To) <= clearance)
            continue;
        for (const SkillLinkEnds& other : crossed)
            if (DistanceToSegment(point, other.From, other.To) < kOtherLinkReach) {
                toll[index] = kOnOtherLinkCost;
                break;
            }
    }

    // States are a cell and the heading the trace arrived with, so that turns can be priced.
    std::vector<float> cost(count * kHeadings, std::numeric_limits<float>::infinity());
    std::vector<std::ptrdiff_t> cameFrom(count * kHeadings, -1);
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // The straight way left is never longer than the way left, so the search may head for the goal first.
    const auto estimate = [&](Vec2Int cell) { return Distance(at(cell), at(goal)); };
    const std::size_t first = indexOf(start) * kHeadings + kNoHeading;
    cost[first] = 0.f;
    open.push({estimate(start), first});
    std::optional<std::size_t> reached;
    while (!open.empty()) {
        const auto [guess, state] = open.top();
        open.pop();
        const float spent = cost[state];
        if (guess > spent + estimate(cellOf(state / kHeadings)) + 0.01f)
            continue;
        const Vec2Int cell = cellOf(state / kHeadings);
        const int heading = static_cast<int>(state % kHeadings);
        if (cell == goal) {
            reached = state;
            break;
        }
        for (int direction = 0; direction < 8; ++direction) {
            const Vec2Int next = cell + kDirections[static_cast<std::size_t>(direction)];
            if (next.x < 0 || next.y < 0 || next.x >= size.x || next.y >= size.y)
                continue;
            const std::size_t nextIndex = indexOf(next);
            if (blocked[nextIndex] && next != goal)
                continue;
            const float length = direction % 2 == 0 ? kStep : kStep * std::numbers::sqrt2_v<float>;
            const float turn = heading == kNoHeading ? 0.f : kTurnCost * static_cast<float>(Turns(heading, direction));
            const float total = spent + length + turn + toll[nextIndex];
            const std::size_t nextState = nextIndex * kHeadings + static_cast<std::size_t>(direction);
            if (total < cost[nextState]) {
                cost[nextState] = total;
                cameFrom[nextState] = static_cast<std::ptrdiff_t>(state);
                open.push({total + estimate(next), nextState});
            }
        }
    }
    if (!reached)
        return {link.From, link.To};

    // Back from the goal, keeping the corners.
    std::vector<Vec2> points{link.To};
    for (std::size_t state = *reached; cameFrom[state] >= 0;) {
        const auto previous = static_cast<std::size_t>(cameFrom[state]);
        const std::size_t previousHeading = previous % kHeadings;
        if (previousHeading != kNoHeading && previousHeading != state % kHeadings)
            points.push_back(at(cellOf(previous / kHeadings)));
        state = previous;
    }
    points.push_back(link.From);
    std::ranges::reverse(points);
    return points;
}

} // namespace

float DistanceToSegment(Vec2 point, Vec2 a, Vec2 b) {
    const Vec2 along = b - a;
    const float length = along.LengthSquared();
    const float t = length > 0.f ? std::clamp(Dot(point - a, along) / length, 0.f, 1.f) : 0.f;
    return Distance(point, a + along * t);
}

std::vector<std::vector<Vec2>> RouteSkillLinks(std::span<const Vec2> badges, std::span<const SkillLinkEnds> links,
                                               float clearance) {
    std::vector<std::vector<Vec2>> routes;
    routes.reserve(links.size());
    for (const SkillLinkEnds& link : links)
        routes.push_back(Clears(link.From, link.To, badges, link, clearance) ? std::vector<Vec2>{link.From, link.To}
                                                                             : Detour(link, badges, links, clearance));
    return routes;
}

} // namespace velmora
