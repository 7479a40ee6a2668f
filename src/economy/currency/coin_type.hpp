// The four currencies.
#pragma once

namespace velmora {

enum class CoinType { Gold = 0, Poop = 1, RAM = 2, Cosmetic = 3 };

} // namespace velmora
