/*
 * Drives the camera's pan and zoom handler with simulated input and compares the resulting view
 * with figures worked out by hand. A test fixes the window's aspect, pushes wheel, mouse, touch or
 * gamepad events, lets frames pass, and then reads the main camera and the handler's target zoom.
 * Zoom multiplies the half height that the framing component writes to the camera, so a smaller
 * zoom is a closer view. The target zoom and the events change within a frame, while the view
 * needs time to arrive, so checks of a resting view wait for Settle.
 */
#include "core/camera/camera_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/build.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using Framing = VcamAutoOrthoSizeHandler::FramingMode;

// At this height the listed aspects give whole pixel widths: 1440, 1728, 1920, 2340 and 2520.
constexpr float kHeightPixels = 1080.f;

class PanZoom : public GameTest {
protected:
    // With the settings these cases were worked out for, not the game's tuning.
    static VcamPanZoomHandler& MakeRig() {
        // The manager is asked for first, because the next line dereferences the handler's
        // instance.
        CameraManager::Instance();
        VcamPanZoomHandler& handler = *VcamPanZoomHandler::Instance();
        handler.PanZoom = {};
        // The default framing fits the width. The bounds test depends on this when it expects a
        // half width of 13.7 times the zoom at each aspect.
        handler.Object().Get<VcamAutoOrthoSizeHandler>()->Framing = {};
        return handler;
    }

    // Keeps the height at 1080 and rounds the width to whole pixels, so 21:9 becomes 2520 x 1080.
    static void SetAspect(float aspect) {
        Window::Current().Resize(
            {static_cast<int>(std::lround(kHeightPixels * aspect)), static_cast<int>(kHeightPixels)});
    }

    static Camera& View() { return Camera::Main(); }
    static VcamAutoOrthoSizeHandler& Fit() {
        return *VcamPanZoomHandler::Instance()->Object().Get<VcamAutoOrthoSizeHandler>();
    }

    void Push(InputEvent event) { Input::Current().Push(std::move(event)); }
    void Settle() { Run(2.f); }

    // Where a screen point shows the world, once the view has settled.
    Vec2 WorldAt(Vec2 screen) const { return View().ScreenToWorld(screen); }

    // Initialised after the GameTest base and before the test body, so a test starts with the rig
    // built and its settings back at their defaults.
    VcamPanZoomHandler& Handler = MakeRig();
};

struct Aspect {
    const char* Name;
    float Value;
};

const std::vector<Aspect> kAspects{
    {"4:3", 4.f / 3.f}, {"16:10", 1.6f}, {"16:9", 16.f / 9.f}, {"19.5:9", 19.5f / 9.f}, {"21:9", 21.f / 9.f}};
// The nearest zoom, the start and the farthest zoom. The outer two are the limits that the wheel
// test runs into.
const std::vector<float> kZooms{0.5f, 1.f, 1.5f};

