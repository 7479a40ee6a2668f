/*
 * Drives the UI through a running game and checks what a player would meet. Events are queued on
 * the input, frames are run, and then the tests read boxes, recorded control events and press
 * targets, so a reading from before the frame is stale. Two spaces meet here: boxes are measured
 * in canvas units, while events and press targets are in window pixels, and the UI converts
 * between them. The tests lay out boxes, move the pointer, the focus and fingers, open lists and
 * dialogs, and look for texts that overflow or collide.
 */
#include "engine/data/data_node.hpp"
#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/text/world_text.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/pan_zoom_view.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using Trace = std::vector<std::string>;

// Starts each test with a 1280 by 720 window, which makes a canvas of 1920 by 1080 at a scale of
// 2/3, and with a canvas object of its own. A distance of 100 pixels sent as an event is thus 150
// units on a box.
class UiTest : public GameTest {
protected:
    UiTest() {
        Window::Current().Resize({1280, 720});
        Ui::Current().SoundPlayer = [this](std::string_view name) { Sounds.emplace_back(name); };
        Canvas = &ui::Canvas::Create("Canvas");
    }

    // Reads the box as it is laid out now, so a box that has just been added, moved or scrolled
    // needs a frame before its point is worth pressing.
    static Vec2 At(const ui::Box& box) { return Ui::Current().CanvasToScreen(box.CanvasBounds().Center()); }
    static Vec2 At(const Component& part) { return At(Box(part)); }
    static ui::Box& Box(const Component& part) { return ui::Box::Of(part.Object()); }
    static Rect Bounds(const Component& part) { return Box(part).CanvasBounds(); }

    // Push queues the event, and the frames run here bring it to the controls. The call returns
    // after them, so the effect can be checked in the next line.
    void Send(InputEvent event, int frames = 1) {
        Input::Current().Push(std::move(event));
        Step(frames);
    }
    void Move(Vec2 point) { Send(MouseMoveEvent{point}); }
    // The move is queued ahead of the button, so both arrive in one frame and a control not yet
    // under the pointer hears its hover before its down.
    void Press(Vec2 point) {
        Input::Current().Push(MouseMoveEvent{point});
        Send(MouseButtonEvent{MouseButton::Left, true});
    }
    void Release() { Send(MouseButtonEvent{MouseButton::Left, false}); }
    void Click(Vec2 point) {
        Press(point);
        Release();
    }
    // Down and up are queued for the same frame, and two frames are run. A test that needs to hold
    // a key has to send the events itself.
    void Stroke(Key key) {
        Input::Current().Push(KeyEvent{key, true});
        Send(KeyEvent{key, false}, 2);
    }

    // Records a control's events in the order they come.
    static void Record(ui::Control& control, Trace& trace) {
        // The listeners keep a reference to the trace, so it has to outlive the last event the
        // control sends.
        control.Listen(control.OnHover, [&trace] { trace.push_back("hover"); });
        control.Listen(control.OnLeave, [&trace] { trace.push_back("leave"); });
        control.Listen(control.OnDown, [&trace] { trace.push_back("down"); });
        control.Listen(control.OnUp, [&trace] { trace.push_back("up"); });
        control.Listen(control.OnClick, [&trace] { trace.push_back("click"); });
    }

    static std::optional<PressTarget> Target(std::string_view id) { return PressTargets::Current().Find(id); }

    ui::Canvas* Canvas;
    Trace Sounds;
};

