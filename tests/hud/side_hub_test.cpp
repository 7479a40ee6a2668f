/*
 * Checks the side hub first as a presenter built by hand on an empty canvas with fake windows,
 * then inside the launched game. In the first setting the window factory leaves the fixture a
 * pointer to each fake, so a test can change an offer and then read the stored dot, the drawn dot
 * and the recorded effects. The tutorial tests write save files before the launch so that the
 * flags are known, then add gold or tokens and watch whether a lesson panel comes up.
 */
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/counters/currency_counter.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/root/hud_config.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/root/screen_click_listener.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// Records what the hub tells it and answers HasOffer with whatever the test has set.
class FakeWindow : public SideHubWindow {
public:
    void SetActivation(bool isActive) override { Activations.push_back(isActive); }
    void Reset() override { ++Resets; }
    bool HasOffer() const override { return Offer; }

    void Refresh(bool offer) {
        // Stored before the event goes out, so that a listener asking HasOffer during the event
        // gets the new answer.
        Offer = offer;
        OnWindowRefreshed();
    }

    bool Offer = false;
    // One entry per call, in order, so that activating a window again shows up as a second true.
    std::vector<bool> Activations;
    int Resets = 0;
};

class SideHubTest : public GameTest {
protected:
    SideHubTest() {
        LaunchEmpty();
        ui::Canvas& canvas = ui::Canvas::Create("Test");
        _clicks = canvas.Object().AddChild("Clicks").Add<ScreenClickListener>();
        SceneObject& descriptions = canvas.Object().AddChild("Descriptions");
        descriptions.Add<ui::Box>();
        // The hub takes this presenter by reference, so it has to exist before the hub is built.
        _descriptions.emplace(descriptions.Add<DescriptionHubView>());
        SideHubView& view = canvas.Object().AddChild("SideHub").Add<SideHubView>();
        // The upgrades window offers something from the start.
        _hub.emplace(view, *_clicks, *_descriptions, [this](WindowType type, SceneObject&) {
            auto window = std::make_unique<FakeWindow>();
            window->Offer = type == WindowType::Upgrades;
            // The returned pointer hands the window to the hub, and the fixture keeps only a raw
            // one, which is good for as long as the hub holds the window.
            _windows[static_cast<std::size_t>(type)] = window.get();
            return window;
        });
        // Subscribed once the hub is built, so effects fired during its construction are not
        // recorded.
        for (const WindowType type : {WindowType::Items, WindowType::Upgrades, WindowType::Prestige, WindowType::Poop})
            _effects.push_back(Hub().TabButton(type).View().OnEffect.Subscribe([this, type](std::string_view effect) {
                Effects.push_back(fmt::format("{} {}", EnumName(type), effect));
            }));
    }

    SideHubPresenter& Hub() { return *_hub; }
    FakeWindow& Window(WindowType type) { return *_windows.at(static_cast<std::size_t>(type)); }
    // Dot reads the stored flag and DotShown what the view draws, so a test can tell a wrong
    // decision from a missing redraw.
    bool Dot(WindowType type) { return Hub().TabButton(type).Data().IsThereNewNotification; }
    bool DotShown(WindowType type) { return Hub().TabButton(type).View().IsDotShown(); }
    DescriptionHubPresenter& Descriptions() { return *_descriptions; }
    ScreenClickListener& Clicks() { return *_clicks; }
    // Raises the button's event directly, without pointer input or layout.
    void Click(WindowType type) { Hub().TabButton(type).View().ButtonRef().OnClick(); }

    std::vector<std::string> Effects;

private:
    Handle<ScreenClickListener> _clicks;
    std::optional<DescriptionHubPresenter> _descriptions;
    // Indexed by the numeric value of WindowType and filled while the hub is being built.
    std::array<FakeWindow*, 4> _windows{};
    std::optional<SideHubPresenter> _hub;
    // Declared last and therefore destroyed first, so the subscriptions end before the hub whose
    // views they listen to.
    std::vector<Subscription> _effects;
};

