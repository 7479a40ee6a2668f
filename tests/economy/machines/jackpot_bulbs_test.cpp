/*
 * Checks the ring of bulbs on the jackpot sign: which show it plays for which win, what may
 * interrupt a show, and how the data behind it is read. The fixture tests start a game and raise
 * the same events that the machines and the frenzy raise, then read the animator's current state
 * on layer 0 for normal play or layer 1 for the frenzy. A show counts as right when its name is in
 * the list that the data file gives for that win. The last two tests need no running floor: one
 * feeds broken data files to the loader, the other samples the patterns directly.
 */
#include "characters/gambler_fixture.hpp"
#include "economy/machines/jackpot_lights/jackpot_bulbs.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"

namespace velmora {
namespace {

// The registry's events carry machine ids while the light data is keyed by machine type, so the
// tests need both forms.
constexpr int kCherry = MachineId(SlotMachineType::Cherry);
constexpr int kDragon = MachineId(SlotMachineType::Dragon);

class JackpotBulbs : public GamblerTest {
protected:
    void SetUp() override {
        StartGame();
        Step();
    }

    // Looked up on every call instead of being kept, so a test never holds a controller from an
    // earlier game.
    static JackpotBulbsController& Bulbs() { return *JackpotBulbsController::Current(); }
    static std::string_view Show(int layer) { return Bulbs().Animator().CurrentState(layer); }
    static const JackpotLightsData& Data() { return LoadData<JackpotLightsData>("jackpot_lights"); }
    // A kind of win can have several shows, so the tests check membership of its list and not one
    // fixed name.
    static bool IsOneOf(std::string_view show, const std::vector<std::string>& names) {
        return std::ranges::find(names, show) != names.end();
    }
};

TEST_F(JackpotBulbs, AJackpotPlaysOneOfItsKindsShowsAndASecondWaitsOutTheFirstButAMegaJackpotCutsIn) {
    const LogCapture log;
    SlotMachinesManager& machines = SlotMachinesManager::Instance();
    machines.OnJackpotHit(kCherry);
    // Copied into a string, because Show gives only a view and the animator's state changes later
    // in the test.
    const std::string first(Show(0));
    EXPECT_TRUE(IsOneOf(first, *Data().Jackpot.Find(SlotMachineType::Cherry))) << first;
    EXPECT_TRUE(Bulbs().IsAnimationRunning());

    // The refused hit has to leave the first show in place, not restart it or queue the dragon's.
    machines.OnJackpotHit(kDragon);
    EXPECT_EQ(Show(0), first);
    EXPECT_TRUE(log.Contains("Ignoring Jackpot hit for machine type Dragon"));

    machines.OnMegaJackpotHit(kDragon);
    EXPECT_TRUE(IsOneOf(Show(0), *Data().MegaJackpot.Find(SlotMachineType::Dragon))) << Show(0);
    // A busy ring is normal play: none of it is a warning.
    EXPECT_THAT(log.Warnings, testing::IsEmpty());

    // Once the show has run, the ring goes back to idling and the next jackpot plays again.
    ASSERT_TRUE(RunUntil([] { return !Bulbs().IsAnimationRunning(); }, 10.f));
    EXPECT_EQ(Show(0), JackpotBulbsAnimator::kIdle);
    machines.OnJackpotHit(kDragon);
    EXPECT_TRUE(IsOneOf(Show(0), *Data().Jackpot.Find(SlotMachineType::Dragon))) << Show(0);
}

TEST_F(JackpotBulbs, AMuckoMatchPicksItsListBySizeAndTwoSymbolsPlayNothing) {
    // The lists are keyed 3, 5, 10 and 15, and a match takes the largest key that is not above its
    // size: 4 uses list 3, 9 uses 5, 14 uses 10, and 40 still uses 15.
    const struct {
        int Matched;
        int List;
    } kCases[] = {{3, 3}, {4, 3}, {5, 5}, {9, 5}, {10, 10}, {12, 10}, {14, 10}, {15, 15}, {40, 15}};
    for (const auto& match : kCases) {
        // Nothing waits between the cases, so each match must pick from its own list even if the
        // show before it is still running.
        Bulbs().OnMuckoMachineMatchAppeared(match.Matched);
        EXPECT_TRUE(IsOneOf(Show(0), *Data().MuckoMatch.Find(match.List))) << match.Matched << ": " << Show(0);
    }
    // The last show has to run out first, or the ring would still be busy when the match of two is
    // checked.
    ASSERT_TRUE(RunUntil([] { return !Bulbs().IsAnimationRunning(); }, 10.f));
    Bulbs().OnMuckoMachineMatchAppeared(2);
    EXPECT_FALSE(Bulbs().IsAnimationRunning());
    EXPECT_EQ(Show(0), JackpotBulbsAnimator::kIdle);
}

TEST_F(JackpotBulbs, TheFrenzyShowsItsOwnLayerAndAShowStartedInItRunsOutThere) {
    const LogCapture log;
    int starts = 0, ends = 0;
    Subscription started = Bulbs().OnFrenzyStart.Subscribe([&starts] { ++starts; });
    Subscription ended = Bulbs().OnFrenzyEnd.Subscribe([&ends] { ++ends; });
    RngManager& rng = RngManager::Instance();
    // A multiplier above 1 starts the frenzy and 1 ends it; the ring hears of it from the manager,
    // not from the test.
    rng.SetJackpotFrenzyMultiplier(2.f);
    EXPECT_EQ(Bulbs().CurrentState(), JackpotBulbsState::JackpotFrenzy);
    EXPECT_FLOAT_EQ(Bulbs().Animator().LayerWeight(1), 1.f);
    EXPECT_FLOAT_EQ(Bulbs().Animator().LayerWeight(0), 0.f);
    // Restarted while it burns: it ends and starts again.
    rng.SetJackpotFrenzyMultiplier(3.f);
    // Going from 2 to 3 counts as an end and a new start: two starts and one end so far. The
    // return to 1 below brings the ends to two.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 1);

    SlotMachinesManager::Instance().OnJackpotHit(kCherry);
    // During the frenzy a jackpot plays on layer 1, and layer 0 stays idle underneath.
    EXPECT_NE(Show(1), JackpotBulbsAnimator::kIdle);
    EXPECT_EQ(Show(0), JackpotBulbsAnimator::kIdle);
    rng.SetJackpotFrenzyMultiplier(1.f);
    EXPECT_EQ(Bulbs().CurrentState(), JackpotBulbsState::Normal);
    EXPECT_EQ(ends, 2);
    EXPECT_FLOAT_EQ(Bulbs().Animator().LayerWeight(0), 1.f);
    // Layer 0 has its weight back, yet the show begun on layer 1 still counts as running until it
    // reaches its own end there.
    EXPECT_TRUE(Bulbs().IsAnimationRunning());
    ASSERT_TRUE(RunUntil([] { return !Bulbs().IsAnimationRunning(); }, 10.f));
    EXPECT_EQ(Show(1), JackpotBulbsAnimator::kIdle);
}

TEST_F(JackpotBulbs, JackpotsAreIgnoredInTheMuckoMachineWhereAMuckoWinStillLightsTheRing) {
    // The event still reaches the ring in this state; it is the ring that has to turn it down.
    StateManager::Instance().ChangeState<MuckoMachineState>();
    SlotMachinesManager::Instance().OnJackpotHit(kCherry);
    SlotMachinesManager::Instance().OnMegaJackpotHit(kCherry);
    EXPECT_FALSE(Bulbs().IsAnimationRunning());
    // A Mucko win lights the ring there all the same.
    Bulbs().OnMuckoMachineMatchAppeared(5);
    EXPECT_TRUE(Bulbs().IsAnimationRunning());
}

TEST(JackpotLightsFile, AShowThatALayerLacksOrABadPatternIsNamed) {
    // Each case pairs a file's text with a word that the error must contain. In the first, the
    // show 'a' exists on the first layer only, while the jackpot list names it, so the error has
    // to quote it.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"Layers": [{"Idle": {"Colors": ["#ffffff"]}, "Animations": {"a": {"Colors": ["#ffffff"]}}},
                       {"Idle": {"Colors": ["#ffffff"]}}],
             "Jackpot": {"Cherry": ["a"]}})",
         "'a'"},
        {R"({"Layers": [{"Idle": {"Colors": []}}, {"Idle": {"Colors": ["#ffffff"]}}]})", "colour"},
        {R"({"Layers": [{"Idle": {"Colors": ["#ffffff"], "Seconds": 0}}, {"Idle": {"Colors": ["#ffffff"]}}]})",
         "Seconds"},
        {R"({"Layers": [{"Idle": {"Colors": ["#ffffff"]}}]})", "two layers"},
        {R"({"Layers": [{"Idle": {"Colors": ["#ffffff"]}}, {"Idle": {"Colors": ["#ffffff"]}}], "MuckoMatch": {"4": []}})",
         "MuckoMatch"},
    };
    for (const auto& [text, field] : cases) {
        AssetsOverlay assets;
        assets.Write("data/jackpot_lights.json", text);
        TempFolder data;
        // Started after the file is written, so that it finds the overlay's version. Being
        // declared last, it is also shut down before the temporary folders go.
        Engine engine({.DataFolder = data.Path(), .AssetsFolder = assets.Path()});
        EXPECT_THAT([] { LoadData<JackpotLightsData>("jackpot_lights"); },
                    testing::ThrowsMessage<DataError>(testing::HasSubstr(field)))
            << text;
    }
}

