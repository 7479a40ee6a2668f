/*
 * Runs a view's show, hide, set-up and tear-down steps around the hooks that derived views
 * override.
 */
#include "core/framework/mvp.hpp"

#include "core/utility/vlog.hpp"

namespace velmora {

void ViewBase::Show() {
    if (!IsAlive())
        return;
    // Set before the hook and the event, so both already see IsActive() as true.
    _isActive = true;
    OnShow();
    Events.OnShown();
}

void ViewBase::Hide() {
    if (!IsAlive())
        return;
    _isActive = false;
    OnHide();
    Events.OnHidden();
}

void ViewBase::OnHide() {
    if (_autoHandleActiveness)
        SetActiveness(false);
}

void ViewBase::Initialize() {
    try {
        OnInit();
    } catch (const std::exception& error) {
        VLog::LogError(
            fmt::format("While initializing presenter {}, an error occured: {}", Object().Name(), error.what()));
    }
}

void ViewBase::DeInitialize() {
    // The flag is raised before OnDeInit runs, so a nested call or a later OnDestroy does not
    // repeat it.
    if (!std::exchange(_isDeinitialized, true))
        OnDeInit();
}

} // namespace velmora
