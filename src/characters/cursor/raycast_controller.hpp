// The world end of the cursor: it stands at the world point under the cursor and hands presses, releases and hovers to
// the IInteractable objects within its click circle and, with the hover upgrades, its wider hover circle. A press or a
// hover on the UI stays there.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstdint>
#include <vector>

namespace velmora {

class RangeDetector;

class RaycastController : public Component, public IInitializable {
public:
    explicit RaycastController(SceneObject& object);

    // Called by the cursor's own initialization.
    void Initialize() override;
    void Update() override;

    // Moves the pointer to the world point under a screen point.
    void UpdatePos(Vec2 screenPosition);
    void CastClick();
    void ClickReleased();
    // The hover circle's radius becomes the base hover radius times this.
    void IncreaseHoverRadius(float radius);
    void SetHoverDetection(bool isActive) { _isHoveringActive = isActive; }
    bool IsHoverDetectionActive() const { return _isHoveringActive; }

    float ClickRadius() const;
    float HoverRadius() const;
    // The topmost interactable under the click circle at the last pass or press, by the sorting of what draws it.
    IInteractable* GetTopmostInteractable() const;

    // Layer value in the upper 32 bits, the order with its sign flipped in the lower: signed comparison sorts both.
    static std::int64_t SortingKey(const SceneObject& colliderObject);
    static std::int64_t SortingKey(int layerValue, int order);

    Event<Vec2> OnMovedInWorld;

private:
    using InteractableHandle = Handle<IInteractable>;

    static InteractableHandle Resolve(SceneObject* colliderObject);
    static void Add(std::vector<InteractableHandle>& set, InteractableHandle interactable, bool& added);
    static bool Remove(std::vector<InteractableHandle>& set, const InteractableHandle& interactable);
    static Vec2 ClosestPoint(SceneObject& colliderObject, Vec2 point);

    void RunPass();
    // The pointer has gone onto the UI: whatever on the floor was hovered is no longer.
    void LeaveTheFloor();
    void HoverClickCircle();
    void OnClickColliderLeft(SceneObject& object);
    void OnHoverColliderEntered(SceneObject& object);
    void OnHoverColliderLeft(SceneObject& object);
    bool ClickCircleGate() const;
    bool HoverCircleGate() const;
    void PurgeDestroyed();
    void OnInputActivenessChanged(bool isEnabled);
    bool ShouldBlockWorldInteraction() const;
    InteractableHandle TopmostHandle() const;

    RangeDetector& _clickDetector2D;
    RangeDetector& _detector2D;
    float _baseHoverRadius;
    float _interval;
    float _sincePass = 0.f;
    bool _isHoveringActive = false;
    bool _isInitialized = false;
    InteractableHandle _topmost;
    InteractableHandle _recentClickedInteractable;
    std::vector<InteractableHandle> _clickedInteractables;
    std::vector<InteractableHandle> _currentlyHovered;
};

} // namespace velmora
