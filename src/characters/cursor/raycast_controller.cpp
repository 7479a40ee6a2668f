#include "characters/cursor/raycast_controller.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "core/framework/services_above.hpp"
#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/vlog.hpp"
#include "economy/floor_layers.hpp"
#include "engine/detection/detector.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/world_drawable.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

template <class State>
bool InState() {
    const StateManager* states = StateManager::TryInstance();
    return states && states->IsCurrentState<State>();
}

bool HasInteractable(const SceneObject& object) {
    return object.GetInParents<IInteractable>() != nullptr;
}

// Over a panel, the HUD or a popup, as the UI itself judges the pointer: a hover there reaches nothing on the floor,
// as a press there does not.
bool IsPointerOverUi() {
    return Ui::Current().IsPointerOverUi();
}

} // namespace

RaycastController::RaycastController(SceneObject& object)
    : Component(object), _clickDetector2D(object.Add<RangeDetector>(LoadCursorSettings().ClickRadius)),
      _detector2D(object.Add<RangeDetector>(0.f)), _baseHoverRadius(LoadCursorSettings().BaseHoverRadius),
      _interval(LoadCursorSettings().DetectionInterval) {
    for (RangeDetector* detector : {&_clickDetector2D, &_detector2D}) {
        detector->SetLayers(kPointerLayers);
        detector->SetFilter(HasInteractable);
        // The pointer runs the passes itself, so that each pass also reaches what stays inside.
        detector->SetInterval(std::numeric_limits<float>::max());
        detector->SetEnabled(false);
    }
}

void RaycastController::Initialize() {
    if (_isInitialized)
        return;
    _isInitialized = true;
    _detector2D.SetRadius(0.f);
    Listen(_clickDetector2D.OnLost, [this](SceneObject& object) { OnClickColliderLeft(object); });
    Listen(_detector2D.OnDetected, [this](SceneObject& object) { OnHoverColliderEntered(object); });
    Listen(_detector2D.OnLost, [this](SceneObject& object) { OnHoverColliderLeft(object); });
    _clickDetector2D.SetEnabled(true);
    _detector2D.SetEnabled(true);
    _clickDetector2D.SetRadius(_clickDetector2D.Radius() * LoadCursorSettings().MobileMultiplier);
    Listen(InputManager::Instance().OnInputActivenessChanged,
           [this](bool isEnabled) { OnInputActivenessChanged(isEnabled); });
}

float RaycastController::ClickRadius() const {
    return _clickDetector2D.WorldRadius();
}

float RaycastController::HoverRadius() const {
    return _detector2D.WorldRadius();
}

void RaycastController::IncreaseHoverRadius(float radius) {
    _detector2D.SetRadius(_baseHoverRadius * radius);
}

void RaycastController::UpdatePos(Vec2 screenPosition) {
    const Vec2 world = Camera::Main().ScreenToWorld(screenPosition);
    Object().SetPosition(world);
    OnMovedInWorld(world);
}

void RaycastController::Update() {
    if (!_isInitialized)
        return;
    _sincePass += Time::Delta();
    if (_sincePass < _interval)
        return;
    _sincePass = 0.f;
    _clickDetector2D.Refresh();
    if (_isHoveringActive)
        _detector2D.Refresh();
    RunPass();
}

RaycastController::InteractableHandle RaycastController::Resolve(SceneObject* colliderObject) {
    if (!colliderObject || !colliderObject->IsAlive())
        return {};
    IInteractable* interactable = colliderObject->GetInParents<IInteractable>();
    auto* component = dynamic_cast<Component*>(interactable);
    if (!component || !component->IsAlive())
        return {};
    return InteractableHandle(*interactable, component->Life());
}

void RaycastController::Add(std::vector<InteractableHandle>& set, InteractableHandle interactable, bool& added) {
    added = interactable && std::ranges::find(set, interactable) == set.end();
    if (added)
        set.push_back(std::move(interactable));
}

bool RaycastController::Remove(std::vector<InteractableHandle>& set, const InteractableHandle& interactable) {
    const auto at = std::ranges::find(set, interactable);
    if (!interactable || at == set.end())
        return false;
    set.erase(at);
    return true;
}

Vec2 RaycastController::ClosestPoint(SceneObject& colliderObject, Vec2 point) {
    const Collider* collider = colliderObject.Get<Collider>();
    return collider ? collider->ClosestPoint(point) : colliderObject.Position();
}

std::int64_t RaycastController::SortingKey(int layerValue, int order) {
    const auto flipped = static_cast<std::uint32_t>(order) ^ 0x80000000u;
    return static_cast<std::int64_t>(layerValue) * (std::int64_t{1} << 32) + static_cast<std::int64_t>(flipped);
}

