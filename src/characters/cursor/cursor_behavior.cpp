/*
 * Turns mouse, touch and stick input into one cursor position in screen pixels, and passes it to
 * the drawn cursor, the pick-up ring, the hover circle and the raycast controller. Presses and
 * releases arrive as input events; they settle the position first and then tell the raycast
 * controller. Update does the tracking again each frame, followed by the icon and the visibility.
 * The hover circle runs through a model, a presenter and a view, its size set by the cursor
 * upgrades. Initialize must run first, as it builds the pieces and binds the input.
 */
#include "characters/cursor/cursor_behavior.hpp"

#include "characters/cursor/raycast_controller.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/utility/vlog.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/math/math.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/root/hud_manager.hpp"          // no hover over the open side hub
#include "hud/tutorial/tutorial_manager.hpp" // the camera lessons follow the cursor

#include <limits>

namespace velmora {
namespace {

// Above every other canvas, the overlay of tooltips included.
constexpr int kCursorCanvasOrder = std::numeric_limits<int>::max() / 2 + 1;

void RequirePositive(float value, std::string_view field) {
    // Written as a negated comparison so that NaN is refused too, which a test for 0 or below
    // would let through.
    if (!(value > 0.f))
        throw DataError(fmt::format("data/cursor.json: {} must be above 0", field));
}

} // namespace

void CursorSettings::Validate() const {
    RequirePositive(GamepadCursorSpeedMin, "GamepadCursorSpeedMin");
    RequirePositive(CursorSize, "CursorSize");
    RequirePositive(PickUpRingSize, "PickUpRingSize");
    RequirePositive(ClickRadius, "ClickRadius");
    RequirePositive(MobileMultiplier, "MobileMultiplier");
    RequirePositive(BaseHoverRadius, "BaseHoverRadius");
    RequirePositive(DetectionInterval, "DetectionInterval");
    // Equal speeds pass and give one speed whatever the sensitivity.
    if (GamepadCursorSpeedMax < GamepadCursorSpeedMin)
        throw DataError("data/cursor.json: GamepadCursorSpeedMax must not be below GamepadCursorSpeedMin");
    if (!(DefaultPreferences.Sensitivity >= 0.f && DefaultPreferences.Sensitivity <= 1.f))
        throw DataError("data/cursor.json: DefaultPreferences.Sensitivity must lie in 0..1");
}

namespace {

// Checked as it is read, so that a bad file fails at load and names its field.
struct CheckedCursorSettings {
    CursorSettings Settings;

