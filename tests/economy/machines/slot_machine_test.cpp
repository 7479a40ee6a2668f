/*
 * Checks the life of a spin on one slot machine: it is counted and announced, waits, draws its
 * outcome, shows it, and is paid when the show ends. The machine's own events and its requests to
 * the fake economy are written into one shared list, so a test can check the order across both.
 * The first fixture uses a bare machine and calls EndSpin by hand, which lets it stop at any point
 * between draw and payment. The derived fixture uses the full machine, whose look turns the reels
 * and ends the spin by itself.
 */
#include "economy/machines/slot_machine.hpp"
#include "economy/machines/slot_machine_look.hpp"
#include "engine/scene/scene.hpp"
#include "fake_machine_economy.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kCherry = 1;

class SlotMachineSpin : public GameTest {
protected:
    // A bare machine: no look, so nothing calls EndSpin but the test.
    SlotMachine& Machine(int id = kCherry) {
        // A new object on every call, so a test can have several machines side by side.
        SceneObject& object = Scene::Current().Root().AddChild("Machine");
        SlotMachine& machine = object.Add<SlotMachine>(*MachineCatalog::Current().Find(id));
        machine.Init(id, {1, 1, 0});
        // Listening begins after Init, so the list holds what the machine announces from then on.
        Listen(machine);
        return machine;
    }

    // Gives each event a word of its own: "show" when the outcome is drawn, "result" when it is
    // paid, "ended" when the machine is free again, and "on" or "off" for boosters.
    void Listen(SlotMachine& machine) {
        _subscriptions.push_back(machine.OnBaseSpinStarted.Subscribe([this] { Economy.Calls.push_back("started"); }));
        _subscriptions.push_back(machine.OnSpinFor.Subscribe(
            [this](SlotOutcomeType outcome) { Economy.Calls.push_back(fmt::format("show {}", Name(outcome))); }));
        _subscriptions.push_back(machine.OnResult.Subscribe(
            [this](SlotOutcomeType outcome) { Economy.Calls.push_back(fmt::format("result {}", Name(outcome))); }));
        _subscriptions.push_back(machine.OnSpinEnded.Subscribe(
            [this](SlotOutcomeType outcome) { Economy.Calls.push_back(fmt::format("ended {}", Name(outcome))); }));
        _subscriptions.push_back(machine.OnBoosterActivate.Subscribe(
            [this](SlotOutcomeType outcome) { Economy.Calls.push_back(fmt::format("on {}", Name(outcome))); }));
        _subscriptions.push_back(machine.OnBoosterDeactivate.Subscribe(
            [this](SlotOutcomeType outcome) { Economy.Calls.push_back(fmt::format("off {}", Name(outcome))); }));
    }

    static std::string Name(SlotOutcomeType outcome) {
        // Indexed by the outcome's number, so the words must stay in the order of the enum.
        constexpr const char* kNames[] = {"nothing", "poop", "normal", "jackpot", "mega"};
        return kNames[static_cast<int>(outcome)];
    }

    // Declared before the subscriptions, so these are gone before the list that their callbacks
    // write to.
    FakeMachineEconomy Economy;

private:
    std::vector<Subscription> _subscriptions;
};

TEST_F(SlotMachineSpin, CountsBeforeItWaitsDrawsAfterTheSpinTimeAndPaysWhenTheShowEnds) {
    SlotMachine& machine = Machine();
    Economy.DurationMultiplier = 2.f;
    machine.StartSpin(nullptr, true);
    EXPECT_TRUE(machine.IsSpinning());
    // The spin is counted at once, before the start is announced and long before anything is
    // drawn.
    EXPECT_THAT(Economy.Calls, ElementsAre("spin 1", "started"));

    // Cherry spins for 1 s, doubled by the difficulty.
    Run(1.9f);
    EXPECT_EQ(Economy.Calls.size(), 2u);
    Run(0.2f);
    EXPECT_THAT(Economy.Calls, ElementsAre("spin 1", "started", "draw 1", "show normal"));
    // Drawing does not end the spin: the machine stays busy until the show reports its end.
    EXPECT_TRUE(machine.IsSpinning());

    machine.EndSpin();
    EXPECT_FALSE(machine.IsSpinning());
    EXPECT_EQ(machine.RecentOutcome(), SlotOutcomeType::NormalPayout);
    // The coins come first, then the result, and "ended" last, so whoever hears the end finds the
    // payment already made.
    EXPECT_THAT(Economy.Calls, ElementsAre("spin 1", "started", "draw 1", "show normal", "spray 0 50", "result normal",
                                           "ended normal"));
}