TEST_F(UiTest, ABadThemeIsNamedByItsField) {
    // Gives the error's text, or an empty string when the theme reads without one. The empty
    // string holds no field name, so a theme wrongly accepted fails the check too.
    const auto problem = [](std::string_view json) {
        try {
            DataNode::Parse(json, "data/theme.json", DataDialect::Content).As<ui::Theme>();
        } catch (const DataError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // Two fields without braces around them, put in as an argument, so their own braces stay
    // single while those of the format string are doubled.
    constexpr std::string_view kPalette = R"("Palette": {"ink": "#1a0d1f"}, "Text": {"body": {"Size": 30}})";
    EXPECT_THAT(problem(fmt::format(R"({{{}, "Skins": {{"panel": {{"Art": "ui/nowhere"}}}}}})", kPalette)),
                testing::HasSubstr("Skins.panel.Art"));
    EXPECT_THAT(
        problem(fmt::format(R"({{{}, "Skins": {{"panel": {{"Art": "ui/panel", "Text": "loud"}}}}}})", kPalette)),
        testing::HasSubstr("Skins.panel.Text"));
    EXPECT_THAT(
        problem(R"({"Palette": {"ink": "#1a0d1f"}, "Text": {"body": {"Size": 30, "Fill": "mauve"}}, "Skins": {}})"),
        testing::HasSubstr("Text.body.Fill"));
    EXPECT_THAT(problem(fmt::format(R"({{{}, "Skins": {{}}, "Sounds": {{"press": "ui.kazoo"}}}})", kPalette)),
                testing::HasSubstr("Sounds.press"));
    // The theme that ships reads cleanly, with every drawing and sound it names.
    EXPECT_EQ(ui::Theme::Current().Sound("press"), "ui.click");
    EXPECT_TRUE(ui::Theme::Current().GetSkin("button.primary").Art);
}

// The scale is the smaller of the window's ratios to 1920 by 1080, so the canvas never gets less
// than that on either axis. For 1024 by 768 the ratios are 0.533 and 0.711; the width decides, and
// 768 / 0.533 gives a height of 1440.
TEST_F(UiTest, TheCanvasKeepsTheReferenceInsideEveryWindowShape) {
    struct Case {
        Vec2Int Window;
        Vec2 Canvas;
    };
    for (const auto& [window, canvas] : {Case{{1280, 720}, {1920, 1080}}, Case{{1024, 768}, {1920, 1440}},
                                         Case{{2400, 1080}, {2400, 1080}}, Case{{3840, 1600}, {2592, 1080}}}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        Window::Current().Resize(window);
        EXPECT_EQ(Ui::Current().CanvasSize(), canvas);
    }
}

TEST_F(UiTest, AnchorsPivotsAndMarginsPlaceBoxesAtEveryWindowSize) {
    ui::Box& corner = ui::AddBox(*Canvas).Place(ui::kTopRight, {-40.f, 30.f}, {200.f, 80.f});
    ui::Box& bar = ui::AddBox(*Canvas).Stretch({10.f, 0.f, 30.f, 0.f}).SetAnchors(ui::kBottomLeft, ui::kBottomRight);
    // Between two anchors the size is what is added to the distance between them: -40 leaves the
    // canvas width less 40. The pivot, the middle of the bottom edge, stands 10 left of the centre
    // and 20 above the bottom, so the bar runs from 10 to the width less 30.
    bar.SetPivot(ui::kBottom).SetSize({-40.f, 100.f}).SetPosition({-10.f, -20.f});
    ui::Box& inner = ui::AddBox(corner).Stretch(ui::Insets::All(10.f));
    ui::Box& centred = ui::AddBox(*Canvas).SetSize({300.f, 200.f});

    struct Case {
        Vec2Int Window;
        float Width;
        float Height;
    };
    for (const auto& [window, width, height] :
         {Case{{1280, 720}, 1920.f, 1080.f}, Case{{1024, 768}, 1920.f, 1440.f}, Case{{2400, 1080}, 2400.f, 1080.f}}) {
        SCOPED_TRACE(testing::Message() << window.x << "x" << window.y);
        Window::Current().Resize(window);
        // No frame is run in this loop, so the layout has to be brought up to date by hand before
        // bounds are read.
        Ui::Current().RefreshLayout();
        EXPECT_EQ(corner.CanvasBounds(), (Rect{{width - 240.f, 30.f}, {width - 40.f, 110.f}}));
        EXPECT_EQ(inner.CanvasBounds(), (Rect{{width - 230.f, 40.f}, {width - 50.f, 100.f}}));
        EXPECT_EQ(bar.CanvasBounds(), (Rect{{10.f, height - 120.f}, {width - 30.f, height - 20.f}}));
        EXPECT_EQ(centred.CanvasBounds(), Rect::FromCenter({width / 2.f, height / 2.f}, {300.f, 200.f}));
        // What the window shows is the canvas scaled, so the corner keeps its margin in window pixels too.
        EXPECT_NEAR(Ui::Current().CanvasToScreen(corner.CanvasBounds().max).x,
                    static_cast<float>(window.x) - 40.f * Ui::Current().Scale(), 1e-3f);
    }
}

TEST_F(UiTest, RowsColumnsAndGridsFitTheirContent) {
    ui::Layout& row = ui::AddRow(*Canvas, 10.f, ui::Insets::All(5.f));
    // Placed with no size, as a row takes its own from its children: the sum of widths, gaps and
    // padding across, and the tallest child's 60 plus 5 on both sides down.
    Box(row).Place(ui::kTopLeft, {}, {});
    for (const float width : {100.f, 50.f, 70.f})
        ui::AddBox(row).SetSize({width, 40.f});
    ui::Box& tall = ui::AddBox(row).SetSize({20.f, 60.f});

    ui::Layout& column = ui::AddColumn(*Canvas, 8.f);
    // Here the width stays at the 300 given and the height alone follows the content, so that
    // stretching across has a width to stretch to.
    Box(column).Place(ui::kTopLeft, {0.f, 200.f}, {300.f, 0.f}).FitContent(false, true);
    column.SetCrossAlign(ui::Align::Stretch);
    ui::Box& first = ui::AddBox(column).SetSize({10.f, 30.f});
    // A hidden child must cost neither its 500 nor a gap: the second box starts at 200 + 30 + 8 =
    // 238, and the column is 30 + 8 + 50 = 88 high.
    ui::Box& hidden = ui::AddBox(column).SetSize({10.f, 500.f});
    hidden.Object().SetActive(false);
    ui::Box& second = ui::AddBox(column).SetSize({10.f, 50.f});

    // A column count of 0 lets the grid's width decide how many cells go in a row. A fourth cell
    // would need 430 where there are 330.
    ui::Layout& grid = ui::AddGrid(*Canvas, {100.f, 50.f}, 0, 10.f);
    Box(grid).Place(ui::kTopLeft, {0.f, 400.f}, {330.f, 0.f}).FitContent(false, true);
    std::vector<ui::Box*> cells;
    for (int index = 0; index < 7; ++index)
        cells.push_back(&ui::AddBox(grid));

    Ui::Current().RefreshLayout();
    EXPECT_EQ(Box(row).CanvasBounds(), (Rect{{0.f, 0.f}, {5.f + 100 + 10 + 50 + 10 + 70 + 10 + 20 + 5, 70.f}}));
    EXPECT_EQ(tall.CanvasBounds(), (Rect{{255.f, 5.f}, {275.f, 65.f}}));
    EXPECT_EQ(first.CanvasBounds(), (Rect{{0.f, 200.f}, {300.f, 230.f}}));
    EXPECT_EQ(second.CanvasBounds(), (Rect{{0.f, 238.f}, {300.f, 288.f}}));
    EXPECT_EQ(Box(column).CanvasBounds().Height(), 88.f);
    // Three cells of 100 and two gaps fit in 330; seven cells make three rows.
    EXPECT_EQ(cells[3]->CanvasBounds().min, (Vec2{0.f, 460.f}));
    EXPECT_EQ(cells[6]->CanvasBounds().min, (Vec2{0.f, 520.f}));
    EXPECT_EQ(Box(grid).CanvasBounds().Height(), 170.f);

    // Showing the hidden child again pushes the second one down.
    hidden.Object().SetActive(true);
    Ui::Current().RefreshLayout();
    EXPECT_EQ(second.CanvasBounds().min.y, 746.f);
}

TEST_F(UiTest, ShrinkingChildrenGiveBackWhatARowLacksAndNeverTakeMoreThanTheyPrefer) {
    // A row of a fixed 100, a shrinking 200 and a shrinking 50 (each by its weight), and a growing 0, centred.
    struct Case {
        float width;
        float wide;
        float narrow;
        float grows;
        std::array<float, 4> lengths;
        float start;
    };
    // The lack is split by weight, not by size, and what a child at 0 cannot give passes to the
    // other. In the fifth case 350 must fit in 200: the two owe 75 each, the narrow one has just
    // 50, so the wide one gives 100. In the sixth 300 is lacking and 250 can be given, so the
    // fixed 100 hangs out of the 50 by 25 on both sides.
    const std::array cases{
        Case{500.f, 1.f, 0.f, 0.f, {100.f, 200.f, 50.f, 0.f}, 75.f},  // room to spare: nothing shrinks or stretches
        Case{500.f, 1.f, 0.f, 1.f, {100.f, 200.f, 50.f, 150.f}, 0.f}, // the growing one takes the spare room
        Case{250.f, 1.f, 0.f, 1.f, {100.f, 100.f, 50.f, 0.f}, 0.f},   // only the shrinking one gives
        Case{250.f, 1.f, 1.f, 0.f, {100.f, 150.f, 0.f, 0.f}, 0.f},    // both give the same
        Case{200.f, 1.f, 1.f, 0.f, {100.f, 100.f, 0.f, 0.f}, 0.f},    // what the narrow one lacks, the wide one gives
        Case{50.f, 1.f, 1.f, 0.f, {100.f, 0.f, 0.f, 0.f}, -25.f},     // the fixed one stays as it is
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.width << " wide, weights " << test.wide << " and " << test.narrow);
        ui::Layout& row = ui::AddRow(*Canvas, 0.f);
        // Fitting is switched off, as a row that takes the width of its content would have neither
        // spare room nor a lack.
        Box(row).Place(ui::kTopLeft, {}, {test.width, 40.f}).FitContent(false, false);
        row.SetMainAlign(ui::Align::Center);
        std::array<ui::Box*, 4> children{&ui::AddBox(row).SetSize({100.f, 40.f}),
                                         &ui::AddBox(row).SetSize({200.f, 40.f}).SetShrink(test.wide),
                                         &ui::AddBox(row).SetSize({50.f, 40.f}).SetShrink(test.narrow),
                                         &ui::AddBox(row).SetSize({0.f, 40.f}).SetGrow(test.grows)};
        Ui::Current().RefreshLayout();
        EXPECT_FLOAT_EQ(children[0]->CanvasBounds().min.x, test.start);
        for (std::size_t index = 0; index < children.size(); ++index)
            EXPECT_FLOAT_EQ(children[index]->CanvasBounds().Width(), test.lengths[index]) << "child " << index;
        row.Object().Destroy();
        Step();
    }
}

TEST_F(UiTest, APressAnswersInTheSameFrameAndClicksOnlyWhenReleasedInside) {
    ui::Button& button = ui::AddButton(*Canvas, "menu.play", "");
    Box(button).Place(ui::kCenter, {}, {300.f, 120.f});
    Trace trace;
    Record(button, trace);
    Step();

    Move(At(button));
    Press(At(button));
    EXPECT_THAT(trace, ElementsAre("hover", "down"));
    EXPECT_LT(button.Object().LocalScale().y, 1.f) << "no squash in the frame of the press";
    EXPECT_THAT(Sounds, testing::Contains("ui.click"));
    Release();
    EXPECT_THAT(trace, ElementsAre("hover", "down", "up", "click"));

    // Dragged off, the press is let go without a click; dragged back on, it clicks again.
    trace.clear();
    Press(At(button));
    Move(At(button) + Vec2{400.f, 0.f});
    Release();
    EXPECT_THAT(trace, ElementsAre("down", "leave", "up"));
    trace.clear();
    // The last release happened off the button, so this press has to enter it again and a hover
    // leads the trace.
    Press(At(button));
    Move(At(button) + Vec2{400.f, 0.f});
    Move(At(button));
    Release();
    EXPECT_THAT(trace, ElementsAre("hover", "down", "leave", "hover", "up", "click"));
    // A second is enough for the squash to play out, and the scale must end at exactly 1 and not
    // close to it.
    Run(1.f);
    EXPECT_EQ(button.Object().LocalScale(), (Vec2{1.f, 1.f}));

    // A disabled button hears nothing, but the floor beneath it still does not get the press.
    trace.clear();
    // A control that takes no input still takes the pointer; otherwise a press on a disabled
    // button would act on the game behind it.
    button.SetInteractable(false);
    Press(At(button));
    EXPECT_TRUE(Ui::Current().IsPointerOverUi());
    Release();
    EXPECT_TRUE(trace.empty());
}

// Stands for a game object that listens for presses on the floor. In its Update it asks whether
// the UI has the pointer, which works if the UI has settled the press before the components update
// in that frame. The list is held by reference and must outlive the probe.
class PointerProbe : public Component {
public:
    PointerProbe(SceneObject& object, std::vector<bool>& seen) : Component(object), _seen(seen) {}

    void Update() override {
        if (Input::Current().GetPointer().WentDown)
            _seen.push_back(Ui::Current().IsPointerOverUi());
    }

private:
    std::vector<bool>& _seen;
};

TEST_F(UiTest, TheFloorLearnsInTheFrameOfAPressWhetherTheUiTookIt) {
    ui::Image& panel = ui::AddPanel(*Canvas);
    Box(panel).Place(ui::kTopLeft, {}, {400.f, 400.f});
    ui::Label& label = ui::AddText(*Canvas, "just words");
    Box(label).Place(ui::kBottomRight, {}, {400.f, 100.f});
    std::vector<bool> seen;
    Scene::Create().Add<PointerProbe>(seen);
    Step();

    Press(At(panel));
    Release();
    // In canvas units this is (1500, 450), clear of the panel at the top left and of the label at
    // the bottom right.
    Press({1000.f, 300.f});
    // A press that began on the floor stays the floor's while it is dragged over the UI.
    Move(At(panel));
    EXPECT_FALSE(Ui::Current().IsPointerOverUi());
    Release();
    // Plain text does not stop the pointer.
    Press(At(label));
    Release();
    EXPECT_THAT(seen, ElementsAre(true, false, false));
    Move(At(panel));
    EXPECT_TRUE(Ui::Current().IsPointerOverUi());
}

// Presses go to the topmost thing at a point, and press targets tell scripts the same. The layers
// are added step by step: siblings that overlap, then a modal above them, then the modal hidden
// again.
TEST_F(UiTest, ModalsAndOverlapsDecideWhoTakesThePressAndWhatScriptsMayPress) {
    ui::Layout& column = ui::AddColumn(*Canvas, 20.f);
    Box(column).Place(ui::kCenter, {}, {});
    ui::Button& below = ui::AddButton(column, "test.below", "");
    ui::Button& disabled = ui::AddButton(column, "test.disabled", "");
    disabled.SetInteractable(false);
    ui::Button& hidden = ui::AddButton(column, "test.hidden", "");
    hidden.Object().SetActive(false);
    // A later sibling lies on top of an earlier one.
    ui::Button& covered = ui::AddButton(*Canvas, "test.covered", "");
    Box(covered).Place(ui::kTopLeft, {0.f, 0.f}, {300.f, 120.f});
    ui::Button& cover = ui::AddButton(*Canvas, "test.cover", "");
    Box(cover).Place(ui::kTopLeft, {0.f, 0.f}, {300.f, 120.f});
    Trace trace;
    Record(covered, trace);
    Step();

    // A disabled or covered button is listed but not pressable, whereas a hidden one is not listed
    // at all, hence the check for a missing target.
    EXPECT_TRUE(Target("test.below")->Pressable);
    EXPECT_FALSE(Target("test.disabled")->Pressable);
    EXPECT_FALSE(Target("test.hidden"));
    EXPECT_FALSE(Target("test.covered")->Pressable);
    EXPECT_TRUE(Target("test.cover")->Pressable);
    Click(At(cover));
    EXPECT_TRUE(trace.empty());

    ui::ModalParts modal = ui::AddModal(*Canvas, "Dialog", {700.f, 500.f});
    ui::Button& ok = ui::AddButton(modal.Frame, "dialog.ok", "");
    Box(ok).Place(ui::kBottom, {0.f, -60.f}, {300.f, 120.f});
    int outside = 0;
    Record(below, trace);
    modal.Layer.Listen(modal.Layer.OnOutsidePressed, [&outside] { ++outside; });
    Step();

    EXPECT_FALSE(Target("test.below")->Pressable);
    EXPECT_FALSE(Target("test.cover")->Pressable);
    EXPECT_TRUE(Target("dialog.ok")->Pressable);
    Move({5.f, 700.f});
    EXPECT_TRUE(Ui::Current().IsPointerOverUi()) << "the dim takes the pointer everywhere";
    Click({5.f, 700.f});
    EXPECT_EQ(outside, 1);
    // Hiding the layer is enough to give the controls beneath their presses back. That the trace
    // then starts at hover shows that the modal let nothing through to the button below.
    modal.Layer.Object().SetActive(false);
    Step();
    EXPECT_TRUE(Target("test.below")->Pressable);
    Click(At(below));
    EXPECT_THAT(trace, ElementsAre("hover", "down", "up", "click"));
}

TEST_F(UiTest, PressTargetsListWhatIsOnScreenWithItsText) {
    ui::Button& play = ui::AddButton(*Canvas, "menu.play", "");
    // The tags colour the label and are left out of the target's text, so a script can compare it
    // with the words the player reads.
    play.GetLabel().SetText("<color=#ff3c8e>Play</color>");
    ui::ScrollView& scroll = ui::AddScrollView(*Canvas);
    // Rows of 100 with gaps of 10 in a view 300 high: list.2 runs from 220 to 320 and has its
    // centre in view, while list.4 starts at 440.
    Box(scroll).Place(ui::kTopLeft, {0.f, 0.f}, {400.f, 300.f});
    ui::AddColumn(scroll, 10.f);
    for (int index = 0; index < 6; ++index)
        Box(ui::AddButton(scroll, fmt::format("list.{}", index), "")).SetSize({400.f, 100.f});
    Step();

    const auto found = Target("menu.play");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Text, "Play");
    EXPECT_EQ(found->Point, At(play));
    EXPECT_TRUE(Target("list.2"));
    EXPECT_FALSE(Target("list.4")) << "clipped out of its scroll view";
    // The end is at 6 * 100 + 5 * 10 - 300 = 350, which brings list.5 to 200 to 300 and takes
    // list.0 out at the top.
    scroll.ScrollTo(scroll.MaxOffset());
    Step();
    EXPECT_FALSE(Target("list.0"));
    EXPECT_TRUE(Target("list.5")->Pressable);
}

// What a too long translation does to a label: it runs past its box unless the box lets it wrap or shrink.
TEST_F(UiTest, OnlyLabelsWhoseTextRunsPastTheirBoxOverflow) {
    // Fixes the box and takes the fitting off it, because a label that grows with its text would
    // not run past it. A least size above 0 lets the text shrink from 30 down to it; 0 keeps it at
    // 30.
    const auto label = [this](std::string text, Vec2 size, bool wrap, float minSize) {
        ui::Label& made = ui::AddText(*Canvas, std::move(text), "body");
        TextStyle style = made.Style();
        style.Size = 30.f;
        style.Wrap = wrap;
        style.MinSize = minSize;
        made.SetStyle(style);
        Box(made).Place(ui::kTopLeft, {0.f, 0.f}, size).FitContent(false, false);
        return &made;
    };
    const std::string longWord = "Automatengesamtlautstärkeregler";
    label("Fits", {300.f, 50.f}, false, 0.f);
    label(longWord, {200.f, 50.f}, false, 10.f);
    label("Wraps onto lines that a tall box holds", {200.f, 300.f}, true, 0.f);
    const ui::Label* cut = label(longWord, {200.f, 50.f}, false, 0.f);
    const ui::Label* tall = label("Wraps onto lines that a short box cannot hold", {200.f, 50.f}, true, 0.f);
    const ui::Label* hidden = label(longWord, {200.f, 50.f}, false, 0.f);
    // What is fully transparent is left out of the report. Its text equals that of the cut label,
    // and the matcher counts entries, so a second report of the same word would fail the test.
    Box(*hidden).SetAlpha(0.f);
    Step();

    std::vector<std::string> texts;
    for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
        texts.push_back(overflow.Text);
    EXPECT_THAT(texts, testing::UnorderedElementsAre(cut->Text(), tall->Text()));
}

// What runs into what on a small screen: two texts, a text over an icon beside it, a text out of its panel or cut off
// by the strip that shows it, a badge
// that was not declared to stand out of its icon, and the world's texts under the HUD and on each other (a heap told
// once for each) are found; a
// text on a picture behind it, a declared badge, a text in its own button and what lies beside a modal's dim are not.
TEST_F(UiTest, OverlapsFindTextsThatRunIntoWhatTheyDoNotBelongTo) {
    ui::Image& panel = ui::AddPanel(*Canvas);
    panel.Object().SetName("Frame");
    Box(panel).Place(ui::kTopLeft, {40.f, 40.f}, {800.f, 700.f});
    const auto text = [](ui::Parent parent, std::string words, Vec2 at) -> ui::Label& {
        ui::Label& label = ui::AddText(parent, std::move(words), "body");
        Box(label).SetAnchor(ui::kTopLeft).SetPivot(ui::kTopLeft).SetPosition(at);
        return label;
    };
    const auto icon = [](ui::Parent parent, std::string_view art, Vec2 at, float side) -> ui::Image& {
        ui::Image& image = ui::AddImage(parent, Sprite(art), {side, side});
        Box(image).SetAnchor(ui::kTopLeft).SetPivot(ui::kTopLeft).SetPosition(at);
        return image;
    };

    text(panel, "Left words", {40.f, 40.f});
    text(panel, "Right words", {120.f, 40.f});
    icon(panel, "settings/gear", {40.f, 200.f}, 100.f);
    // It starts on the gear, which ends at 140, and runs out on the right. That sets it apart from
    // the text on the backdrop below, which lies wholly within its picture.
    text(panel, "Over the gear", {70.f, 230.f});
    text(panel, "Out of the frame", {700.f, 600.f});
    // A backdrop behind a text holds the whole of it.
    icon(panel, "title/backdrop", {350.f, 40.f}, 400.f);
    text(panel, "On the backdrop", {400.f, 200.f});
    for (const bool declared : {true, false}) {
        ui::Image& gear = icon(panel, "settings/gear", {declared ? 300.f : 150.f, 450.f}, 100.f);
        // Both badges stick out of the corner of a gear of 100 from the same offset. The one that
        // is declared to lie on it is passed over, and the other is reported as leaving it.
        ui::Label& badge = text(gear, declared ? "3" : "4", {85.f, 75.f});
        if (declared)
            Box(badge).SetLiesOn(Box(gear));
    }
    ui::Button& button = ui::AddButton(panel, "fixture.press", "");
    button.GetLabel().SetText("Press");
    Box(button).SetAnchor(ui::kTopLeft).SetPivot(ui::kTopLeft).SetPosition({60.f, 580.f});
    // A name longer than the strip that shows it is cut where the strip ends.
    ui::Box& strip = ui::AddBox(*Canvas, "Strip");
    strip.Place(ui::kTopLeft, {900.f, 40.f}, {240.f, 80.f}).SetClipsChildren(true);
    text(strip, "WWWWWWWWWWWWWWWWWWWWWWWW", {0.f, 10.f});

    // Under the HUD's counter, and one on the other.
    ui::Label& counter = ui::AddText(*Canvas, "Counter", "body");
    Box(counter).Place(ui::kCenter, {}, {}).FitContent(true, true);
    SceneObject& world = Scene::Current().Root().AddChild("Payouts");
    // "+7" stands clear of all, a few units aside: it counts where it is drawn, not where its object's position
    // would fall if it were read as art pixels.
    for (const auto& [words, x] : {std::pair{"+5", 0.f}, {"+50", 3.f}, {"+500", 6.f}, {"+7", 40.f}}) {
        // The offsets count tenths of a unit, so the first three stand 0.3 apart in a heap in the
        // middle, where the counter is, and the last one 4 units aside.
        SceneObject& payout = world.AddChild(words);
        payout.Add<WorldText>(words, TextStyle{.Size = 40.f});
        payout.SetPosition(
            {Camera::Main().VisibleRect().Center().x + x * 0.1f, Camera::Main().VisibleRect().Center().y});
    }
    // A window opened over the floor hides the labels beneath it, whatever stands in it.
    ui::Image& window = ui::AddPanel(*Canvas);
    Box(window).Place(ui::kTopLeft, {1400.f, 560.f}, {400.f, 300.f}).SetCoversWorld();
    text(window, "In the window", {40.f, 40.f});
    SceneObject& hidden = world.AddChild("+9");
    hidden.Add<WorldText>("+9", TextStyle{.Size = 40.f});
    // The point is given on the canvas, where the words in the window start at (1440, 600), and
    // taken through the screen into the world, so the label lies right under them.
    hidden.SetPosition(Camera::Main().ScreenToWorld(Ui::Current().CanvasToScreen({1480.f, 615.f})));
    Step();

    std::vector<std::string> found;
    for (const Ui::Overlap& overlap : Ui::Current().Overlaps())
        found.push_back(overlap.First.What + (overlap.Leaves ? " leaves " : " into ") + overlap.Second.What);
    // In the heap each text is told against the next, so '+5' into '+500' is not expected,
    // although the counter is reported for all three.
    EXPECT_THAT(found, testing::UnorderedElementsAre(
                           "'Left words' into 'Right words'", "'Over the gear' into icon settings/gear",
                           "'4' leaves icon settings/gear", "'Out of the frame' leaves panel Frame (ui/panel)",
                           "world text '+5' into world text '+50'", "world text '+50' into world text '+500'",
                           "world text '+5' into 'Counter'", "world text '+50' into 'Counter'",
                           "world text '+500' into 'Counter'", "'WWWWWWWWWWWWWWWWWWWWWWWW' leaves box Strip"));

    // Under a modal's dim nothing counts, but what its frame holds does.
    const ui::ModalParts modal = ui::AddModal(*Canvas, "Dialog", {600.f, 400.f});
    text(modal.Frame, "Question", {40.f, 40.f});
    text(modal.Frame, "Questioned", {60.f, 40.f});
    Step();
    found.clear();
    for (const Ui::Overlap& overlap : Ui::Current().Overlaps())
        found.push_back(overlap.First.What + " into " + overlap.Second.What);
    EXPECT_THAT(found, ElementsAre("'Question' into 'Questioned'"));
}

// A script must not be told that it can press a machine that a panel covers: the press would land on the panel.
TEST_F(UiTest, AWorldTargetUnderThePanelIsNotPressableButOneBesideItIs) {
    ui::Image& panel = ui::AddPanel(*Canvas);
    Box(panel).Place(ui::kTopLeft, {0.f, 0.f}, {400.f, 300.f});
    Step();
    const Vec2 under = At(panel);
    const Vec2 beside = Ui::Current().CanvasToScreen({1000.f, 800.f});
    // Adds targets as the game would for things in its world. The handle is kept in a local,
    // declared after the two points the lambda refers to, so it is gone before they are.
    const Subscription world = PressTargets::Current().OnCollect.Subscribe([&](std::vector<PressTarget>& targets) {
        targets.push_back({.Id = "world.under", .Point = under, .InWorld = true});
        targets.push_back({.Id = "world.beside", .Point = beside, .InWorld = true});
        targets.push_back({.Id = "label.under", .Point = under});
    });
    EXPECT_FALSE(Target("world.under")->Pressable);
    EXPECT_TRUE(Target("world.beside")->Pressable);
    EXPECT_TRUE(Target("label.under")->Pressable) << "only world targets are tested against the UI";
    Box(panel).Object().SetActive(false);
    Step();
    EXPECT_TRUE(Target("world.under")->Pressable);
}

TEST_F(UiTest, AFlungListGlidesStopsAndSpringsBackFromItsEdges) {
    ui::ScrollView& scroll = ui::AddScrollView(*Canvas);
    Box(scroll).Place(ui::kTopLeft, {100.f, 100.f}, {400.f, 600.f});
    ui::AddColumn(scroll, 10.f);
    std::vector<ui::Button*> rows;
    for (int index = 0; index < 60; ++index) {
        rows.push_back(&ui::AddButton(scroll, fmt::format("row.{}", index), ""));
        Box(*rows.back()).SetSize({400.f, 100.f});
    }
    Trace trace;
    Record(*rows[1], trace);
    Step();
    const float max = scroll.MaxOffset();
    // The rows and the gaps between them, less the height of the view: 6000 + 590 - 600 = 5990.
    EXPECT_EQ(max, 60 * 100.f + 59 * 10.f - 600.f);

    // A quick upward drag that starts on a row scrolls instead of clicking it.
    Vec2 point = At(*rows[1]);
    Press(point);
    // Six moves of 40 pixels, one a frame, give the list 360 units of drag and a speed to keep
    // when it is let go.
    for (int step = 0; step < 6; ++step) {
        point.y -= 40.f;
        Move(point);
    }
    Release();
    // The leave before the up is the list taking the press over from the row, which is why no
    // click follows.
    EXPECT_THAT(trace, ElementsAre("hover", "down", "leave", "up"));
    const float released = scroll.Offset();
    EXPECT_GT(scroll.Velocity(), 0.f);
    Run(0.5f);
    EXPECT_GT(scroll.Offset(), released) << "it glides on after the finger lets go";
    Run(5.f);
    EXPECT_FALSE(scroll.IsMoving());
    EXPECT_GT(scroll.Offset(), released + 100.f);
    EXPECT_LT(scroll.Offset(), max / 2.f) << "the glide slows down by itself, long before the end";

    // Pulled past the start, it stretches less than the pull and springs back.
    scroll.ScrollTo(0.f);
    point = At(*rows[2]);
    Press(point);
    Move(point + Vec2{0.f, 30.f});
    // The pull is 330 pixels, 495 units, yet the offset stays above -300: past an edge the list
    // gives way less than it is pulled.
    Move(point + Vec2{0.f, 330.f});
    EXPECT_LT(scroll.Offset(), 0.f);
    EXPECT_GT(scroll.Offset(), -300.f);
    Release();
    Run(2.f);
    EXPECT_EQ(scroll.Offset(), 0.f);
    EXPECT_FALSE(scroll.IsMoving());

    // The wheel steps toward the end and never past it.
    Move(At(scroll));
    Send(WheelEvent{{0.f, -100.f}});
    Run(2.f);
    EXPECT_EQ(scroll.Offset(), max);

    // A press at the top of the bar jumps there, and the thumb follows a drag to the far end.
    const Rect bar = ui::Box::Of(*scroll.Object().Find("Bar")).CanvasBounds();
    // A point on the bar stands for a part of the whole range: its top is 0 and its middle about
    // 2995, give or take 5 percent of the range. The drag then ends 200 units past the bar, where
    // the offset is held at its largest.
    Press(Ui::Current().CanvasToScreen({bar.Center().x, bar.min.y + 10.f}));
    EXPECT_EQ(scroll.Offset(), 0.f);
    Move(Ui::Current().CanvasToScreen({bar.Center().x, bar.Center().y}));
    EXPECT_NEAR(scroll.Offset(), max / 2.f, max * 0.05f);
    Move(Ui::Current().CanvasToScreen({bar.Center().x, bar.max.y + 200.f}));
    Release();
    EXPECT_EQ(scroll.Offset(), max);
}

TEST_F(UiTest, ArrowsAndThePadMoveTheFocusAndEnterPressesIt) {
    ui::Layout& grid = ui::AddGrid(*Canvas, {300.f, 120.f}, 2, 20.f);
    Box(grid).Place(ui::kCenter, {}, {620.f, 0.f}).FitContent(false, true);
    std::vector<ui::Button*> buttons;
    for (const char* id : {"grid.a", "grid.b", "grid.c", "grid.d"})
        buttons.push_back(&ui::AddButton(grid, id, ""));
    buttons[3]->SetInteractable(false);
    Trace trace;
    Record(*buttons[2], trace);
    int backs = 0;
    Ui::Current().Listen(Ui::Current().OnBack, [&backs] { ++backs; });
    Step();

    Stroke(Key::Right);
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[0]) << "the first press shows the focus where it starts";
    EXPECT_TRUE(Ui::Current().IsFocusVisible());
    Stroke(Key::Right);
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[1]);
    // Straight below the second button is the fourth, which is disabled, so the search goes on to
    // the third, down and to the side.
    Stroke(Key::Down);
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[2]) << "the disabled one below is passed over";
    Send(PadButtonEvent{PadButton::Up, true});
    Send(PadButtonEvent{PadButton::Up, false});
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[0]);
    Send(PadButtonEvent{PadButton::Down, true});
    Send(PadButtonEvent{PadButton::Down, false});
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[2]);
    Stroke(Key::Enter);
    // No hover here: the keys and the pad press a control without bringing the pointer to it.
    EXPECT_THAT(trace, ElementsAre("down", "up", "click"));
    Send(PadButtonEvent{PadButton::South, true});
    Send(PadButtonEvent{PadButton::South, false});
    EXPECT_EQ(std::ranges::count(trace, "click"), 2);

    // The mouse hides the ring. Where the game keeps the arrows for itself, only a modal takes them back.
    Move({10.f, 10.f});
    EXPECT_FALSE(Ui::Current().IsFocusVisible());
    // A game that steers with the arrows can turn this off, and then they move no focus while no
    // modal is open.
    Ui::Current().NavigatesWithoutModal = false;
    Stroke(Key::Up);
    EXPECT_FALSE(Ui::Current().IsFocusVisible());
    ui::ModalParts modal = ui::AddModal(*Canvas, "Dialog", {800.f, 400.f});
    ui::Layout& row = ui::AddRow(modal.Frame, 20.f);
    Box(row).Place(ui::kCenter, {}, {});
    ui::Button& yes = ui::AddButton(row, "dialog.yes", "");
    ui::Button& no = ui::AddButton(row, "dialog.no", "");
    Step();
    Stroke(Key::Down);
    EXPECT_EQ(Ui::Current().FocusedControl(), &yes);
    Stroke(Key::Right);
    // Nothing lies to the right of the last button, nor above it, so the focus stays and does not
    // wrap round.
    Stroke(Key::Right);
    Stroke(Key::Up);
    EXPECT_EQ(Ui::Current().FocusedControl(), &no);

    Stroke(Key::Escape);
    Send(PadButtonEvent{PadButton::East, true});
    EXPECT_EQ(backs, 2);
}