TEST_F(PanZoom, FramingShowsTheTargetWidthOrHeightAtEveryAspectAndZoom) {
    VcamAutoOrthoSizeHandler& fit = Fit();
    for (const Aspect& aspect : kAspects) {
        for (const float zoom : kZooms) {
            SCOPED_TRACE(fmt::format("{} at zoom {}", aspect.Name, zoom));
            SetAspect(aspect.Value);
            // Taken from the rounded pixel size rather than the nominal ratio, since the window's
            // real shape decides the fit.
            const float exact = static_cast<float>(std::lround(kHeightPixels * aspect.Value)) / kHeightPixels;
            fit.SetZoom(zoom);

            fit.Framing.Mode = Framing::MatchWorldWidth;
            fit.ApplyFraming();
            // OrthoSize is half the visible height, hence the 0.5: the width divided by the aspect
            // gives the whole height.
            EXPECT_NEAR(View().OrthoSize, 27.4f / exact * 0.5f * zoom, 1e-4f);
            EXPECT_NEAR(fit.GetVisibleWorldSize().x, 27.4f * zoom, 1e-3f);

            fit.Framing.Mode = Framing::MatchWorldHeight;
            // Only Mode differs from the fit just made, while aspect and zoom are the same. The
            // zoom is moved off and back so that ApplyFraming does not treat the view as
            // unchanged.
            fit.SetZoom(zoom + 0.01f);
            fit.SetZoom(zoom);
            fit.ApplyFraming();
            EXPECT_NEAR(fit.GetVisibleWorldSize().y, 15.4f * zoom, 1e-3f);

            // As wide as the target, but never less than the height: narrow screens show more floor above and below.
            fit.Framing.Mode = Framing::HybridKeepWidthWithMinHeight;
            fit.SetZoom(zoom + 0.01f);
            fit.SetZoom(zoom);
            fit.ApplyFraming();
            // At zoom 1, 4:3 needs a half height of 10.275 to show the full width, which is above
            // 7.7, so the width decides. At 21:9 the width needs only about 5.87, so the minimum
            // of 7.7 takes over. The zoom scales whichever one wins.
            EXPECT_NEAR(View().OrthoSize, std::max(27.4f / exact * 0.5f, 7.7f) * zoom, 1e-4f);
        }
    }

    // The 16:9 case in full: 7.70625 at zoom 1, and at 1.5 a view of 41.1 x 23.11875.
    fit.Framing.Mode = Framing::MatchWorldWidth;
    SetAspect(16.f / 9.f);
    fit.SetZoom(1.f);
    fit.ApplyFraming();
    EXPECT_FLOAT_EQ(View().OrthoSize, 7.70625f);
    fit.SetZoom(1.5f);
    fit.ApplyFraming();
    EXPECT_FLOAT_EQ(View().OrthoSize, 11.559375f);
    EXPECT_NEAR(fit.GetVisibleWorldSize().x, 41.1f, 1e-4f);
    EXPECT_NEAR(fit.GetVisibleWorldSize().y, 23.11875f, 1e-4f);

    // Nothing changed, so nothing is written; a new shape is fitted at once.
    View().OrthoSize = 3.f;
    fit.ApplyFraming();
    EXPECT_EQ(View().OrthoSize, 3.f);
    SetAspect(21.f / 9.f);
    fit.ApplyFraming();
    // The zoom is still 1.5 here, so the half height is about 5.871 * 1.5 = 8.807.
    EXPECT_NEAR(View().OrthoSize, 27.4f / (2520.f / 1080.f) * 0.5f * 1.5f, 1e-4f);

    fit.Framing.ClampOrthoSize = true;
    fit.Framing.MaxOrthoSize = 6.f;
    // Without the clamp, zoom 1.4 would give about 8.22. The maximum of 6 applies after the zoom,
    // not before it.
    fit.SetZoom(1.4f);
    fit.ApplyFraming();
    EXPECT_EQ(View().OrthoSize, 6.f);
}

TEST_F(PanZoom, TheViewStaysInsideTheBoundsAndIsCentredWhereItIsTooBig) {
    for (const Aspect& aspect : kAspects) {
        for (const float zoom : kZooms) {
            SCOPED_TRACE(fmt::format("{} at zoom {}", aspect.Name, zoom));
            SetAspect(aspect.Value);
            Handler.SetTargetZoom(zoom);
            Settle();
            for (const Vec2 direction : {Vec2{1.f, 1.f}, Vec2{-1.f, -1.f}}) {
                // Far beyond the bounds in both axes, so the clamp alone decides where the view
                // stops.
                Handler.Pan(direction * 1000.f);
                Settle();
                // The fit leaves changes under 0.001 of the half height unwritten, so the width may miss by its aspect.
                const Vec2 half = Handler.GetVisibleHalfExtents();
                EXPECT_NEAR(half.x, 13.7f * zoom, 0.001f * aspect.Value);
                // 25 and 15 are half the bounds; a view taller than them is centred.
                const float roomY = 15.f - half.y;
                // The width always leaves room: even at zoom 1.5 the half width is 20.55, so the
                // centre can still move 4.45 either way.
                EXPECT_NEAR(View().Position.x, direction.x * (25.f - half.x), 1e-3f);
                // Among these cases only 4:3 at zoom 1.5 is too tall. Its half height is 10.275 *
                // 1.5 = 15.4125 against 15, so y stays at 0 whichever way it is pushed. At 16:9
                // and zoom 1 the centre stops 15 - 7.70625 = 7.29375 from the middle.
                EXPECT_NEAR(View().Position.y, roomY <= 0.f ? 0.f : direction.y * roomY, 1e-3f);
                const Rect seen = View().VisibleRect();
                if (roomY > 0.f) {
                    EXPECT_GE(seen.min.y, -15.001f);
                    EXPECT_LE(seen.max.y, 15.001f);
                }
                EXPECT_GE(seen.min.x, -25.001f);
                EXPECT_LE(seen.max.x, 25.001f);
            }
        }
    }
}

