// Named actions, grouped in maps that switch on and off, bound to the controls of any device by a JSON asset.
#pragma once

#include "engine/base/owner.hpp"
#include "engine/input/input_event.hpp"

#include <deque>

namespace velmora {

class DataNode;
class Input;

struct InputContext {
    InputDevice Device; // of the control that fired
    Vec2 Value;         // a button reads (1, 0) while it is down
};

class InputAction {
public:
    explicit InputAction(const DataNode& node);

    const std::string& Name() const { return _name; }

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

    enum class Type { Button, Value, PassThrough };

    struct Binding {
        InputDevice Device;
        std::function<Vec2(const Input&)> Read;
        bool IsDelta = false; // the same value twice is two movements
        Vec2 Value;
    };

    void Bind(const DataNode& node);
    void Poll(const Input& input);
    void Cancel();

    std::string _name;
    Type _type;
    bool _checksInitialState;
    std::vector<Binding> _bindings;
    std::optional<InputDevice> _driver; // set while in progress
    bool _enabled = false;
    bool _awake = false;
    bool _justWoke = false;
};

class InputActionMap {
public:
    explicit InputActionMap(const DataNode& node);

    const std::string& Name() const { return _name; }
    // Throws std::out_of_range on an unknown name.
    InputAction& operator[](std::string_view action);

    void Enable();
    void Disable();
    // True while any of its actions is.
    bool IsEnabled() const;

private:
    friend class InputActionAsset;

    std::string _name;
    std::deque<InputAction> _actions;
};

// Every binding of an enabled action is live at once; a path on a device that we do not read is never actuated.
class InputActionAsset : Owner {
public:
    InputActionAsset(const Input& input, std::string_view json);

    // Throws std::out_of_range on an unknown name.
    InputActionMap& operator[](std::string_view map);

private:
    void Poll(const Input& input);

    std::deque<InputActionMap> _maps;
};

} // namespace velmora