TEST_F(SideHubTest, StartsClosedOnItemsWithTheDotsComputedQuietly) {
    EXPECT_FALSE(Hub().IsOpen());
    EXPECT_EQ(Hub().CurrentOpenWindow(), WindowType::Items);
    // Single entries: at the start the window on show is told true once, and a hidden one false
    // once.
    EXPECT_THAT(Window(WindowType::Items).Activations, testing::ElementsAre(true));
    EXPECT_THAT(Window(WindowType::Poop).Activations, testing::ElementsAre(false));
    EXPECT_TRUE(Hub().TabButton(WindowType::Items).Data().IsSelected);
    EXPECT_TRUE(Dot(WindowType::Upgrades));
    EXPECT_FALSE(Dot(WindowType::Items));
    // The build draws the stored dot and selection once; the first dot update lights the upgrades dot.
    EXPECT_TRUE(DotShown(WindowType::Upgrades));
    EXPECT_TRUE(Hub().TabButton(WindowType::Items).View().ButtonRef().IsSelected());
}

TEST_F(SideHubTest, DotsLightOnlyForWindowsNotShownAndTheirEffectsFireOnlyOnAFlip) {
    Effects.clear();
    // Three refreshes, one effect: the second repeats an offer already known, and Items is the
    // window on show.
    Window(WindowType::Prestige).Refresh(true);
    Window(WindowType::Prestige).Refresh(true);
    Window(WindowType::Items).Refresh(true);
    EXPECT_THAT(Effects, testing::ElementsAre("Prestige notif_activated"));
    EXPECT_FALSE(Dot(WindowType::Items));

    // Showing a lit window puts its dot out; leaving it lights the dot again while the offer holds.
    Effects.clear();
    // Items still has the offer it was given above, so leaving it lights its dot in the same click
    // that puts out Prestige's. Selection effects come before dot effects, and within each pair
    // Items comes before Prestige, whichever tab was clicked.
    Click(WindowType::Prestige);
    EXPECT_THAT(Effects, testing::ElementsAre("Items unselected", "Prestige selected", "Items notif_activated",
                                              "Prestige notif_deactivated"));
    Effects.clear();
    Click(WindowType::Items);
    EXPECT_THAT(Effects, testing::ElementsAre("Items selected", "Prestige unselected", "Items notif_deactivated",
                                              "Prestige notif_activated"));
    EXPECT_TRUE(DotShown(WindowType::Prestige));
    EXPECT_FALSE(DotShown(WindowType::Items));

    Effects.clear();
    // Prestige is no longer on show and its dot is lit, so withdrawing the offer is a flip and is
    // heard.
    Window(WindowType::Prestige).Refresh(false);
    EXPECT_THAT(Effects, testing::ElementsAre("Prestige notif_deactivated"));
}

TEST_F(SideHubTest, TheOpenWindowsTabReactivatesItAndClearsTheStackWithoutSelectionEffects) {
    Descriptions().InsertDescriptionAt({"tip", {"Hud.Shop", {}}, {}});
    Effects.clear();
    Click(WindowType::Items);
    EXPECT_TRUE(Descriptions().Data().Descriptions.empty());
    // The first true comes from building the hub, the second from this click.
    EXPECT_THAT(Window(WindowType::Items).Activations, testing::ElementsAre(true, true));
    EXPECT_TRUE(Effects.empty());
}

TEST_F(SideHubTest, SetOpenWindowWithoutEffectsChangesTheSelectionSilently) {
    std::vector<WindowType> changed;
    Subscription heard = Hub().OnWindowChanged.Subscribe([&changed](WindowType type) { changed.push_back(type); });
    Effects.clear();
    // The false silences only the selection effects; the event and the stored selection still
    // change. Neither Items nor Poop has an offer here, so no dot flips and the effect list stays
    // empty.
    Hub().SetOpenWindow(WindowType::Poop, false);
    EXPECT_THAT(changed, testing::ElementsAre(WindowType::Poop));
    EXPECT_TRUE(Hub().TabButton(WindowType::Poop).Data().IsSelected);
    EXPECT_FALSE(Hub().TabButton(WindowType::Items).Data().IsSelected);
    // Only the dots speak: they always fire on a flip.
    EXPECT_TRUE(Effects.empty());
}

