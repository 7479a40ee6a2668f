// The player's cursor: one screen position fed by touch, mouse or stick, its drawn look, its hover circle, and the
// player's cursor preferences.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/framework/mvp.hpp"
#include "core/framework/services_above.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "engine/assets/assets.hpp"
#include "engine/render/sprite.hpp"

namespace velmora {

class RaycastController;
struct InputContext;
namespace ui {
class Image;
class Canvas;
} // namespace ui

// Touchscreen also stands for the mouse.
enum class ActiveInputDevice { Touchscreen = 0, Gamepad = 1 };

struct CursorPreferenceData {
    // Of the stick's cursor speed; used clamped to 0..1.
    float Sensitivity = 0.1f;
    // Gates every haptic of the game.
    bool HapticFeedbackEnabled = true;
    VELMORA_RECORD(Sensitivity, HapticFeedbackEnabled)
};

// The pictures of the cursor: one pair for the UI and one for the floor (the game screen), each at rest and pressed;
// the glove over what a press would reach, and the carrying glove.
struct CursorLooks {
    SpriteRef UiStateNoHover = "cursor/arrow";
    SpriteRef UiStateClick = "cursor/arrow_pressed";
    SpriteRef TvStateNoHover = "cursor/floor_pointer";
    SpriteRef TvStateClick = "cursor/floor_pointer_pressed";
    SpriteRef Glove = "cursor/glove";
    SpriteRef GlovePressed = "cursor/glove_pressed";
    SpriteRef CarryState = "cursor/glove_carrying";
    SpriteRef HoverCircle = "cursor/hover_circle";
    SpriteRef PickUpRing = "cursor/pick_up_ring";
    SpriteRef DropMarker = "cursor/drop_marker";
    VELMORA_RECORD(UiStateNoHover, UiStateClick, TvStateNoHover, TvStateClick, Glove, GlovePressed, CarryState,
                   HoverCircle, PickUpRing, DropMarker)
};

// data/cursor.json.
struct CursorSettings {
    CursorPreferenceData DefaultPreferences;
    // Screen pixels a second at sensitivity 0 and 1.
    float GamepadCursorSpeedMin = 100.f;
    float GamepadCursorSpeedMax = 800.f;
    // Canvas pixels of the drawn cursor's square, and of the pick-up ring around it.
    float CursorSize = 112.f;
    float PickUpRingSize = 150.f;
    // World units. The click circle is ClickRadius x MobileMultiplier; the hover circle BaseHoverRadius per unit of
    // the hover upgrade's value.
    float ClickRadius = 0.12f;
    float MobileMultiplier = 3.f;
    // A world unit is a floor tile and the upgrade's value runs from 1 to 4, so the circle grows from 0.6 to 2.4
    // tiles. At 0.1 a unit its first levels would lie inside the press's own 0.36 and widen nothing.
    float BaseHoverRadius = 0.6f;
    // Seconds between two detection passes of the pointer's circles.
    float DetectionInterval = 0.05f;
    // Logs the pointer's hovers and the presses that the UI blocks.
    bool DebugLogs = false;
    CursorLooks Looks;
    VELMORA_RECORD(DefaultPreferences, GamepadCursorSpeedMin, GamepadCursorSpeedMax, CursorSize, PickUpRingSize,
                   ClickRadius, MobileMultiplier, BaseHoverRadius, DetectionInterval, DebugLogs, Looks)

    // Throws DataError naming the field that is out of range.
    void Validate() const;
};

// Reads and checks data/cursor.json once a run.
const CursorSettings& LoadCursorSettings();

struct HoverData {
    float RadiusMultiplier = 0.f;
};

// The drawn hover circle: a square of RadiusMultiplier x BaseSize canvas pixels.
class HoverView : public BaseView<HoverData> {
public:
    HoverView(SceneObject& object, Sprite art);

    void UpdateDisplay(const HoverData& data) override;
    // Canvas pixels for one unit of radius; follows the zoom, so that the circle covers what it reaches.
    void SetBaseSize(float baseSize);
    float BaseSize() const { return _baseSizeValue; }
    void SetCentre(Vec2 canvasPoint);

private:
    ui::Image& _image;
    float _baseSizeValue = 50.f;
    float _radiusMultiplier = 0.f;
};

// The circle around the cursor that collects coins and spins machines by hovering. It shows only while the states want
// it (DesiredActive) and the cursor's condition holds (a press on an uncovered floor).
class HoverPresenter : public Presenter<HoverData> {
public:
    HoverPresenter(std::shared_ptr<Model<HoverData>> model, HoverView& view);

    void SetActiveness(bool isActive);
    // What the states want, which is what they restore after a dialog.
    bool IsActive() const { return _desiredActive; }
    bool DisplayConditionMet() const { return _displayConditionMet; }
    // Whether the circle is drawn now.
    bool IsShown() const;
    void SetRadiusMultiplier(float radiusMultiplier);
    float RadiusMultiplier() const { return Data().RadiusMultiplier; }
    void SetDisplayCondition(bool isMet);
    void ReapplyVisibility() { ApplyVisibility(); }

private:
    void ApplyVisibility();

