/*
 * Tests the UI helpers by sending window input and letting updates run: font sizes that follow an
 * option, zooming and panning of the map, zooming inside a scroll view, and a texture that
 * scrolls. The fixture sets up a window of known size, the input and state managers and a canvas,
 * and its helpers push an event and then step. Zoom and pan have a target that changes with the
 * input and a visible scale that follows over time, so tests check targets after one update and
 * the objects themselves after a longer run.
 */
#include "core/display/graphics_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "core/ui/scroll_input_scaler.hpp"
#include "core/ui/ui_gradient_scroller.hpp"
#include "core/ui/ui_scroll_zoom_and_pan.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/build.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

class UiExtensions : public GameTest {
protected:
    UiExtensions() {
        // A fixed size gives the pixel positions in the tests their meaning; {640, 360} is the
        // middle of this window.
        Window::Current().Resize({1280, 720});
        InputManager::Instance().Initialize();
        // Leaves the game in the menu state, from which the wheel and pinch tests start.
        StateManager::Instance().Initialize();
        Canvas = &ui::Canvas::Create("Canvas");
    }

    void Send(InputEvent event, int frames = 1) {
        // A pushed event waits in the queue until an update handles it, so the step belongs to
        // sending it.
        Input::Current().Push(std::move(event));
        Step(frames);
    }
    void Wheel(float steps) { Send(WheelEvent{{0.f, steps}}); }
    void Finger(std::int64_t finger, TouchPhase phase, Vec2 position, int frames = 1) {
        Send(TouchEvent{finger, phase, position}, frames);
    }

    ui::Canvas* Canvas;
};

TEST_F(UiExtensions, TextsFollowTheLargerFontsOptionAndSayEachTimeTheySwitch) {
    Await(GraphicsManager::Instance().Initialize());
    ui::Label& authored = ui::AddText(*Canvas, "Jackpot!");
    auto& sized = authored.Object().Add<FontScaleHandler>(12.f, 15.f);
    ui::Label& themed = ui::AddText(*Canvas, "Spin", "body");
    // Given no sizes, the handler takes the label's own size as the normal one and scales it by
    // 1.25 for the larger fonts.
    auto& byTheme = themed.Object().Add<FontScaleHandler>();
    int switched = 0;
    const Subscription heard = sized.FontScalingChanged().Subscribe([&] { ++switched; });
    Step();
    EXPECT_EQ(authored.Style().Size, 12.f);
    const float body = ui::Theme::Current().Text("body").Size;
    EXPECT_EQ(themed.Style().Size, body);
    EXPECT_EQ(byTheme.ScaledSize(), body * 1.25f);

    // The sizes change within this call; no update is needed before they are read.
    GraphicsManager::Instance().SetFontScalingActiveness(true);
    EXPECT_EQ(authored.Style().Size, 15.f);
    EXPECT_EQ(themed.Style().Size, body * 1.25f);
    // Drops the switches heard so far, so that the check below counts the one change alone.
    switched = 0;
    GraphicsManager::Instance().SetFontScalingActiveness(false);
    EXPECT_EQ(authored.Style().Size, 12.f);
    EXPECT_EQ(switched, 1);

    // A text switched on again catches up with a change it missed while it was hidden.
    authored.Object().SetActive(false);
    GraphicsManager::Instance().RestoreStateFromJson(R"({"IsFontScalingOn":true})");
    // A new style also brings its own size. When the label is switched on again, the handler has
    // to put its 15 over the caption's size as well as catch up with the option.
    authored.SetStyle(ui::Theme::Current().Text("caption"));
    authored.Object().SetActive(true);
    EXPECT_EQ(authored.Style().Size, 15.f);
}

