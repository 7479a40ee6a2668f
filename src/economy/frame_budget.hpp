// Caps how often an effect plays in one frame, so that a hundred coins at once are not a hundred sounds.
#pragma once

#include "engine/time.hpp"

#include <cstdint>
#include <utility>

namespace velmora {

class FrameBudget {
public:
    static constexpr int kPerFrame = 32;

    bool TrySpend() {
        if (std::exchange(_frame, Time::Frame()) != Time::Frame())
            _spent = 0;
        return _spent++ < kPerFrame;
    }

private:
    std::int64_t _frame = -1;
    int _spent = 0;
};

} // namespace velmora
