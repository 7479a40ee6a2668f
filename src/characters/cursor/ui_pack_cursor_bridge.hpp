// Tells the UI where the drawn cursor is, so that its hover, presses and tooltips follow the cursor when a stick
// moves it and no system pointer stands there.
#pragma once

#include "engine/math/vector.hpp"

#include <optional>

namespace velmora {

class UiPackCursorBridge {
public:
    UiPackCursorBridge() = delete;

    // Once a game, when its engine stands: from then on, at the start of each frame, the UI's pointer is put where a
    // stick has moved the cursor.
    static void Register();
    // The cursor's screen position while a cursor exists and a stick drives it; otherwise the UI keeps its own pointer.
    static std::optional<Vec2> CursorScreenPosition();
};

} // namespace velmora
