// The base of whatever has a lifetime: its handles, subscriptions, tasks and tweens all end with it.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/tasks/task.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace velmora {

// A way to stop a task that an Owner runs. Dropping it leaves the task running.
class Job {
public:
    Job() = default;
    explicit Job(std::weak_ptr<Task<>> task) : _task(std::move(task)) {}

    bool IsRunning() const;
    void Cancel();

private:
    std::weak_ptr<Task<>> _task;
};

// Derive from it, or keep one as a member to give a group of listeners and tasks a shorter life than your own.
class Owner {
public:
    Owner();
    virtual ~Owner();
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    bool IsAlive() const { return *_life; }
    LifeSign Life() const { return _life; }

    // Subscribes for the rest of this owner's life.
    template <class... Args, class Callback>
    void Listen(const Event<Args...>& event, Callback callback) {
        Keep(event.Subscribe(std::move(callback)));
    }
    void Keep(Subscription subscription);

    // Fire and forget: the task runs until it ends or this owner does, and an error that escapes it is logged.
    Job Start(Task<> task);
    void CancelTasks();

protected:
    // Ends the life ahead of the destructor.
    void Expire();

private:
    std::shared_ptr<bool> _life;
    std::vector<Subscription> _subscriptions;
    std::vector<std::shared_ptr<Task<>>> _tasks;
};

} // namespace velmora