// A panel laid over a row hides what lies under it: the focus passes over that, to what the player can see.
TEST_F(UiTest, TheFocusPassesOverAControlThatAPanelCovers) {
    ui::Layout& row = ui::AddRow(*Canvas, 40.f);
    Box(row).Place(ui::kCenter, {}, {}).FitContent(true, true);
    std::vector<ui::Button*> buttons;
    for (const char* id : {"row.a", "row.b", "row.c"})
        buttons.push_back(&ui::AddButton(row, id, ""));
    // What lies inside a control, such as a button of its own in its middle, does not hide it.
    ui::Button& inner = ui::AddButton(*buttons[2], "row.c.inner", "");
    Box(inner).Place(ui::kCenter, {}, {40.f, 40.f}).FitContent(false, false);
    ui::ColorFill& cover = ui::AddFill(*Canvas, Color::White());
    cover.BlocksPointer = true;
    Step();
    // Ten units beyond the button on each side, against gaps of 40 in the row, so the neighbours
    // stay uncovered.
    Box(cover).Place(ui::kTopLeft, Bounds(*buttons[1]).min - Vec2{10.f, 10.f},
                     Bounds(*buttons[1]).Size() + Vec2{20.f, 20.f});
    Step();

    Stroke(Key::Right);
    ASSERT_EQ(Ui::Current().FocusedControl(), buttons[0]);
    Stroke(Key::Right);
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[2]) << "not the one under the panel";
    Stroke(Key::Left);
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[0]);

    cover.Object().SetActive(false);
    Step();
    Stroke(Key::Right);
    EXPECT_EQ(Ui::Current().FocusedControl(), buttons[1]) << "uncovered, it is in reach again";
}