TEST_F(SlotMachineSpin, ASpinUnderWayRefusesAnotherAndAStrayEndPaysNothing) {
    SlotMachine& machine = Machine();
    // No spin has begun yet, so this end must leave no trace.
    machine.EndSpin();
    EXPECT_THAT(Economy.Calls, IsEmpty());

    machine.StartSpin(nullptr, false);
    // Neither this second start nor the click below may count a spin or begin a new wait; the list
    // further down has "spin 1" only once.
    machine.StartSpin(nullptr, true);
    machine.OnClickReleased();
    Run(1.1f);
    EXPECT_THAT(Economy.Calls, ElementsAre("spin 1", "started", "draw 1", "show normal"));

    // An animation that ends twice pays once.
    machine.EndSpin();
    machine.EndSpin();
    EXPECT_EQ(std::ranges::count(Economy.Calls, "spray 0 50"), 1);
    EXPECT_EQ(std::ranges::count(Economy.Calls, "ended normal"), 1);
}

TEST_F(SlotMachineSpin, EachOutcomePaysItsCoinAndAnnouncesJackpotsBeforeTheVipStoreGrows) {
    struct Case {
        SlotOutcomeType Outcome;
        std::vector<std::string> Paid;
    };
    // Each list is what EndSpin alone must cause. The number after "spray" is the coin type: 0 for
    // a normal win and a jackpot, 1 for poop, 2 for a mega jackpot. Listeners on the registry hear
    // a jackpot before the economy counts it, and the VIP store gets the same 50 after that.
    const Case cases[] = {
        {SlotOutcomeType::Nothing, {"result nothing", "ended nothing"}},
        {SlotOutcomeType::PoopCoin, {"spray 1 50", "result poop", "ended poop"}},
        {SlotOutcomeType::NormalPayout, {"spray 0 50", "result normal", "ended normal"}},
        {SlotOutcomeType::Jackpot, {"spray 0 50", "heard jackpot 1", "jackpot 1", "result jackpot", "ended jackpot"}},
        {SlotOutcomeType::MegaJackpot,
         {"spray 2 50", "heard mega 1", "mega 1", "vip 1 50", "result mega", "ended mega"}},
    };
    SlotMachinesManager& registry = SlotMachinesManager::Instance();
    // Writes into the same list as the economy, which is what makes "heard" and "counted"
    // comparable in order.
    const Subscription jackpots = registry.OnJackpotHit.Subscribe(
        [this](int id) { Economy.Calls.push_back(fmt::format("heard jackpot {}", id)); });
    const Subscription megas = registry.OnMegaJackpotHit.Subscribe(
        [this](int id) { Economy.Calls.push_back(fmt::format("heard mega {}", id)); });
    SlotMachine& machine = Machine();
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.Outcome));
        Economy.Outcome = c.Outcome;
        machine.StartSpin(nullptr, false);
        Run(1.1f);
        // Drops the lines from the start and the draw, so the comparison covers the payment only.
        Economy.Calls.clear();
        machine.EndSpin();
        EXPECT_EQ(Economy.Calls, c.Paid);
    }
}

TEST_F(SlotMachineSpin, OffTheFloorASpinEndsAsNothingAndPaysNothing) {
    SlotMachine& machine = Machine();
    Economy.Outcome = SlotOutcomeType::Jackpot;
    machine.StartSpin(nullptr, false);
    Run(1.1f);
    // Changed after the draw, so the machine already holds a jackpot when it finds itself off the
    // floor.
    Economy.GameBased = false;
    Economy.Calls.clear();
    machine.EndSpin();
    // No "result" line: the jackpot that was drawn is neither paid nor announced, and listeners
    // hear of an end with nothing.
    EXPECT_THAT(Economy.Calls, ElementsAre("ended nothing"));
    EXPECT_FALSE(machine.IsSpinning());
}