    void Read(const DataNode& node) {
        Settings = node.As<CursorSettings>();
        Settings.Validate();
    }
};

} // namespace

// The wrapper only adds the check at load; callers get the plain settings inside it.
const CursorSettings& LoadCursorSettings() {
    return LoadData<CheckedCursorSettings>("cursor").Settings;
}

HoverView::HoverView(SceneObject& object, Sprite art)
    : BaseView(object), _image(object.Add<ui::Image>(std::move(art))) {
    _image.BlocksPointer = false;
    _image.PreserveAspect = true;
    // Anchored to the canvas corner with its pivot in the middle, so the point given to SetCentre
    // is the circle's centre. It has no size until UpdateDisplay gives it one.
    _image.GetBox().SetAnchor({0.f, 0.f}).SetPivot({0.5f, 0.5f}).SetSize({});
}

void HoverView::UpdateDisplay(const HoverData& data) {
    _radiusMultiplier = data.RadiusMultiplier;
    // The multiplier scales a full width, not a radius: 1.5 on a base size of 80 draws a circle
    // 120 across, and 0 leaves nothing to see.
    const float side = _radiusMultiplier * _baseSizeValue;
    _image.GetBox().SetSize({side, side});
}

void HoverView::SetCentre(Vec2 canvasPoint) {
    _image.GetBox().SetPosition(canvasPoint);
}

void HoverView::SetBaseSize(float baseSize) {
    // ApplyPosition calls this every frame, but the size changes only with the zoom or the UI
    // scale. The last multiplier is kept and applied again to the new base.
    if (baseSize == _baseSizeValue)
        return;
    _baseSizeValue = baseSize;
    UpdateDisplay({_radiusMultiplier});
}

HoverPresenter::HoverPresenter(std::shared_ptr<Model<HoverData>> model, HoverView& view)
    : Presenter(std::move(model), view) {
    ApplyVisibility();
}

// The wish set here and the display condition are kept apart, and the circle shows only while both
// hold. Turning one on therefore never overrules the other.
void HoverPresenter::SetActiveness(bool isActive) {
    _desiredActive = isActive;
    ApplyVisibility();
}

bool HoverPresenter::IsShown() const {
    return View().IsActive();
}

void HoverPresenter::SetRadiusMultiplier(float radiusMultiplier) {
    Data().RadiusMultiplier = radiusMultiplier;
    GetModel().UpdateData();
}

void HoverPresenter::SetDisplayCondition(bool isMet) {
    // Update passes the condition every frame; only a change may reach Show or Hide.
    if (isMet == _displayConditionMet)
        return;
    _displayConditionMet = isMet;
    ApplyVisibility();
}

void HoverPresenter::ApplyVisibility() {
    if (_desiredActive && _displayConditionMet)
        View().Show();
    else
        View().Hide();
}

// The looks are filled by position, so their order here must match the order in which the struct
// declares them.
CursorBehavior::CursorBehavior(SceneObject& object)
    : ManagerSingleton(object),
      _settings(LoadCursorSettings()), _looks{_settings.Looks.UiStateNoHover, _settings.Looks.UiStateClick,
                                              _settings.Looks.TvStateNoHover, _settings.Looks.TvStateClick,
                                              _settings.Looks.Glove,          _settings.Looks.GlovePressed,
                                              _settings.Looks.CarryState} {
    Provided<IGameCursor>::Provide(*this);
}

CursorBehavior::~CursorBehavior() = default;

void CursorBehavior::OnDestroy() {
    ManagerSingleton::OnDestroy();
    // The canvas comes from Canvas::Create and not from a child of this object, so it has to be
    // destroyed by hand. The handle is empty if the canvas is already gone.
    if (ui::Canvas* canvas = _canvas.Get())
        canvas->Object().Destroy();
}

// A second call does nothing. The look and the raycast controller are made before the input is
// bound and the hover state applied, since both work on them.
void CursorBehavior::Initialize() {
    if (_isInitialized)
        return;
    RefreshCursorState();
    if (_currentCursorState != CursorState::OnUI)
        _currentCursorState = CursorState::OnUI;
    BuildLook();

    _raycastController = Object().AddChild("WorldPointer").Add<RaycastController>();
    _raycastController->Initialize();

    // The cursor starts in the middle of the screen, and the input system's pointer is put on the
    // same point so that the two agree before any input arrives.
    _cursorScreenPosition = Camera::Main().ScreenSize() / 2.f;
    Input::Current().PlacePointer(_cursorScreenPosition);
    _activeInputDevice = ActiveInputDevice::Touchscreen;
    _moveDelta = {};
    BindInput();

    // The model starts from the upgrades already owned, or from 0 when none of them asks for
    // hovering.
    auto model = std::make_shared<Model<HoverData>>(HoverData{IsHoverRuleMet() ? HoverRadius() : 0.f});
    _hoverPresenter = std::make_unique<HoverPresenter>(std::move(model), *_hoverView);
    // Stays hidden until Update sees a press held where hovering is allowed.
    _hoverPresenter->SetDisplayCondition(false);
    ApplyHoverState();

    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);

    if (GraphicsManager* graphics = GraphicsManager::TryInstance()) {
        Listen(graphics->OnVisualCursorActivenessChanged, [this](bool isOn) {
            _isVisualCursorOn = isOn;
            RefreshVisibility();
        });
        // The signal only tells of later changes, so the present value is read once here.
        _isVisualCursorOn = graphics->IsVisualCursorOn();
    }
    _isInitialized = true;
    ApplyPosition();
    RefreshCursorIcon();
    RefreshVisibility();

