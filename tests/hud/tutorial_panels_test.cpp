/*
 * Plays the lesson panels themselves, from opening to the click or gesture that ends them. A panel
 * loads, shows, types out its text and then arms, and only then does its click close it and leave
 * its flag set; the pan and zoom lessons end on camera movement instead. Some tests open the
 * shipped templates, others register small ones of their own to control the text or the window
 * behind the lesson. The cases also cover larger text, platforms with and without a leaderboard,
 * and the opening view on several screen shapes.
 */
#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/platform/platform_service.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/assets/assets.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
#include "hud/side_hub/side_hub_window.hpp"
#include "hud/tutorial_test_support.hpp"
#include "menus/settings/settings_windows.hpp"
#include "playtest/test_services.hpp"
#include "support/larger_text.hpp"

namespace velmora {
namespace {

using TutorialPanelsTest = TutorialTest;
using Flag = bool TutorialManagerData::*;

// Hands out a reference, so a caller reads the flags as they stand at that moment.
const TutorialManagerData& Flags() {
    return TutorialManager::Instance().Data();
}

// Every panel that a click dismisses: the flag it owns, and whether it is set on opening rather than on the click.
struct ClickPanel {
    std::string_view name;
    // Names the flag as a member pointer, so one loop can test them all. Null is for a panel that
    // sets none.
    Flag flag;
    bool setOnOpening = false;
    // True for a panel that listens to the click of the UI input map, where the others listen to
    // the gameplay map.
    bool closesOnUiClick = false;
};

// The panning and zooming lessons are left out, as a camera movement ends them and not a click.
const ClickPanel kClickPanels[] = {
    {"WelcomeTutorialPanel", nullptr},
    {"UpgradesTabTutorialPanel", &TutorialManagerData::UpgradeTabIntroduced},
    {"InfoTabTutorialPanel", &TutorialManagerData::InfoTabTutorialCompleted},
    {"ItemsTabTutorialPanel", nullptr},
    {"RebootTabTutorialPanel", &TutorialManagerData::RebootTabIntroduced},
    {"MaxRamCapacityTutorialPanel", &TutorialManagerData::MaxRamReachedTutorialCompleted},
    {"RebootPreviewTutorialPanel", &TutorialManagerData::RebootPreviewIntroduced},
    {"MuckoBoardTutorialPanel", &TutorialManagerData::MuckoBoardIntroduced},
    {"MuckoMachineTutorialPanel", &TutorialManagerData::MuckoMachineTutorialCompleted},
    {"CustomizeTutorialPanel", &TutorialManagerData::CustomizeTutorialCompleted},
    {"BoosterIntroductionTutorialPanel", &TutorialManagerData::BoostersTutorialCompleted},
    {"BoosterHubIntroTutorialPanel", &TutorialManagerData::BoosterHubTutorialCompleted, true},
    {"TiredOfClickingTutorialPanel", &TutorialManagerData::TiredOfClickingTutorialCompleted, true, true},
};

// Counts the flags that are true by folding over all the record's fields, so a flag added to the
// fields is counted without a change here. Comparing the count before and after a lesson reveals a
// flag set by mistake.
int FlagsSet() {
    const TutorialManagerData& data = Flags();
    int count = 0;
    std::apply([&count](const auto&... flags) { ((count += flags ? 1 : 0), ...); }, data.Fields());
    return count;
}

TEST_F(TutorialPanelsTest, EachPanelClosesOnItsClickOnceItsTextIsShownAndSetsOnlyItsOwnFlag) {
    for (const ClickPanel& panel : kClickPanels) {
        SCOPED_TRACE(panel.name);
        // Flags stay set from one turn of the loop to the next, so each panel is measured against
        // the count it started from.
        const int before = FlagsSet();
        Tutorials().Open(panel.name, true);
        ASSERT_TRUE(RunUntil([&panel] { return Tutorials().ActivePanelName() == panel.name; }));
        ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel()->IsShown(); }));
        Step();
        // The null check comes first, as a null member pointer must not be followed. A panel with
        // no flag gives false, which matches its default.
        EXPECT_EQ(panel.flag && Flags().*panel.flag, panel.setOnOpening);
        // The wrong click is tried only after the panel has armed, so it is refused for its input
        // map and not for coming too early.
        ASSERT_TRUE(RunUntilArmed(panel.name));
        // The other map's click does nothing.
        panel.closesOnUiClick ? GameplayClick() : UiClick();
        EXPECT_EQ(Active(), panel.name);
        panel.closesOnUiClick ? UiClick() : GameplayClick();
        EXPECT_EQ(Active(), "");
        if (panel.flag) {
            EXPECT_TRUE(Flags().*panel.flag);
        }
        // A panel with a flag must move the count by exactly one and a panel without by none, so
        // no lesson marks another as seen.
        EXPECT_EQ(FlagsSet(), before + (panel.flag ? 1 : 0));
        EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
        Step();
    }
}

