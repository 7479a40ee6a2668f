/*
 * Checks how services are registered, found by type and disposed of, and how manager singletons
 * are created, found and lost. Probe services write to a trace when they start and stop and can be
 * told to fail, which shows how far a failing step gets. The singleton tests destroy managers and
 * start new games to show which state ends with a game.
 */
#include "core/assets/asset_load_service.hpp"
#include "core/framework/service_locator.hpp"
#include "core/save/local_data_service.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using Trace = std::vector<std::string>;
using ServiceLocatorTest = GameTest;
using ManagerSingletonTest = GameTest;

class ProbeService : public IService {
public:
    ProbeService(std::string name, Trace& trace, bool failDispose = false)
        : _name(std::move(name)), _trace(trace), _failDispose(failDispose) {}

    // Writes its own name and that of the first probe the locator finds. A second probe therefore
    // logs the name of the first, as in "later init, first probe".
    void Initialize() override {
        // Registered before it is initialized, so that it could already be found.
        _trace.push_back(_name + " init, first " + ServiceLocator::Instance().GetService<ProbeService>()->_name);
        if (_name == "failing")
            throw std::runtime_error("init failed");
    }
    void Dispose() override {
        // Recorded before the throw, so a failed dispose leaves its mark in the trace.
        _trace.push_back(_name + " dispose");
        if (_failDispose)
            throw std::runtime_error("dispose failed");
    }

private:
    std::string _name;
    Trace& _trace;
    bool _failDispose;
};

// A type of its own, so it can be looked up directly or as a ProbeService.
class LaterService : public ProbeService {
    using ProbeService::ProbeService;
};

TEST_F(ServiceLocatorTest, GivesTheFirstRegisteredServiceOfAType) {
    ServiceLocator& locator = ServiceLocator::Instance();
    locator.Initialize();
    locator.Initialize();
    // Every service matches the base interface, so this returns the one registered first.
    EXPECT_NE(dynamic_cast<AssetLoadService*>(locator.GetService<IService>()), nullptr);
    EXPECT_NE(locator.GetService<DefinitionService>(), nullptr);
    EXPECT_EQ(locator.GetService<LocalDataService>(), &Service<LocalDataService>());
    EXPECT_EQ(locator.GetService<ProbeService>(), nullptr);

    Trace trace;
    auto probe = std::make_unique<ProbeService>("probe", trace);
    // Taken before the move: afterwards the locator owns the service, and this pointer is good
    // only until it is unregistered.
    ProbeService* first = probe.get();
    locator.RegisterService(std::move(probe));
    locator.RegisterService(std::make_unique<LaterService>("later", trace));
    EXPECT_EQ(locator.GetService<ProbeService>(), first) << "a subclass registered later does not win";
    EXPECT_NE(locator.GetService<LaterService>(), nullptr);
    EXPECT_THAT(trace, ElementsAre("probe init, first probe", "later init, first probe"));

    // Unregistering disposes only what is registered.
    ProbeService stranger("stranger", trace);
    // No "stranger dispose" appears in the trace below, so the call did nothing to it.
    locator.UnregisterService(stranger);
    locator.UnregisterService(*first);
    // With the first probe gone, the subclass becomes the first match for the base type.
    EXPECT_EQ(locator.GetService<ProbeService>(), locator.GetService<LaterService>());
    EXPECT_THAT(trace, ElementsAre("probe init, first probe", "later init, first probe", "probe dispose"));
}

