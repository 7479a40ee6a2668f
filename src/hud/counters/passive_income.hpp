// The short-lived label that floats from the gold counter when passive income is paid.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"

namespace velmora {

struct PassiveIncomeData {
    Money Amount = 0;
    // A sprite's address, or nothing.
    std::string Icon;
};

} // namespace velmora
