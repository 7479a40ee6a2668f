#include "core/assets/asset_load_service.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using AssetLoads = GameTest;

TemplateBuilder Named(std::string name) {
    return [name](SceneObject& parent) -> SceneObject& { return parent.AddChild(name); };
}

Task<> LoadInto(std::string address, TemplateBuilder* builder, std::string* failure) {
    try {
        *builder = co_await Service<AssetLoadService>().LoadObjByReferenceAsync(address);
    } catch (const std::exception& error) {
        *failure = error.what();
    }
}

// The name of the object that a loaded builder makes.
std::string Built(const TemplateBuilder& builder) {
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
    EXPECT_EQ(Built(first), "coin v2");
    assets.RegisterTemplate("Coin", Named("coin v3"));
    owner.Start(LoadInto("Coin", &third, &failure));
    EXPECT_EQ(Built(second), "coin v2");
    EXPECT_EQ(Built(third), "coin v2") << "a complete load comes at once and is not repeated";

    service.ReleaseAsset("Coin");
    EXPECT_FALSE(service.IsLoadHeld("Coin"));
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
    Assets::Current().RegisterTemplate("Missing", Named("found"));
    owner.Start(LoadInto("Missing", &builder, &second));
    EXPECT_EQ(second, first) << "at once, with the first failure";

    service.ReleaseAsset("Missing");
    owner.Start(LoadInto("Missing", &builder, &second));
    Step();
    EXPECT_EQ(Built(builder), "found");
}

// Releasing one of several held loads leaves the others as they were (the sanitizer build sees a freed entry read).
TEST_F(AssetLoads, ReleasingOneOfSeveralLoadsKeepsTheOthers) {
    AssetLoadService& service = Service<AssetLoadService>();
    Owner owner;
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

    service.ReleaseInstance(*arrived[0]);
    EXPECT_FALSE(arrived[0]) << "released instances are destroyed";
    EXPECT_TRUE(service.IsLoadHeld("WorkshopHub"));
    // One destroyed some other way gives its load back as well.
    arrived[1]->Destroy();
    EXPECT_FALSE(service.IsLoadHeld("WorkshopHub"));

    // While a reference holds the load, releasing an instance leaves it.
    TemplateBuilder builder;
    std::string failure;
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
    EXPECT_EQ(two->Position(), (Vec2{10.f, 0.f})) << "local placement is kept";

    // A parent that goes during the load fails the instance rather than letting it appear at the top.
    SceneObject& leaving = Scene::Create("leaving");
    Task<Handle<SceneObject>> orphan = service.InstantiateByReferenceAsync("GamblerBody", leaving);
    leaving.Destroy();
    EXPECT_THROW(Await(std::move(orphan)), std::logic_error);

    Owner requester;
    bool called = false;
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
    EXPECT_TRUE(service.IsLoadHeld("GamblerBody"));
}

TEST_F(AssetLoads, NothingArrivesForARequesterThatHasGone) {
    AssetLoadService& service = Service<AssetLoadService>();
    Assets::Current().RegisterTemplate("CreditsPanel", Named("credits"));
    bool called = false;
    {
        Owner requester;
        service.InstantiateByAddress(requester, "CreditsPanel", [&called](SceneObject&) { called = true; });
    }
    Step(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(Scene::Current().Root().Find("credits"), nullptr);
    EXPECT_FALSE(service.IsLoadHeld("CreditsPanel"));
}

} // namespace
} // namespace velmora
