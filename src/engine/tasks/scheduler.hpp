// Resumes waiting tasks from the frame loop, in the order in which they began to wait.
#pragma once

#include "engine/tasks/wait.hpp"

#include <coroutine>
#include <vector>

namespace velmora {

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void Run(LoopPhase phase);

    void Add(Wait& wait);
    void Remove(Wait& wait);

    // For a task that was cancelled while it ran, and so could not be destroyed on the spot.
    void DestroyLater(std::coroutine_handle<> coroutine) { _stopped.push_back(coroutine); }
    void DestroyStopped();

private:
    std::vector<Wait*> _waits;
    std::vector<std::coroutine_handle<>> _stopped;
};

} // namespace velmora
