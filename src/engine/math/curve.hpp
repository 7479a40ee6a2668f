// An authored function through a few keys, flat beyond the first and the last.
#pragma once

#include "engine/math/vector.hpp"

#include <utility>
#include <vector>

namespace velmora {

class DataNode;

// In data: [[x, y], ...] joins the keys with straight lines; {"Keys": [...], "Shape": "Smooth"} picks another shape.
class Curve {
public:
    enum class Shape {
        Linear,
        Smooth,
        // Grows by a constant ratio between keys, as prices do. Every y must be above 0.
        Exponential,
    };

    // The identity on [0, 1].
    Curve() = default;
    explicit Curve(std::vector<Vec2> keys, Shape shape = Shape::Linear) : _keys(std::move(keys)), _shape(shape) {}

    float Evaluate(float x) const;
    void Read(const DataNode& node);

private:
    std::vector<Vec2> _keys{{0.f, 0.f}, {1.f, 1.f}};
    Shape _shape = Shape::Linear;
};

} // namespace velmora
