/*
 * Tests CloudDataService in front of a cloud provider, both with the relay switched off and with a
 * provider held in memory. HeldCloud keeps requests waiting until Released is set, which lets a
 * test look at what has begun before anything ends. Names in Failing throw after that wait. The
 * tests tell apart the failures that are only logged from the one that also reaches the caller.
 */
#include "core/save/cloud_data_service.hpp"
#include "core/save/save_fixture.hpp"
#include "engine/tasks/wait.hpp"

namespace velmora {
namespace {
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// A cloud that holds each request until the test releases it, and fails the files that it is told to.
class HeldCloud : public ICloudProvider {
public:
    bool IsCloudEnabled() const override { return true; }
    // Storing comes after the hold, so a failing save leaves the old content in place.
    Task<> SaveAsync(std::string fileName, std::string payload) override {
        co_await Hold(fileName);
        Stored[fileName] = std::move(payload);
    }
    Task<std::string> LoadAsync(std::string fileName) override {
        co_await Hold(fileName);
        // Indexing adds an empty entry for a name that was not stored, so loading an absent file
        // changes Stored.
        co_return Stored[fileName];
    }
    Task<> DeleteAsync(std::string fileName) override {
        // Noted before the hold, so Begun lists requests as they start, while Deleted lists only
        // those that succeeded.
        Begun.push_back(fileName);
        co_await Hold(fileName);
        Stored.erase(fileName);
        Deleted.push_back(fileName);
    }

    std::map<std::string, std::string> Stored;
    std::vector<std::string> Begun;
    std::vector<std::string> Deleted;
    std::set<std::string> Failing;
    bool Released = true;

private:
    Task<> Hold(std::string fileName) {
        // Failure is decided after the release, so names may be added to Failing while a request
        // waits. The wait reads this object, which must therefore outlive its requests.
        co_await WaitUntil([this] { return Released; });
        if (Failing.contains(fileName))
            throw std::runtime_error("the bucket is gone");
    }
};

using CloudRelay = SaveTest;

TEST_F(CloudRelay, TheGamesOwnRelayIsSwitchedOffAndSaysSoWithoutFailing) {
    LogCapture log;
    CloudDataService relay(CloudPlatform::Auto);
    EXPECT_FALSE(relay.IsCloudEnabled());
    EXPECT_EQ(Await(relay.LoadCloud("Currency")), "");
    Await(relay.SyncCloud("Currency", R"({"Gold":5})"));
    Await(relay.ResetCloud({"Currency", "Stats"}));
    EXPECT_THAT(log.Lines,
                ElementsAre(testing::HasSubstr("Cloud is not enabled for this platform/account. Skipping load."),
                            testing::HasSubstr("Cloud is not enabled for this platform/account. Skipping sync."),
                            testing::HasSubstr("Cloud is not enabled for this platform/account. Skipping reset.")));
    EXPECT_THAT(log.Errors, IsEmpty());

    // The store never reaches it: a sync request ends at once.
    Keeper wallet("Currency", "CurrencyManager", "CurrencyCore", R"({"Gold":1})");
    Register(wallet);
    Store().AllowSaving();
    ASSERT_TRUE(Save());
    log.Lines.clear();
    // No frame runs between the request and this check, so the task has to be finished when it is
    // returned.
    EXPECT_TRUE(Store().SyncAllToCloud().IsDone());
    EXPECT_FALSE(log.Contains("Cloud"));
}

TEST_F(CloudRelay, AResetDeletesEveryNamedFileAtOnceAndOnlyLogsWhatFails) {
    auto cloud = std::make_unique<HeldCloud>();
    // The relay takes ownership below, so this reference is the test's only way in and is valid as
    // long as the relay keeps the provider.
    HeldCloud& held = *cloud;
    held.Stored = {{"Currency", "{}"}, {"Stats", "{}"}, {"Items", "{}"}};
    held.Failing = {"Items"};
    held.Released = false;
    CloudDataService relay(std::move(cloud));
    LogCapture log;

    Task<> reset = relay.ResetCloud({"Currency", "", "Stats", "Items"});
    // All three deletions have begun while none can finish, so they do not wait for one another.
    // The empty name is skipped.
    EXPECT_THAT(held.Begun, ElementsAre("Currency", "Stats", "Items"));
    EXPECT_THAT(held.Deleted, IsEmpty());
    held.Released = true;
    Await(std::move(reset));
    EXPECT_THAT(held.Deleted, UnorderedElementsAre("Currency", "Stats"));
    // The failed deletion leaves its file, and did not stop the other two.
    EXPECT_THAT(held.Stored, ElementsAre(std::pair<const std::string, std::string>("Items", "{}")));
    EXPECT_THAT(log.Errors, ElementsAre(testing::HasSubstr(
                                "CloudDataService: Failed to delete 'Items' from cloud: the bucket is gone")));
}

TEST_F(CloudRelay, OnlyAFailedSyncReachesTheCaller) {
    auto cloud = std::make_unique<HeldCloud>();
    HeldCloud& held = *cloud;
    CloudDataService relay(std::move(cloud));
    LogCapture log;

    Await(relay.SyncCloud("Currency", R"({"Gold":5})"));
    // An empty name or an empty payload is dropped without an error: only Currency is stored.
    Await(relay.SyncCloud("", "{}"));
    Await(relay.SyncCloud("Stats", ""));
    EXPECT_THAT(held.Stored, ElementsAre(std::pair<const std::string, std::string>("Currency", R"({"Gold":5})")));
    EXPECT_EQ(Await(relay.LoadCloud("Currency")), R"({"Gold":5})");
    EXPECT_EQ(Await(relay.LoadCloud("")), "");

    held.Failing = {"Currency"};
    // A failed load looks to the caller like an absent file, an empty string; the difference is
    // only in the log.
    EXPECT_EQ(Await(relay.LoadCloud("Currency")), "");
    Task<> sync = relay.SyncCloud("Currency", R"({"Gold":6})");
    // The task is run to its end without taking its result, so that the exception comes out of
    // Result() below, where it is expected.
    ASSERT_TRUE(RunUntil([&sync] { return sync.IsDone(); }));
    EXPECT_THROW(sync.Result(), std::runtime_error);
    EXPECT_THAT(log.Errors, ElementsAre(testing::HasSubstr("CloudDataService: Failed to load 'Currency': the bucket"),
                                        testing::HasSubstr("CloudDataService: Failed to sync 'Currency': the bucket")));
}

} // namespace
} // namespace velmora
