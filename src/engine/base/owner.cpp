/*
 * Ends all that an owner holds in a fixed order: the life flag falls first, so that whatever runs
 * while the subscriptions and tasks go can add nothing new.
 */
#include "engine/base/owner.hpp"

namespace velmora {

bool Job::IsRunning() const {
    const auto task = _task.lock();
    return task && !task->IsDone();
}

void Job::Cancel() {
    if (const auto task = _task.lock())
        task->Cancel();
}

Owner::Owner() : _life(std::make_shared<bool>(true)) {}

Owner::~Owner() {
    Expire();
}

void Owner::Keep(Subscription subscription) {
    if (!IsAlive())
        return;
    // Ended subscriptions are swept out only when the vector would have to grow, which spares most
    // calls the search.
    if (_subscriptions.size() == _subscriptions.capacity())
        std::erase_if(_subscriptions, [](const Subscription& kept) { return !kept; });
    _subscriptions.push_back(std::move(subscription));
}

Job Owner::Start(Task<> task) {
    task.LogErrors();
    // A task that is already done needs no keeping, and its empty Job reads as not running.
    if (task.IsDone() || !IsAlive())
        return {};
    std::erase_if(_tasks, [](const auto& kept) { return kept->IsDone(); });
    return Job(_tasks.emplace_back(std::make_shared<Task<>>(std::move(task))));
}

void Owner::CancelTasks() {
    // Taken out first: a task's locals may start another task as they unwind.
    std::exchange(_tasks, {}).clear();
}

void Owner::Expire() {
    *_life = false;
    _subscriptions.clear();
    CancelTasks();
}

} // namespace velmora
