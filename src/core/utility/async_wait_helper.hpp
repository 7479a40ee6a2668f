// Waits under one global cancellation. A wait that is cancelled or fails logs a line, and its caller carries on.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/base/scope_exit.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tasks/wait.hpp"

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace velmora {

class CancellationToken {
public:
    explicit CancellationToken(LifeSign source) : _source(std::move(source)) {}
    bool IsCancellationRequested() const { return !*_source; }

private:
    LifeSign _source;
};

struct OperationCancelled : std::runtime_error {
    OperationCancelled() : std::runtime_error("The operation was cancelled") {}
};

class AsyncWaitHelper {
public:
    // Scaled game time. Even no time at all waits for the next update.
    static Task<> WaitForSeconds(float seconds);

    template <class Predicate>
    static Task<> WaitUntil(Predicate predicate) {
        static_assert(std::is_trivially_copyable_v<Predicate>,
                      "Capture by reference: g++ 12 destroys a lambda's by-value captures twice inside co_await");
        return WaitUntilTracked(predicate);
    }

    // Counts the operation as in flight while it runs; its result or failure passes through.
    template <class Operation>
    static std::invoke_result_t<Operation, CancellationToken> Track(Operation operation) {
        IncrementTracked();
        const ScopeExit untrack(&DecrementTracked);
        auto task = operation(Token());
        co_return co_await task;
    }

    // Ticks with seconds, seconds - 1 and so on down to 0, a second apart.
    static Task<> CountDownAsync(int seconds, std::function<void(int)> onTick = {});
    // Throws OperationCancelled after a CancelAll.
    static Task<> WhenAllTrackedComplete();
    static void CancelAll();

    static CancellationToken Token();
    static int PendingTrackedCount();

private:
    static Task<> WaitUntilTracked(std::function<bool()> predicate);
    static void IncrementTracked();
    static void DecrementTracked();
};

} // namespace velmora
