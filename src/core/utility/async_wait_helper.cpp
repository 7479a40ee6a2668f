/*
 * Runs waits that share one cancellation source and one count of operations in flight, both kept
 * in TrackedWaits. A tracked wait raises the count and takes a token, and a scope guard lowers the
 * count however the wait ends. WhenAllTrackedComplete watches that count.
 */
#include "core/utility/async_wait_helper.hpp"

#include "core/utility/vlog.hpp"
#include "engine/engine.hpp"

#include <atomic>

namespace velmora {
namespace {

struct TrackedWaits : System {
    std::optional<Owner> source{std::in_place};
    // Atomic so that it stays exact should an operation end on a worker thread.
    std::atomic<int> pending = 0;
    // Counts the times pending fell to 0, so a waiter that polls does not miss such a moment when
    // a new operation starts before its next look.
    std::atomic<int> timesEmptied = 0;
};

} // namespace

Task<> AsyncWaitHelper::WaitForSeconds(float seconds) {
    // NaN too: it would never end.
    if (!(seconds >= 0.f)) {
        VLog::LogError(
            fmt::format("While waiting for {} seconds: an error occured: the duration must be 0 or more", seconds));
        co_return;
    }
    IncrementTracked();
    const ScopeExit untrack(&DecrementTracked);
    const CancellationToken token = Token();
    const double end = Time::Now() + seconds - kTimeTolerance;
    co_await Yield();
    co_await velmora::WaitUntil([&] { return Time::Now() >= end || token.IsCancellationRequested(); });
    if (token.IsCancellationRequested())
        VLog::LogWarning(fmt::format("Timeout waiting for {} seconds is cancelled!", seconds));
}

Task<> AsyncWaitHelper::WaitUntilTracked(std::function<bool()> predicate) {
    // A condition that already holds finishes at once, without being counted or waiting for an
    // update.
    if (predicate())
        co_return;
    IncrementTracked();
    const ScopeExit untrack(&DecrementTracked);
    const CancellationToken token = Token();
    try {
        co_await Yield();
        // The token is tested first, so a cancelled wait does not call the predicate again.
        co_await velmora::WaitUntil([&] { return token.IsCancellationRequested() || predicate(); });
        if (token.IsCancellationRequested())
            VLog::LogWarning("Wait until operation is cancelled!");
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("While waiting for operation: an error occured: {}", error.what()));
    }
}

Task<> AsyncWaitHelper::CountDownAsync(int seconds, std::function<void(int)> onTick) {
    // A count of 3 ticks 3, 2, 1, 0 with three waits between them; a negative count ticks 0 once.
    for (int remaining = std::max(seconds, 0); remaining >= 0; --remaining) {
        if (onTick)
            onTick(remaining);
        if (remaining > 0)
            co_await WaitForSeconds(1.f);
    }
}

Task<> AsyncWaitHelper::WhenAllTrackedComplete() {
    const TrackedWaits& waits = Engine::Get<TrackedWaits>();
    const CancellationToken token = Token();
    const int before = waits.timesEmptied;
    co_await velmora::WaitUntil(
        [&] { return waits.pending == 0 || waits.timesEmptied != before || token.IsCancellationRequested(); });
    // Tested after the wait, so a cancellation throws even if the count has reached 0 as well.
    if (token.IsCancellationRequested())
        throw OperationCancelled();
}

void AsyncWaitHelper::CancelAll() {
    // Replacing the owner ends the life that earlier tokens watch, which cancels them. Tokens
    // taken afterwards watch the new owner and start uncancelled.
    Engine::Get<TrackedWaits>().source.emplace();
}

CancellationToken AsyncWaitHelper::Token() {
    return CancellationToken(Engine::Get<TrackedWaits>().source->Life());
}

int AsyncWaitHelper::PendingTrackedCount() {
    return Engine::Get<TrackedWaits>().pending;
}

void AsyncWaitHelper::IncrementTracked() {
    ++Engine::Get<TrackedWaits>().pending;
}

void AsyncWaitHelper::DecrementTracked() {
    // Gone already when a quitting game drops the last of its tasks.
    if (TrackedWaits* waits = Engine::Find<TrackedWaits>(); waits && --waits->pending == 0)
        ++waits->timesEmptied;
}

} // namespace velmora