// Larger text must be larger as drawn, not shrunk back to fit a bubble that kept its size, and still fit: in every
// lesson and every offered language, the lesson's text is drawn bigger with the option than without, and no text of
// the screen runs past its box.
TEST_F(TutorialPanelsTest, WithLargerTextEveryLessonIsDrawnLargerInEveryLanguageAndStillFits) {
    Await(GraphicsManager::Instance().Initialize());
    for (const ClickPanel& panel : kClickPanels) {
        Tutorials().Open(panel.name, true);
        ASSERT_TRUE(RunUntil([&panel] {
            return Tutorials().ActivePanelName() == panel.name && Tutorials().ActivePanel()->IsShown();
        })) << panel.name;
        ExpectLargerTextGrowsAndFits(Tutorials().ActivePanel()->Object(), panel.name);
        // Closed by name, since a click would first have to wait for the text to finish typing.
        Tutorials().Close(panel.name);
        Step();
    }
}

TEST_F(TutorialPanelsTest, ASkipIsRefusedForASecondAndTheCloseListensOnlyOnceTheWholeTextIsShown) {
    Tutorials().OpenTutorialPanel<WelcomeTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    TutorialPanelBase& panel = *Tutorials().ActivePanel();
    // The typewriter belongs to the panel, so this reference and the one above are good only while
    // the lesson is open; nothing reads them after the last click.
    const TutorialTypewriter& typewriter = *panel.Object().GetInChildren<TutorialTypewriter>();
    int skips = 0;
    panel.Listen(panel.Effects.Skipped, [&skips] { ++skips; });

    // At 0.9 s the second is not yet up, so neither click may do anything. The 0.2 s run
    // afterwards bring it to about 1.1 s, where a skip is accepted.
    Run(0.9f);
    TutorialClick();
    GameplayClick();
    EXPECT_EQ(skips, 0);
    EXPECT_FALSE(typewriter.IsDone()) << "the welcome takes longer than a second to type";
    Run(0.2f);
    TutorialClick();
    EXPECT_EQ(skips, 1);
    EXPECT_TRUE(typewriter.IsDone()) << "a skip shows the rest";
    EXPECT_FALSE(panel.IsArmed()) << "armed only 0.1 s after the text shows";
    // All the text is visible by now, but the panel has not armed, so this click must be lost.
    GameplayClick();
    EXPECT_EQ(Active(), "WelcomeTutorialPanel");
    // Just over the 0.1 s that must pass between the full text and the arming.
    Run(0.12f);
    EXPECT_TRUE(panel.IsArmed());
    TutorialClick();
    EXPECT_EQ(skips, 1) << "one skip for each showing";
    GameplayClick();
    EXPECT_EQ(Active(), "");
}