TEST_F(SideHubTest, OpensAndClosesWithTheScreenCatcherAndEmptiesTheStackOnClose) {
    Hub().OpenPanel();
    EXPECT_TRUE(Hub().IsOpen());
    EXPECT_TRUE(Clicks().Object().IsActiveSelf());
    Descriptions().InsertDescriptionAt({"from elsewhere", {"Hud.Shop", {}}, {}});

    // Raised by hand, so the second call further down would still reach a subscription left
    // behind, even though the catcher is inactive by then.
    Clicks().OnScreenClick();
    EXPECT_FALSE(Hub().IsOpen());
    EXPECT_FALSE(Clicks().Object().IsActiveSelf());
    EXPECT_TRUE(Descriptions().Data().Descriptions.empty());
    // The catcher no longer closes a closed hub, nor one opened again later by itself.
    Clicks().OnScreenClick();
    EXPECT_FALSE(Hub().IsOpen());
    EXPECT_EQ(Hub().CurrentOpenWindow(), WindowType::Items);
}

TEST_F(SideHubTest, OpeningDuringTheCloseSlideEndsOpenVisibleAndAtRest) {
    const HudConfig& config = HudConfig::Current();
    Hub().OpenPanel();
    // The extra 0.1 carries the run past the end of the slide, so the position can be compared
    // with its final value.
    Run(config.SideHubTweenDuration + 0.1f);
    EXPECT_FLOAT_EQ(Hub().View().PositionX(), config.SideHubIdlePositionX);
    Hub().ClosePanel();
    // Half the duration leaves the close slide unfinished. If its ending were still carried out
    // after the reopening, it would hide the view or leave it off its idle position, and the full
    // wait that follows gives it time to show.
    Run(config.SideHubTweenDuration * 0.5f);
    Hub().OpenPanel();
    Run(config.SideHubTweenDuration + 0.1f);
    EXPECT_TRUE(Hub().IsOpen());
    EXPECT_TRUE(Hub().View().Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(Hub().View().PositionX(), config.SideHubIdlePositionX);

    Hub().ClosePanel();
    Run(config.SideHubTweenDuration + 0.1f);
    EXPECT_FALSE(Hub().View().Object().IsActiveSelf());
    EXPECT_FLOAT_EQ(Hub().View().PositionX(), config.SideHubHiddenPositionX);
}

TEST_F(SideHubTest, ResetPutsEveryWindowBack) {
    // A count of exactly 1 also says that building the hub reset nothing, and that windows not on
    // show are reset too.
    Hub().Reset();
    for (const WindowType type : {WindowType::Items, WindowType::Upgrades, WindowType::Prestige, WindowType::Poop})
        EXPECT_EQ(Window(type).Resets, 1) << EnumName(type);
}

// Uses the hub the game itself builds, where Window can give null for a type.
class HudSideHubTest : public GameTest {
protected:
    HudSideHubTest() { Launch(); }
};

// Until their windows exist, the tabs stay hidden rather than open empty pages.
TEST_F(HudSideHubTest, TabsOfWindowsNotBuiltStayHidden) {
    SideHubPresenter& hub = HudManager::Instance().SideHub();
    for (const WindowType type : {WindowType::Items, WindowType::Upgrades, WindowType::Prestige, WindowType::Poop})
        EXPECT_EQ(hub.TabButton(type).View().Object().IsActiveSelf(), hub.Window(type) != nullptr) << EnumName(type);
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// A returning player on the open floor with the HUD up, and the tutorial flags given.
class HudTutorialRequestsTest : public GameTest {
protected:
    // The flags are spliced in right after the WelcomeTutorialCompleted entry, so they must be
    // empty or begin with a comma.
    void Start(std::string_view flags) {
        // Each case on a new floor: quitting saves, so the last case's game goes first.
        Quit();
        std::filesystem::remove_all(Data.Path() / "local");
        // Both files have to be in place before Launch, and written after the folder is removed.
        Data.Write("local/Difficulty.json",
                   R"({"GameDifficultyManager:0":{"CoreDifficultyData":{"GameDifficulty":1,"IsPreferenceSet":true}}})");
        Data.Write(
            "local/Tutorial.json",
            fmt::format(R"({{"TutorialManager:0":{{"TutorialCore":{{"WelcomeTutorialCompleted":true{}}}}}}})", flags));
        Launch();
        PopupManager::Instance().CloseActivePopup();
        StateManager::Instance().ChangeState<GameMainState>();
        HudManager::Instance().ChangeHudState(HudState::Normal);
        Step();
    }

    // Whether that lesson comes up within a second.
    bool Shows(std::string_view panel) {
        // Returns as soon as the panel is up, so an expected false costs the whole second.
        return RunUntil([panel] { return TutorialManager::Instance().ActivePanelName() == panel; }, 1.f);
    }
};

TEST_F(HudTutorialRequestsTest, ThousandGoldBeforeAnyUpgradeAsksForTheUpgradesLessonUntilItWasSeen) {
    for (const auto& [flags, expected] : {std::pair{"", true}, std::pair{R"(,"UpgradeTabIntroduced":true)", false}}) {
        SCOPED_TRACE(flags);
        Start(flags);
        EXPECT_FALSE(Shows("UpgradesTabTutorialPanel"));
        CurrencyManager::Instance().AddCurrency(CoinType::Gold, 1000);
        // The gold is already in the wallet when the window changes.
        HudManager::Instance().SideHub().SetOpenWindow(WindowType::Upgrades, true);
        EXPECT_EQ(Shows("UpgradesTabTutorialPanel"), expected);
    }
}

TEST_F(HudTutorialRequestsTest, TheUpgradesLessonWaitsForAThousandGoldExactly) {
    // One below the limit and the limit itself: 1000 must already be enough.
    for (const auto& [gold, expected] : {std::pair<Money, bool>{999, false}, std::pair<Money, bool>{1000, true}}) {
        SCOPED_TRACE(gold);
        Start("");
        CurrencyManager& wallet = CurrencyManager::Instance();
        // Adds only the difference, so the wallet ends at exactly the case's amount whatever it
        // held: with 100 in it, the 999 case adds 899.
        wallet.AddCurrency(CoinType::Gold, gold - wallet.GetCurrencyAmount(CoinType::Gold));
        HudManager::Instance().SideHub().SetOpenWindow(WindowType::Upgrades, true);
        EXPECT_EQ(Shows("UpgradesTabTutorialPanel"), expected);
    }
}

TEST_F(HudTutorialRequestsTest, AFullTokenStoreAsksForTheMaxRamLessonOnceTheRebootTabWasIntroduced) {
    // The lesson needs the reboot tab introduced and itself not yet completed. The second case
    // lacks the introduction; the third has it but has completed the lesson.
    const std::pair<const char*, bool> cases[] = {
        {R"(,"RebootTabIntroduced":true)", true},
        {"", false},
        {R"(,"RebootTabIntroduced":true,"MaxRamReachedTutorialCompleted":true)", false},
    };
    for (const auto& [flags, expected] : cases) {
        SCOPED_TRACE(flags);
        Start(flags);
        const Money capacity = HudManager::Instance().RamCapacityPresenter().Data().MaxAmount;
        // With a capacity of 0 the payment below would be empty and the case would prove nothing.
        ASSERT_GT(capacity, 0);
        CurrencyManager::Instance().AddVipTokenResourceToMachine(1, capacity);
        EXPECT_EQ(Shows("MaxRamCapacityTutorialPanel"), expected);
    }
}

} // namespace
} // namespace velmora