TEST_F(UiTest, ATextFieldEditsByCharactersAndHandsOverItsTextOnEnter) {
    ui::TextField& field = ui::AddTextField(*Canvas, "profile.name", 5);
    Trace changes;
    Trace submitted;
    field.Listen(field.OnChanged, [&changes](const std::string& text) { changes.push_back(text); });
    field.Listen(field.OnSubmit, [&submitted](const std::string& text) { submitted.push_back(text); });
    Step();

    field.SetText("Ann");
    EXPECT_TRUE(changes.empty()) << "set without notification";
    Click(At(field));
    EXPECT_TRUE(field.IsEditing());
    EXPECT_TRUE(Input::Current().WantsText);
    // Four characters come in and two have room. The limit counts characters, not bytes, as é
    // takes two bytes in UTF-8, and the angle bracket is kept as typed and not read as a tag.
    Send(TextEvent{"é<b>"});
    EXPECT_EQ(field.Text(), "Anné<");
    Send(TextEvent{"x"});
    EXPECT_EQ(field.Text(), "Anné<") << "five characters at most";
    // Each stroke takes one character off, so é goes whole and leaves no half of its two bytes
    // behind.
    Stroke(Key::Backspace);
    Stroke(Key::Backspace);
    EXPECT_EQ(field.Text(), "Ann");
    Stroke(Key::Home);
    Stroke(Key::Right);
    Send(TextEvent{"ö"});
    EXPECT_EQ(field.Text(), "Aönn");
    // The caret is a place in bytes: one for A and two for ö make 3.
    EXPECT_EQ(field.Caret(), std::string_view("Aö").size());
    // While it is edited, the arrows and enter belong to the field and not to the focus.
    Stroke(Key::Enter);
    EXPECT_FALSE(field.IsEditing());
    EXPECT_FALSE(Input::Current().WantsText);
    EXPECT_THAT(submitted, ElementsAre("Aönn"));
    // The refused x has no entry: a text that stays the same is not announced.
    EXPECT_THAT(changes, ElementsAre("Anné<", "Anné", "Ann", "Aönn"));

    field.SetText("Tomasz", true);
    EXPECT_EQ(field.Text(), "Tomas");
    EXPECT_EQ(changes.back(), "Tomas");
    // A press elsewhere ends the editing without handing anything over.
    Click(At(field));
    Click({5.f, 5.f});
    EXPECT_FALSE(field.IsEditing());
    EXPECT_EQ(submitted.size(), 1u);
}

