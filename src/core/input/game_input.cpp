#include "core/input/game_input.hpp"

#include "engine/input/input.hpp"

namespace velmora {
namespace {

// Built in, so that no missing file can leave the game without controls. The schemes are labels: all are live at once.
constexpr std::string_view kAsset = R"({
"name": "GameInput",
"version": 1,
"maps": [
  {"name": "Player", "actions": [
    {"name": "Move", "type": "Value", "initialStateCheck": true, "bindings": [
      "<Gamepad>/leftStick",
      {"composite": {"up": ["<Keyboard>/w", "<Keyboard>/upArrow"], "down": ["<Keyboard>/s", "<Keyboard>/downArrow"],
        "left": ["<Keyboard>/a", "<Keyboard>/leftArrow"], "right": ["<Keyboard>/d", "<Keyboard>/rightArrow"]}},
      "<XRController>/{Primary2DAxis}", "<Joystick>/stick"]},
    {"name": "Look", "type": "Value", "initialStateCheck": true, "bindings": [
      "<Gamepad>/rightStick", "<Pointer>/delta", "<Joystick>/{Hatswitch}"]},
    {"name": "Fire", "type": "Button", "bindings": [
      "<Gamepad>/rightTrigger", "<Mouse>/leftButton", "<Touchscreen>/press", "<Joystick>/trigger",
      "<XRController>/{PrimaryAction}"]}]},

  {"name": "BaseUI", "actions": [
    {"name": "Navigate", "type": "PassThrough", "bindings": [
      "<Gamepad>/leftStick", "<Gamepad>/rightStick", "<Gamepad>/dpad", "<Joystick>/stick",
      {"composite": {"up": ["<Keyboard>/w", "<Keyboard>/upArrow"], "down": ["<Keyboard>/s", "<Keyboard>/downArrow"],
        "left": ["<Keyboard>/a", "<Keyboard>/leftArrow"], "right": ["<Keyboard>/d", "<Keyboard>/rightArrow"]}}]},
    {"name": "Submit", "type": "Button", "bindings": ["<Keyboard>/enter", "<Gamepad>/buttonSouth"]},
    {"name": "Cancel", "type": "Button", "bindings": ["<Keyboard>/escape", "<Gamepad>/buttonEast"]},
    {"name": "Point", "type": "PassThrough", "initialStateCheck": true, "bindings": [
      "<Mouse>/position", "<Pen>/position", "<Touchscreen>/position"]},
    {"name": "Click", "type": "PassThrough", "initialStateCheck": true, "bindings": [
      "<Mouse>/leftButton", "<Pen>/tip", "<Touchscreen>/press", "<XRController>/trigger", "<Gamepad>/buttonSouth",
      "<Gamepad>/rightStickPress", "<Gamepad>/rightShoulder", "<Gamepad>/rightTrigger"]},
    {"name": "ScrollWheel", "type": "PassThrough", "bindings": ["<Mouse>/scroll"]},
    {"name": "MiddleClick", "type": "PassThrough", "bindings": ["<Mouse>/middleButton"]},
    {"name": "RightClick", "type": "PassThrough", "bindings": ["<Mouse>/rightButton"]},
    {"name": "TrackedDevicePosition", "type": "PassThrough", "bindings": ["<XRController>/devicePosition"]},
    {"name": "TrackedDeviceOrientation", "type": "PassThrough", "bindings": ["<XRController>/deviceRotation"]}]},

  {"name": "Gameplay", "actions": [
    {"name": "Escape", "type": "Button", "bindings": ["<Keyboard>/escape", "<Gamepad>/start", "<Gamepad>/buttonEast"]},
    {"name": "Click", "type": "Button", "bindings": [
      "<Gamepad>/buttonSouth", "<Gamepad>/rightShoulder", "<Mouse>/leftButton", "<Touchscreen>/press",
      "<Gamepad>/rightStickPress", "<Gamepad>/rightTrigger"]},
    {"name": "Scroll", "type": "Value", "initialStateCheck": true, "bindings": [
      "<Mouse>/scroll", "<Gamepad>/rightStick"]},
    {"name": "Scroll_Click", "type": "Button", "bindings": ["<Mouse>/middleButton", "<Gamepad>/rightStickPress"]},
    {"name": "BulkPurchase", "type": "Button", "bindings": [
      "<Keyboard>/ctrl", "<Gamepad>/rightShoulder", "<Touchscreen>/press"]}]},

  {"name": "Cursor", "actions": [
    {"name": "Point", "type": "Value", "initialStateCheck": true, "bindings": [
      "<Mouse>/position", "<Touchscreen>/position"]},
    {"name": "Move", "type": "Value", "initialStateCheck": true, "bindings": [
      {"path": "<Gamepad>/leftStick", "processor": "NormalizeVector2"},
      {"path": "<Gamepad>/rightStick", "processor": "NormalizeVector2"},
      {"path": "<Gamepad>/dpad", "processor": "NormalizeVector2"}]}]},

  {"name": "UI", "actions": [
    {"name": "Click", "type": "Button", "bindings": [
      "<Gamepad>/buttonSouth", "<Mouse>/leftButton", "<Touchscreen>/press", "<Gamepad>/rightShoulder",
      "<Gamepad>/rightTrigger"]}]},

  {"name": "Tutorial", "actions": [
    {"name": "Click", "type": "Button", "bindings": [
      "<Gamepad>/buttonSouth", "<Gamepad>/rightShoulder", "<Mouse>/leftButton", "<Touchscreen>/press",
      "<Gamepad>/rightStickPress", "<Gamepad>/rightTrigger"]}]}],

"controlSchemes": [
  {"name": "Mouse&Keyboard", "devices": ["<Keyboard>", "<Mouse>"]},
  {"name": "Controller", "devices": ["<Gamepad>"]},
  {"name": "Touch", "devices": ["<Touchscreen>"]}]
})";

} // namespace

GameInput::GameInput() : _asset(Input::Current(), kAsset) {}

} // namespace velmora
