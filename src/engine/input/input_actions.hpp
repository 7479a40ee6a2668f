// Named actions, grouped in maps that switch on and off, bound to the controls of any device by a JSON asset.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/owner.hpp"
#include "engine/input/input_event.hpp"
#include "engine/math/vector.hpp"

#include <cstddef>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DataNode;
class Input;

struct InputContext {
    InputDevice Device; // of the control that fired
    Vec2 Value;         // a button reads (1, 0) while it is down
    // The control that fired, as a path: "<Gamepad>/buttonSouth". A usage or a pointer names the real one. It lives
    // as long as the asset.
    std::string_view Control;
};

// One binding as the asset lists it. A composite comes first and its parts follow it.
struct InputBinding {
    std::string Id;
    // Of a composite ("WASD"), or the direction of a part ("up").
    std::string Name;
    // A control path, or the kind of a composite ("2DVector").
    std::string Path;
    // Labels only, as stored: ";Gamepad;Controller". No binding mask is ever applied.
    std::string Groups;
    std::string Processors;
    bool IsComposite = false;
    bool IsPartOfComposite = false;
};

struct InputControlScheme {
    struct Device {
        std::string Path; // "<Keyboard>"
        bool IsOptional = false;
        bool IsOr = false;
    };

    std::string Name;
    std::string BindingGroup;
    std::vector<Device> Devices;
};

class InputAction {
public:
    enum class Type { Button, Value, PassThrough };

    explicit InputAction(const DataNode& node);

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    Type GetType() const { return _type; }
    // "Vector2", "Button", or empty.
    const std::string& ExpectedControlType() const { return _expectedControlType; }
    bool ChecksInitialState() const { return _checksInitialState; }
    std::span<const InputBinding> Bindings() const { return _bindings; }

    // An action wakes in the frame after it is enabled, so the press that switched it on never fires it.
    void Enable() { _enabled = true; }
    // Cancels an action in progress.
    void Disable();
    bool IsEnabled() const { return _enabled; }

    // A button starts and performs on its press. A value starts on leaving zero and performs on every change.
    Event<const InputContext&> OnStarted;
    Event<const InputContext&> OnPerformed;
    Event<const InputContext&> OnCanceled;

private:
    friend class InputActionAsset;

    struct Control {
        InputDevice Device;
        std::string Path;
        std::function<Vec2(const Input&)> Read;
        bool IsDelta = false; // the same value twice is two movements
    };

    // What one binding reads on one device. A binding on a pointer or a usage reads on several.
    struct Source {
        std::vector<Control> Controls; // one, or a composite's parts
        std::vector<Vec2> Directions;  // of the parts
        bool Normalizes = false;
        Vec2 Value;
        std::size_t Actuated = 0; // the control behind Value, or last behind it

        Vec2 Read(const Input& input);
        const Control& ActuatedControl() const { return Controls[Actuated]; }
    };

    // Several for a pointer or a usage, none for a device that we do not read.
    static std::vector<Control> Resolve(const DataNode& pathNode);

    void Bind(const DataNode& node);
    void Poll(const Input& input);
    void Cancel();

    std::string _name;
    std::string _id;
    Type _type;
    std::string _expectedControlType;
    bool _checksInitialState;
    std::vector<InputBinding> _bindings;
    std::vector<Source> _sources;
    const Source* _driver = nullptr; // set while in progress
    bool _enabled = false;
    bool _awake = false;
    bool _justWoke = false;
};

class InputActionMap {
public:
    explicit InputActionMap(const DataNode& node);

    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    // Throws std::out_of_range on an unknown name.
    InputAction& operator[](std::string_view action);
    const std::deque<InputAction>& Actions() const { return _actions; }

    void Enable();
    void Disable();
    // True while any of its actions is.
    bool IsEnabled() const;

private:
    friend class InputActionAsset;

    std::string _name;
    std::string _id;
    std::deque<InputAction> _actions;
};

// Every binding of an enabled action is live at once; a path on a device that we do not read is never actuated.
class InputActionAsset : Owner {
public:
    // Throws DataError on a malformed asset, an unknown control of a device that we read, or a repeated id.
    InputActionAsset(const Input& input, std::string_view json);

    const std::string& Name() const { return _name; }
    int Version() const { return _version; }
    // Throws std::out_of_range on an unknown name.
    InputActionMap& operator[](std::string_view map);
    const std::deque<InputActionMap>& Maps() const { return _maps; }
    std::span<const InputControlScheme> ControlSchemes() const { return _controlSchemes; }

    // By "Map/Action", by the name of an action of any map (the first), or by id. Null, or a throw, when missing.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false);

private:
    void Poll(const Input& input);

    std::string _name;
    int _version = 0;
    std::deque<InputActionMap> _maps;
    std::vector<InputControlScheme> _controlSchemes;
};

} // namespace velmora