    try {
        Start(Service<LocalDataService>().InsertEntity(*this));
    } catch (const std::exception& error) {
        // The defaults stay in use; the game still plays.
        VLog::LogWarning(std::string("CursorBehavior: preferences not restored: ") + error.what());
    }
}

// The hover circle, the ring and the cursor share the same corner anchor and centred pivot, which
// lets ApplyPosition give all three the same canvas point.
void CursorBehavior::BuildLook() {
    ui::Canvas& canvas = ui::Canvas::Create("CursorCanvas", kCursorCanvasOrder);
    // The pointer passes over everything.
    canvas.GetBox().SetFloating();
    _canvas = canvas;
    SceneObject& hover = canvas.Object().AddChild("HoverCircle");
    _hoverView = hover.Add<HoverView>(Sprite(_settings.Looks.HoverCircle));

    SceneObject& ring = canvas.Object().AddChild("PickUpRing");
    ui::Image& ringImage = ring.Add<ui::Image>(Sprite(_settings.Looks.PickUpRing));
    ringImage.BlocksPointer = false;
    ringImage.Fill = ui::FillMethod::Radial;
    ringImage.FillAmount = 0.f;
    ringImage.GetBox()
        .SetAnchor({0.f, 0.f})
        .SetPivot({0.5f, 0.5f})
        .SetSize({_settings.PickUpRingSize, _settings.PickUpRingSize});
    // Hidden while empty; SetPickUpFill shows it once the fill rises above 0.
    ring.SetActive(false);
    _pickUpRing = ringImage;

    SceneObject& look = canvas.Object().AddChild("Cursor");
    ui::Image& image = look.Add<ui::Image>(_looks.UiStateNoHover);
    image.BlocksPointer = false;
    image.PreserveAspect = true;
    // The tip of every look lies at the middle of its drawing.
    image.GetBox().SetAnchor({0.f, 0.f}).SetPivot({0.5f, 0.5f}).SetSize({_settings.CursorSize, _settings.CursorSize});
    _cursorImage = image;
}

void CursorBehavior::BindInput() {
    GameInput& input = InputManager::Instance().GetGameInput();
    // The press may come from a point that Update has not tracked yet, so the cursor jumps to its
    // source before the press is handled.
    Listen(input.Gameplay.Click.OnStarted, [this](const InputContext& context) {
        SnapToClickSource(context);
        OnPress();
    });
    Listen(input.Gameplay.Click.OnCanceled, [this](const InputContext& context) {
        SnapToClickSource(context);
        OnRelease();
    });
    // A click of the UI map only moves the cursor. It does not go through OnPress, so it neither
    // marks a click as held nor casts into the world.
    Listen(input.BaseUI.Click.OnStarted, [this](const InputContext& context) {
        SnapToClickSource(context);
        ApplyPosition();
    });
    input.Cursor.Enable();
    Listen(input.Cursor.Point.OnPerformed, [this](const InputContext& context) { OnPoint(context); });
    Listen(input.Cursor.Move.OnPerformed, [this](const InputContext& context) { OnStick(context); });
    // The end of the movement is needed as well: without it the last delta would stay and
    // MoveByStick would carry the cursor on.
    Listen(input.Cursor.Move.OnCanceled, [this](const InputContext& context) { OnStick(context); });
    // Switching the input off puts the cursor in the UI state. Switching it back on changes
    // nothing here; the game screen state has to be set again through SwitchCursorState.
    Listen(InputManager::Instance().OnInputActivenessChanged, [this](bool isEnabled) {
        if (!isEnabled && _currentCursorState != CursorState::OnUI) {
            _currentCursorState = CursorState::OnUI;
            RefreshCursorIcon();
        }
    });
    // Those that are missing have nothing to tell, as in a test that builds only part of the floor.
    if (UpgradesManager* upgrades = UpgradesManager::TryInstance())
        Listen(upgrades->OnUpgradePurchased, [this](const BaseUpgradeData* upgrade, int) {
            // Other upgrades leave the hover data as it is.
            if (dynamic_cast<const CursorUpgradeData*>(upgrade))
                RefreshHoverData();
        });
    if (PopupManager* popups = PopupManager::TryInstance())
        Listen(popups->OnNoActivePopupRemaining, [this] {
            if (_hoverPresenter)
                _hoverPresenter->ReapplyVisibility();
        });
}