TEST_F(PanZoom, TheWheelStepsTheZoomWithinItsLimitsTowardThePointer) {
    SetAspect(16.f / 9.f);
    struct Turn {
        float Wheel;
        float Zoom;
    };
    // 120 is one notch of a platform that counts in 120ths; up to 10 the value is the notches themselves.
    for (const Turn& turn : std::vector<Turn>{
             {120.f, 0.85f}, {1.f, 0.85f}, {-1.f, 1.15f}, {10.f, 0.5f}, {-240.f, 1.3f}, {0.00005f, 1.f}}) {
        Handler.SetTargetZoom(1.f);
        std::vector<float> zoomed;
        // Subscribed after the reset to 1, so only the wheel's change can be recorded. It is
        // declared after the vector it captures by reference and is therefore destroyed before it.
        const Subscription listening = Handler.OnZoomed.Subscribe([&](float change) { zoomed.push_back(change); });
        Push(WheelEvent{{0.f, turn.Wheel}});
        Step();
        EXPECT_NEAR(Handler.TargetZoom(), turn.Zoom, 1e-5f) << turn.Wheel;
        EXPECT_EQ(zoomed.size(), turn.Zoom == 1.f ? 0u : 1u) << turn.Wheel;
    }

    // From 1.4, asking for 2 stores 1.5 and reports 0.1; at 1.5 asking for more changes nothing.
    Handler.SetTargetZoom(1.4f);
    std::vector<float> zoomed;
    const Subscription listening = Handler.OnZoomed.Subscribe([&](float change) { zoomed.push_back(change); });
    Handler.AddZoom(0.6f);
    Handler.AddZoom(0.6f);
    ASSERT_THAT(zoomed, ElementsAre(testing::FloatNear(0.1f, 1e-6f)));
    EXPECT_TRUE(Handler.IsAtMaxZoom());

    Handler.SetTargetZoom(1.f);
    Settle();
    // Well off the centre at 960, 540. A zoom about the middle of the screen would shift the world
    // under this point and fail the distance check below.
    const Vec2 pointer{1500.f, 300.f};
    Push(MouseMoveEvent{pointer});
    Step();
    const Vec2 under = WorldAt(pointer);
    Push(WheelEvent{{0.f, 2.f}});
    Settle();
    EXPECT_NEAR(Handler.TargetZoom(), 0.7f, 1e-5f);
    EXPECT_NEAR(Distance(WorldAt(pointer), under), 0.f, 3e-3f);

    // A state that switches zoom off leaves the wheel and the gamepad's triggers without effect.
    Handler.EnableZoom = false;
    // Both inputs zoom out, and from 0.7 there is room to do so, so an unchanged target shows that
    // they were ignored and not merely stopped at a limit.
    Push(WheelEvent{{0.f, -3.f}});
    Push(PadButtonEvent{PadButton::LeftShoulder, true});
    Run(0.5f);
    Push(PadButtonEvent{PadButton::LeftShoulder, false});
    Step();
    EXPECT_NEAR(Handler.TargetZoom(), 0.7f, 1e-5f);
}

// Positions and spreads are in screen pixels, and a spread is the distance between the two
// fingers.
struct Pinch {
    const char* Name;
    float Aspect;
    Vec2 FromMiddle;
    Vec2 ToMiddle;
    float FromSpread;
    float ToSpread;
    bool ZoomOn = true;
};

