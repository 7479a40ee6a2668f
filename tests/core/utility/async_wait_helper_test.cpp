/*
 * Checks how waits end: by time, by a condition, by an error, by a cancellation or with their
 * owner, and that the count of tracked operations follows in each case. Small coroutines await one
 * helper each and then set a flag, so a set flag tells that the code after the wait was reached.
 * An Owner runs them, and Step and Run move the game's time on.
 */
#include "core/utility/async_wait_helper.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using AsyncWaits = GameTest;

// Takes a pointer to a flag in the test, which has to outlive the task. The flag stays false when
// the task is destroyed during the wait or when the wait throws.
Task<> WaitThenMark(float seconds, bool* done) {
    co_await AsyncWaitHelper::WaitForSeconds(seconds);
    *done = true;
}

Task<> WaitForFlag(const bool* flag, bool* done) {
    co_await AsyncWaitHelper::WaitUntil([flag] { return *flag; });
    *done = true;
}

Task<> WaitUntilThrows(const int* calls, bool* done) {
    co_await AsyncWaitHelper::WaitUntil([calls] {
        // False on the check made at the start, so the error comes from a later check, after the
        // test has raised calls.
        if (*calls > 0)
            throw std::runtime_error("the machine is gone");
        return false;
    });
    *done = true;
}

Task<> AwaitAllTracked(bool* done) {
    co_await AsyncWaitHelper::WhenAllTrackedComplete();
    *done = true;
}

Task<int> Doubled(int value, bool fail) {
    // Suspends once, so the operation is still in flight when the test first reads the count.
    co_await NextFrame();
    if (fail)
        throw std::runtime_error("failed");
    co_return value * 2;
}

// When the tracked operation throws, the exception passes through here and the result is not
// written.
Task<> StoreTracked(int value, bool fail, int* result) {
    *result = co_await AsyncWaitHelper::Track([value, fail](CancellationToken) { return Doubled(value, fail); });
}

TEST_F(AsyncWaits, AConditionThatHoldsEndsAtOnceWhileEvenAZeroSecondWaitTakesAnUpdate) {
    const LogCapture log;
    Owner owner;
    bool flag = true;
    bool conditionDone = false;
    owner.Start(WaitForFlag(&flag, &conditionDone));
    // Start runs the task up to its first suspension, and a condition that already holds causes
    // none.
    EXPECT_TRUE(conditionDone) << "before the caller's next statement";

    bool secondsDone = false;
    owner.Start(WaitThenMark(0.f, &secondsDone));
    EXPECT_FALSE(secondsDone);
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 1);
    Step();
    EXPECT_TRUE(secondsDone);
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 0);
    EXPECT_THAT(log.Lines, testing::IsEmpty());
}

TEST_F(AsyncWaits, SecondsAreScaledGameTime) {
    Owner owner;
    bool done = false;
    owner.Start(WaitThenMark(1.f, &done));
    // While the scale is zero the three seconds below add nothing to the wait. After that 0.9
    // seconds are not enough, and the last 0.1 completes it.
    Time::SetScale(0.f);
    Run(3.f);
    EXPECT_FALSE(done);
    Time::SetScale(1.f);
    Run(0.9f);
    EXPECT_FALSE(done);
    Run(0.1f);
    EXPECT_TRUE(done);
}

TEST_F(AsyncWaits, TheCountFollowsWaitsHoweverTheyEnd) {
    Owner owner;
    bool flag = false;
    bool first = false;
    bool second = false;
    bool third = false;
    bool allDone = false;
    owner.Start(AwaitAllTracked(&allDone));
    EXPECT_TRUE(allDone) << "nothing was in flight";

    owner.Start(WaitForFlag(&flag, &first));
    owner.Start(WaitThenMark(5.f, &second));
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 2);
    allDone = false;
    // Started while two waits are in flight. It is not counted itself: the count is 1 once the
    // flag has ended the first wait.
    owner.Start(AwaitAllTracked(&allDone));
    flag = true;
    Step();
    EXPECT_TRUE(first);
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 1);
    EXPECT_FALSE(allDone);

    // A failed wait and a wait whose owner went both leave the count.
    int calls = 0;
    {
        Owner shortLived;
        // The owner goes out of scope with the wait unfinished. That ends the task, so the code
        // after the wait never runs and third stays false.
        shortLived.Start(WaitThenMark(5.f, &third));
        EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 2);
    }
    bool failedDone = false;
    const LogCapture log;
    owner.Start(WaitUntilThrows(&calls, &failedDone));
    calls = 1;
    Step();
    EXPECT_TRUE(failedDone) << "code after a failed wait runs";
    EXPECT_THAT(log.Errors,
                ElementsAre("VelmoraLog - While waiting for operation: an error occured: the machine is gone"));
    // What remains is the wait of 5 seconds; the one that failed and the one that lost its owner
    // have both left the count.
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 1);
    Run(5.f);
    EXPECT_TRUE(second);
    EXPECT_FALSE(third);
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 0);
    EXPECT_TRUE(allDone);
}