bool CursorBehavior::IsGamepadConnected() {
    return Input::Current().IsGamepadConnected();
}

void CursorBehavior::RefreshCursorState() {
    Start(HidePointerAtFrameEnd());
}

Task<> CursorBehavior::HidePointerAtFrameEnd() {
    // Waits for the late phase, so that a pointer shown earlier in the same frame still ends up
    // hidden.
    co_await Yield(LoopPhase::LateUpdate);
    Window::Current().SetPointerVisible(false);
}

// Losing the focus changes nothing; when it returns, the system pointer is hidden again, since the
// drawn cursor stands in for it.
void CursorBehavior::OnFocus(bool focused) {
    if (!focused || !_isInitialized)
        return;
    Window::Current().SetPointerVisible(false);
    if (_hoverPresenter)
        _hoverPresenter->ReapplyVisibility();
}

void CursorBehavior::SwitchCursorState(CursorState state) {
    if (state == _currentCursorState)
        return;
    _currentCursorState = state;
    RefreshCursorIcon();
}

// Runs in a straight line between the two speeds: from 400 to 1200, a sensitivity of 0.25 gives
// 400 + 800 * 0.25 = 600 pixels a second.
float CursorBehavior::GetGamepadCursorSpeed() const {
    const float sensitivity = std::clamp(_currentCursorPreferenceData.Sensitivity, 0.f, 1.f);
    return _settings.GamepadCursorSpeedMin +
           (_settings.GamepadCursorSpeedMax - _settings.GamepadCursorSpeedMin) * sensitivity;
}

void CursorBehavior::SetCarrying(bool isCarrying) {
    _isCarrying = isCarrying;
    RefreshCursorIcon();
}

// The clamped amount is kept even when there is no ring to draw it. At 0 the ring is switched off
// altogether.
void CursorBehavior::SetPickUpFill(float amount) {
    _pickUpFill = std::clamp(amount, 0.f, 1.f);
    if (ui::Image* ring = _pickUpRing.Get()) {
        ring->FillAmount = _pickUpFill;
        ring->Object().SetActive(_pickUpFill > 0.f);
    }
}

RaycastController* CursorBehavior::GetRaycastController() const {
    return _raycastController.Get();
}

void CursorBehavior::SetHoverPresenterActiveness(bool isActive) {
    // There is no presenter before Initialize, and the call is then dropped.
    if (HoverPresenter* hover = GetHoverPresenter())
        hover->SetActiveness(isActive);
}

bool CursorBehavior::IsHoveringActive() const {
    const RaycastController* pointer = _raycastController.Get();
    return pointer && pointer->IsHoverDetectionActive();
}

// An open popup rules hovering out before the HUD is asked. The side hub is queried only on an
// initialized HUD, and a missing manager forbids nothing.
bool CursorBehavior::IsHoverAllowed() const {
    if (const PopupManager* popups = PopupManager::TryInstance(); popups && popups->GetActivePopup())
        return false;
    if (HudManager* hud = HudManager::TryInstance(); hud && hud->IsInitialized())
        return !hud->SideHub().IsOpen();
    return true;
}

// The position is settled first, by press and then by stick, and passed on before the icon is
// chosen, because the icon depends on what lies under it. The icon is renewed each frame, as
// things can move under a resting cursor.
void CursorBehavior::Update() {
    if (!_isInitialized)
        return;
    TrackTouchAndMouse();
    MoveByStick();
    ApplyPosition();
    if (_hoverPresenter)
        _hoverPresenter->SetDisplayCondition(_isTouchPressed && IsHoverAllowed());
    RefreshCursorIcon();
    RefreshVisibility();
}

