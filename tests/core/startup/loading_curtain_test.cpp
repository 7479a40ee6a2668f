/*
 * Spawns the loading curtain over an otherwise empty game and checks what it blocks, how long it
 * stays and how it looks. The handle turns false once the panel has been destroyed, which is how
 * the tests wait for its end after StartHiding. Positions and text sizes are read after a few
 * frames, when the curtain has been built and laid out.
 */
#include "core/startup/loading_curtain.hpp"
#include "core/startup/loading_panel_processor.hpp"
#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using LoadingCurtainTest = GameTest;

TEST_F(LoadingCurtainTest, CoversTheScreenStaysReadableAndAlwaysLiftsAndGoes) {
    LaunchEmpty();
    ui::Canvas& behind = ui::Canvas::Create("Behind");
    ui::AddButton(behind, "menu.play", "Menu.Play");
    const Handle<LoadingPanelProcessor> panel = LoadingPanelProcessor::Spawn();
    ASSERT_TRUE(panel);
    // Puts the pointer over the screen, so that the curtain is the thing found beneath it. The
    // frames let the input and the new panel take effect.
    Input::Current().Push(MouseMoveEvent{{40.f, 40.f}});
    Step(2);
    EXPECT_TRUE(Ui::Current().IsPointerOverUi()) << "a press would reach the floor through the curtain";
    EXPECT_FALSE(PressTargets::Current().Find("menu.play")) << "a script is told of a button the curtain hides";

    // Asked to lift at once, it still shows the sign for a moment.
    panel->StartHiding();
    // Half of the least time has passed, so the panel must still be there.
    Run(LoadingCurtain::kLeastShownSeconds * 0.5f);
    EXPECT_TRUE(panel);
    // On real time, so a slowed game does not hold it up.
    Time::SetScale(0.f);
    EXPECT_TRUE(RunUntil([&panel] { return !panel; }, 5.f));
    Time::SetScale(1.f);
    // One more frame lets the pointer test and the press targets catch up with the curtain being
    // gone.
    Step();
    EXPECT_FALSE(Ui::Current().IsPointerOverUi());
    const auto play = PressTargets::Current().Find("menu.play");
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->Pressable);
}

TEST_F(LoadingCurtainTest, AtLaunchItStandsShutFromTheFirstFrameWhileAResetSwingsItShut) {
    LaunchEmpty();
    for (const bool atLaunch : {true, false}) {
        const Handle<LoadingPanelProcessor> panel = LoadingPanelProcessor::Spawn();
        ASSERT_TRUE(panel);
        // Has to be set before the first Step, since the opening position is checked right after
        // that frame.
        panel->ShowsShut = atLaunch;
        Step();
        const SceneObject* left = panel->Object().Find("Left");
        const SceneObject* right = panel->Object().Find("Right");
        ASSERT_TRUE(left && right);
        // Shut, both halves stand where they were laid out; swinging shut, they come in from the sides.
        EXPECT_EQ(left->LocalPosition() == Vec2{} && right->LocalPosition() == Vec2{}, atLaunch)
            << (atLaunch ? "at launch the screen behind shows before the curtain has met" : "a reset");
        // Each curtain is gone before the next is spawned, so the two rounds do not overlap.
        panel->StartHiding();
        EXPECT_TRUE(RunUntil([&panel] { return !panel; }, 5.f));
    }
}

TEST_F(LoadingCurtainTest, ItsCaptionStaysOnOneLineWhenTheLanguageMakesItLonger) {
    LaunchEmpty();
    const Handle<LoadingPanelProcessor> panel = LoadingPanelProcessor::Spawn();
    ASSERT_TRUE(panel);
    Step(2);
    const SceneObject* wheel = panel->Object().Find("Wheel");
    ASSERT_TRUE(wheel && wheel->Parent());
    // The caption has no name to look up, so it is found as a label under the wheel's parent.
    ui::Label* caption = wheel->Parent()->GetInChildren<ui::Label>();
    ASSERT_TRUE(caption);
    // Sizes are brought up to date before each reading; without this the old height could be
    // compared with itself.
    Ui::Current().RefreshLayout();
    const float oneLine = caption->LaidSize().y;
    // Three times the text would need more lines at the old width, and the height would grow by
    // far more than the allowed 1.
    caption->SetText(caption->Text() + " " + caption->Text() + " " + caption->Text());
    Step(2);
    Ui::Current().RefreshLayout();
    EXPECT_NEAR(caption->LaidSize().y, oneLine, 1.f) << "broken at the width of the shorter text";
    panel->StartHiding();
    EXPECT_TRUE(RunUntil([&panel] { return !panel; }, 5.f));
}

} // namespace
} // namespace velmora
