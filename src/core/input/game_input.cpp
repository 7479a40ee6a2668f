/*
 * Keeps the game's controls as one JSON text and gives it to the action asset when a GameInput is
 * constructed. The member initializers in the class then look up maps and actions in that asset by
 * name, so an action lives in two places that must agree: its entry in the text and the reference
 * that names it. A map's Enable() and Disable() decide whether its actions respond. Several maps
 * share a device: the left mouse button is bound in Player, BaseUI, Gameplay, UI and Tutorial, so
 * the maps that are on decide what a click does.
 */
#include "core/input/game_input.hpp"

#include "engine/input/input.hpp"

#include <algorithm>
#include <stdexcept>

namespace velmora {
namespace {

// Built in, so that no missing file can leave the game without controls. The schemes and groups are labels: every
// binding of an enabled action is live at once, whatever device it belongs to.
constexpr std::string_view kAsset = R"({"name": "GameInput", "version": 1, "maps": [
  {"name": "Player", "id": "f7f39edc-495c-447f-897e-59168149818e", "actions": [
    {"name": "Move", "type": "Value", "id": "b240ecac-1ba0-406e-be2c-76db9cfc3999", "expectedControlType": "Vector2", "initialStateCheck": true, "bindings": [
      {"id": "f75edfc0-a31b-4a84-a9f3-ab1f67effd3d", "path": "<Gamepad>/leftStick", "groups": ";Gamepad;Controller"},
      {"name": "WASD", "id": "1fd840d7-aa8b-4746-89ce-5d1ccb5a8bd3", "composite": "Dpad", "parts": [
        {"name": "up", "id": "15a58ca9-a350-4ece-bd01-3c614e5675ef", "path": "<Keyboard>/w", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "up", "id": "5c76439b-b98a-455c-b55e-46513b66e471", "path": "<Keyboard>/upArrow", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "down", "id": "f574d6e1-995f-44b9-b169-083b8e1e9076", "path": "<Keyboard>/s", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "down", "id": "3bde0b4f-6ae5-478e-9527-daab7076d207", "path": "<Keyboard>/downArrow", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "left", "id": "8ca57665-0ebb-43e7-b9aa-bfe3213de82f", "path": "<Keyboard>/a", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "left", "id": "27a74d1e-7a7b-4f44-a596-00fa95a49a10", "path": "<Keyboard>/leftArrow", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "right", "id": "857acdc1-d0cd-4402-9f33-0e5fb92d3407", "path": "<Keyboard>/d", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "right", "id": "1de52a31-ba9e-46a5-883d-25b59ee968a1", "path": "<Keyboard>/rightArrow", "groups": ";Keyboard&Mouse;Mouse&Keyboard"}]},
      {"id": "1c69efd2-c4a4-4d3c-b300-21b62b7ee8e0", "path": "<XRController>/{Primary2DAxis}", "groups": "XR"},
      {"id": "c39831ea-5918-44c8-a19b-17d32e801fe9", "path": "<Joystick>/stick", "groups": "Joystick;Controller"}]},
    {"name": "Look", "type": "Value", "id": "ab7e9c2c-87ee-4385-869a-e816e658b7ea", "expectedControlType": "Vector2", "initialStateCheck": true, "bindings": [
      {"id": "7d9f0329-65ae-47f7-8eb6-24aa2840cb97", "path": "<Gamepad>/rightStick", "groups": ";Gamepad;Controller"},
      {"id": "302d0054-3f31-4b80-bda2-7c813717dfdb", "path": "<Pointer>/delta", "groups": ";Keyboard&Mouse;Touch"},
      {"id": "b3d0d1ba-aba8-4d9b-b1d2-35018d16f0d3", "path": "<Joystick>/{Hatswitch}", "groups": "Joystick;Controller"}]},
    {"name": "Fire", "type": "Button", "id": "fd9d9f0c-0c5a-4cb6-9a35-5009965c704c", "expectedControlType": "Button", "bindings": [
      {"id": "23221034-4076-42e6-b36a-1d342aa43db6", "path": "<Gamepad>/rightTrigger", "groups": ";Gamepad;Controller"},
      {"id": "8fe850f8-5943-4301-81b7-a233701cc2e9", "path": "<Mouse>/leftButton", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
      {"id": "5a1736e9-9439-4a67-a5d9-f157022e7a97", "path": "<Touchscreen>/primaryTouch/tap", "groups": ";Touch"},
      {"id": "723252c3-43ac-41f0-b9a0-0f4cab60685d", "path": "<Joystick>/trigger", "groups": "Joystick;Controller"},
      {"id": "3c600a4c-0a4c-4835-afc9-efbd9984e66b", "path": "<XRController>/{PrimaryAction}", "groups": "XR"}]}]},
  {"name": "BaseUI", "id": "e88e1bc0-0c82-4f53-875a-ead5fd38d941", "actions": [
    {"name": "Navigate", "type": "PassThrough", "id": "d7866fe5-9591-41c6-883d-144a1fc0e924", "expectedControlType": "Vector2", "bindings": [
      {"name": "Gamepad", "id": "1301ce60-2244-47b1-99be-49215f07ddb5", "composite": "2DVector", "parts": [
        {"name": "up", "id": "9150caab-1d5c-4167-875a-0f33f7a9e96f", "path": "<Gamepad>/leftStick/up", "groups": ";Gamepad;Controller"},
        {"name": "up", "id": "1798daa4-2313-40fa-b3fe-4198ece2337d", "path": "<Gamepad>/rightStick/up", "groups": ";Gamepad;Controller"},
        {"name": "down", "id": "426602ce-fde3-4be8-b3be-d59d5337f246", "path": "<Gamepad>/leftStick/down", "groups": ";Gamepad;Controller"},
        {"name": "down", "id": "7277f511-e7fa-4941-85cf-abb9f8ad7e20", "path": "<Gamepad>/rightStick/down", "groups": ";Gamepad;Controller"},
        {"name": "left", "id": "d96ecb13-5887-4a8b-bf4d-b6d9ea6404cf", "path": "<Gamepad>/leftStick/left", "groups": ";Gamepad;Controller"},
        {"name": "left", "id": "1e4c9541-f679-4684-8780-c39bb0e9ad95", "path": "<Gamepad>/rightStick/left", "groups": ";Gamepad;Controller"},
        {"name": "right", "id": "43a47697-1c62-4036-beea-21a2cb7d3d20", "path": "<Gamepad>/leftStick/right", "groups": ";Gamepad;Controller"},
        {"name": "right", "id": "df4cbccf-2732-480e-8f31-9716319a659d", "path": "<Gamepad>/rightStick/right", "groups": ";Gamepad;Controller"}]},
      {"id": "492ebae4-ffdf-4ebf-a28c-dd255d109310", "path": "<Gamepad>/dpad", "groups": ";Gamepad;Controller"},
      {"name": "Joystick", "id": "7b1bdf7a-a548-4a9b-ad14-a6c12dfad3d6", "composite": "2DVector", "parts": [
        {"name": "up", "id": "5480c85e-0b62-4761-9604-adb398cd0512", "path": "<Joystick>/stick/up", "groups": "Joystick;Controller"},
        {"name": "down", "id": "a385843a-0221-4ef7-971a-051a1bf10868", "path": "<Joystick>/stick/down", "groups": "Joystick;Controller"},
        {"name": "left", "id": "0c6287d6-b485-4441-9466-deab9ea17b57", "path": "<Joystick>/stick/left", "groups": "Joystick;Controller"},
        {"name": "right", "id": "4ecc5162-ee74-4447-a5ab-d8b4d5474d53", "path": "<Joystick>/stick/right", "groups": "Joystick;Controller"}]},
      {"name": "Keyboard", "id": "f78cc595-7808-4933-8ad4-9252c7ea4033", "composite": "2DVector", "parts": [
        {"name": "up", "id": "37b8a85c-f5b6-4470-b6c3-02d682d65183", "path": "<Keyboard>/w", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "up", "id": "02c3b929-f29c-490d-806c-9b457aecd87a", "path": "<Keyboard>/upArrow", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "down", "id": "9b944e0a-283a-4b07-84c1-d8538d4a42b2", "path": "<Keyboard>/s", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "down", "id": "db8a67d8-af73-4b2a-8a90-0c19c68c8cad", "path": "<Keyboard>/downArrow", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "left", "id": "8e7334b0-2245-410b-92c6-52634c63b1c8", "path": "<Keyboard>/a", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "left", "id": "38f04433-164e-4cd2-a244-a428d0ef3e73", "path": "<Keyboard>/leftArrow", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "right", "id": "e7f1fa35-10a9-4cb9-9050-486af3e6e762", "path": "<Keyboard>/d", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
        {"name": "right", "id": "f24e62e8-12d9-4a16-8783-873af92bbff9", "path": "<Keyboard>/rightArrow", "groups": "Keyboard&Mouse;Mouse&Keyboard"}]}]},
    {"name": "Submit", "type": "Button", "id": "8be67fd7-f66d-409b-873b-4918089d3c62", "expectedControlType": "", "bindings": [
      {"id": "38a334b4-11c1-488d-a711-d4ac2ff46df5", "path": "*/{Submit}", "groups": "Keyboard&Mouse;Gamepad;Touch;Joystick;XR;Mouse&Keyboard;Controller"}]},
    {"name": "Cancel", "type": "Button", "id": "d9042215-21a1-4c00-85fb-9f2dc83232fb", "expectedControlType": "", "bindings": [
      {"id": "93961a0a-7e9b-48f0-a130-4d8e854bf8a2", "path": "*/{Cancel}", "groups": "Keyboard&Mouse;Gamepad;Touch;Joystick;XR;Mouse&Keyboard;Controller"}]},
    {"name": "Point", "type": "PassThrough", "id": "e4947170-36d8-4771-a142-ce8056a6e594", "expectedControlType": "Vector2", "initialStateCheck": true, "bindings": [
      {"id": "c46aa896-834a-4dc6-8c24-b12f7e1369ae", "path": "<Mouse>/position", "groups": "Keyboard&Mouse;Mouse&Keyboard"},
      {"id": "6034a7c6-f23a-4f27-89de-a1b79c3a437f", "path": "<Pen>/position", "groups": "Keyboard&Mouse"},
      {"id": "8ddb930e-8d6c-4a5a-a08f-4a0d580dbd59", "path": "<Touchscreen>/touch*/position", "groups": "Touch"}]},
    {"name": "Click", "type": "PassThrough", "id": "1f6d6199-6125-4771-bdba-13e5456f533c", "expectedControlType": "Button", "initialStateCheck": true, "bindings": [
      {"id": "e96415b7-bca7-41e9-a514-8069f4630642", "path": "<Mouse>/leftButton", "groups": ";Keyboard&Mouse;Mouse&Keyboard"},
      {"id": "31a7492c-e7fe-42bb-88e2-618808cddbf2", "path": "<Pen>/tip", "groups": ";Keyboard&Mouse"},
      {"id": "786a60ae-1472-49d3-8e49-53bcc9c5c313", "path": "<Touchscreen>/Press", "groups": ";Touch"},
      {"id": "3e001730-fa83-4895-abe4-eab0d3acc38f", "path": "<Touchscreen>/touch*/press", "groups": "Touch"},
      {"id": "ebffba72-548e-4428-888d-dc0b8e5aebb5", "path": "<XRController>/trigger", "groups": "XR"},
      {"id": "4968a103-dcb9-454c-a34c-086dbb004ef5", "path": "<Gamepad>/buttonSouth", "groups": ";Gamepad;Joystick;Controller"},
      {"id": "6562aaa0-4025-4157-853c-945074ac9173", "path": "<Gamepad>/rightStickPress", "groups": ";Gamepad;Joystick;Controller"},
      {"id": "a25b47e8-00d2-4cb0-a777-aa6cb149a813", "path": "<Gamepad>/rightShoulder", "groups": ";Joystick;Gamepad;Controller"},
      {"id": "9df00809-617e-451a-80ca-8f41a4ae36b2", "path": "<Gamepad>/rightTrigger", "groups": ";Controller"}]},
    {"name": "ScrollWheel", "type": "PassThrough", "id": "b81b481b-a8cd-4801-96a1-6dc1996ffad6", "expectedControlType": "Vector2", "bindings": [
      {"id": "80b2162c-cfb9-4dbb-88b0-f87b4eaa16f6", "path": "<Mouse>/scroll", "groups": ";Keyboard&Mouse;Mouse&Keyboard"}]},
    {"name": "MiddleClick", "type": "PassThrough", "id": "a1650434-a3c2-43ed-8afa-d54184eaca12", "expectedControlType": "Button", "bindings": [
      {"id": "8fec70c6-774d-414b-bba7-265b64e702c5", "path": "<Mouse>/middleButton", "groups": ";Keyboard&Mouse;Mouse&Keyboard"}]},
    {"name": "RightClick", "type": "PassThrough", "id": "8e0aeb92-b768-457a-ac1b-02089e23f0f5", "expectedControlType": "Button", "bindings": [
      {"id": "ce753250-f637-46ad-a3ec-dd3ab0b44af9", "path": "<Mouse>/rightButton", "groups": ";Keyboard&Mouse;Mouse&Keyboard"}]},
    {"name": "TrackedDevicePosition", "type": "PassThrough", "id": "3ed2897f-6eda-455f-8147-17991113a9b8", "expectedControlType": "Vector3", "bindings": [
      {"id": "3645f216-09c1-447b-974f-2d7c3290c981", "path": "<XRController>/devicePosition", "groups": "XR"}]},
    {"name": "TrackedDeviceOrientation", "type": "PassThrough", "id": "287e79a2-214e-456f-8e26-e20766840891", "expectedControlType": "Quaternion", "bindings": [
      {"id": "49701a39-53eb-4e9d-a24a-9cb288478d0c", "path": "<XRController>/deviceRotation", "groups": "XR"}]}]},
  {"name": "Gameplay", "id": "a0a337f9-bfdc-4bf9-a1a2-b4c8091b41b4", "actions": [
    {"name": "Escape", "type": "Button", "id": "b4bba858-d81d-4cdd-8a26-a396ecaaaf21", "expectedControlType": "", "bindings": [
      {"id": "77923669-6666-423e-9c7e-a4669b536edc", "path": "<Keyboard>/escape", "groups": ";Mouse&Keyboard"},
      {"id": "77507e38-a5e3-4145-a10b-2f311ed0e587", "path": "<Gamepad>/start", "groups": ";Controller"},
      {"id": "f4342e0c-3482-4b9c-b725-52f690f4629e", "path": "<Gamepad>/buttonEast", "groups": ";Controller"}]},
    {"name": "Click", "type": "Button", "id": "934cccbb-cd56-4bd2-833a-9b9ce38b532b", "expectedControlType": "", "bindings": [
      {"id": "172920b4-bb99-4d8d-9a84-3f91791c16ac", "path": "<Gamepad>/buttonSouth", "groups": ";Controller"},
      {"id": "59052fbe-b36b-44b7-a232-eb2e7794907e", "path": "<Gamepad>/rightShoulder", "groups": ";Controller"},
      {"id": "a033405c-7b7b-4341-9c7d-a209d6b6a1ca", "path": "<Mouse>/leftButton", "groups": ";Mouse&Keyboard"},
      {"id": "eb60b231-93f8-4469-9c30-05cb33a34dc4", "path": "<Touchscreen>/Press", "groups": ";Touch"},
      {"id": "e25d1b44-81d4-4694-8693-275a0ae8185b", "path": "<Gamepad>/rightStickPress", "groups": ";Controller"},
      {"id": "402c2662-6d73-4dd8-a46f-f9ce8193e2f1", "path": "<Gamepad>/rightTrigger", "groups": ";Controller"}]},
    {"name": "Scroll", "type": "Value", "id": "bf50440c-3416-41c3-a51c-fc465a2a9dfb", "expectedControlType": "Vector2", "initialStateCheck": true, "bindings": [
      {"id": "89fc6ae4-7ef7-4f95-ba4d-bc87d45d1a63", "path": "<Mouse>/scroll", "groups": ";Mouse&Keyboard"},
      {"id": "c2332732-d569-42b2-aacd-a9f6d40a440d", "path": "<Gamepad>/rightStick", "groups": ";Controller"}]},
    {"name": "Scroll_Click", "type": "Button", "id": "d0efc087-05cb-49e9-af08-542656e6dc36", "expectedControlType": "", "bindings": [
      {"id": "faee1db4-90af-41d0-927f-4e5b50f440b7", "path": "<Mouse>/middleButton", "groups": ";Mouse&Keyboard"},
      {"id": "137e1869-8665-4f8c-ba17-247d5d0ab94c", "path": "<Gamepad>/rightStickPress", "groups": ";Controller"}]},
    {"name": "BulkPurchase", "type": "Button", "id": "92b5e2fa-c241-4ff1-a41e-f0044aa15537", "expectedControlType": "", "bindings": [
      {"id": "fa4cad8f-6e37-4fb6-8bf3-99ebab87d6ae", "path": "<Keyboard>/ctrl", "groups": ";Mouse&Keyboard"},
      {"id": "4dbf5876-27f7-4007-9a0e-5889a9f89974", "path": "<Gamepad>/rightShoulder", "groups": ";Controller"},
      {"id": "1866bd4a-438e-4706-a332-6f525e6445d1", "path": "<Touchscreen>/touch*/Press", "groups": ";Touch"}]}]},
  {"name": "Cursor", "id": "faaeb153-bf73-499b-9d8d-860d05abaf96", "actions": [
    {"name": "Point", "type": "Value", "id": "8fe449aa-1533-4edd-b402-0cbb05a6cd1c", "expectedControlType": "Vector2", "initialStateCheck": true, "bindings": [
      {"id": "e6922605-c36c-4b97-993f-d03a12b74868", "path": "<Mouse>/position", "groups": ";Mouse&Keyboard"},
      {"id": "2bccdee9-da19-43a7-b490-7d446842a674", "path": "<Touchscreen>/position", "groups": ";Touch"}]},
    {"name": "Move", "type": "Value", "id": "240188bc-e3b6-4fc8-b0a5-68afb6b27608", "expectedControlType": "Vector2", "initialStateCheck": true, "bindings": [
      {"id": "8105aa35-9ed6-4cc3-b4f2-6259d3917f7b", "path": "<Gamepad>/leftStick", "groups": ";Controller", "processors": "NormalizeVector2"},
      {"id": "9efa9ce6-3546-418c-aa02-da7e0a721967", "path": "<Gamepad>/rightStick", "groups": ";Controller", "processors": "NormalizeVector2"},
      {"id": "c61626f1-8b6b-46c7-929b-d0308b3946eb", "path": "<Gamepad>/dpad", "groups": ";Controller", "processors": "NormalizeVector2"}]}]},
  {"name": "UI", "id": "d30ca9f0-096c-49d7-b60a-6d06d0db331f", "actions": [
    {"name": "Click", "type": "Button", "id": "bc2d81c4-eb15-4f61-b1a7-134866bec0ab", "expectedControlType": "", "bindings": [
      {"id": "7d3ed62e-362d-4bab-9b76-b69347b6d2ea", "path": "<Gamepad>/buttonSouth", "groups": ";Controller"},
      {"id": "bb6089ab-6806-4f4e-824a-cf93ca9b6954", "path": "<Mouse>/leftButton", "groups": ";Mouse&Keyboard"},
      {"id": "891140f0-0cb1-4202-a87b-c54e557ce133", "path": "<Touchscreen>/Press", "groups": ";Touch"},
      {"id": "85fbc129-c2dc-4b09-ae19-f4844a3b1369", "path": "<Gamepad>/rightShoulder", "groups": ";Controller"},
      {"id": "ed5dba8d-722d-498a-91a6-4877fcd08df7", "path": "<Gamepad>/rightTrigger", "groups": ";Controller"}]}]},
  {"name": "Tutorial", "id": "4873c29d-d89e-48df-a22d-9461bd4f308a", "actions": [
    {"name": "Click", "type": "Button", "id": "d0621325-043f-4038-b48c-0acd825bddcb", "expectedControlType": "", "bindings": [
      {"id": "48f2c6b3-9d15-4c26-ac97-5cb2564089c2", "path": "<Gamepad>/buttonSouth", "groups": ";Controller"},
      {"id": "37822d98-2039-4365-936b-5e54f7da0e80", "path": "<Gamepad>/rightShoulder", "groups": ";Controller"},
      {"id": "77330abd-b3b3-4211-acc4-dc18146f17cd", "path": "<Mouse>/leftButton", "groups": ";Mouse&Keyboard"},
      {"id": "8f444306-dfac-4d1e-a7ec-92065c1d14fb", "path": "<Touchscreen>/Press", "groups": ";Touch"},
      {"id": "ccd9045a-1f72-4362-9308-17f243e2d71e", "path": "<Gamepad>/rightStickPress", "groups": ";Controller"},
      {"id": "ebd09f87-cd4a-4f2e-bb73-bdd832641635", "path": "<Gamepad>/rightTrigger", "groups": ";Controller"}]}]}],
"controlSchemes": [
  {"name": "Mouse&Keyboard", "bindingGroup": "Mouse&Keyboard", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}, {"devicePath": "<Mouse>", "isOptional": false, "isOR": false}]},
  {"name": "Controller", "bindingGroup": "Controller", "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]},
  {"name": "Touch", "bindingGroup": "Touch", "devices": [{"devicePath": "<Touchscreen>", "isOptional": false, "isOR": false}]}]})";

} // namespace