// The mend: reels that stopped on a win while a lesson was open paid nothing, though the player saw the win. The
// spin waits, its gambler with it, and is paid once when the lesson closes; a reboot meanwhile drops it.
TEST_F(SlotMachineSpin, ASpinEndingUnderALessonIsPaidOnceWhenTheLessonCloses) {
    SlotMachine& machine = Machine();
    Economy.Outcome = SlotOutcomeType::Jackpot;
    // Leaves the machine with a drawn jackpot whose show is over but which could not be paid yet.
    const auto endUnderALesson = [&] {
        machine.StartSpin(nullptr, false);
        Run(1.1f);
        Economy.GameBased = false;
        // This flag makes the difference to the test above: off the floor with no lesson open, the
        // same spin would end as nothing at once.
        Economy.LessonOpen = true;
        Economy.Calls.clear();
        // The show ends, twice over.
        machine.EndSpin();
        machine.EndSpin();
    };
    endUnderALesson();
    // Time alone must not release the waiting spin, and the machine must refuse a new one
    // meanwhile.
    Run(3.f);
    machine.StartSpin(nullptr, true);
    EXPECT_THAT(Economy.Calls, IsEmpty());
    EXPECT_TRUE(machine.IsSpinning());

    Economy.GameBased = true;
    Economy.LessonOpen = false;
    // One frame is enough: the machine itself notices that the floor is back, without another
    // EndSpin.
    Step();
    // There is no "heard jackpot" line as in the outcome test, because nothing here listens to the
    // registry.
    EXPECT_THAT(Economy.Calls, ElementsAre("spray 0 50", "jackpot 1", "result jackpot", "ended jackpot"));
    EXPECT_FALSE(machine.IsSpinning());
    // A late end from the animation finds no spin to pay, so the spray stays at one.
    machine.EndSpin();
    Step(10);
    EXPECT_EQ(std::ranges::count(Economy.Calls, "spray 0 50"), 1);

    endUnderALesson();
    // Called while the payment is still waiting, so the jackpot has to be forgotten, not paid when
    // the floor returns.
    machine.ResetBehavior();
    Economy.GameBased = true;
    Economy.LessonOpen = false;
    Step(10);
    // Not even "ended" is heard: a dropped spin goes silently.
    EXPECT_THAT(Economy.Calls, IsEmpty());
    EXPECT_FALSE(machine.IsSpinning());
}

TEST_F(SlotMachineSpin, ASkipChanceOfOneDrawsAtOnce) {
    SlotMachine& machine = Machine();
    // The chance is set on the registry by machine id, not on the machine, and it takes effect for
    // one that already exists.
    SlotMachinesManager::Instance().SetSkipSpinAnimationChance(kCherry, 1.f);
    machine.StartSpin(nullptr, false);
    // No frame has run since StartSpin, so the draw happened inside the call.
    EXPECT_THAT(Economy.Calls, ElementsAre("spin 1", "started", "draw 1", "show normal"));
    // The outcome still has to be shown before it is paid.
    EXPECT_TRUE(machine.IsSpinning());
}

TEST_F(SlotMachineSpin, TheDrawSeesTheMachinesBoostersWithTheCallersOnTop) {
    SlotMachine& machine = Machine();
    machine.AddOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, 2.f);
    // The caller's boosters are added to the machine's: 2 + 1.5 gives 3.5 for the jackpot, and the
    // mega jackpot, which the machine does not boost, gets the caller's 0.5.
    const OutcomeChanceIncreasers whale{{SlotOutcomeType::Jackpot, 1.5f}, {SlotOutcomeType::MegaJackpot, 0.5f}};
    machine.StartSpin(&whale, false);
    Run(1.1f);
    EXPECT_EQ(Economy.DrawnWith,
              (OutcomeChanceIncreasers{{SlotOutcomeType::Jackpot, 3.5f}, {SlotOutcomeType::MegaJackpot, 0.5f}}));
    // The sum was made for this draw only. If the caller's share stayed in the machine's own
    // boosters, every later spin would be raised too.
    EXPECT_EQ(machine.LocalChanceIncreasers(), (OutcomeChanceIncreasers{{SlotOutcomeType::Jackpot, 2.f}}));
}

