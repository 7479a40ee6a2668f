// A cursor zone: while the world pointer is over its collider the cursor takes one state, and on leaving another.
#pragma once

#include "characters/cursor/cursor_behavior.hpp"
#include "core/framework/services_above.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

namespace velmora {

class Collider;

class CursorStateSwapper : public Component {
public:
    CursorStateSwapper(SceneObject& object, CursorState inState, CursorState outState);

    void OnEnable() override;
    void OnDisable() override;

    bool IsInside() const { return _isInside; }
    bool IsSubscribed() const { return _isSubscribed; }
    bool Contains(Vec2 worldPoint) const;

private:
    Task<> SubscribeWhenReady();
    void OnPointerMoved(Vec2 worldPoint);

    CursorState _inState;
    CursorState _outState;
    Handle<Collider> _collider2D;
    Subscription _pointerMoves;
    Job _waiting;
    bool _isInside = false;
    bool _isSubscribed = false;
};

// "FloorCursorZone": the game-screen look over the casino floor, the UI look beyond it.
SceneObject& BuildFloorCursorZone(SceneObject& parent, Rect floor);

} // namespace velmora