// _asset is declared ahead of the action structs because members are built in declaration order:
// Player, BaseUI and the rest call _asset[...] in their own initializers and would read an unbuilt
// object if it came later. For Gameplay, the inner braces bind the base's Map to the map of that
// name, and then Escape = Map["Escape"] and its neighbours run against it. Click exists in four
// maps and is looked up through each one's own Map, so the four stay distinct. If a lookup throws,
// the optional in InputManager stays empty and the next GetGameInput() builds again.
GameInput::GameInput() : _asset(Input::Current(), kAsset) {}

// Searches the asset's scheme list anew on each call; nothing is cached. The accessors in the
// class pass the names Mouse&Keyboard, Controller and Touch, which the controlSchemes section
// declares, so renaming a scheme means changing the text and its accessor together. A binding's
// group label is not enough to be found here: Gamepad, Joystick, XR and Keyboard&Mouse appear
// among the groups, but no scheme bears those names, and Keyboard&Mouse differs from
// Mouse&Keyboard in the order of its words.
const InputControlScheme& GameInput::Scheme(std::string_view name) const {
    // Held in a named local so that the search and the comparison with end() below use the same
    // range. Calling ControlSchemes() separately for each could compare iterators of two different
    // ranges if it returned a fresh object, and searching a temporary that is not a borrowed range
    // would make std::ranges::find return std::ranges::dangling, which cannot be dereferenced.
    const auto schemes = _asset.ControlSchemes();
    // The projection &InputControlScheme::Name makes the search compare each element's name with
    // the argument, so no lambda is needed. It stops at the first match: if the asset keeps the
    // order of the text, Controller is found second, after Mouse&Keyboard, and Touch third. Were
    // two schemes to share a name, the earlier one would win.
    const auto found = std::ranges::find(schemes, name, &InputControlScheme::Name);
    // Reached when the name matches nothing, an empty list included, and it must come before the
    // dereference, since end() refers to no element. Unlike a missing map or action, which throws
    // while the GameInput is being constructed, a missing scheme shows up at the first call of its
    // accessor. For instance, without the Touch entry the lookups of maps and actions would not
    // notice, and TouchScheme() would throw with Touch in its message. The name becomes a
    // std::string because a literal and a string_view cannot be joined with +.
    if (found == schemes.end())
        throw std::out_of_range("The input asset has no control scheme '" + std::string(name) + "'");
    // The result refers to an element of the range, not to a copy, while schemes itself ends with
    // this call. This relies on ControlSchemes() giving access to elements that the asset owns;
    // with a container returned by value the reference would dangle. A caller must not keep the
    // reference past the life of this GameInput, because _asset is destroyed with it.
    return *found;
}

} // namespace velmora
