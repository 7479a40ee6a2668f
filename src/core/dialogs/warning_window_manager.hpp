// Shows the game's one kind of confirmation dialog, with game input paused while any such dialog is open.
#pragma once

#include "core/dialogs/modal_window.hpp"
#include "core/framework/manager_singleton.hpp"
#include "engine/base/handle.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// What a question takes from the floor while it asks: game input and the cursor's hover circle, given back as
// they were.
class InputAndHoverHold {
public:
    // Notes both, then switches them off.
    void Take();
    void GiveBack() const;

private:
    bool _wasInputEnabled = false;
    bool _wasHoverActive = false;
};

class WarningWindowManager : public ManagerSingleton<WarningWindowManager> {
public:
    using ManagerSingleton::ManagerSingleton;

    // At most one of the two callbacks runs. Empty texts keep the window's own. Game input comes back as it was
    // before the first of the open dialogs once the last of them has closed.
    ModalWindow& ShowWarning(std::string title, std::string message, std::function<void()> onConfirm = {},
                             std::function<void()> onCancel = {}, const ModalWindowTemplate* overrideWindow = nullptr);

    int OpenDialogCount() const;
    void SetModalWindowTemplate(ModalWindowTemplate windowTemplate) {
        _modalWindowTemplate = std::move(windowTemplate);
    }

private:
    void DialogClosed(const ModalWindow& window);

    ModalWindowTemplate _modalWindowTemplate;
    bool _inputEnabled = true;
    // A window destroyed without closing drops out as well.
    mutable std::vector<Handle<ModalWindow>> _openWindows;
};

} // namespace velmora