TEST_F(PanZoom, APinchKeepsTheWorldUnderTheFingersMidpoint) {
    for (const Pinch& pinch :
         std::vector<Pinch>{{"spread in place", 16.f / 9.f, {960, 540}, {960, 540}, 200, 380},
                            {"spread off centre", 4.f / 3.f, {300, 800}, {300, 800}, 200, 350},
                            {"close while dragging", 21.f / 9.f, {1200, 500}, {1000, 650}, 500, 350},
                            {"drag only", 16.f / 10.f, {900, 500}, {700, 400}, 300, 300},
                            {"zoom off", 19.5f / 9.f, {900, 500}, {1100, 600}, 300, 200, false}}) {
        SCOPED_TRACE(pinch.Name);
        SetAspect(pinch.Aspect);
        // The previous case left the view panned, so each one starts again from the origin at zoom
        // 1.
        Handler.MoveTo({});
        Handler.SetTargetZoom(1.f);
        Handler.EnableZoom = pinch.ZoomOn;
        Settle();
        const Vec2 under = WorldAt(pinch.FromMiddle);
        // The changes are summed because a pinch may report one in each frame. The sum must equal
        // the whole change: spreading from 200 to 380 ends at about 0.526, a total of about
        // -0.474.
        float zoomChange = 0.f;
        const Subscription listening = Handler.OnZoomed.Subscribe([&](float change) { zoomChange += change; });

        // Puts both fingers on a horizontal line at fraction t of the gesture, half the spread to
        // either side of the midpoint, so midpoint and spread change independently.
        const auto place = [&](TouchPhase phase, float t) {
            const Vec2 middle = pinch.FromMiddle + (pinch.ToMiddle - pinch.FromMiddle) * t;
            const Vec2 reach{(pinch.FromSpread + (pinch.ToSpread - pinch.FromSpread) * t) / 2.f, 0.f};
            Push(TouchEvent{0, phase, middle - reach});
            Push(TouchEvent{1, phase, middle + reach});
        };
        place(TouchPhase::Began, 0.f);
        // The fingers rest at their starting places before they move, so the pinch begins from the
        // spread and midpoint that the expected values use.
        Step(2);
        constexpr int kFrames = 12;
        for (int frame = 1; frame <= kFrames; ++frame) {
            place(TouchPhase::Moved, static_cast<float>(frame) / kFrames);
            Step();
        }
        // The fingers lift where the last move left them, so the release adds no motion of its
        // own.
        place(TouchPhase::Ended, 1.f);
        Settle();

        // The zoom follows the ratio of the spreads: 500 closing to 350 gives about 1.43. The
        // ratios used with zoom on lie between 0.5 and 1.5, so no limit interferes.
        const float zoom = pinch.ZoomOn ? pinch.FromSpread / pinch.ToSpread : 1.f;
        EXPECT_NEAR(Handler.TargetZoom(), zoom, 1e-4f);
        EXPECT_NEAR(zoomChange, zoom - 1.f, 1e-4f);
        // This also holds with zoom off, where the pinch still pans the floor along with the
        // midpoint.
        EXPECT_NEAR(Distance(WorldAt(pinch.ToMiddle), under), 0.f, 2e-3f);
    }
}

TEST_F(PanZoom, AMouseDragGrabsTheFloorButOneFingerDoesNot) {
    SetAspect(16.f / 9.f);
    Handler.SetTargetZoom(1.f);
    Settle();
    const auto drag = [&](Vec2 from, Vec2 to) {
        // The pointer reaches the start and a frame passes before the button goes down, so the
        // jump there is not part of the drag.
        Push(MouseMoveEvent{from});
        Step();
        Push(MouseButtonEvent{MouseButton::Left, true});
        Step();
        for (int frame = 1; frame <= 6; ++frame) {
            Push(MouseMoveEvent{from + (to - from) * (static_cast<float>(frame) / 6.f)});
            Step();
        }
        Push(MouseButtonEvent{MouseButton::Left, false});
        Settle();
    };
    std::vector<Vec2> panned;
    const Subscription listening = Handler.OnPanned.Subscribe([&](Vec2 delta) { panned.push_back(delta); });

    const Vec2 under = WorldAt({500, 500});
    drag({500, 500}, {800, 350});
    // The floor follows the pointer, so the view goes the opposite way: 300 pixels right and 150
    // up move it about 4.28 left and 2.14 down at 27.4 / 1920 units a pixel.
    EXPECT_NEAR(Distance(WorldAt({800, 350}), under), 0.f, 1e-3f);
    // One event for each frame in which the pointer moved; pressing and releasing add none.
    EXPECT_EQ(panned.size(), 6u);

    // Three attempts follow that must not move the view: a drag with gestures blocked, a drag with
    // pan off and a single finger. Each switch is restored before the next attempt, so only one
    // cause is at work at a time.
    const Vec2 before = View().Position;
    Handler.SetBlockGestureInput(true);
    drag({800, 350}, {200, 200});
    Handler.SetBlockGestureInput(false);
    Handler.EnablePan = false;
    drag({800, 350}, {200, 200});
    Handler.EnablePan = true;
    Push(TouchEvent{0, TouchPhase::Began, {500, 500}});
    Step();
    for (int frame = 1; frame <= 6; ++frame) {
        Push(TouchEvent{0, TouchPhase::Moved, {500.f + 50.f * frame, 500}});
        Step();
    }
    Push(TouchEvent{0, TouchPhase::Ended, {800, 500}});
    Settle();
    EXPECT_EQ(View().Position, before);
    EXPECT_EQ(panned.size(), 6u);
}