TEST_F(TutorialPanelsTest, AShortTextStillWaitsForTheTenthOfASecondAfterItShows) {
    LogCapture log;
    // The smallest panel that can run a lesson: a canvas, one label with its typewriter, the skip
    // listener and the panel itself. The text is a few letters long, so it is done almost at once
    // and the wait that remains is the arming delay.
    Assets::Current().RegisterTemplate("Test.Short", [](SceneObject& parent) -> SceneObject& {
        SceneObject& root = parent.AddChild("Short");
        root.Add<ui::Canvas>();
        ui::Label& label = ui::AddText(root, "Hi.");
        label.Object().Add<TutorialTypewriter>(label, 50.f);
        root.Add<TutorialSkipClickListener>();
        root.Add<ItemsTabTutorialPanel>();
        return root;
    });
    Tutorials().SetPanelEntries({{"ItemsTabTutorialPanel", "Test.Short"}});
    Tutorials().OpenTutorialPanel<ItemsTabTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    TutorialPanelBase& panel = *Tutorials().ActivePanel();
    ASSERT_TRUE(RunUntil([&panel] { return panel.Object().GetInChildren<TutorialTypewriter>()->IsDone(); }));
    // Clicked as soon as the typing ends, before the delay has run out, so the lesson must stay.
    GameplayClick();
    EXPECT_EQ(Active(), "ItemsTabTutorialPanel");
    ASSERT_TRUE(RunUntilArmed("ItemsTabTutorialPanel"));
    GameplayClick();
    EXPECT_EQ(Active(), "");
}

// Stands in for the shop's window and remembers the last lock and position it was given, so a test
// can see whether the lesson holds the list.
class FakePoopWindow : public SideHubWindow {
public:
    void SetActivation(bool) override {}
    void Reset() override {}
    bool HasOffer() const override { return false; }
    void SetLocknessForScroll(bool isLocked, float position) override {
        Locked = isLocked;
        Position = position;
    }
    bool Locked = false;
    float Position = 0.f;
};

// The real lesson with one change: it is given the fixture's window where it would look for the
// shop's own, so the test needs no open shop.
class HeldMuckoPanel final : public MuckoMachineTutorialPanel {
public:
    HeldMuckoPanel(SceneObject& object, FakePoopWindow& window) : MuckoMachineTutorialPanel(object), _window(window) {}

private:
    // The method is const but may hand out a window that can be changed, as constness does not
    // reach through a reference member.
    SideHubWindow* PoopWindow() const override { return &_window; }
    FakePoopWindow& _window;
};

class TutorialMuckoPanelTest : public TutorialPanelsTest {
protected:
    TutorialMuckoPanelTest() {
        // The template captures the fixture so that the panel it builds is tied to this test's
        // window. The member is declared further down, yet it is already built when the
        // constructor's body runs.
        Assets::Current().RegisterTemplate("Test.Mucko", [this](SceneObject& parent) -> SceneObject& {
            SceneObject& root = parent.AddChild("Mucko");
            root.Add<ui::Canvas>();
            ui::Label& label = ui::AddText(root, "The machine at the top of the shop takes what the guests leave.");
            label.Object().Add<TutorialTypewriter>(label, 50.f);
            root.Add<TutorialSkipClickListener>();
            root.Add<HeldMuckoPanel>(Window);
            return root;
        });
        Tutorials().SetPanelEntries({{"MuckoMachineTutorialPanel", "Test.Mucko"}});
        // This starts the load and does not wait for it, so each test first runs until the window
        // is locked, the sign that the lesson has opened.
        Tutorials().OpenTutorialPanel<MuckoMachineTutorialPanel>();
    }

    FakePoopWindow Window;
};

TEST_F(TutorialMuckoPanelTest, TheListIsHeldAtTheTopUntilTheClickThatDismissesIt) {
    ASSERT_TRUE(RunUntil([this] { return Window.Locked; }));
    // Position 1 is the top of the list.
    EXPECT_EQ(Window.Position, 1.f);
    GameplayClick();
    EXPECT_EQ(Active(), "") << "armed on opening, so a click closes it while it still types";
    EXPECT_FALSE(Window.Locked);
    EXPECT_TRUE(Flags().MuckoMachineTutorialCompleted);
}