// Every pattern lights some bulbs and leaves some dark over a show, except the one that lights them all.
TEST(BulbPatterns, EachKindLightsTheRingInItsOwnWay) {
    // The loop runs up to Rainbow, so a kind numbered after it would not be tried here.
    for (int kind = 0; kind <= static_cast<int>(BulbPatternKind::Rainbow); ++kind) {
        BulbPattern pattern;
        pattern.Kind = static_cast<BulbPatternKind>(kind);
        // One colour has no green and the other is full green, so the green channel alone tells
        // them apart.
        pattern.Colors = {"#ff0000", "#00ff00"};
        pattern.Seconds = 2.f;
        int lit = 0, dark = 0;
        std::set<std::string> colors;
        // Steps of 0.05 s over the 2 s show and 40 bulbs give about 1,600 samples for each kind.
        for (float t = 0.f; t < 2.f; t += 0.05f)
            for (int bulb = 0; bulb < 40; ++bulb) {
                // A dark bulb has no colour at all, which is different from a black one.
                const auto color = pattern.ColorAt(bulb, 40, t);
                (color ? lit : dark) += 1;
                if (color)
                    colors.insert(fmt::format("{}", color->g));
            }
        SCOPED_TRACE(EnumName(pattern.Kind));
        EXPECT_GT(lit, 0);
        if (pattern.Kind == BulbPatternKind::Rainbow) {
            EXPECT_EQ(dark, 0);
        } else {
            EXPECT_GT(dark, 0);
        }
        // Both colours must turn up, so a pattern that used only the first of its list would be
        // caught.
        EXPECT_EQ(colors.size(), 2u);
    }
}

} // namespace
} // namespace velmora
