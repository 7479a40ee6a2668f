// The two values of the HUD that the rest of the game reads and drives.
#pragma once

namespace velmora {

// None is the value before start-up.
enum class HudState { None = -2, Disable = -1, Normal = 0 };

enum class HudStyle { Default = 0, MidasTouch = 1 };

} // namespace velmora
