// What a task can wait for: time, a frame, a condition or other tasks.
#pragma once

#include "engine/tasks/task.hpp"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

namespace velmora {

class Scheduler;

// Sixty steps of 1/60 s must make a second, whichever way the floats round.
inline constexpr double kTimeTolerance = 1e-5;

enum class LoopPhase { Update, LateUpdate };

// Tests its condition at once, then once a frame. What the condition throws reaches the waiting task.
class [[nodiscard]] Wait {
public:
    enum class FirstTest { Now, NextPass };

    explicit Wait(std::function<bool()> condition, LoopPhase phase = LoopPhase::Update,
                  FirstTest firstTest = FirstTest::Now);
    Wait(Wait&& other) noexcept;
    ~Wait();

    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> task) {
        return Begin(task.promise());
    }
    void await_resume() const;

private:
    friend Scheduler;

    bool Begin(detail::PromiseBase& task);
    bool Poll();

    std::function<bool()> _condition;
    LoopPhase _phase;
    FirstTest _firstTest;
    std::exception_ptr _error;
    detail::PromiseBase* _task = nullptr;
    Scheduler* _scheduler = nullptr;
    std::size_t _index = 0;
};

// Scaled game time. No time at all does not suspend.
Wait Delay(float seconds);
Wait DelayRealtime(float seconds);
Wait NextFrame();
// Until the frame loop next reaches the phase, which may be in this frame.
Wait Yield(LoopPhase phase = LoopPhase::Update);

template <class Condition>
Wait WaitUntil(Condition condition) {
    static_assert(std::is_trivially_copyable_v<Condition>,
                  "Capture by reference: g++ 12 destroys a lambda's by-value captures twice inside co_await");
    return Wait(condition);
}

// Fails as soon as one of the tasks does, which cancels the others.
Task<> WhenAll(std::vector<Task<>> tasks);

} // namespace velmora
