// The words of one script line, taken from left to right. Each method throws when the line does not fit.
#pragma once

#include "engine/math/vector.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace velmora::playtest {

// Long double holds every 64-bit balance exactly.
std::optional<long double> ParseNumber(std::string_view text);

class Words {
public:
    explicit Words(std::string_view line);

    bool IsEmpty() const { return _rest.empty(); }
    std::string_view Peek() const { return _rest.substr(0, _rest.find_first_of(" \t")); }

    std::string Next();
    float Number();
    float Seconds();
    Vec2 Point();
    std::string Rest();

private:
    std::string_view _rest;
};

} // namespace velmora::playtest
