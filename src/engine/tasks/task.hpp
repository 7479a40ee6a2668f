// Coroutines that start at once, resume in the frame loop and stop when their Task is dropped.
//
// Await a task or hand it to Owner::Start. Take arguments by value, and never make a capturing lambda a coroutine.
// A cancelled task does not resume: its locals are destroyed where it waited.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace velmora {
namespace detail {

class PromiseBase {
public:
    struct FinalAwaiter {
        PromiseBase& promise;
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept { return promise.Finish(); }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {*this}; }
    void unhandled_exception() noexcept { _error = std::current_exception(); }

    // Every awaiter calls this first. True when the task was cancelled while it ran, and so must stop here.
    bool StopIfCancelled();
    void Suspend() { _running = false; }
    void Resume();
    // False when the child has already finished and this task goes straight on.
    bool Await(PromiseBase* child);

    void Cancel();
    void LogErrors();
    bool IsDone() const { return _done; }
    void RethrowError() const;

protected:
    std::coroutine_handle<> _coroutine;

private:
    std::coroutine_handle<> Finish() noexcept;

    PromiseBase* _parent = nullptr;
    std::exception_ptr _error;
    bool _running = true;
    bool _done = false;
    bool _cancelled = false;
    bool _logsErrors = false;
};

template <class T>
struct Promise : PromiseBase {
    void return_value(T value) { result = std::move(value); }
    std::optional<T> result;
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() const {}
};

} // namespace detail

template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() {
            this->_coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
            return Task(*this);
        }
    };

    // An empty task counts as done.
    Task() = default;
    Task(Task&& other) noexcept : _promise(std::exchange(other._promise, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        Task previous(std::move(other));
        std::swap(_promise, previous._promise);
        return *this;
    }
    ~Task() { Cancel(); }

    bool IsDone() const { return !_promise || _promise->IsDone(); }

    void Cancel() {
        if (promise_type* promise = std::exchange(_promise, nullptr))
            promise->Cancel();
    }

    // For a task that nobody will await.
    void LogErrors() {
        if (_promise)
            _promise->LogErrors();
    }

    // What a finished task returned; rethrows what it threw.
    T Result() {
        if (_promise)
            _promise->RethrowError();
        if constexpr (!std::is_void_v<T>)
            return _promise ? std::move(_promise->result).value() : throw std::bad_optional_access();
    }

    struct Awaiter {
        Task& task;
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> awaiting) {
            return awaiting.promise().Await(task._promise);
        }
        T await_resume() { return task.Result(); }
    };
    Awaiter operator co_await() { return {*this}; }

private:
    explicit Task(promise_type& promise) : _promise(&promise) {}

    promise_type* _promise = nullptr;
};

} // namespace velmora