// Where the plain fills of a frame land, in window pixels: a text field's caret is one.
class FillRecorder : public NullRenderer {
public:
    // Turns each remembered start into a box. The four corners of a quad stand one after another
    // in _quads, so the box grows from the first over the next three. The corners may come in any
    // order, as the least and the largest are taken.
    std::vector<Rect> Fills() const {
        std::vector<Rect> fills;
        for (const std::size_t at : _whites) {
            Rect box{_quads[at].Position, _quads[at].Position};
            for (std::size_t corner = at + 1; corner < at + 4; ++corner)
                box = {Min(box.min, _quads[corner].Position), Max(box.max, _quads[corner].Position)};
            fills.push_back(box);
        }
        return fills;
    }

protected:
    // Called as a fill is about to be drawn, so the size of _quads is the index its first corner
    // will get. Should several quads follow one call, just the first of them is found.
    Vec2 BindWhite() override {
        _whites.push_back(_quads.size());
        return {};
    }
    // Both lists are emptied together, as the indices mean nothing once the quads of their frame
    // are gone.
    void OnBeginFrame(Vec2Int, Color) override {
        _quads.clear();
        _whites.clear();
    }

private:
    std::vector<std::size_t> _whites;
};

TEST_F(UiTest, ANameTooLongForItsFieldShowsWholeInsideItWithTheCaretAfterIt) {
    ui::TextField& field = ui::AddTextField(*Canvas, "profile.name", 24);
    Box(field).Place(ui::kTopLeft, {40.f, 40.f}, {300.f, 80.f});
    Step();
    Click(At(field));
    Send(TextEvent{"WWWWWWWWWWWWWWWWWWWWWWWW"});
    ASSERT_EQ(field.Text(), "WWWWWWWWWWWWWWWWWWWWWWWW");

    EXPECT_TRUE(Ui::Current().OverflowingLabels().empty());
    EXPECT_TRUE(Ui::Current().Overlaps().empty());
    FillRecorder renderer;
    renderer.BeginFrame({1280, 720}, Color::Black());
    Ui::Current().Draw(renderer);
    const std::vector<Rect> fills = renderer.Fills();
    ASSERT_EQ(fills.size(), 1u) << "the caret";
    const Rect shown{Ui::Current().CanvasToScreen(Bounds(field).min), Ui::Current().CanvasToScreen(Bounds(field).max)};
    EXPECT_LE(fills[0].max.x, shown.max.x);
    EXPECT_GT(fills[0].min.x, shown.Center().x) << "after a text that fills the field";
}