    bool _desiredActive = true;
    bool _displayConditionMet = true;
};

class CursorBehavior : public ManagerSingleton<CursorBehavior>,
                       public IInitializable,
                       public IRebootListener,
                       public IResettableEntity,
                       public IDataEntity,
                       public IGameCursor {
public:
    explicit CursorBehavior(SceneObject& object);
    ~CursorBehavior() override;

    // Builds the drawn cursor, the world pointer and the hover circle, and binds the input.
    void Initialize() override;
    bool IsInitialized() const { return _isInitialized; }

    void Update() override;
    void OnFocus(bool focused) override;
    void OnDestroy() override;

    static bool IsGamepadConnected();
    // Hides the system pointer at the end of this frame, after whatever display change asked for it.
    void RefreshCursorState() override;
    // Refreshes the look when the state changes.
    void SwitchCursorState(CursorState state) override;
    CursorState CurrentCursorState() const { return _currentCursorState; }

    void SetGamepadCursorSpeed(float sensitivity) { _currentCursorPreferenceData.Sensitivity = sensitivity; }
    void SetHapticFeedbackEnabled(bool enabled) { _currentCursorPreferenceData.HapticFeedbackEnabled = enabled; }
    // Screen pixels a second.
    float GetGamepadCursorSpeed() const;
    const CursorPreferenceData& CurrentCursorPreferenceData() const { return _currentCursorPreferenceData; }
    const CursorPreferenceData& Preferences() const { return _currentCursorPreferenceData; }
    bool IsHapticFeedbackEnabled() const override { return _currentCursorPreferenceData.HapticFeedbackEnabled; }

    // A carried machine shows the carrying glove.
    void SetCarrying(bool isCarrying);
    bool IsCarrying() const { return _isCarrying; }
    // How full the pick-up ring around the cursor is, 0 to 1; 0 hides it.
    void SetPickUpFill(float amount);
    float PickUpFill() const { return _pickUpFill; }

    // Null before Initialize.
    RaycastController* GetRaycastController() const;
    HoverPresenter* GetHoverPresenter() const { return _hoverPresenter.get(); }
    void SetHoverPresenterActiveness(bool isActive) override;
    // The world pointer's hover flag.
    bool IsHoveringActive() const override;

    ActiveInputDevice InputDevice() const { return _activeInputDevice; }
    Vec2 ScreenPosition() const { return _cursorScreenPosition; }
    bool IsClicking() const { return _isClicking; }
    // False while a popup or the side hub covers the floor.
    bool IsHoverAllowed() const;
    // The picture shown now, and whether it is drawn at all.
    const Sprite& CurrentLook() const;
    bool IsCursorShown() const;

    int GetRebootResetPriority() const override { return 100; }
    void OnRebootReset() override { RefreshHoverData(); }
    void ResetEntity() override;

    VelmEntityData GetEntityData() const override { return {"CursorBehavior"}; }
    std::string GetDataGroup() const override { return "Controller"; }
    std::string GetPayloadKey() const override { return "ControllerData"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    // Every frame, with the screen position.
    Event<Vec2> OnCursorMove;
    Event<> OnClickStart;
    Event<> OnClickEnd;
    // After the picture is set in that state.
    Event<> OnUiState;
    Event<> OnGameScreenState;

private:
    void BuildLook();
    void BindInput();
    void TrackTouchAndMouse();
    void MoveByStick();
    void ApplyPosition();
    void OnPoint(const InputContext& context);
    void OnStick(const InputContext& context);
    void OnPress();
    void OnRelease();
    // Takes the position of the touch or mouse that pressed; a pad leaves the cursor where it is.
    void SnapToClickSource(const InputContext& context);
    void TakePosition(Vec2 position);
    void RefreshCursorIcon();
    void RefreshVisibility();
    void OpenCameraTutorials();
    bool IsHoverRuleMet() const;
    float HoverRadius() const;
    void ApplyHoverState();
    void RefreshHoverData();
    Task<> HidePointerAtFrameEnd();

    struct Looks {
        Sprite UiStateNoHover, UiStateClick, TvStateNoHover, TvStateClick, Glove, GlovePressed, CarryState;
    };

    const CursorSettings& _settings;
    const Looks _looks;
    Handle<RaycastController> _raycastController;
    Handle<ui::Canvas> _canvas;
    Handle<ui::Image> _cursorImage;
    Handle<ui::Image> _pickUpRing;
    Handle<HoverView> _hoverView;
    std::unique_ptr<HoverPresenter> _hoverPresenter;
    std::vector<Subscription> _inputBindings;

    CursorPreferenceData _currentCursorPreferenceData;
    CursorState _currentCursorState = CursorState::None;
    ActiveInputDevice _activeInputDevice = ActiveInputDevice::Touchscreen;
    Vec2 _cursorScreenPosition;
    Vec2 _moveDelta;
    float _pickUpFill = 0.f;
    bool _isClicking = false;
    bool _isCarrying = false;
    bool _isInitialized = false;
    bool _isTouchPressed = false;
    bool _isVisualCursorOn = false;
    bool _overClickable = false;
};

} // namespace velmora