// The mend: the lesson asked for a press on opening, while its text typed and the click was still off, so the
// presses it asked for did nothing. It asks once the click is on.
TEST_F(TutorialMuckoPanelTest, ItAsksForThePressOnlyOnceThePressWouldAct) {
    ASSERT_TRUE(RunUntil([this] { return Window.Locked; }));
    const TutorialPanelBase& panel = *Tutorials().ActivePanel();
    const InputAction& click = InputManager::Instance().GetGameInput().Gameplay.Click;
    const TutorialTypewriter& typewriter = *panel.Object().GetInChildren<TutorialTypewriter>();
    int asked = 0;
    // Subscribed while the text is still typing, before the panel can arm, so the count takes in
    // the first time it asks.
    Subscription heard = panel.Effects.Armed.Subscribe([&asked] { ++asked; });
    // Checks every frame of the typing, not just its end, so a click that was switched on for a
    // moment would be caught.
    while (!typewriter.IsDone()) {
        ASSERT_FALSE(click.IsEnabled());
        ASSERT_FALSE(panel.IsArmed());
        Step();
    }
    ASSERT_TRUE(RunUntilArmed("MuckoMachineTutorialPanel"));
    EXPECT_TRUE(click.IsEnabled());
    EXPECT_EQ(asked, 1);
}

TEST_F(TutorialMuckoPanelTest, ClosedFromOutsideItLetsGoOfTheListAndOfTheClick) {
    LogCapture log;
    ASSERT_TRUE(RunUntil([this] { return Window.Locked; }));
    TutorialPanelBase& panel = *Tutorials().ActivePanel();
    // As entering the Mucko machine does.
    Tutorials().SetMuckoMachineTutorialCompleted();
    Tutorials().CloseTutorialPanel<MuckoMachineTutorialPanel>();
    EXPECT_FALSE(Window.Locked);
    // Read through the old reference straight after the close, before another frame runs.
    EXPECT_FALSE(panel.IsArmed());
    // A handler still attached would answer this click by closing a panel that is gone, and the
    // log would show it.
    GameplayClick();
    EXPECT_FALSE(log.Contains("No panel of type")) << "a handler was left behind on a closed panel";
    EXPECT_EQ(Active(), "");
}

// The lesson on a hundred Mucko speaks of the leaderboard and pictures its trophy only where the platform keeps one;
// elsewhere the board's button is hidden, and the lesson says what the Mucko buys instead.
struct BoardLessonCase {
    const char* Name;
    bool SignedIn;
    std::string_view Text;
    std::string_view Picture;
};

class BoardLessonTest : public TutorialPanelsTest, public testing::WithParamInterface<BoardLessonCase> {
protected:
    // The platform's wrapper, made anew on services that sign in or on none.
    BoardLessonTest() {
        // The services are added before the platform is set up again, as the wrapper is chosen
        // during that step. The parameter can be read in a constructor because the test framework
        // sets it before it builds the fixture.
        if (GetParam().SignedIn)
            Engine::Current().AddSystem<IGameServices>(std::make_unique<TestGameServices>());
        PlatformService& platform = Service<PlatformService>();
        platform.Dispose();
        platform.Initialize();
    }
};