std::int64_t RaycastController::SortingKey(const SceneObject& colliderObject) {
    if (const SortingGroup* group = colliderObject.GetInParents<SortingGroup>())
        return SortingKey(static_cast<int>(group->Layer), group->Order);
    if (const WorldDrawable* drawable = colliderObject.GetInParents<WorldDrawable>())
        return SortingKey(static_cast<int>(drawable->Layer), drawable->Order);
    return SortingKey(0, 0);
}

RaycastController::InteractableHandle RaycastController::TopmostHandle() const {
    InteractableHandle best;
    std::int64_t bestKey = 0;
    bool bestDirect = false;
    for (SceneObject* object : _clickDetector2D.Detected()) {
        if (!object->IsAlive())
            continue;
        const bool direct = object->Get<IInteractable>() != nullptr;
        InteractableHandle offer = Resolve(object);
        if (!offer)
            continue;
        const std::int64_t key = SortingKey(*object);
        if (!best || key > bestKey || (key == bestKey && direct && !bestDirect)) {
            best = std::move(offer);
            bestKey = key;
            bestDirect = direct;
        }
    }
    return best;
}

IInteractable* RaycastController::GetTopmostInteractable() const {
    return _topmost.Get();
}

bool RaycastController::ClickCircleGate() const {
    return !InState<MenuState>();
}

bool RaycastController::HoverCircleGate() const {
    return _isHoveringActive && !InState<MenuState>() && !InState<MuckoMachineState>();
}

void RaycastController::PurgeDestroyed() {
    std::erase_if(_currentlyHovered, [](const InteractableHandle& member) { return !member; });
}

// The topmost is entered from the pass, once the whole circle is known, and not as each collider is reported: of two
// that arrive together the first would otherwise be entered on its own for a moment.
void RaycastController::RunPass() {
    // A detected object destroyed since the last pass drops out of the detectors without a word.
    PurgeDestroyed();
    if (IsPointerOverUi()) {
        LeaveTheFloor();
        return;
    }
    const Vec2 at = Object().Position();
    if (ClickCircleGate()) {
        for (SceneObject* object : _clickDetector2D.Detected())
            if (InteractableHandle interactable = Resolve(object))
                interactable->OnHovering(ClosestPoint(*object, at));
        _topmost = TopmostHandle();
        bool added = false;
        Add(_currentlyHovered, _topmost, added);
        if (added)
            _topmost->OnHoverEnter();
    } else {
        _topmost.Reset();
    }
    if (HoverCircleGate()) {
        for (SceneObject* object : _detector2D.Detected()) {
            InteractableHandle interactable = Resolve(object);
            if (!interactable || !interactable->EffectedByHoverRadiusExtension())
                continue;
            interactable->OnHovering(ClosestPoint(*object, at));
            // Every pass, not only on entry: a hover-to-spin machine retries for as long as it lies inside.
            if (interactable)
                interactable->OnHoverEnter();
            bool added = false;
            Add(_currentlyHovered, interactable, added);
        }
    }
}

// A press and a release are samples of the pointer as well: what the click circle holds hears where they happened
// before it hears of them, and not only where the last pass, up to an interval ago, found the pointer.
void RaycastController::HoverClickCircle() {
    if (!ClickCircleGate())
        return;
    const Vec2 at = Object().Position();
    for (SceneObject* object : _clickDetector2D.Detected())
        if (InteractableHandle interactable = Resolve(object))
            interactable->OnHovering(ClosestPoint(*object, at));
}

void RaycastController::OnClickColliderLeft(SceneObject& object) {
    PurgeDestroyed();
    if (!ClickCircleGate())
        return;
    InteractableHandle interactable = Resolve(&object);
    // Still within the hover circle's reach, it stays hovered.
    if (HoverCircleGate() && _detector2D.IsDetected(object) && interactable &&
        interactable->EffectedByHoverRadiusExtension())
        return;
    if (Remove(_currentlyHovered, interactable))
        interactable->OnHoverExit();
}

void RaycastController::LeaveTheFloor() {
    _topmost.Reset();
    for (const InteractableHandle& member : std::exchange(_currentlyHovered, {}))
        if (member)
            member->OnHoverExit();
}

void RaycastController::OnHoverColliderEntered(SceneObject& object) {
    if (!HoverCircleGate() || IsPointerOverUi())
        return;
    InteractableHandle interactable = Resolve(&object);
    if (!interactable || !interactable->EffectedByHoverRadiusExtension())
        return;
    bool added = false;
    Add(_currentlyHovered, interactable, added);
    if (added) {
        interactable->OnHoverEnter();
        if (LoadCursorSettings().DebugLogs)
            VLog::Log("Hover Entered: " + object.Name());
    }
}