void CursorBehavior::TrackTouchAndMouse() {
    const Input& input = Input::Current();
    std::optional<Vec2> pressed;
    // The first finger wins over the mouse, and further fingers are ignored.
    if (!input.Touches().empty())
        pressed = input.Touches().front().Position;
    else if (input.Get(MouseButton::Left).IsDown)
        pressed = input.MousePosition();
    _isTouchPressed = pressed.has_value();
    // A point less than a pixel from the screen's origin is taken for no position: (0, 0) is
    // skipped, (1, 0) is used. The press itself still counts as held.
    if (pressed && pressed->LengthSquared() >= 1.f)
        TakePosition(*pressed);
}

void CursorBehavior::MoveByStick() {
    // The squared limit means a deflection below 0.01 does not move the cursor.
    if (_activeInputDevice != ActiveInputDevice::Gamepad || _moveDelta.LengthSquared() < 0.0001f)
        return;
    const Vec2 screen = Camera::Main().ScreenSize();
    // The stick's y points up, the screen's down. On real time: the pause holds the game's clock, and its buttons
    // must still be reached.
    _cursorScreenPosition += Vec2{_moveDelta.x, -_moveDelta.y} * GetGamepadCursorSpeed() * Time::RealDelta();
    // Keeps the cursor on the screen, edges included, however long the stick is held.
    _cursorScreenPosition = {std::clamp(_cursorScreenPosition.x, 0.f, screen.x),
                             std::clamp(_cursorScreenPosition.y, 0.f, screen.y)};
    // The pad's presses reach the UI where the drawn cursor stands.
    Input::Current().SteerPointer(_cursorScreenPosition);
}

// The drawn pieces take canvas coordinates, while the raycast controller and the listeners take
// screen pixels. Presses and releases call this too, outside the frame's update.
void CursorBehavior::ApplyPosition() {
    const Vec2 canvasPoint = Ui::Current().ScreenToCanvas(_cursorScreenPosition);
    if (ui::Image* image = _cursorImage.Get())
        image->GetBox().SetPosition(canvasPoint);
    if (ui::Image* ring = _pickUpRing.Get())
        ring->GetBox().SetPosition(canvasPoint);
    if (HoverView* hover = _hoverView.Get()) {
        hover->SetCentre(canvasPoint);
        // The drawn circle covers what the hover circle reaches, whatever the zoom.
        const float unitPixels = Camera::Main().PixelsPerUnit() / Ui::Current().Scale();
        // The base radius is in world units and doubled into a width. With a radius of 0.5, 100
        // pixels a unit and a UI scale of 2, the base size is 2 * 0.5 * 50 = 50 canvas units,
        // which the view then multiplies by the upgrade's value.
        hover->SetBaseSize(2.f * _settings.BaseHoverRadius * unitPixels);
    }
    if (RaycastController* pointer = _raycastController.Get())
        pointer->UpdatePos(_cursorScreenPosition);
    OnCursorMove(_cursorScreenPosition);
}

void CursorBehavior::OnPoint(const InputContext& context) {
    // While the pad steers, mere pointer movement does not take the cursor away from it; a press
    // does, or the stick coming to rest.
    if (context.Device == InputDevice::Gamepad || _activeInputDevice == ActiveInputDevice::Gamepad)
        return;
    if (context.Value.LengthSquared() < 1.f)
        return;
    TakePosition(context.Value);
}

void CursorBehavior::OnStick(const InputContext& context) {
    // The limit is on the square, so the pad takes over above a deflection of 0.1: 0.2 gives 0.04
    // and claims the cursor, 0.05 gives 0.0025 and does not. A stick back under the limit hands
    // the cursor over again.
    if (context.Value.LengthSquared() > 0.01f)
        _activeInputDevice = ActiveInputDevice::Gamepad;
    else if (_activeInputDevice == ActiveInputDevice::Gamepad)
        _activeInputDevice = ActiveInputDevice::Touchscreen;
    _moveDelta = context.Value;
    RefreshVisibility();
}

// Touchscreen stands for the mouse here as well. Clearing the delta stops a stick movement still
// under way from pulling the cursor off the new point.
void CursorBehavior::TakePosition(Vec2 position) {
    _activeInputDevice = ActiveInputDevice::Touchscreen;
    _moveDelta = {};
    _cursorScreenPosition = position;
}