TEST_F(AsyncWaits, CancelAllEndsTheWaitsBeforeItAndNotThoseAfter) {
    const LogCapture log;
    Owner owner;
    bool never = false;
    bool seconds = false;
    bool condition = false;
    bool allDone = false;
    owner.Start(WaitThenMark(10.f, &seconds));
    owner.Start(WaitForFlag(&never, &condition));
    const Job awaitingAll = owner.Start(AwaitAllTracked(&allDone));

    AsyncWaitHelper::CancelAll();
    // A second call in a row adds nothing, as the log shows each cancelled wait once.
    AsyncWaitHelper::CancelAll();
    bool later = false;
    // Started in the same frame as the cancellation and still has to run its full second.
    owner.Start(WaitThenMark(1.f, &later));
    Step();
    EXPECT_TRUE(seconds);
    EXPECT_TRUE(condition);
    // The two plain waits log their cancellation and return normally, so their flags are set. This
    // one throws instead, the line after it is skipped, and the owner reports the error.
    EXPECT_FALSE(allDone) << "the all-done wait ends in a cancellation";
    EXPECT_FALSE(awaitingAll.IsRunning());
    EXPECT_THAT(log.Lines, ElementsAre("VelmoraLog - Timeout waiting for 10 seconds is cancelled!",
                                       "VelmoraLog - Wait until operation is cancelled!",
                                       "Unhandled error in a task: The operation was cancelled"));
    EXPECT_FALSE(later);
    Run(0.9f);
    EXPECT_FALSE(later);
    Run(0.1f);
    EXPECT_TRUE(later);
}

TEST_F(AsyncWaits, AnImpossibleDurationIsAnErrorAndTheCallerGoesOn) {
    const LogCapture log;
    Owner owner;
    bool negative = false;
    bool notANumber = false;
    owner.Start(WaitThenMark(-1.f, &negative));
    owner.Start(WaitThenMark(std::nanf(""), &notANumber));
    Step();
    // Like a failure, an unusable duration is logged and the wait returns, so the code after it
    // still runs.
    EXPECT_TRUE(negative);
    EXPECT_TRUE(notANumber);
    // ASSERT, since the next line reads the first entry by index.
    ASSERT_EQ(log.Errors.size(), 2u);
    EXPECT_THAT(log.Errors[0], testing::StartsWith("VelmoraLog - While waiting for -1 seconds: an error occured: "));
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 0);
}

TEST_F(AsyncWaits, CountDownsTickEachSecondDownToZero) {
    Owner owner;
    std::vector<int> ticks;
    owner.Start(AsyncWaitHelper::CountDownAsync(3, [&ticks](int remaining) { ticks.push_back(remaining); }));
    // The first tick comes within Start, before any time has passed. A count of 3 therefore makes
    // four ticks over three seconds, the last one with 0.
    EXPECT_THAT(ticks, ElementsAre(3));
    Run(1.f);
    EXPECT_THAT(ticks, ElementsAre(3, 2));
    Run(2.f);
    EXPECT_THAT(ticks, ElementsAre(3, 2, 1, 0));

    for (const int seconds : {0, -5}) {
        ticks.clear();
        const Job job =
            owner.Start(AsyncWaitHelper::CountDownAsync(seconds, [&ticks](int left) { ticks.push_back(left); }));
        EXPECT_FALSE(job.IsRunning()) << seconds;
        // Zero and negative counts give a single tick with 0 and are finished at once.
        EXPECT_THAT(ticks, ElementsAre(0)) << seconds;
    }
    // The callback may be left out; the countdown still lasts its two seconds.
    const Job silent = owner.Start(AsyncWaitHelper::CountDownAsync(2));
    Run(1.f);
    EXPECT_TRUE(silent.IsRunning());
    Run(1.f);
    EXPECT_FALSE(silent.IsRunning());
}

TEST_F(AsyncWaits, TrackedOperationsCountAndPassTheirResultOrFailureThrough) {
    Owner owner;
    int result = 0;
    owner.Start(StoreTracked(21, false, &result));
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 1);
    Step();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 0);

    // Kept in the test and not handed to an owner, so that Result can throw the stored exception
    // here.
    Task<> failing = StoreTracked(1, true, &result);
    Step();
    ASSERT_TRUE(failing.IsDone());
    EXPECT_THROW(failing.Result(), std::runtime_error);
    // The failed operation has left the count too, so later waits for all of them aren't held up.
    EXPECT_EQ(AsyncWaitHelper::PendingTrackedCount(), 0);
}

} // namespace
} // namespace velmora