TEST_P(BoardLessonTest, SpeaksOfTheLeaderboardOnlyWhereThereIsOne) {
    // The sign-in answers on the frame loop.
    Run(0.1f);
    // Confirms that the platform really is of the kind the case asks for; without this a failed
    // sign-in would look like a wrong text in the lesson.
    ASSERT_EQ(Service<PlatformService>().Wrapper().SupportsLeaderboards(), GetParam().SignedIn);
    Tutorials().OpenTutorialPanel<MuckoBoardTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    SceneObject& panel = Tutorials().ActivePanel()->Object();
    // Compares whole texts through the same key the lesson should use, so new wording in the
    // language files does not break the test.
    const std::string text = Localize(GetParam().Text);
    const std::vector<ui::Label*> labels = panel.GetAllInChildren<ui::Label>();
    EXPECT_TRUE(std::ranges::any_of(labels, [&text](const ui::Label* label) { return label->Text() == text; }))
        << "no label says " << GetParam().Text;
    const std::vector<ui::Image*> images = panel.GetAllInChildren<ui::Image>();
    const auto picture =
        std::ranges::find_if(images, [](const ui::Image* image) { return image->Object().Name() == "Picture"; });
    // The iterator must be checked before it is followed, as a template without an image of that
    // name gives the end.
    ASSERT_NE(picture, images.end());
    EXPECT_EQ((*picture)->Art.Address(), GetParam().Picture);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, BoardLessonTest,
    testing::Values(BoardLessonCase{"WithLeaderboards", true, "Tutorial.MuckoBoard", "leaderboard/trophy"},
                    BoardLessonCase{"WithoutLeaderboards", false, "Tutorial.MuckoBoard.NoBoard", "icons/Poop_Icon"}),
    [](const testing::TestParamInfo<BoardLessonCase>& info) { return info.param.Name; });

TEST_F(TutorialPanelsTest, APanStepLongerThanATenthClosesThePanningLessonAndShorterOnesDoNotAddUp) {
    VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
    Tutorials().OpenTutorialPanel<PanningTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    Step();
    EXPECT_TRUE(camera.EnablePan) << "the lesson lets the camera pan inside the tutorial state";
    // Steps of 0.1 right and left by turns cover 0.5 in all and end 0.1 from the start. A lesson
    // that added up distances would have closed, and so would one that accepted a step of exactly
    // a tenth.
    for (int step = 0; step < 5; ++step)
        camera.Pan({step % 2 == 0 ? 0.1f : -0.1f, 0.f});
    EXPECT_EQ(Active(), "PanningTutorialPanel") << "a step of exactly 0.1, five times over";
    EXPECT_FALSE(Flags().PanningIntroduced);
    // A single step of 0.11, downward and along the other axis, is enough, so direction does not
    // matter.
    camera.Pan({0.f, -0.11f});
    EXPECT_EQ(Active(), "");
    EXPECT_TRUE(Flags().PanningIntroduced);
}

// Zoomed out all the way the whole floor shows and there is nowhere to drag it, while the lesson holds the zoom.
TEST_F(TutorialPanelsTest, ThePanningLessonLeavesRoomToPanWhenItOpensZoomedOutAllTheWay) {
    VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
    // Sets the zoom to its outer limit and gives the camera a second to get there before the
    // lesson opens.
    camera.SetTargetZoom(camera.PanZoom.MaxZoom);
    Run(1.f);
    Tutorials().OpenTutorialPanel<PanningTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    // The lesson gets a second to bring the view in, as a pan from the full view would move
    // nothing.
    Run(1.f);
    camera.Pan({1.f, 1.f});
    EXPECT_EQ(Active(), "");
}

// A newcomer meets the panning lesson in the first night's opening view, at the back of the room, on any screen: a drag
// across or toward the front must move the floor, so that the lesson ends and the zooming lesson can follow.
struct OpeningPanCase {
    std::string_view Name;
    Vec2Int Screen;
    // One drag of 0.5, well over the tenth the lesson asks for, so a case fails when the camera
    // has no room to move that way and not because the drag was short.
    Vec2 Step;
};

class OpeningPanTest : public TutorialTest, public testing::WithParamInterface<OpeningPanCase> {};

TEST_P(OpeningPanTest, ADragEitherWayFromTheOpeningViewEndsThePanningLesson) {
    // The screen size is set before the launch, so the opening view is framed for that shape from
    // the start and not adjusted to it later.
    Options.ScreenSize = GetParam().Screen;
    LaunchEmpty();
    Prepare();
    CameraManager::Instance().ShowOpeningView();
    Run(0.5f);
    Tutorials().OpenTutorialPanel<PanningTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    Run(1.f);
    VcamPanZoomHandler::Instance()->Pan(GetParam().Step);
    EXPECT_EQ(Active(), "");
}

