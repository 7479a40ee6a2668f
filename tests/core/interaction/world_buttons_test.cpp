/*
 * Calls the interactables directly, in the cursor's place, and checks how they answer: buttons
 * whose clicks and hovers depend on the HUD's state, and surfaces that report clicks regardless of
 * it. Button events arrive as words in one shared list, so a single comparison covers both their
 * order and their number.
 */
#include "core/interaction/world_buttons.hpp"
#include "hud/root/hud_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

class WorldButtons : public GameTest {
protected:
    WorldButtons() : _button(Scene::Create("Button").Add<BasicInteractableButton>()) {
        _subscriptions.push_back(_button.OnClick.Subscribe([this] { Heard.push_back("click"); }));
        _subscriptions.push_back(_button.OnHoverStart.Subscribe([this] { Heard.push_back("start"); }));
        _subscriptions.push_back(_button.OnHoverEnd.Subscribe([this] { Heard.push_back("end"); }));
    }

    BasicInteractableButton& Button() { return _button; }
    static void Hud(HudState state) { HudManager::Instance().ChangeHudState(state); }

    std::vector<std::string> Heard;

private:
    BasicInteractableButton& _button;
    // Declared after Heard and therefore destroyed before it, so the subscriptions go before the
    // list that their callbacks write to.
    std::vector<Subscription> _subscriptions;
};

TEST_F(WorldButtons, AButtonClicksOnlyWhileTheHudIsNormalWhateverItsOwnSwitchSays) {
    // Before the HUD exists, and in each state but Normal, a click is dropped.
    Button().OnClicked();
    for (const HudState state : {HudState::Disable, HudState::None}) {
        Hud(state);
        Button().OnClicked();
    }
    // Three clicks have been made by now: one before a state was set and one for each state in the
    // loop.
    EXPECT_THAT(Heard, testing::IsEmpty());

    Hud(HudState::Normal);
    // The switch changes what IsInteractable answers but does not stop OnClicked, so a caller that
    // skips the question still gets its click through.
    Button().SetInteractable(false);
    EXPECT_FALSE(Button().IsInteractable());
    // The cursor is the one that asks IsInteractable before it clicks.
    Button().OnClicked();
    EXPECT_THAT(Heard, testing::ElementsAre("click"));
    EXPECT_TRUE(Button().CursorShouldChange());
    EXPECT_FALSE(Button().EffectedByHoverRadiusExtension());
    // The constructor's flag decides this answer; the fixture's button was made without it and
    // says true.
    EXPECT_FALSE(Scene::Create("Quiet").Add<BasicInteractableButton>(false).CursorShouldChange());
}

TEST_F(WorldButtons, HoverFiresOnItsEdgesAndAHudChangeLeavesAnOpenHoverOpen) {
    Hud(HudState::Normal);
    Button().OnHoverEnter();
    // Hover is a state and not a count: the second enter adds no "start", and a single exit is
    // enough to close it later.
    Button().OnHoverEnter();
    Button().OnHovering({1.f, 2.f});
    EXPECT_THAT(Heard, testing::ElementsAre("start"));
    EXPECT_TRUE(Button().IsHovering());

    // Left while the HUD was off: nothing is heard and the button still counts as hovered.
    Hud(HudState::Disable);
    Button().OnHoverExit();
    EXPECT_TRUE(Button().IsHovering());
    Hud(HudState::Normal);
    // This enter finds the hover still open and so brings no second "start". The first exit below
    // closes it, and the second has nothing left to end.
    Button().OnHoverEnter();
    EXPECT_THAT(Heard, testing::ElementsAre("start"));
    Button().OnHoverExit();
    Button().OnHoverExit();
    EXPECT_THAT(Heard, testing::ElementsAre("start", "end"));
    EXPECT_FALSE(Button().IsHovering());

    // Press and release are the cursor's business alone.
    Button().OnClickStarted();
    Button().OnClickReleased();
    EXPECT_THAT(Heard, testing::ElementsAre("start", "end"));
}

TEST_F(WorldButtons, ASurfaceReportsEveryClickAndMovesItsMarkerWhileABlockerOnlyStopsPresses) {
    SceneObject& marker = Scene::Create("Marker");
    SceneObject& parent = Scene::Create("Panel");
    // The panel's offset must not leak into the marker, which has to end at (2.5, -1) as handed to
    // OnHovering and not at (12.5, 9).
    parent.SetPosition({10.f, 10.f});
    auto& surface = parent.AddChild("Surface").Add<InteractableSurface>(&marker);
    int clicks = 0;
    const Subscription clicked = surface.OnSurfaceClicked().Subscribe([&] { ++clicks; });
    // Whatever the HUD does.
    Hud(HudState::Disable);
    surface.OnClicked();
    surface.OnClicked();
    EXPECT_EQ(clicks, 2);
    surface.OnHovering({2.5f, -1.f});
    EXPECT_EQ(marker.Position(), (Vec2{2.5f, -1.f}));

    // A surface without a marker, and after it one whose marker has been destroyed: hovering has
    // nothing to move and merely has to return.
    auto& bare = Scene::Create("Bare").Add<InteractableSurface>();
    bare.OnHovering({1.f, 1.f});
    marker.Destroy();
    surface.OnHovering({3.f, 3.f});

    const auto& blocker = Scene::Create("Blocker").Add<PanelBlocker>();
    // The element type is spelled out because the two addresses have different types, from which
    // no common one could be deduced.
    for (const IInteractable* interactable : std::initializer_list<const IInteractable*>{&surface, &blocker}) {
        EXPECT_TRUE(interactable->IsInteractable());
        EXPECT_FALSE(interactable->CursorShouldChange());
        EXPECT_FALSE(interactable->EffectedByHoverRadiusExtension());
    }
}

} // namespace
} // namespace velmora
