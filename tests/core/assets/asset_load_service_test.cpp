/*
 * Checks a service that loads templates and data files by address or label and shares one load
 * among its callers. A first request is answered in the frame loop, so the tests start requests
 * through an Owner, step a frame and then look at what arrived. A finished load, failed ones
 * included, is kept and answers later callers at once until it is released; instances hold it too,
 * until the last one is gone. Requests tied to an Owner deliver nothing after it is destroyed.
 */
#include "core/assets/asset_load_service.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using AssetLoads = GameTest;
using testing::ElementsAre;
using testing::HasSubstr;

// Captures the name by value, since the builder is kept and called long after this function has
// returned.
TemplateBuilder Named(std::string name) {
    return [name](SceneObject& parent) -> SceneObject& { return parent.AddChild(name); };
}

// Turns a load into something a test can inspect: the builder on success, the message on failure,
// with the other one left untouched. The address is taken by value because the coroutine outlives
// the call; the two pointers must stay valid until it ends.
Task<> LoadInto(std::string address, TemplateBuilder* builder, std::string* failure) {
    try {
        *builder = co_await Service<AssetLoadService>().LoadObjByReferenceAsync(address);
    } catch (const std::exception& error) {
        *failure = error.what();
    }
}

// The name of the object that a loaded builder makes.
std::string Built(const TemplateBuilder& builder) {
    // An empty builder stands for a load that has not arrived, and calling it would throw.
    if (!builder)
        return "nothing";
    SceneObject& object = builder(Scene::Current().Root());
    object.Destroy();
    return object.Name();
}

TEST_F(AssetLoads, CallersShareOneLoadWhileItRunsAndAfterUntilItIsReleased) {
    Assets& assets = Assets::Current();
    AssetLoadService& service = Service<AssetLoadService>();
    Owner owner;
    assets.RegisterTemplate("Coin", Named("coin v1"));
    TemplateBuilder first, second, third;
    std::string failure;
    owner.Start(LoadInto("Coin", &first, &failure));
    owner.Start(LoadInto("Coin", &second, &failure));
    EXPECT_FALSE(first) << "a first load arrives in the frame loop";
    // Swapped while the load runs: both callers still get the load that the first one started.
    assets.RegisterTemplate("Coin", Named("coin v2"));
    Step();
    // Not "coin v1": the address is resolved when the load runs in the frame, so the swap before
    // it counts. The later swap to v3 does not, because the finished load is kept.
    EXPECT_EQ(Built(first), "coin v2");
    assets.RegisterTemplate("Coin", Named("coin v3"));
    owner.Start(LoadInto("Coin", &third, &failure));
    EXPECT_EQ(Built(second), "coin v2");
    EXPECT_EQ(Built(third), "coin v2") << "a complete load comes at once and is not repeated";

    service.ReleaseAsset("Coin");
    EXPECT_FALSE(service.IsLoadHeld("Coin"));
    // After the release the address is loaded from the start, which takes a frame again and picks
    // up v3.
    owner.Start(LoadInto("Coin", &third, &failure));
    Step();
    EXPECT_EQ(Built(third), "coin v3");
    EXPECT_EQ(failure, "");
}

TEST_F(AssetLoads, AFailedLoadFailsEveryCallerUntilReleased) {
    AssetLoadService& service = Service<AssetLoadService>();
    Owner owner;
    TemplateBuilder builder;
    std::string first, second;
    owner.Start(LoadInto("Missing", &builder, &first));
    Step();
    EXPECT_EQ(first, "No template has the address 'Missing'");
    // The address is valid from here on, yet the next caller still fails: the kept failure answers
    // without another look at the templates.
    Assets::Current().RegisterTemplate("Missing", Named("found"));
    owner.Start(LoadInto("Missing", &builder, &second));
    EXPECT_EQ(second, first) << "at once, with the first failure";

    service.ReleaseAsset("Missing");
    // The builder decides this time, because LoadInto does not clear the text that the failed call
    // left in second.
    owner.Start(LoadInto("Missing", &builder, &second));
    Step();
    EXPECT_EQ(Built(builder), "found");
}

// Releasing one of several held loads leaves the others as they were (the sanitizer build sees a freed entry read).
TEST_F(AssetLoads, ReleasingOneOfSeveralLoadsKeepsTheOthers) {
    AssetLoadService& service = Service<AssetLoadService>();
    Owner owner;
    // Sized before the loads start and not grown afterwards, since the running tasks hold pointers
    // to its elements.
    std::vector<TemplateBuilder> builders(3);
    std::string failure;
    const std::string addresses[] = {"Test.A", "Test.B", "Test.C"};
    for (std::size_t index = 0; index < builders.size(); ++index) {
        Assets::Current().RegisterTemplate(addresses[index], Named(addresses[index]));
        owner.Start(LoadInto(addresses[index], &builders[index], &failure));
    }
    Step();
    service.ReleaseAsset("Test.A");
    EXPECT_FALSE(service.IsLoadHeld("Test.A"));
    EXPECT_TRUE(service.IsLoadHeld("Test.B"));
    EXPECT_TRUE(service.IsLoadHeld("Test.C"));
    EXPECT_EQ(Built(builders[1]), "Test.B");
    EXPECT_EQ(failure, "");
}