TEST_F(ServiceLocatorTest, AFailingServiceStaysRegisteredAndStopsTheTearDown) {
    SceneObject& object = Scene::Create("locator");
    // The probes look themselves up through ServiceLocator::Instance(), and "first a" in the trace
    // shows that this is the locator they find.
    ServiceLocator& locator = object.Add<ServiceLocator>();
    Trace trace;
    locator.RegisterService(std::make_unique<ProbeService>("a", trace, true));
    EXPECT_THROW(locator.RegisterService(std::make_unique<ProbeService>("failing", trace)), std::runtime_error);
    // The first service throws, so the second is never disposed of and no entry for it appears.
    EXPECT_THROW(locator.Dispose(), std::runtime_error);
    EXPECT_NE(locator.GetService<ProbeService>(), nullptr) << "not emptied after a failed dispose";
    EXPECT_THAT(trace, ElementsAre("a init, first a", "failing init, first a", "a dispose"));
}

} // namespace

namespace singleton_test {

// The named namespace matters, because the tests expect the full type name in the object's name
// and in the log text.
class Tally : public ManagerSingleton<Tally> {
public:
    using ManagerSingleton::ManagerSingleton;

    int Count = 0;
};

// A second manager type, to show that losing one does not affect another.
class Other : public ManagerSingleton<Other> {
public:
    using ManagerSingleton::ManagerSingleton;
};

} // namespace singleton_test

namespace {

using singleton_test::Other;
using singleton_test::Tally;

TEST_F(ManagerSingletonTest, MakesOneOnFirstUseAndSkipsInactiveOnes) {
    SceneObject& sleeping = Scene::Create("sleeping");
    sleeping.SetActive(false);
    Tally& inactive = sleeping.Add<Tally>();
    // TryInstance() passes over the inactive one and, unlike Instance(), creates nothing.
    EXPECT_EQ(Tally::TryInstance(), nullptr);
    Tally& made = Tally::Instance();
    EXPECT_NE(&made, &inactive);
    EXPECT_EQ(&Tally::Instance(), &made);
    EXPECT_EQ(made.Object().Name(), "(Singleton) velmora::singleton_test::Tally");
    // The sleeping object and the one made here: the second Instance() call added no third.
    EXPECT_EQ(Scene::Current().Root().Children().size(), 2u);

    // Placed in the scene, the first active one is found instead.
    LaunchEmpty();
    SceneObject& placed = Scene::Create("managers");
    Tally& first = placed.Add<Tally>();
    placed.Add<Tally>();
    EXPECT_EQ(Tally::TryInstance(), &first);
    EXPECT_EQ(&Tally::Instance(), &first);
}

TEST_F(ManagerSingletonTest, ADestroyedManagerWarnsForTheRestOfItsGameOnly) {
    Tally::Instance().Count = 3;
    // A handle to a different manager, to compare with after Tally is destroyed.
    const Handle<Other> other = &Other::Instance();
    Tally::Instance().Object().Destroy();
    {
        const LogCapture log;
        EXPECT_THROW(Tally::Instance(), std::logic_error) << "in the frame of the destroy";
        Step();
        EXPECT_THROW(Tally::Instance(), std::logic_error);
        EXPECT_EQ(Tally::TryInstance(), nullptr);
        // Two warnings for the two Instance() calls that threw; TryInstance() returns null without
        // logging.
        EXPECT_EQ(log.Count("[Singleton] Instance 'velmora::singleton_test::Tally' zaten yok edildi. "
                            "Uygulama kapanıyor olabilir."),
                  2);
        EXPECT_EQ(&Other::Instance(), other.Get()) << "other managers still work";
        // A new one placed in the same game does not bring the manager back.
        Scene::Create().Add<Tally>();
        EXPECT_EQ(Tally::TryInstance(), nullptr);
    }

    const LogCapture log;
    // Goes through a full launch and quit first, so that any late access to the lost manager would
    // be logged.
    Launch();
    Quit();
    LaunchEmpty();
    // The 3 set at the start went with the destroyed manager; this is a new object.
    EXPECT_EQ(Tally::Instance().Count, 0) << "the next game starts afresh";
    EXPECT_NE(&Other::Instance(), nullptr);
    EXPECT_FALSE(log.Contains("[Singleton]")) << "quitting reaches no manager that was already gone";
}

} // namespace
} // namespace velmora
