/*
 * Polls the waits of one loop phase and resumes the task behind each wait that is over. Remove
 * only nulls a slot of _waits, and the gaps close at the end of a pass, so the indexes stored in
 * the waits hold while tasks run.
 */
#include "engine/tasks/scheduler.hpp"

namespace velmora {

Scheduler::~Scheduler() {
    DestroyStopped();
    for (Wait* wait : _waits)
        if (wait)
            wait->_scheduler = nullptr;
}

void Scheduler::Run(LoopPhase phase) {
    // Waits that begin during this pass lie beyond `count` and belong to the next one.
    const std::size_t count = _waits.size();
    for (std::size_t index = 0; index < count; ++index) {
        Wait* wait = _waits[index];
        if (!wait || wait->_phase != phase || !wait->Poll())
            continue;
        // Resuming can destroy the Wait, which lives in the task's frame, so it leaves the list
        // first.
        Remove(*wait);
        wait->_task->Resume();
        DestroyStopped();
    }

    std::erase(_waits, nullptr);
    for (std::size_t index = 0; index < _waits.size(); ++index)
        _waits[index]->_index = index;
}

void Scheduler::Add(Wait& wait) {
    wait._scheduler = this;
    wait._index = _waits.size();
    _waits.push_back(&wait);
}

void Scheduler::Remove(Wait& wait) {
    _waits[wait._index] = nullptr;
    wait._scheduler = nullptr;
}

void Scheduler::DestroyStopped() {
    while (!_stopped.empty()) {
        const std::coroutine_handle<> coroutine = _stopped.back();
        _stopped.pop_back();
        coroutine.destroy();
    }
}

} // namespace velmora
