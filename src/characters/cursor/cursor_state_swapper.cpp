/*
 * Switches the cursor's state as the world pointer enters and leaves a collider. Enabling starts a
 * wait for the pointer, then a subscription to its moves; each move is tested against the
 * collider, and disabling ends both.
 */
#include "characters/cursor/cursor_state_swapper.hpp"

#include "characters/cursor/raycast_controller.hpp"
#include "core/input/input_manager.hpp"
#include "engine/physics/collider.hpp"
#include "engine/tasks/wait.hpp"

namespace velmora {
namespace {

RaycastController* Pointer() {
    CursorBehavior* cursor = CursorBehavior::TryInstance();
    return cursor ? cursor->GetRaycastController() : nullptr;
}

} // namespace

CursorStateSwapper::CursorStateSwapper(SceneObject& object, CursorState inState, CursorState outState)
    : Component(object), _inState(inState), _outState(outState), _collider2D(object.Get<Collider>()) {}

void CursorStateSwapper::OnEnable() {
    if (!_isSubscribed && !_waiting.IsRunning())
        _waiting = Start(SubscribeWhenReady());
}

Task<> CursorStateSwapper::SubscribeWhenReady() {
    // The pointer is null until the cursor's Initialize has run, so a zone enabled earlier waits
    // here before subscribing.
    co_await WaitUntil([] { return Pointer() != nullptr; });
    _pointerMoves = Pointer()->OnMovedInWorld.Subscribe([this](Vec2 worldPoint) { OnPointerMoved(worldPoint); });
    _isSubscribed = true;
}

void CursorStateSwapper::OnDisable() {
    _waiting.Cancel();
    if (_isSubscribed) {
        _isSubscribed = false;
        _pointerMoves.Reset();
    }
    // No out state is sent here, so disabling a zone under the pointer leaves the cursor's state
    // as it was.
    _isInside = false;
}

bool CursorStateSwapper::Contains(Vec2 worldPoint) const {
    const Collider* collider = _collider2D.Get();
    return collider && collider->IsActiveAndEnabled() && collider->Overlaps({worldPoint, worldPoint});
}

void CursorStateSwapper::OnPointerMoved(Vec2 worldPoint) {
    const InputManager* input = InputManager::TryInstance();
    // Skipped moves keep _isInside, so a pointer that leaves while input is off still brings the
    // out state on its first outside move once input is back.
    if (!input || !input->IsEnabled())
        return;
    CursorState target;
    if (Contains(worldPoint)) {
        _isInside = true;
        target = _inState;
    } else if (_isInside) {
        // Clearing the flag sends the out state once per exit; further moves outside change
        // nothing and can't override a state set elsewhere.
        _isInside = false;
        target = _outState;
    } else {
        return;
    }
    if (CursorBehavior* cursor = CursorBehavior::TryInstance())
        cursor->SwitchCursorState(target);
}

SceneObject& BuildFloorCursorZone(SceneObject& parent, Rect floor) {
    SceneObject& zone = parent.AddChild("FloorCursorZone");
    zone.SetPosition(floor.Center());
    // On no layer that the pointer's circles look at.
    zone.Add<BoxCollider>(floor.Size(), Vec2{}, LayerMask{1u << 31});
    zone.Add<CursorStateSwapper>(CursorState::OnGameScreen, CursorState::OnUI);
    return zone;
}

} // namespace velmora