TEST_F(PanZoom, AWheelOrADragBegunOverAPanelLeavesTheFloorWhereItIs) {
    SetAspect(16.f / 9.f);
    Handler.SetTargetZoom(1.f);
    Settle();
    ui::Canvas& canvas = ui::Canvas::Create("Canvas");
    ui::Box& panel = ui::Box::Of(ui::AddPanel(canvas).Object());
    panel.Place(ui::kTopLeft, {}, {600.f, 600.f});
    // The panel is placed in canvas units while the pointer works in screen pixels, so its centre
    // has to be converted.
    const Vec2 onPanel = Ui::Current().CanvasToScreen(panel.CanvasBounds().Center());
    const Vec2 onFloor{1500.f, 800.f};
    std::vector<Vec2> panned;
    const Subscription listening = Handler.OnPanned.Subscribe([&](Vec2 delta) { panned.push_back(delta); });

    Push(MouseMoveEvent{onPanel});
    Step();
    Push(WheelEvent{{0.f, 2.f}});
    Step();
    EXPECT_FLOAT_EQ(Handler.TargetZoom(), 1.f);
    // Where the button goes down decides who owns the drag. Leaving the panel with the button held
    // must not hand it to the floor.
    Push(MouseButtonEvent{MouseButton::Left, true});
    Step();
    Push(MouseMoveEvent{onFloor});
    Step();
    Push(MouseButtonEvent{MouseButton::Left, false});
    Step();
    EXPECT_TRUE(panned.empty());

    // Beside the panel both reach the floor.
    Push(WheelEvent{{0.f, 2.f}});
    Step();
    EXPECT_NEAR(Handler.TargetZoom(), 0.7f, 1e-5f);
    Push(MouseButtonEvent{MouseButton::Left, true});
    Step();
    Push(MouseMoveEvent{onFloor - Vec2{200.f, 0.f}});
    Step();
    EXPECT_EQ(panned.size(), 1u);
    Push(MouseButtonEvent{MouseButton::Left, false});
    Step();
}

