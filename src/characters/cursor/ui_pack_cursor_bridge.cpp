/*
 * Puts the input system's pointer at the cursor's screen position each frame while a gamepad
 * drives the cursor, and leaves the pointer alone otherwise.
 */
#include "characters/cursor/ui_pack_cursor_bridge.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "engine/input/input.hpp"

namespace velmora {
namespace {

// Lives as long as the input system it listens to.
Subscription& FrameListener() {
    static Subscription listener;
    return listener;
}

} // namespace

void UiPackCursorBridge::Register() {
    Input& input = Input::Current();
    FrameListener() = input.OnFrame.Subscribe([&input] {
        if (const std::optional<Vec2> position = CursorScreenPosition())
            input.SteerPointer(*position);
    });
}

// A cursor that exists but is not initialized yet counts as none, so the pointer is not steered by
// it.
std::optional<Vec2> UiPackCursorBridge::CursorScreenPosition() {
    const CursorBehavior* cursor = CursorBehavior::TryInstance();
    if (!cursor || !cursor->IsInitialized() || cursor->InputDevice() != ActiveInputDevice::Gamepad)
        return std::nullopt;
    return cursor->ScreenPosition();
}

} // namespace velmora
