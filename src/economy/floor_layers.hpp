// What the collider layers mean on the casino floor.
#pragma once

#include "engine/physics/collider.hpp"

namespace velmora {

inline constexpr LayerMask kCoinLayer = 1u << 1;
inline constexpr LayerMask kMachineLayer = 1u << 2;
inline constexpr LayerMask kCharacterLayer = 1u << 3;
// The unseen ledges and walls that sliding coins come to rest against.
inline constexpr LayerMask kCoinBarrierLayer = 1u << 4;

inline constexpr LayerMask kPointerLayers = kAllLayers & ~kCoinBarrierLayer;

} // namespace velmora