TEST_F(AssetLoads, AnInstanceHoldsItsLoadUntilItIsReleasedOrDestroyed) {
    Assets& assets = Assets::Current();
    AssetLoadService& service = Service<AssetLoadService>();
    Owner requester;
    assets.RegisterTemplate("WorkshopHub", Named("hub"));
    // Handles, not references, so that the test can see them turn empty when the objects are
    // destroyed.
    std::vector<Handle<SceneObject>> arrived;
    const auto keep = [&arrived](SceneObject& object) { arrived.emplace_back(object); };
    service.InstantiateByAddress(requester, "WorkshopHub", keep, {}, {3.f, 4.f}, 90.f);
    service.InstantiateByAddress(requester, "WorkshopHub", keep);
    EXPECT_TRUE(arrived.empty());
    Step();
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_NE(arrived[0], arrived[1]);
    EXPECT_EQ(arrived[0]->Name(), "hub");
    EXPECT_EQ(arrived[0]->Position(), (Vec2{3.f, 4.f}));
    EXPECT_EQ(arrived[0]->LocalRotation(), 90.f);
    EXPECT_EQ(arrived[0]->Parent(), &Scene::Current().Root());

    // Two instances hold the load. Giving back the first leaves one holder, and the load goes with
    // the second.
    service.ReleaseInstance(*arrived[0]);
    EXPECT_FALSE(arrived[0]) << "released instances are destroyed";
    EXPECT_TRUE(service.IsLoadHeld("WorkshopHub"));
    // One destroyed some other way gives its load back as well.
    arrived[1]->Destroy();
    EXPECT_FALSE(service.IsLoadHeld("WorkshopHub"));

    // While a reference holds the load, releasing an instance leaves it.
    TemplateBuilder builder;
    std::string failure;
    // Now there are holders of two kinds, a reference and an instance. ReleaseInstance gives back
    // the instance's share alone, and ReleaseAsset then ends the load.
    requester.Start(LoadInto("WorkshopHub", &builder, &failure));
    service.InstantiateByAddress(requester, "WorkshopHub", keep);
    Step();
    service.ReleaseInstance(*arrived.back());
    EXPECT_TRUE(service.IsLoadHeld("WorkshopHub"));
    service.ReleaseAsset("WorkshopHub");
    EXPECT_FALSE(service.IsLoadHeld("WorkshopHub"));
}