// A view that sizes a text's box hears the growth of its letters: at once for a text that starts large, and again at
// each switch; the normal size is the one the label had when it was given the option.
TEST_F(UiExtensions, ATextsRoomFollowsTheGrowthOfItsLettersFromTheStart) {
    Await(GraphicsManager::Instance().Initialize());
    GraphicsManager::Instance().SetFontScalingActiveness(true);
    ui::Label& text = ui::AddText(*Canvas, "Otis runs the floor.", "body");
    TextStyle style = text.Style();
    // Set before the handler is added, so the handler must take 40 as the normal size and not the
    // size of the theme's body text.
    style.Size = 40.f;
    text.SetStyle(style);
    std::vector<float> heard;
    text.Object().Add<FontScaleRoom>([&heard](float growth) { heard.push_back(growth); });
    FontScaleHandler& handler = FollowLargerFonts(text);
    EXPECT_EQ(&FollowLargerFonts(text), &handler) << "one handler a label";
    EXPECT_EQ(handler.NormalSize(), 40.f);
    Step();
    EXPECT_EQ(text.Style().Size, 50.f);
    // ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(heard.empty());
    // The callback hears the ratio to the normal size: 50 / 40 = 1.25, and 1 once the option is
    // off again.
    EXPECT_FLOAT_EQ(heard.back(), 1.25f);

    GraphicsManager::Instance().SetFontScalingActiveness(false);
    EXPECT_FLOAT_EQ(heard.back(), 1.f);
    EXPECT_EQ(text.Style().Size, 40.f);

    ui::Box& box = ui::AddBox(*Canvas);
    EXPECT_THROW(box.Object().Add<FontScaleRoom>([](float) {}), std::logic_error) << "no label to follow";
}