// A press from the gamepad matches neither branch, so the position stays empty and the cursor
// remains where the stick left it.
void CursorBehavior::SnapToClickSource(const InputContext& context) {
    const Input& input = Input::Current();
    std::optional<Vec2> position;
    if (context.Device == InputDevice::Touchscreen) {
        if (!input.Touches().empty())
            position = input.Touches().front().Position;
        // A finger that has just lifted is listed no more; the pointer stays where it let go.
        else if (input.GetPointer().Device == InputDevice::Touchscreen)
            position = input.GetPointer().Position;
    } else if (context.Device == InputDevice::Mouse) {
        position = input.MousePosition();
    }
    if (position && position->LengthSquared() >= 1.f)
        TakePosition(*position);
    RefreshVisibility();
}

// A second press while one is held is ignored, which keeps casts and releases paired. The position
// must be applied before CastClick so that the controller works from the point of this press, and
// the listeners hear of the click before the cast.
void CursorBehavior::OnPress() {
    if (_isClicking || !_isInitialized)
        return;
    _isClicking = true;
    ApplyPosition();
    OnClickStart();
    if (RaycastController* pointer = _raycastController.Get())
        pointer->CastClick();
    RefreshCursorIcon();
    OpenCameraTutorials();
}

// At most one lesson opens per press, panning before zooming, and none before the welcome tutorial
// is done. The flags are only read here, so each press asks again until they are set.
void CursorBehavior::OpenCameraTutorials() {
    TutorialManager* tutorials = TutorialManager::TryInstance();
    if (!tutorials || !tutorials->Data().WelcomeTutorialCompleted)
        return;
    if (!tutorials->Data().PanningIntroduced)
        tutorials->OpenTutorialPanel<PanningTutorialPanel>();
    else if (!tutorials->Data().ZoomingIntroduced)
        tutorials->OpenTutorialPanel<ZoomingTutorialPanel>();
}

void CursorBehavior::OnRelease() {
    // A release without a recorded press is dropped, such as one that follows ResetEntity.
    if (!_isClicking)
        return;
    _isClicking = false;
    // As at the press: the world learns of the release where it happened, not where the last frame left the cursor.
    ApplyPosition();
    OnClickEnd();
    if (RaycastController* pointer = _raycastController.Get())
        pointer->ClickReleased();
    RefreshCursorIcon();
}

void CursorBehavior::RefreshCursorIcon() {
    // Without a state the last icon stays, and neither state callback is called.
    if (_currentCursorState == CursorState::None)
        return;
    // The state picks the pair. The floor's zone lies under the HUD as well, so the UI's pair is also drawn over a
    // panel of the HUD while the state still says game screen.
    const Ui& ui = Ui::Current();
    const bool onUi = _currentCursorState == CursorState::OnUI || ui.IsPointerOverUi();
    // Over what a press would reach, a control of the UI or an object of the floor that asks for it, the glove says
    // so before the press.
    if (onUi) {
        _overClickable = ui.HoveredControl() != nullptr;
    } else {
        const RaycastController* pointer = _raycastController.Get();
        const IInteractable* topmost = pointer ? pointer->GetTopmostInteractable() : nullptr;
        // Having an object under the cursor is not enough: it must both ask for the changed cursor
        // and be open to interaction at this moment.
        _overClickable = topmost && topmost->CursorShouldChange() && topmost->IsInteractable();
    }
    const Sprite& idle = onUi ? (_isClicking ? _looks.UiStateClick : _looks.UiStateNoHover)
                              : (_isClicking ? _looks.TvStateClick : _looks.TvStateNoHover);
    // Carrying goes before the glove, and the glove before the idle pair, so a press on a button
    // while carrying still shows the carry look.
    const Sprite& look = _isCarrying      ? _looks.CarryState
                         : _overClickable ? (_isClicking ? _looks.GlovePressed : _looks.Glove)
                                          : idle;
    if (ui::Image* image = _cursorImage.Get(); image && image->Art != look)
        image->Art = look;
    // This goes by the state alone and not by onUi: over a HUD panel in the game screen state, the
    // UI's pair is drawn but OnGameScreenState is called. It happens on each refresh, not just on
    // a change.
    if (_currentCursorState == CursorState::OnUI)
        OnUiState();
    else
        OnGameScreenState();
}

