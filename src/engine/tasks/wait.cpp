/*
 * Suspends a task until a condition holds, which the Scheduler polls in each pass of the wait's
 * phase. Begin decides whether to suspend at all, and the functions that make a Wait differ only
 * in condition, phase and first test.
 */
#include "engine/tasks/wait.hpp"

#include "engine/engine.hpp"
#include "engine/tasks/scheduler.hpp"

namespace velmora {

Wait::Wait(std::function<bool()> condition, LoopPhase phase, FirstTest firstTest)
    : _condition(std::move(condition)), _phase(phase), _firstTest(firstTest) {}

// The scheduler link, task and error are not carried over, so a Wait may move only before it is
// awaited.
Wait::Wait(Wait&& other) noexcept : Wait(std::move(other._condition), other._phase, other._firstTest) {}

Wait::~Wait() {
    if (_scheduler)
        _scheduler->Remove(*this);
}

void Wait::await_resume() const {
    if (_error)
        std::rethrow_exception(_error);
}

bool Wait::Begin(detail::PromiseBase& task) {
    if (task.StopIfCancelled())
        return true;
    if (_firstTest == FirstTest::Now && Poll())
        return false;
    _task = &task;
    task.Suspend();
    Engine::Current().Tasks().Add(*this);
    return true;
}

bool Wait::Poll() {
    try {
        return _condition();
    } catch (...) {
        // An error ends the wait, so that the task resumes and await_resume can throw it there.
        _error = std::current_exception();
        return true;
    }
}

Wait Delay(float seconds) {
    // With 0 seconds the end already lies 1e-5 in the past, so the first test passes.
    return Wait([end = Time::Now() + seconds - kTimeTolerance] { return Time::Now() >= end; });
}

Wait DelayRealtime(float seconds) {
    return Wait([end = Time::RealNow() + seconds - kTimeTolerance] { return Time::RealNow() >= end; });
}

Wait NextFrame() {
    return Wait([frame = Time::Frame()] { return Time::Frame() > frame; });
}

Wait Yield(LoopPhase phase) {
    return Wait([] { return true; }, phase, Wait::FirstTest::NextPass);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    co_await WaitUntil([&tasks] {
        for (Task<>& task : tasks)
            if (task.IsDone())
                task.Result();
        return std::ranges::all_of(tasks, &Task<>::IsDone);
    });
}

} // namespace velmora
