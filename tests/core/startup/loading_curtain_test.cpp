#include "core/startup/loading_curtain.hpp"
#include "core/startup/loading_panel_processor.hpp"
#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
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
    Input::Current().Push(MouseMoveEvent{{40.f, 40.f}});
    Step(2);
    EXPECT_TRUE(Ui::Current().IsPointerOverUi()) << "a press would reach the floor through the curtain";
    EXPECT_FALSE(PressTargets::Current().Find("menu.play")) << "a script is told of a button the curtain hides";

    // Asked to lift at once, it still shows the sign for a moment.
    panel->StartHiding();
    Run(LoadingCurtain::kLeastShownSeconds * 0.5f);
    EXPECT_TRUE(panel);
    // On real time, so a slowed game does not hold it up.
    Time::SetScale(0.f);
    EXPECT_TRUE(RunUntil([&panel] { return !panel; }, 5.f));
    Time::SetScale(1.f);
    Step();
    EXPECT_FALSE(Ui::Current().IsPointerOverUi());
    const auto play = PressTargets::Current().Find("menu.play");
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->Pressable);
}

} // namespace
} // namespace velmora