void RaycastController::OnHoverColliderLeft(SceneObject& object) {
    PurgeDestroyed();
    if (!HoverCircleGate())
        return;
    InteractableHandle interactable = Resolve(&object);
    if (!interactable || !interactable->EffectedByHoverRadiusExtension() || _clickDetector2D.IsDetected(object))
        return;
    if (Remove(_currentlyHovered, interactable)) {
        interactable->OnHoverExit();
        if (LoadCursorSettings().DebugLogs)
            VLog::Log("Hover Exit: " + object.Name());
    }
}

bool RaycastController::ShouldBlockWorldInteraction() const {
    // Whatever of the UI takes the pointer keeps the press, in the main game too: a press on a shop's row spins no
    // machine behind it, and one beside an open panel only closes the panel.
    const Vec2 screen = Camera::Main().WorldToScreen(Object().Position());
    const Ui::Hit hit = Ui::Current().HitTest(screen);
    if (!hit.Box)
        return false;
    if (LoadCursorSettings().DebugLogs) {
        std::string path;
        for (const SceneObject* object = &hit.Box->Object(); object; object = object->Parent())
            path = path.empty() ? object->Name() : object->Name() + "/" + path;
        VLog::Log(fmt::format("UI blocked world click at ({:.0f}, {:.0f}). Blocker: {}", screen.x, screen.y, path));
    }
    return true;
}

void RaycastController::CastClick() {
    _clickDetector2D.Refresh();
    if (_isHoveringActive)
        _detector2D.Refresh();
    _clickedInteractables.clear();
    _recentClickedInteractable.Reset();
    if (ShouldBlockWorldInteraction())
        return;
    HoverClickCircle();
    InteractableHandle topmost = TopmostHandle();
    _topmost = topmost;
    _recentClickedInteractable = topmost;
    if (!InState<GameMainState>()) {
        if (topmost && topmost->IsInteractable()) {
            topmost->OnClickStarted();
            if (topmost)
                topmost->OnClicked();
        }
        return;
    }

    std::vector<SceneObject*> pressArea = _clickDetector2D.Detected();
    const CursorBehavior* cursor = CursorBehavior::TryInstance();
    if (_isHoveringActive && (!cursor || cursor->IsHoverAllowed()))
        for (SceneObject* object : _detector2D.Detected())
            pressArea.push_back(object);
    // The skill tree covers the floor while it is open (its nodes are the UI's, which kept the press above), so the
    // floor under a preview takes at most one click, and only when it is interactable; nothing is recorded.
    if (const IRebootPanelStatus* reboot = Provided<IRebootPanelStatus>::Find(); reboot && reboot->IsPanelActive()) {
        if (topmost && topmost->IsInteractable()) {
            topmost->OnClickStarted();
            if (topmost)
                topmost->OnClicked();
        }
        return;
    }

    // Each interactable is clicked and released once a press, however many of its colliders the circles hold: a
    // dropped machine would otherwise take a second release as a click that spins it.
    bool added = false;
    if (topmost) {
        topmost->OnClickStarted();
        Add(_clickedInteractables, topmost, added);
        _recentClickedInteractable.Reset();
    }
    std::vector<InteractableHandle> clicked;
    for (SceneObject* object : pressArea) {
        InteractableHandle interactable = Resolve(object);
        if (!interactable)
            continue;
        Add(clicked, interactable, added);
        if (!added)
            continue;
        Add(_clickedInteractables, interactable, added);
        if (interactable->IsInteractable())
            interactable->OnClicked();
    }
}

void RaycastController::ClickReleased() {
    if (!_clickedInteractables.empty() || _recentClickedInteractable)
        HoverClickCircle();
    for (const InteractableHandle& record : std::vector(_clickedInteractables))
        if (record)
            record->OnClickReleased();
    if (_recentClickedInteractable)
        _recentClickedInteractable->OnClickReleased();
}

void RaycastController::OnInputActivenessChanged(bool isEnabled) {
    if (_isHoveringActive && !isEnabled) {
        for (const InteractableHandle& member : std::exchange(_currentlyHovered, {})) {
            try {
                if (member)
                    member->OnHoverExit();
            } catch (const std::exception& error) {
                VLog::LogWarning(std::string("RaycastController: hover exit failed: ") + error.what());
            }
        }
    }
    _isHoveringActive = isEnabled;
}

} // namespace velmora