TEST_F(PanZoom, TheGamepadZoomsWithItsLeftTriggersAndPansAgainstTheScreenEdge) {
    SetAspect(16.f / 9.f);
    const Vec2 screen = View().ScreenSize();
    Handler.SetTargetZoom(1.f);
    Settle();

    Push(PadButtonEvent{PadButton::LeftTrigger, true});
    Run(0.5f);
    Push(PadButtonEvent{PadButton::LeftTrigger, false});
    Step();
    // Held for half a second at 4 notches a second of 0.15 each, the trigger takes off 0.3. The
    // tolerance covers a frame more or less, worth about 0.01 at 60 frames a second.
    EXPECT_NEAR(Handler.TargetZoom(), 1.f - 0.5f * 4.f * 0.15f, 0.02f);
    Push(PadButtonEvent{PadButton::LeftShoulder, true});
    Run(2.f);
    Push(PadButtonEvent{PadButton::LeftShoulder, false});
    Step();
    EXPECT_TRUE(Handler.IsAtMaxZoom());
    // Back from the farthest zoom, where the view has only 4.45 of room sideways and about 3.44 up
    // and down.
    Handler.SetTargetZoom(1.f);
    Settle();

    // Inside the screen the stick only steers the cursor; at the right edge, pushed on, it moves the view right.
    Input::Current().SteerPointer(screen / 2.f);
    Push(PadStickEvent{PadStick::Left, {1.f, 0.f}});
    Run(0.5f);
    EXPECT_EQ(View().Position, Vec2{});
    // The stick was never released, so it is still pushed right. Moving the cursor to the edge is
    // all that turns steering into panning.
    Input::Current().SteerPointer({screen.x - 5.f, screen.y / 2.f});
    Run(0.5f);
    EXPECT_GT(View().Position.x, 1.f);
    EXPECT_EQ(View().Position.y, 0.f);
    // At the bottom edge pushing down moves the view down, the world's y pointing up.
    Input::Current().SteerPointer({screen.x / 2.f, screen.y - 5.f});
    Push(PadStickEvent{PadStick::Left, {0.f, -1.f}});
    Run(0.5f);
    EXPECT_LT(View().Position.y, -1.f);
    Push(PadStickEvent{PadStick::Left, {}});
}

TEST_F(PanZoom, EdgePanMovesTowardTheNearEdgeExceptAtTheFarthestZoomOrWithPanOff) {
    SetAspect(16.f / 9.f);
    const Vec2 screen = View().ScreenSize();
    Handler.SetTargetZoom(1.f);
    Settle();
    EXPECT_FALSE(Handler.EdgePanTowards(screen / 2.f));
    // Screen y grows downward and world y upward, so the bottom right corner moves the view toward
    // positive x and negative y.
    EXPECT_TRUE(Handler.EdgePanTowards({screen.x - 1.f, screen.y - 1.f}));
    Settle();
    EXPECT_GT(View().Position.x, 0.f);
    EXPECT_LT(View().Position.y, 0.f);
    EXPECT_TRUE(Handler.EdgePanTowards({1.f, 1.f}));

    Handler.EnablePan = false;
    EXPECT_FALSE(Handler.EdgePanTowards({1.f, 1.f}));
    Handler.EnablePan = true;
    Handler.SetTargetZoom(1.5f);
    // Asked without letting the view settle, so the refusal follows the target zoom and not the
    // size currently shown.
    EXPECT_FALSE(Handler.EdgePanTowards({1.f, 1.f}));
}

TEST_F(PanZoom, ResetReturnsToTheStartAtTheFarthestZoomAtOnceAndSilently) {
    SetAspect(16.f / 9.f);
    Handler.SetTargetZoom(0.6f);
    Handler.Pan({8.f, -5.f});
    // Two fingers 200 pixels apart start a pinch before the reset, which then has a gesture in
    // progress to drop.
    Push(TouchEvent{0, TouchPhase::Began, {100, 100}});
    Push(TouchEvent{1, TouchPhase::Began, {300, 100}});
    Settle();
    int events = 0;
    const Subscription panned = Handler.OnPanned.Subscribe([&] { ++events; });
    const Subscription zoomed = Handler.OnZoomed.Subscribe([&] { ++events; });

    Handler.ResetPanAndZoomToDefault();
    // No frame runs between the reset and these checks, so it must write the camera directly
    // instead of easing toward the target.
    EXPECT_EQ(View().Position, Vec2{});
    EXPECT_FLOAT_EQ(View().OrthoSize, 11.559375f);
    EXPECT_EQ(Handler.TargetZoom(), 1.5f);
    // The pinch in progress was forgotten, so the fingers' next move starts a fresh one.
    Push(TouchEvent{1, TouchPhase::Moved, {400, 100}});
    Step();
    // Had the old spread of 200 been kept, the move to 300 would have asked for zoom 1.5 * 200 /
    // 300 = 1 and raised an event.
    EXPECT_EQ(events, 0);
    Push(TouchEvent{0, TouchPhase::Ended, {100, 100}});
    Push(TouchEvent{1, TouchPhase::Ended, {400, 100}});
    Step(2);
}

} // namespace
} // namespace velmora