TEST_F(UiTest, TogglesSlidersSelectorsAndDropdownsChangeAndSayWhenThePlayerChangedThem) {
    ui::Layout& column = ui::AddColumn(*Canvas, 30.f);
    Box(column).Place(ui::kTopLeft, {40.f, 40.f}, {});
    column.SetCrossAlign(ui::Align::Start);
    ui::Toggle& toggle = ui::AddToggle(column, "settings.music", true);
    ui::Slider& slider = ui::AddSlider(column, "settings.volume", 0.f, 10.f, 5.f);
    // Snaps the value to whole numbers: 0.32 of the way from 0 to 10 is 3.2 and becomes 3.
    slider.Step = 1.f;
    ui::Selector& selector = ui::AddSelector(column, "settings.quality",
                                             {"Hud.Window.Items", "Hud.Window.Upgrades", "Hud.Window.Prestige"}, 0);
    ui::TabBar& tabs = ui::AddTabBar(column, "hub", {"Hud.Window.Items", "Hud.Window.Upgrades"});
    ui::Dropdown& dropdown =
        ui::AddDropdown(column, "settings.language",
                        {"Hud.Window.Items", "Hud.Window.Upgrades", "Hud.Window.Prestige", "Hud.Window.Poop"}, 1);
    // One list takes the changes of five controls in order. Dropdown entries are raised by 100 and
    // tab entries by 200, so that their indices can't be taken for another control's.
    std::vector<float> values;
    toggle.Listen(toggle.OnChanged, [&values](bool on) { values.push_back(on ? 1.f : 0.f); });
    slider.Listen(slider.OnChanged, [&values](float value) { values.push_back(value); });
    selector.Listen(selector.OnChanged, [&values](int index) { values.push_back(static_cast<float>(index)); });
    dropdown.Listen(dropdown.OnChanged, [&values](int index) { values.push_back(100.f + index); });
    tabs.Listen(tabs.OnChanged, [&values](int index) { values.push_back(200.f + index); });
    Step();

    Click(At(toggle));
    EXPECT_FALSE(toggle.IsOn());
    // Passing false changes the control without a word to its listeners. The same goes for the
    // slider and the tabs further down, and none of these calls may leave an entry in the list.
    toggle.SetOn(true, false);
    EXPECT_EQ(Target("settings.music")->Text, "on");

    const Rect track = Bounds(slider);
    Press(Ui::Current().CanvasToScreen({track.max.x, track.Center().y}));
    Move(Ui::Current().CanvasToScreen({Lerp(track.min.x, track.max.x, 0.32f), track.Center().y}));
    Release();
    EXPECT_EQ(slider.Value(), 3.f);
    slider.SetValue(7.f, false);

    Click(Ui::Current().CanvasToScreen({Bounds(selector).min.x + 40.f, Bounds(selector).Center().y}));
    EXPECT_EQ(selector.Index(), 2) << "back from the first choice comes round to the last";

    Click(At(tabs.Tab(1)));
    // A second click on the tab that is chosen changes nothing and is not announced: 201 appears
    // once.
    Click(At(tabs.Tab(1)));
    EXPECT_TRUE(tabs.Tab(1).IsSelected());
    EXPECT_FALSE(tabs.Tab(0).IsSelected());
    EXPECT_EQ(Target("hub.1")->Text, "Upgrades");
    tabs.SetIndex(0, false);

    Click(At(dropdown));
    ASSERT_TRUE(dropdown.IsOpen());
    EXPECT_FALSE(Target("settings.volume")->Pressable) << "the open list lies over everything";
    Click(Target("settings.language.3")->Point);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Index(), 3);
    Click(At(dropdown));
    int backs = 0;
    Ui::Current().Listen(Ui::Current().OnBack, [&backs] { ++backs; });
    Stroke(Key::Escape);
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(backs, 0) << "escape closes the list first";
    Click({1270.f, 710.f});

    EXPECT_THAT(values, ElementsAre(0.f, 10.f, 3.f, 2.f, 201.f, 103.f));
    EXPECT_TRUE(tabs.Tab(0).IsSelected());
}