const Sprite& CursorBehavior::CurrentLook() const {
    // The function returns a reference, so the empty look needs to outlive the call.
    static const Sprite kNone;
    const ui::Image* image = _cursorImage.Get();
    return image ? image->Art : kNone;
}

void CursorBehavior::RefreshVisibility() {
    // A finger needs no drawn cursor unless the player asks for one; a mouse or a pad does, since the system pointer
    // is hidden.
    const bool shown = _isVisualCursorOn || _activeInputDevice == ActiveInputDevice::Gamepad ||
                       Input::Current().GetPointer().Device != InputDevice::Touchscreen;
    // Compares the cursor's own switch, not the state of its parents, so SetActive is called only
    // when that switch has to change.
    if (ui::Image* image = _cursorImage.Get(); image && image->Object().IsActiveSelf() != shown)
        image->Object().SetActive(shown);
}

bool CursorBehavior::IsCursorShown() const {
    const ui::Image* image = _cursorImage.Get();
    // Unlike the switch set by RefreshVisibility, this also counts a parent that is turned off.
    return image && image->Object().IsActiveInHierarchy();
}

// One level in any of the three upgrades is enough; without an upgrades manager the rule is not
// met.
bool CursorBehavior::IsHoverRuleMet() const {
    const UpgradesManager* upgrades = UpgradesManager::TryInstance();
    return upgrades && (upgrades->GetCursorUpgradeLevel(CursorUpgradeType::HoverRadiusExpand) > 0 ||
                        upgrades->GetCursorUpgradeLevel(CursorUpgradeType::HoverToCollect) > 0 ||
                        upgrades->GetCursorUpgradeLevel(CursorUpgradeType::HoverToCollectPoop) > 0);
}

float CursorBehavior::HoverRadius() const {
    if (!IsHoverRuleMet())
        return 0.f;
    // The rule being met proves that the manager exists. The value comes from the radius upgrade
    // even when only a collecting upgrade met the rule.
    return UpgradesManager::Instance().GetCursorUpgradeFloatValue(CursorUpgradeType::HoverRadiusExpand);
}

void CursorBehavior::ApplyHoverState() {
    if (RaycastController* pointer = _raycastController.Get()) {
        pointer->SetHoverDetection(IsHoverRuleMet());
        // The controller is given the whole value each time, not the difference from the last one,
        // so repeating the call with unchanged upgrades passes the same number.
        pointer->IncreaseHoverRadius(HoverRadius());
    }
}

// The drawn circle and the detection take their radius from the same source and must be renewed
// together, or the player would see a reach that does not apply.
void CursorBehavior::RefreshHoverData() {
    if (_hoverPresenter)
        _hoverPresenter->SetRadiusMultiplier(HoverRadius());
    ApplyHoverState();
}

// Drops the held click, the carry look and the hover values, then reads the upgrades again as they
// stand at that moment. The cursor's position and the player's preferences are left alone.
void CursorBehavior::ResetEntity() {
    _isClicking = false;
    _isCarrying = false;
    RefreshCursorState();
    if (RaycastController* pointer = _raycastController.Get()) {
        pointer->SetHoverDetection(false);
        pointer->IncreaseHoverRadius(0.f);
    }
    if (_hoverPresenter)
        _hoverPresenter->SetRadiusMultiplier(0.f);
    RefreshHoverData();
}

// Only the preferences are saved; position, carrying and hover state are built anew.
std::string CursorBehavior::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_currentCursorPreferenceData);
}

// The restored sensitivity is not checked here. GetGamepadCursorSpeed clamps it at each use, so a
// saved 1.4 acts as 1.
void CursorBehavior::RestoreStateFromJson(std::string_view jsonPayload) {
    _currentCursorPreferenceData = VelmJsonUtility::DeserializeFromJson(jsonPayload, _settings.DefaultPreferences);
}

} // namespace velmora
