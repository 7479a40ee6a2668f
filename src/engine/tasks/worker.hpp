// The only ways in which game code leaves the main thread: a queue for disk work, and a parallel loop.
#pragma once

#include "engine/tasks/task.hpp"

#include <cstddef>
#include <functional>
#include <memory>

namespace velmora {

// Runs jobs on one background thread in the order given, so a later write always lands after an earlier one.
class Worker {
public:
    // In lockstep a job always reports back in the next pass of the frame loop, however slow the disk is.
    explicit Worker(bool lockstep);
    // Finishes the queue first.
    ~Worker();

    // Ends with the job and rethrows its error. The job runs even if the task is dropped, so it must own its data.
    Task<> Run(std::function<void()> job);
    void WaitUntilIdle();

private:
    struct State;
    std::unique_ptr<State> _state;
};

// Calls body(first, end) over [0, count) in batches on all cores, and returns when every batch is done.
void ParallelFor(std::size_t count, std::size_t batchSize, const std::function<void(std::size_t, std::size_t)>& body);

} // namespace velmora