TEST_F(UiExtensions, PanningReachesFurtherTheFurtherItIsZoomedInAndNotAtAllAtTheLeast) {
    SceneObject& map = Scene::Create("Map");
    auto& scaler = map.Add<ScrollInputScaler>();
    // Zooming adds to the scale: 1 + 0.75 = 1.75, which lies halfway between the limits 0.5 and 3,
    // hence a factor of 0.5.
    scaler.ApplyZoom(0.75f);
    EXPECT_FLOAT_EQ(scaler.GetScaleFactor(), 0.5f);
    scaler.ApplyPan({900.f, -900.f});
    // The reach is 500 times the factor on each axis, so at 0.5 a pan by 900 stops at 250. At a
    // scale of 1.125 the factor is 0.25 and the reach 125.
    EXPECT_EQ(scaler.TargetPosition(), (Vec2{250.f, -250.f}));
    // Zooming out pulls the position back into the smaller range.
    scaler.ApplyZoom(-0.625f);
    EXPECT_FLOAT_EQ(scaler.TargetPosition().x, 125.f);
    // Stops at the lowest scale, where the factor and with it the reach are zero. The position
    // goes back to the origin, and the pan that follows can't move it.
    scaler.ApplyZoom(-5.f);
    EXPECT_EQ(scaler.TargetScale(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(scaler.TargetPosition(), (Vec2{}));
    scaler.ApplyPan({50.f, 50.f});
    EXPECT_EQ(scaler.TargetPosition(), (Vec2{}));

    // With equal limits there is no span to divide by; the factor must be zero and not the result
    // of 0 / 0.
    scaler.minScale = scaler.maxScale;
    EXPECT_EQ(scaler.GetScaleFactor(), 0.f);
}

TEST_F(UiExtensions, TheWheelAndTheScrollClickZoomAndPanOnlyOnTheOpenFloorOfTheMainGame) {
    SceneObject& map = Scene::Create("Map");
    auto& scaler = map.Add<ScrollInputScaler>();
    Send(MouseMoveEvent{{640.f, 360.f}});
    Wheel(2.f);
    EXPECT_EQ(scaler.TargetScale(), (Vec2{1.f, 1.f})) << "in the menu";

    StateManager::Instance().ChangeState<GameMainState>();
    Wheel(2.f);
    // Each wheel step adds 0.1, so two steps lead from 1 to 1.2.
    EXPECT_FLOAT_EQ(scaler.TargetScale().x, 1.2f);
    Run(1.f);
    // The map eases towards its target, so its own scale is compared after a second and with a
    // tolerance.
    EXPECT_NEAR(map.LocalScale().x, 1.2f, 0.002f);

    Send(MouseButtonEvent{MouseButton::Middle, true});
    EXPECT_TRUE(scaler.IsDragging());
    Send(MouseMoveEvent{{700.f, 330.f}});
    EXPECT_NE(scaler.TargetPosition(), (Vec2{}));
    Send(MouseButtonEvent{MouseButton::Middle, false});
    EXPECT_FALSE(scaler.IsDragging());
    const Vec2 panned = scaler.TargetPosition();
    // The button is up, so this move must leave the target alone.
    Send(MouseMoveEvent{{500.f, 500.f}});
    EXPECT_EQ(scaler.TargetPosition(), panned);

    // Over the UI the wheel is the UI's.
    ui::ColorFill& cover = ui::AddFill(*Canvas, Color::Black());
    cover.BlocksPointer = true;
    cover.GetBox().Stretch();
    // Lets the stretched fill take its place before the wheel is turned over it.
    Step();
    Wheel(3.f);
    EXPECT_FLOAT_EQ(scaler.TargetScale().x, 1.2f);
}

TEST_F(UiExtensions, TwoFingersPinchAndPanInAnyStateAndAFingerPutDownAgainCausesNoJump) {
    SceneObject& map = Scene::Create("Map");
    auto& scaler = map.Add<ScrollInputScaler>();
    // The fingers start 200 pixels apart with their middle at x = 600. The moves below take them
    // to 490 and 790, which is 300 apart with the middle at 640. The 100 pixels of spread add 0.5
    // to the scale.
    Finger(1, TouchPhase::Began, {500.f, 360.f});
    Finger(2, TouchPhase::Began, {700.f, 360.f});
    // Spread by 100 pixels and move the middle 40 to the right.
    Finger(1, TouchPhase::Moved, {490.f, 360.f});
    Finger(2, TouchPhase::Moved, {790.f, 360.f});
    EXPECT_FLOAT_EQ(scaler.TargetScale().x, 1.5f);
    EXPECT_GT(scaler.TargetPosition().x, 0.f);

    Finger(2, TouchPhase::Ended, {790.f, 360.f});
    const Vec2 scale = scaler.TargetScale();
    const Vec2 position = scaler.TargetPosition();
    // Finger 1 is still down at {490, 360}, and finger 2 lands far from where it was lifted. The
    // new distance has to become the starting point of the next pinch; compared with the old one
    // it would make the map jump.
    Finger(2, TouchPhase::Began, {1100.f, 100.f});
    EXPECT_EQ(scaler.TargetScale(), scale);
    EXPECT_EQ(scaler.TargetPosition(), position);
    // Brings finger 2 closer to finger 1, so the gesture goes on from the new start and zooms out.
    Finger(2, TouchPhase::Moved, {1000.f, 100.f}, 1);
    EXPECT_LT(scaler.TargetScale().x, scale.x);
}

TEST_F(UiExtensions, TheWheelZoomsAScrollViewsContentWithinItsLimitsWhileADragStillScrollsIt) {
    ui::ScrollView& view = ui::AddScrollView(*Canvas);
    ui::Box::Of(view.Object()).Place(ui::kTopLeft, {0.f, 0.f}, {600.f, 600.f});
    ui::AddColumn(view, 10.f);
    for (int row = 0; row < 8; ++row)
        ui::Box::Of(ui::AddText(view, fmt::format("Row {}", row)).Object()).SetSize({600.f, 100.f});
    auto& zoom = view.Object().Add<UIScrollZoomAndPan>();
    Step();
    const float unzoomed = view.MaxOffset();
    // Input events carry screen positions, so the middle of the view is converted from canvas
    // units.
    const Vec2 over = Ui::Current().CanvasToScreen({300.f, 300.f});
    Send(MouseMoveEvent{over});

    Wheel(2.f);
    // Each step adds 0.2 here, so two steps give 1.4.
    EXPECT_FLOAT_EQ(zoom.TargetScale().x, 1.4f);
    EXPECT_EQ(view.Offset(), 0.f) << "the wheel no longer scrolls";
    Run(1.f);
    EXPECT_NEAR(view.Content().LocalScale().y, 1.4f, 0.002f);
    // The content is as tall as the view plus the range it can scroll. A range of 270, for
    // example, means 870 of content, and zoomed that leaves 870 * 1.4 - 600 = 618.
    EXPECT_NEAR(view.MaxOffset(), (unzoomed + 600.f) * 1.4f - 600.f, 1.f);

    // Far more steps than the range needs, once in each direction, to reach both limits.
    for (const auto& [steps, limit] : {std::pair{40.f, 3.f}, std::pair{-40.f, 0.5f}}) {
        Wheel(steps);
        EXPECT_EQ(zoom.TargetScale(), (Vec2{limit, limit}));
    }
    // From the lower limit of 0.5 five steps lead to 1.5, which makes the content taller than the
    // view again. Without that the drag below would have nothing to scroll.
    Wheel(5.f);
    Run(1.f);
    // A drag up the view still scrolls its content.
    Input::Current().Push(MouseMoveEvent{over});
    Send(MouseButtonEvent{MouseButton::Left, true});
    // Six small moves make 180 pixels in all. The check asks for more than 100, so it doesn't
    // depend on the exact distance scrolled.
    for (int step = 1; step <= 6; ++step)
        Send(MouseMoveEvent{over - Vec2{0.f, 30.f * static_cast<float>(step)}});
    Send(MouseButtonEvent{MouseButton::Left, false});
    EXPECT_GT(view.Offset(), 100.f);
}

TEST_F(UiExtensions, AScrolledTextureRepeatsAcrossItsBoxAndStandsStillWhileTheGameIsPaused) {
    using Tile = RawImage::Tile;
    // Flattens each tile into a pair: the area it covers in a box of 100 by 50, and the part of
    // the texture shown there, from 0 to 1 on each axis.
    const auto tiles = [](Vec2 offset, Vec2 size) {
        std::vector<std::pair<Rect, Rect>> found;
        for (const Tile& tile : RawImage::Tiles({100.f, 50.f}, offset, size))
            found.emplace_back(tile.Area, tile.Part);
        return found;
    };
    using testing::ElementsAre;
    using testing::Pair;
    EXPECT_THAT(tiles({0.f, 0.f}, {1.f, 1.f}), ElementsAre(Pair(Rect{{0, 0}, {100, 50}}, Rect{{0, 0}, {1, 1}})));
    // A quarter before the edge: the last quarter of the texture, then its first three.
    EXPECT_THAT(tiles({2.75f, 0.f}, {1.f, 1.f}), ElementsAre(Pair(Rect{{0, 0}, {25, 50}}, Rect{{0.75f, 0}, {1, 1}}),
                                                             Pair(Rect{{25, 0}, {100, 50}}, Rect{{0, 0}, {0.75f, 1}})));
    // An offset of -0.5 comes round to 0.5, so each column starts with the texture's second half
    // and changes to the first at y = 25. A size of 2 puts two repeats side by side, each 50 wide.
    EXPECT_THAT(tiles({0.f, -0.5f}, {2.f, 1.f}), ElementsAre(Pair(Rect{{0, 0}, {50, 25}}, Rect{{0, 0.5f}, {1, 1}}),
                                                             Pair(Rect{{50, 0}, {100, 25}}, Rect{{0, 0.5f}, {1, 1}}),
                                                             Pair(Rect{{0, 25}, {50, 50}}, Rect{{0, 0}, {1, 0.5f}}),
                                                             Pair(Rect{{50, 25}, {100, 50}}, Rect{{0, 0}, {1, 0.5f}})));
    // A size of zero gives no tiles at all, where dividing the box by it would fail.
    EXPECT_THAT(tiles({0.f, 0.f}, {0.f, 1.f}), testing::IsEmpty());

    auto& image = ui::AddBox(*Canvas).Object().Add<RawImage>();
    // The vector is the change of the offset per second. After one second x is at 0.5, and y has
    // gone from 0 to -0.2, which is kept as 0.8.
    image.Object().Add<UIGradientScroller>(Vec2{0.5f, -0.2f});
    Step();
    Run(1.f);
    EXPECT_NEAR(image.UvOffset.x, 0.5f, 0.02f);
    EXPECT_NEAR(image.UvOffset.y, 0.8f, 0.01f);
    // Past a whole repeat it comes round instead of growing.
    Run(2.5f);
    // 3.5 seconds at 0.5 make 1.75, of which 0.75 is left after the whole repeat.
    EXPECT_NEAR(image.UvOffset.x, 0.75f, 0.02f);
    EXPECT_EQ(image.UvSize, (Vec2{1.f, 1.f}));
    Time::SetScale(0.f);
    const Vec2 paused = image.UvOffset;
    Run(1.f);
    EXPECT_EQ(image.UvOffset, paused);
    // The time scale is global, so it is set back to normal before the test ends.
    Time::SetScale(1.f);
}

} // namespace
} // namespace velmora