// Every shape is tried both across and down, as the room to move on each axis depends on how much
// of the floor the screen takes in. The widest shape is dragged across the other way.
INSTANTIATE_TEST_SUITE_P(Screens, OpeningPanTest,
                         testing::Values(OpeningPanCase{"FourByThreeAcross", {1024, 768}, {0.5f, 0.f}},
                                         OpeningPanCase{"FourByThreeDown", {1024, 768}, {0.f, -0.5f}},
                                         OpeningPanCase{"SixteenByNineAcross", {1280, 720}, {0.5f, 0.f}},
                                         OpeningPanCase{"SixteenByNineDown", {1280, 720}, {0.f, -0.5f}},
                                         OpeningPanCase{"TwentyByNineAcross", {2400, 1080}, {0.5f, 0.f}},
                                         OpeningPanCase{"TwentyByNineDown", {2400, 1080}, {0.f, -0.5f}},
                                         OpeningPanCase{"TwentyOneByNineAcross", {2520, 1080}, {-0.5f, 0.f}},
                                         OpeningPanCase{"TwentyOneByNineDown", {2520, 1080}, {0.f, -0.5f}}),
                         [](const testing::TestParamInfo<OpeningPanCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST_F(TutorialPanelsTest, TheZoomingLessonClosesOnceTheZoomHasMovedATenthFromWhereItBegan) {
    VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
    camera.SetTargetZoom(1.f);
    // Gestures are blocked on purpose beforehand, so the check below shows that the lesson itself
    // lifts the block.
    camera.SetBlockGestureInput(true);
    Tutorials().OpenTutorialPanel<ZoomingTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    Step();
    EXPECT_TRUE(camera.EnableZoom);
    EXPECT_FALSE(camera.BlockGestureInput());
    // Back and forth inside the tenth, however many times.
    for (int step = 0; step < 6; ++step)
        camera.AddZoom(step % 2 == 0 ? -0.08f : 0.08f);
    // The zoom swung between 1 and 0.92, never more than 0.08 from its start, though the steps add
    // up to 0.48. What counts is the distance from the start, not the path.
    EXPECT_EQ(Active(), "ZoomingTutorialPanel");
    // From 1 this goes to 0.94, still inside the tenth, and the next step to 0.88, which is 0.12
    // away and ends the lesson.
    camera.AddZoom(-0.06f);
    camera.AddZoom(-0.06f);
    EXPECT_EQ(Active(), "") << "small steps the same way add up";
    EXPECT_TRUE(Flags().ZoomingIntroduced);
}

// The lesson ends only on a zoom more than its allowance away; a tenth has no exact float, so a quarter stands in.
TEST_F(TutorialPanelsTest, AZoomOfExactlyTheAllowanceKeepsTheZoomingLessonOpen) {
    VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
    camera.SetTargetZoom(1.f);
    Tutorials().OpenTutorialPanel<ZoomingTutorialPanel>();
    ASSERT_TRUE(RunUntil([] { return Tutorials().ActivePanel() && Tutorials().ActivePanel()->IsShown(); }));
    Step();
    auto* lesson = dynamic_cast<ZoomingTutorialPanel*>(Tutorials().ActivePanel());
    ASSERT_NE(lesson, nullptr);
    // Changed after the lesson has opened, which works because the allowance is compared at each
    // zoom.
    lesson->AcceptableZoomAmount = 0.25f;
    // From 1 to 1.25 the distance is exactly 0.25, with no rounding as both are exact in binary,
    // and equal is not more. The second step makes it 0.5 and closes the lesson.
    camera.AddZoom(0.25f);
    EXPECT_EQ(Active(), "ZoomingTutorialPanel");
    camera.AddZoom(0.25f);
    EXPECT_EQ(Active(), "");
}

} // namespace
} // namespace velmora