TEST_F(AssetLoads, InstancesByReferenceGoUnderTheirParentAndFailuresStayQuiet) {
    AssetLoadService& service = Service<AssetLoadService>();
    const LogCapture log;
    Assets::Current().RegisterTemplate("GamblerBody", Named("body"));
    SceneObject& gambler = Scene::Create("gambler").SetLocalPosition({10.f, 0.f});
    Task<Handle<SceneObject>> first = service.InstantiateByReferenceAsync("GamblerBody", gambler);
    Task<Handle<SceneObject>> second = service.InstantiateByReferenceAsync("GamblerBody", gambler);
    const Handle<SceneObject> one = Await(std::move(first));
    const Handle<SceneObject> two = Await(std::move(second));
    EXPECT_NE(one, two);
    EXPECT_EQ(one->Parent(), &gambler);
    // The template places its object at the local origin, so under a parent at {10, 0} it appears
    // at {10, 0} in the world.
    EXPECT_EQ(two->Position(), (Vec2{10.f, 0.f})) << "local placement is kept";

    // A parent that goes during the load fails the instance rather than letting it appear at the top.
    SceneObject& leaving = Scene::Create("leaving");
    Task<Handle<SceneObject>> orphan = service.InstantiateByReferenceAsync("GamblerBody", leaving);
    leaving.Destroy();
    EXPECT_THROW(Await(std::move(orphan)), std::logic_error);

    Owner requester;
    bool called = false;
    // Without a failure callback the error is swallowed: nothing is called and, as the check on
    // the log shows, no line is written. The second request gets the same failure through its
    // callback.
    service.InstantiateByAddress(requester, "Nowhere", [&called](SceneObject&) { called = true; });
    std::string reported;
    service.InstantiateByAddress(
        requester, "Nowhere", [&called](SceneObject&) { called = true; },
        [&reported](const std::exception& error) { reported = error.what(); });
    Step(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(reported, "No template has the address 'Nowhere'");
    EXPECT_FALSE(service.IsLoadHeld("Nowhere")) << "a failed instance holds nothing";
    EXPECT_TRUE(log.Lines.empty());
    // Still held by the two living instances; the instance that failed with its parent took
    // nothing away from them.
    EXPECT_TRUE(service.IsLoadHeld("GamblerBody"));
}

TEST_F(AssetLoads, NothingArrivesForARequesterThatHasGone) {
    AssetLoadService& service = Service<AssetLoadService>();
    Assets::Current().RegisterTemplate("CreditsPanel", Named("credits"));
    bool called = false;
    {
        // Destroyed before the frame in which the object would arrive. The request ends with it,
        // leaving neither an object in the scene nor a held load.
        Owner requester;
        service.InstantiateByAddress(requester, "CreditsPanel", [&called](SceneObject&) { called = true; });
    }
    Step(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(Scene::Current().Root().Find("credits"), nullptr);
    EXPECT_FALSE(service.IsLoadHeld("CreditsPanel"));
}

// The fields of data/autosave.json, and a record that the same file does not fit.
struct Intervals {
    float AutoSaveIntervalInSeconds = 0.f;
    float CloudSyncIntervalInSeconds = 0.f;
    VELMORA_RECORD(AutoSaveIntervalInSeconds, CloudSyncIntervalInSeconds)
};
struct Misfit {
    int Volume = 0;
    VELMORA_RECORD(Volume)
};

// True if the call compiles for T; nothing is run. The assertions below thus check during the
// build that an unsuitable type finds no matching overload.
template <class T>
concept LoadableByLabel = requires(AssetLoadService& service, Owner& requester) {
    service.LoadAllResourcesByLabel<T>(requester, std::string(), AssetLoadService::Arrivals<T>());
};
static_assert(LoadableByLabel<Intervals>);
static_assert(!LoadableByLabel<int> && !LoadableByLabel<std::string>, "only data records are read by label");

TEST_F(AssetLoads, ALabelLoadsWhatCarriesItInTheOrderLabelled) {
    Assets& assets = Assets::Current();
    AssetLoadService& service = Service<AssetLoadService>();
    assets.RegisterTemplate("Panel_A", Named("a"));
    assets.RegisterTemplate("Panel_B", Named("b"));
    assets.RegisterTemplate("Unlabelled", Named("unlabelled"));
    // Mixes templates, a data file, a repeat and an address that nothing has. A request picks what
    // suits its type and passes over the rest without a failure, so the templates come out as "b",
    // "a": the order of labelling, with the second Panel_B dropped.
    for (const char* address : {"Panel_B", "autosave", "Panel_A", "Panel_B", "Nowhere"})
        assets.AddLabel("Panels", address);

    Owner requester;
    std::vector<std::string> built;
    std::vector<std::string> failures;
    const auto fail = [&failures](const std::exception& error) { failures.emplace_back(error.what()); };
    service.LoadAllResourcesByLabel(
        requester, "Panels",
        [&built](std::vector<TemplateBuilder> builders) {
            std::ranges::transform(builders, std::back_inserter(built), Built);
        },
        fail);
    EXPECT_TRUE(built.empty()) << "it arrives in the frame loop";
    Step();
    EXPECT_THAT(built, ElementsAre("b", "a")) << "only templates, each once";

    std::vector<Intervals> intervals;
    service.LoadAllResourcesByLabel<Intervals>(
        requester, "Panels", [&intervals](std::vector<Intervals> loaded) { intervals = std::move(loaded); }, fail);
    Step();
    // The expected values come from the file itself, so changing the intervals in it does not
    // break the test.
    const DataNode file = assets.ReadJson("data/autosave.json");
    ASSERT_EQ(intervals.size(), 1u) << "only the data file";
    EXPECT_EQ(intervals[0].AutoSaveIntervalInSeconds, file["AutoSaveIntervalInSeconds"].As<float>());
    EXPECT_EQ(intervals[0].CloudSyncIntervalInSeconds, file["CloudSyncIntervalInSeconds"].As<float>());
    EXPECT_TRUE(failures.empty());

    // A file that does not fit the record, a label that nothing carries, and one that only a missing address does.
    bool arrived = false;
    // This label does carry a data file, so unlike the two requests below it fails on the content,
    // and the message names the file.
    service.LoadAllResourcesByLabel<Misfit>(
        requester, "Panels", [&arrived](auto) { arrived = true; }, fail);
    service.LoadAllResourcesByLabel(
        requester, "Unknown", [&arrived](auto) { arrived = true; }, fail);
    // The label exists, but its one address leads nowhere; that is reported just like a label that
    // nothing carries.
    assets.AddLabel("Gone", "Nowhere");
    service.LoadAllResourcesByLabel<Intervals>(
        requester, "Gone", [&arrived](auto) { arrived = true; }, fail);
    Step();
    EXPECT_FALSE(arrived);
    // The failures arrive in the order of the requests, which the checks by index rely on.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_THAT(failures[0], HasSubstr("data/autosave.json"));
    EXPECT_EQ(failures[1], "No template objects were found with the label: Unknown");
    EXPECT_EQ(failures[2], "No data files were found with the label: Gone");

    // Nothing arrives for a requester that has gone.
    {
        // Gone before the frame runs. The flag is still false from the failed requests, so an
        // arrival for this one would show.
        Owner leaving;
        service.LoadAllResourcesByLabel(
            leaving, "Panels", [&arrived](auto) { arrived = true; }, fail);
    }
    Step();
    EXPECT_FALSE(arrived);
}

} // namespace
} // namespace velmora