TEST_F(SlotMachineSpin, BoostersComeAndGoWithTheirEvents) {
    SlotMachine& machine = Machine();
    machine.AddOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, 1.f);
    machine.AddOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, 1.f);
    // 1 + 1 - 1 leaves 1, so the booster is still on and this removal raises no event; that is why
    // the list below has two "on" but a single "off" for the jackpot.
    machine.RemoveOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, 1.f);
    EXPECT_EQ(machine.LocalChanceIncreasers(), (OutcomeChanceIncreasers{{SlotOutcomeType::Jackpot, 1.f}}));
    // More than is left removes the entry; an absent one still reports it is off.
    machine.RemoveOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, 5.f);
    machine.RemoveOutcomeChanceIncreaser(SlotOutcomeType::PoopCoin, 1.f);
    EXPECT_THAT(machine.LocalChanceIncreasers(), IsEmpty());
    EXPECT_THAT(Economy.Calls, ElementsAre("on jackpot", "on jackpot", "off jackpot", "off poop"));

    // The pit boss takes back exactly what he lent: that ends the booster too.
    Economy.Calls.clear();
    machine.AddOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, 2.f);
    machine.RemoveOutcomeChanceIncreaser(SlotOutcomeType::Jackpot, 2.f);
    EXPECT_THAT(machine.LocalChanceIncreasers(), IsEmpty());
    EXPECT_THAT(Economy.Calls, ElementsAre("on jackpot", "off jackpot"));

    Economy.Calls.clear();
    machine.AddOutcomeChanceIncreaser(SlotOutcomeType::MegaJackpot, 1.f);
    machine.AddOutcomeChanceIncreaser(SlotOutcomeType::NormalPayout, 1.f);
    // A reset takes every booster off and reports each one, here in the order in which they were
    // added.
    machine.ResetBehavior();
    EXPECT_THAT(Economy.Calls, ElementsAre("on mega", "on normal", "off mega", "off normal"));
    EXPECT_THAT(machine.LocalChanceIncreasers(), IsEmpty());
}

// The speed-boost look is on only while the machine really runs faster; a boost that ends sets the multiplier to 1.
TEST_F(SlotMachineSpin, TheSpeedBoostShowsOnlyAboveTheNormalSpeed) {
    SlotMachine& machine = Machine();
    std::vector<bool> shown;
    const Subscription heard = machine.OnSpeedBooster.Subscribe([&shown](bool on) { shown.push_back(on); });
    // Each call reports, even when nothing is boosted: 2 and 1.5 are above normal speed and give
    // true, while 1 and the slower 0.5 give false.
    for (const float multiplier : {2.f, 1.f, 1.5f, 0.5f})
        machine.SetSpeedBoosterActive(multiplier);
    EXPECT_THAT(shown, ElementsAre(true, false, true, false));
}

TEST_F(SlotMachineSpin, HoverSpinsTheKindsThatTheCursorLevelHasReached) {
    // Set before the first hover, because a machine reads the level then and keeps the answer.
    Economy.HoverLevel = 4;
    SlotMachine& clover = Machine(MachineId(SlotMachineType::Clover));
    SlotMachine& dice = Machine(MachineId(SlotMachineType::Dice));
    clover.OnHoverEnter();
    dice.OnHoverEnter();
    EXPECT_TRUE(clover.IsSpinning());
    EXPECT_FALSE(dice.IsSpinning());

    // The permission is kept until an upgrade is bought.
    Economy.HoverLevel = 5;
    dice.OnHoverEnter();
    EXPECT_FALSE(dice.IsSpinning());
    // The purchase event makes the machine ask again, and level 5 now reaches the dice machine.
    Economy.UpgradePurchased();
    dice.OnHoverEnter();
    EXPECT_TRUE(dice.IsSpinning());
}

TEST_F(SlotMachineSpin, AFailedDrawIsLoggedAndEndsTheSpinAsNothingSoThatTheMachineSpinsAgain) {
    LogCapture log;
    SlotMachine& machine = Machine();
    Economy.DrawFails = true;
    machine.StartSpin(nullptr, false);
    Run(1.1f);
    // The log line carries the text of the exception that the fake economy threw.
    EXPECT_TRUE(log.Contains("SlotMachine: Error in StartSpin: \nno table"));
    EXPECT_FALSE(machine.IsSpinning());
    // The draw was asked for but gave nothing to show, so there is no "show" line, and the machine
    // ends the spin itself without a call to EndSpin.
    EXPECT_THAT(Economy.Calls, ElementsAre("spin 1", "started", "draw 1", "ended nothing"));

    // With the draw working again, a full spin must run to its payment, which proves that the
    // failure left no state behind that blocks the machine.
    Economy.DrawFails = false;
    machine.StartSpin(nullptr, false);
    Run(1.1f);
    machine.EndSpin();
    EXPECT_EQ(Economy.Calls.back(), "ended normal");
}