// A long list from a field halfway down a short screen has room for all its rows on neither side.
TEST_F(UiTest, AnOpenDropdownListStaysOnTheScreenWhereverItsFieldStands) {
    std::vector<std::string> keys(20, "Hud.Window.Items");
    const float canvasHeight = Ui::Current().CanvasSize().y;
    // On a canvas 1080 high the field, 86 high, starts at 486, 562, 960 and 20: twice near the
    // middle, once at the bottom and once at the top.
    for (const float y : {canvasHeight * 0.45f, canvasHeight * 0.52f, canvasHeight - 120.f, 20.f}) {
        ui::Dropdown& dropdown = ui::AddDropdown(*Canvas, "languages", keys, 19);
        Box(dropdown).Place(ui::kTopLeft, {40.f, y}, {560.f, 86.f});
        Step();
        dropdown.Open();
        Step();
        const SceneObject* list = Ui::Current().Overlay().Object().Find("languages.list");
        ASSERT_TRUE(list);
        const Rect panel = ui::Box::Of(*list->Find("Panel")).CanvasBounds();
        EXPECT_GE(panel.min.y, 0.f) << "field at " << y;
        EXPECT_LE(panel.max.y, canvasHeight) << "field at " << y;
        // Wholly above or wholly below: with too little room on both sides the list has to be cut
        // short, not laid over the field.
        EXPECT_TRUE(panel.max.y <= Bounds(dropdown).min.y || panel.min.y >= Bounds(dropdown).max.y)
            << "the list covers its own field at " << y;
        dropdown.Close();
        dropdown.Object().Destroy();
        Step();
    }
}

// A list longer than it shows opens on the choice already made, wherever in the list that stands.
TEST_F(UiTest, AnOpenDropdownListShowsTheChosenEntry) {
    const std::vector<std::string> keys(20, "Hud.Window.Items");
    for (const int chosen : {0, 5, 11, 19}) {
        ui::Dropdown& dropdown = ui::AddDropdown(*Canvas, "languages", keys, chosen);
        Box(dropdown).Place(ui::kTopLeft, {40.f, 20.f}, {560.f, 86.f});
        Step();
        dropdown.Open();
        Step();
        const SceneObject* list = Ui::Current().Overlay().Object().Find("languages.list");
        ASSERT_TRUE(list);
        const Rect shown = ui::Box::Of(*list->Find("Panel")->Find("Choices")).CanvasBounds();
        // Controls clipped out of their view are not listed, so an empty target means that the
        // choice is out of sight.
        const std::optional<PressTarget> option = Target(fmt::format("languages.{}", chosen));
        ASSERT_TRUE(option) << "choice " << chosen << " is not on screen";
        const Vec2 at = Ui::Current().ScreenToCanvas(option->Point);
        EXPECT_TRUE(shown.Contains(at)) << "choice " << chosen;
        dropdown.Close();
        dropdown.Object().Destroy();
        Step();
    }
}

// A list longer than it shows scrolls by a bar along its side, which no row runs under.
TEST_F(UiTest, AnOpenDropdownListKeepsItsRowsClearOfItsBar) {
    ui::Dropdown& dropdown = ui::AddDropdown(*Canvas, "languages", std::vector<std::string>(20, "Hud.Window.Items"), 5);
    Box(dropdown).Place(ui::kTopLeft, {40.f, 20.f}, {560.f, 86.f});
    Step();
    dropdown.Open();
    Step(10);
    std::vector<std::string> found;
    for (const Ui::Overlap& overlap : Ui::Current().Overlaps())
        found.push_back(overlap.First.What + " into " + overlap.Second.What);
    EXPECT_THAT(found, testing::IsEmpty());
    dropdown.Close();
}

// A label that takes the width of its words lays out new words, as a change of language brings, as it lays them out
// from the first frame, not wrapped at the width that the old ones took.
TEST_F(UiTest, ALabelLaysOutNewWordsAsItLaysThemOutFresh) {
    // Both labels go through the same steps in columns at the same place, so a difference in size
    // can come from the earlier words alone.
    const auto titled = [this](std::string words) -> ui::Label& {
        ui::Layout& column = ui::AddColumn(*Canvas, 10.f);
        column.SetCrossAlign(ui::Align::Center);
        Box(column).Place(ui::kTop, {0.f, 100.f}, {});
        return ui::AddCenteredText(column, std::move(words), "body");
    };
    const std::string longer = "Das Spiel ruht, bis du wiederkommst";
    ui::Label& switched = titled("Pause");
    // This frame gives the label the narrow width of the short word, which must not bind the long
    // text set after it.
    Step();
    switched.SetText(longer);
    ui::Label& fresh = titled(longer);
    Step();
    EXPECT_EQ(switched.LaidSize(), fresh.LaidSize());
    EXPECT_EQ(Bounds(switched).Size(), Bounds(fresh).Size());
}

TEST_F(UiTest, LabelsAreLaidOutOnlyWhenTheirTextStyleOrSizeChanges) {
    ui::Label& label = ui::AddText(*Canvas, "Jackpot!", "heading");
    NullRenderer renderer;
    const auto drawFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            renderer.BeginFrame({1280, 720}, Color::Black());
            Ui::Current().Draw(renderer);
        }
    };
    drawFrames(3);
    // The count is taken after a few frames and compared with itself later, so it doesn't matter
    // how many layouts the start needs.
    const int settled = label.LayoutCount();
    drawFrames(600);
    EXPECT_EQ(label.LayoutCount(), settled);
    // Setting the same words is no change, so the label may keep the layout it has.
    label.SetText("Jackpot!");
    drawFrames(2);
    EXPECT_EQ(label.LayoutCount(), settled);
    label.SetText("Mega jackpot!");
    drawFrames(2);
    EXPECT_GT(label.LayoutCount(), settled);
    EXPECT_GT(Bounds(label).Width(), 0.f);
}

