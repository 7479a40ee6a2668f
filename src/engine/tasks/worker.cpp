/*
 * Queues jobs for one background thread and lets a task await each through a future. Jobs run
 * without the mutex held, so Push does not wait for a running one. What a job throws stays in its
 * future until Run rethrows it in the awaiting task.
 */
#include "engine/tasks/worker.hpp"

#include "engine/tasks/wait.hpp"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <thread>

namespace velmora {

struct Worker::State {
    bool lockstep = false;
    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<std::packaged_task<void()>> queue;
    // Declared last and so destroyed first: it requests a stop and joins while the queue and mutex
    // still exist.
    std::jthread thread;

    std::future<void> Push(std::function<void()> job) {
        const std::scoped_lock lock(mutex);
        // Started on first use: most tests never touch the disk.
        if (!thread.joinable())
            thread = std::jthread([this](std::stop_token stop) { Serve(stop); });
        wake.notify_one();
        return queue.emplace_back(std::move(job)).get_future();
    }

    void Serve(std::stop_token stop) {
        std::unique_lock lock(mutex);
        // After a stop request this still returns true while jobs remain, so the queue drains
        // before the thread ends.
        while (wake.wait(lock, stop, [this] { return !queue.empty(); })) {
            std::packaged_task<void()> job = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }
};

Worker::Worker(bool lockstep) : _state(std::make_unique<State>()) {
    _state->lockstep = lockstep;
}

Worker::~Worker() = default;

Task<> Worker::Run(std::function<void()> job) {
    std::future<void> result = _state->Push(std::move(job));
    co_await Yield();
    if (!_state->lockstep)
        co_await WaitUntil([&result] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    // In lockstep this blocks until the job is done; otherwise the result is ready by now.
    result.get();
}

void Worker::WaitUntilIdle() {
    _state->Push([] {}).wait();
}

void ParallelFor(std::size_t count, std::size_t batchSize, const std::function<void(std::size_t, std::size_t)>& body) {
    using Range = tbb::blocked_range<std::size_t>;
    // A range is split only while it is longer than batchSize, and TBB may pass on longer ones.
    tbb::parallel_for(Range(0, count, batchSize), [&body](const Range& range) { body(range.begin(), range.end()); });
}

} // namespace velmora