// The look's reels: they roll, come to rest on the outcome's symbols, and only then is the spin paid.
class SlotMachineReels : public SlotMachineSpin {
protected:
    // Hands back the machine and, through the parameter, its look. Both sit on one object made
    // from the template, so the look drives the reels and calls EndSpin, and the tests here must
    // not.
    SlotMachine& LookedAt(SlotMachineLook*& look) {
        SceneObject& object = Instantiate("Machine.Cherry");
        SlotMachine& machine = *object.Get<SlotMachine>();
        look = object.Get<SlotMachineLook>();
        machine.Init(kCherry, {1, 1, 0});
        Listen(machine);
        return machine;
    }
};

TEST_F(SlotMachineReels, EachOutcomeLandsOnItsSymbolsAndIsPaidOnceTheShowIsOver) {
    const std::string kSymbols = "machines/symbols/";
    const std::string cherry = kSymbols + "cherry";
    const std::string seven = kSymbols + "seven";
    const std::string poop = kSymbols + "poop";
    struct Case {
        SlotOutcomeType Outcome;
        // Gets the symbols at the centre of the three reels, from first to last.
        std::function<void(const std::array<std::string, 3>&)> Check;
    };
    // Three cherries are a jackpot and three sevens a mega jackpot. Poop is checked on the middle
    // reel only. A normal win has its first two symbols equal and a different third, and a loss
    // has no two alike.
    const Case cases[] = {
        {SlotOutcomeType::Jackpot, [&](const auto& s) { EXPECT_THAT(s, ElementsAre(cherry, cherry, cherry)); }},
        {SlotOutcomeType::MegaJackpot, [&](const auto& s) { EXPECT_THAT(s, ElementsAre(seven, seven, seven)); }},
        {SlotOutcomeType::PoopCoin, [&](const auto& s) { EXPECT_EQ(s[1], poop); }},
        {SlotOutcomeType::NormalPayout,
         [&](const auto& s) {
             EXPECT_EQ(s[0], s[1]);
             EXPECT_NE(s[1], s[2]);
         }},
        {SlotOutcomeType::Nothing,
         [&](const auto& s) {
             EXPECT_NE(s[0], s[1]);
             EXPECT_NE(s[1], s[2]);
             EXPECT_NE(s[0], s[2]);
         }},
    };
    SlotMachineLook* look = nullptr;
    SlotMachine& machine = LookedAt(look);
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.Outcome));
        Economy.Outcome = c.Outcome;
        machine.StartSpin(nullptr, true);
        // The cherry machine spins for 1 s, so at 0.6 s the reels must still be rolling.
        Run(0.6f);
        EXPECT_FALSE(look->AreReelsStill());
        ASSERT_TRUE(RunUntil([look] { return look->AreReelsStill(); }, 5.f));
        c.Check({look->CentreSymbol(0), look->CentreSymbol(1), look->CentreSymbol(2)});
        // The reels have stopped but the outcome's show is still to come, so the spin is not over
        // yet.
        EXPECT_TRUE(machine.IsSpinning());
        ASSERT_TRUE(RunUntil([&machine] { return !machine.IsSpinning(); }, 5.f));
        // Checks the last line only, as the spin has also left its start, draw and payment in the
        // list.
        EXPECT_EQ(Economy.Calls.back(), "ended " + Name(c.Outcome));
        Economy.Calls.clear();
    }
}

TEST_F(SlotMachineReels, TheSpeedBoostPlaysTheWholeShowFaster) {
    SlotMachineLook* look = nullptr;
    SlotMachine& machine = LookedAt(look);
    Economy.Outcome = SlotOutcomeType::Jackpot;
    // Measures in game time from the start of a spin until the machine is free again, so spin
    // time, reel stop and show are all included.
    const auto secondsToPay = [&] {
        machine.StartSpin(nullptr, false);
        const double start = Time::Now();
        EXPECT_TRUE(RunUntil([&machine] { return !machine.IsSpinning(); }, 10.f));
        return Time::Now() - start;
    };
    // Measured before the boost is set, because the same machine serves for both runs.
    const double normal = secondsToPay();
    machine.SetSpeedBoosterActive(2.f);
    const double boosted = secondsToPay();
    // The spin time itself is the same; the reels' stop and the jackpot's show take half as long.
    EXPECT_NEAR(normal - boosted, (normal - 1.0) / 2.0, 0.1);
}

} // namespace
} // namespace velmora