TEST_F(UiTest, ATooltipShowsAfterAHoverOrALongPressThatDoesNotClick) {
    ui::Button& button = ui::AddButton(*Canvas, "hud.info", "");
    ui::Tooltip& tooltip = ui::AddTooltip(button, "");
    Trace trace;
    Record(button, trace);
    Step();

    Move(At(button));
    // The hover has lasted 0.2 seconds here and 0.7 after the next run, so the delay must lie
    // between the two.
    Run(0.2f);
    EXPECT_FALSE(tooltip.IsShown());
    Run(0.5f);
    EXPECT_TRUE(tooltip.IsShown());
    Move({5.f, 5.f});
    EXPECT_FALSE(tooltip.IsShown());

    trace.clear();
    Send(TouchEvent{1, TouchPhase::Began, At(button)});
    Run(0.7f);
    EXPECT_TRUE(tooltip.IsShown());
    // The finger lifts where it came down, which would be a click, had the long press not been
    // spent on the tooltip.
    Send(TouchEvent{1, TouchPhase::Ended, At(button)});
    EXPECT_EQ(std::ranges::count(trace, "click"), 0);
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

TEST_F(UiTest, APanZoomBoardDragsBothWaysZoomsAboutThePointerAndKeepsItsContentInSight) {
    ui::Box& area = ui::AddBox(*Canvas, "Board");
    area.Place(ui::kTopLeft, {0.f, 0.f}, {1000.f, 800.f});
    // The view shows 1000 by 800 of a board of 3000 by 3000. The node hangs on the board's
    // content, so its canvas bounds move with pan and zoom.
    ui::PanZoomView& board = area.Object().Add<ui::PanZoomView>(Vec2{3000.f, 3000.f});
    ui::Button& node = ui::AddButton(board.Content(), "board.node", "");
    Box(node).Place(ui::kTopLeft, {500.f, 400.f}, {100.f, 100.f});
    Trace trace;
    Record(node, trace);
    Step();

    // A drag that starts on a node moves the board diagonally and clicks nothing.
    Vec2 point = At(node);
    const Vec2 start = point;
    Press(point);
    for (int step = 0; step < 8; ++step) {
        point -= Vec2{30.f, 20.f};
        Move(point);
    }
    Release();
    EXPECT_THAT(trace, testing::Not(testing::Contains("click")));
    // At least as far as the drag went, and a little further as it glides on.
    const Vec2 moved = Ui::Current().ScreenToCanvas(start - point);
    // The drag of 240 by 160 pixels is 360 by 240 units, and the pan goes negative as the content
    // moves left and up. One unit of slack allows for rounding.
    EXPECT_LE(board.Pan().x, -moved.x + 1.f);
    EXPECT_LE(board.Pan().y, -moved.y + 1.f);
    // The glide must keep the direction of the drag, 360 / 240 = 1.5.
    EXPECT_NEAR(board.Pan().x / board.Pan().y, moved.x / moved.y, 0.05f);
    Run(2.f);

    // The wheel zooms about the pointer: the point of the board under it stays there, up to the largest zoom.
    board.CenterOn(Box(node).PositionOffset() + Vec2{150.f, 100.f});
    Step();
    // The node stands 100 units left of the view's centre and 50 above it. If the board were
    // zoomed about that centre, the node would shift by about 32 units, far more than the one
    // allowed.
    const Vec2 pointer = At(node);
    Move(pointer);
    const Vec2 before = Box(node).CanvasBounds().Center();
    Send(WheelEvent{{0.f, 2.f}});
    EXPECT_NEAR(board.Zoom(), 1.15f * 1.15f, 0.001f);
    EXPECT_NEAR(Box(node).CanvasBounds().Center().x, before.x, 1.f);
    EXPECT_NEAR(Box(node).CanvasBounds().Center().y, before.y, 1.f);
    Send(WheelEvent{{0.f, 40.f}});
    EXPECT_EQ(board.Zoom(), board.MaxZoom);

    // Two fingers moving apart zoom in as well; together, out.
    board.SetZoom(1.f);
    Send(TouchEvent{1, TouchPhase::Began, {400.f, 300.f}});
    Send(TouchEvent{2, TouchPhase::Began, {500.f, 300.f}});
    // Both fingers move in one frame. The gap goes from 100 to 150 pixels and later to 50, and the
    // zoom is that gap over the one at the start: 1.5, then 0.5.
    Input::Current().Push(TouchEvent{1, TouchPhase::Moved, {375.f, 300.f}});
    Send(TouchEvent{2, TouchPhase::Moved, {525.f, 300.f}});
    EXPECT_NEAR(board.Zoom(), 1.5f, 0.01f);
    Input::Current().Push(TouchEvent{1, TouchPhase::Moved, {425.f, 300.f}});
    Send(TouchEvent{2, TouchPhase::Moved, {475.f, 300.f}});
    EXPECT_NEAR(board.Zoom(), 0.5f, 0.01f);
    Input::Current().Push(TouchEvent{1, TouchPhase::Ended, {425.f, 300.f}});
    Send(TouchEvent{2, TouchPhase::Ended, {475.f, 300.f}});

    // However far it is pulled, some of the board stays in the view.
    board.SetZoom(1.f);
    point = Ui::Current().CanvasToScreen({500.f, 400.f});
    Press(point);
    // Twenty moves of 200 pixels go far beyond the limit. The pan stops at 0.4 of the view, 400 by
    // 320 units, so the board still fills 600 of the 1000 units across.
    for (int step = 0; step < 20; ++step) {
        point += Vec2{200.f, 200.f};
        Move(point);
    }
    Release();
    EXPECT_LE(board.Pan().x, 1000.f * 0.4f + 0.01f);
    EXPECT_LE(board.Pan().y, 800.f * 0.4f + 0.01f);
}

// A pad walks a board by its badges: the first press starts on one in sight, and each step glides the board until
// the badge it lands on stands inside the view.
TEST_F(UiTest, TheFocusStartsOnABadgeInSightAndTheBoardFollowsItWhereverItWalks) {
    ui::Box& area = ui::AddBox(*Canvas, "Board");
    area.Place(ui::kTopLeft, {100.f, 100.f}, {800.f, 500.f});
    ui::PanZoomView& board = area.Object().Add<ui::PanZoomView>(Vec2{3000.f, 3000.f});
    // Clipping makes a badge outside the area one that the player can't see, and the focus must
    // not start there.
    area.SetClipsChildren(true);
    const auto badge = [&board](const char* id, Vec2 at) -> ui::Button& {
        ui::Button& button = ui::AddButton(board.Content(), id, "");
        Box(button).Place(ui::kTopLeft, at, {100.f, 100.f});
        return button;
    };
    // Far up at the left, panned out of the view; the middle one in it; two more below and to the right.
    badge("board.corner", {50.f, 50.f});
    ui::Button& middle = badge("board.middle", {1200.f, 1200.f});
    ui::Button& below = badge("board.below", {1200.f, 1900.f});
    ui::Button& right = badge("board.right", {2400.f, 1900.f});
    Step();
    // The view is 800 by 500 around (1250, 1250), so it shows x from 850 to 1650 and y from 1000
    // to 1500: the middle badge alone.
    board.CenterOn(Box(middle).PositionOffset() + Vec2{50.f, 50.f});
    Step();
    // The badge has to be whole inside the view and not just touch it; half a unit is left for
    // rounding.
    const auto inView = [&area](const ui::Button& button) {
        const Rect view = area.CanvasBounds();
        const Rect shown = Bounds(button);
        return shown.min.x >= view.min.x - 0.5f && shown.min.y >= view.min.y - 0.5f &&
               shown.max.x <= view.max.x + 0.5f && shown.max.y <= view.max.y + 0.5f;
    };

    // The corner badge was added first and would win by order; being in sight counts for more.
    Stroke(Key::Down);
    EXPECT_EQ(Ui::Current().FocusedControl(), &middle) << "not the badge panned out of sight";
    for (ui::Button* next : {&below, &right}) {
        // The next badge is out of view before the stroke, so the focus has to reach past what is
        // visible and the board has to move.
        EXPECT_FALSE(inView(*next));
        Stroke(next == &below ? Key::Down : Key::Right);
        EXPECT_EQ(Ui::Current().FocusedControl(), next);
        Run(1.f);
        EXPECT_TRUE(inView(*next)) << Box(*next).Object().Name();
    }
}

} // namespace
} // namespace velmora
