/*
 * Read loads and checks the keys, and Evaluate finds the two around x and blends their values by
 * the shape. Evaluate relies on the ascending order without testing it.
 */
#include "engine/math/curve.hpp"

#include "engine/data/data_node.hpp"
#include "engine/math/math.hpp"

namespace velmora {

float Curve::Evaluate(float x) const {
    if (_keys.empty())
        return 0.f;
    // Finds the first key strictly beyond x. Of two keys at the same x, which make a step, the
    // later one therefore counts from that x on.
    const auto next = std::ranges::upper_bound(_keys, x, {}, &Vec2::x);
    if (next == _keys.begin())
        return _keys.front().y;
    if (next == _keys.end())
        return _keys.back().y;

    const Vec2 from = *(next - 1);
    const Vec2 to = *next;
    const float t = InverseLerp(from.x, to.x, x);
    // Equal steps in x multiply by equal factors: halfway from 10 to 1000 lies 100.
    if (_shape == Shape::Exponential)
        return from.y * std::pow(to.y / from.y, t);
    return Lerp(from.y, to.y, _shape == Shape::Smooth ? t * t * (3.f - 2.f * t) : t);
}

void Curve::Read(const DataNode& node) {
    _keys = (node.IsObject() ? node["Keys"] : node).As<std::vector<Vec2>>();
    _shape = node.IsObject() ? node.Get("Shape", Shape::Linear) : Shape::Linear;
    node.Require(!_keys.empty() && std::ranges::is_sorted(_keys, {}, &Vec2::x), "needs keys in ascending order");
    node.Require(_shape != Shape::Exponential || std::ranges::all_of(_keys, [](Vec2 key) { return key.y > 0.f; }),
                 "an exponential curve needs values above 0");
}

} // namespace velmora
