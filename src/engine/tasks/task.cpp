/*
 * Tracks whether a coroutine runs, waits, is done or is cancelled, and so who may resume or
 * destroy it. A parent that awaits a child is continued by the child's Finish, while other waits
 * go through Resume. A coroutine cannot be destroyed while it runs, so one cancelled then is
 * handed to the Scheduler at its next await or at its end.
 */
#include "engine/tasks/task.hpp"

#include "engine/base/log.hpp"
#include "engine/engine.hpp"
#include "engine/tasks/scheduler.hpp"

namespace velmora::detail {

bool PromiseBase::StopIfCancelled() {
    if (_cancelled)
        Engine::Current().Tasks().DestroyLater(_coroutine);
    return _cancelled;
}

void PromiseBase::Resume() {
    _running = true;
    _coroutine.resume();
}

bool PromiseBase::Await(PromiseBase* child) {
    if (StopIfCancelled())
        return true;
    if (!child || child->_done)
        return false;
    child->_parent = this;
    Suspend();
    return true;
}

void PromiseBase::Cancel() {
    if (!_running)
        return _coroutine.destroy();
    // The task is somewhere up the call stack. It stops at its next await.
    _cancelled = true;
    _parent = nullptr;
}

void PromiseBase::LogErrors() {
    _logsErrors = true;
    if (!_error)
        return;
    try {
        std::rethrow_exception(std::exchange(_error, nullptr));
    } catch (const std::exception& error) {
        Log::Error(std::string("Unhandled error in a task: ") + error.what());
    }
}

void PromiseBase::RethrowError() const {
    if (_error)
        std::rethrow_exception(_error);
}

std::coroutine_handle<> PromiseBase::Finish() noexcept {
    _done = true;
    _running = false;
    if (_logsErrors || _cancelled)
        LogErrors();
    if (StopIfCancelled() || !_parent)
        return std::noop_coroutine();
    // Control passes straight to the parent without Resume, so its flag is set here; otherwise
    // Cancel would destroy it in mid-run.
    _parent->_running = true;
    return _parent->_coroutine;
}

} // namespace velmora::detail
