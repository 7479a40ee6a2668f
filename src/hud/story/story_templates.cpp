/*
 * Builds the complete object tree of a story page from its entry in the story data and registers a
 * builder for each panel type. A build lays out the backdrop, framed picture, plaque and text
 * first, then adds the controller and typewriter, and last connects sound and motion to the
 * controller's Effects. The controller decides when things happen; the handlers here decide how
 * they look and sound. The layout depends on sizes that add up, so the constants have to be
 * changed together.
 */
#include "hud/story/story_templates.hpp"

#include "core/sound/audio_event.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/assets/assets.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "hud/story/story_manager.hpp"
#include "hud/story/story_panel.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

#include <fmt/format.h>

#include <cmath>

namespace velmora {
namespace {

// Over the HUD and the popups; the story state lets no tutorial open beside it.
constexpr int kStoryCanvasOrder = 190;
// The height is the frame's 690 plus the text panel's 330, so the two meet exactly at 1020 with no
// gap between them.
constexpr Vec2 kPageSize{1300.f, 1020.f};
constexpr Vec2 kFrameSize{1220.f, 690.f};
constexpr float kFrameBorder = 30.f;
constexpr Vec2 kPlaqueSize{620.f, 104.f};
constexpr Vec2 kTextPanelSize{1300.f, 330.f};
constexpr float kTextInset = 52.f;
constexpr float kPromptHeight = 40.f;
// A soft clack every few letters, like an old machine printing the night's log.
constexpr int kGlyphsPerClack = 3;
// The picture grows by 4.5% over the drift time. At 1160 wide that is about 26 pixels past the
// window on each side, which the window clips.
constexpr float kDrift = 1.045f;
constexpr float kDriftSeconds = 24.f;
constexpr float kGlitchSeconds = 0.7f;

// A type missing here gets no template, so a new page needs an entry in this list as well as one
// in the story data.
constexpr StoryPanelType kPanelTypes[] = {
    StoryPanelType::StoryPanel_1,  StoryPanelType::StoryPanel_2, StoryPanelType::StoryPanel_3,
    StoryPanelType::StoryPanel_4,  StoryPanelType::StoryPanel_5, StoryPanelType::StoryPanel_6,
    StoryPanelType::StoryPanel_7,  StoryPanelType::StoryPanel_8, StoryPanelType::StoryPanel_9,
    StoryPanelType::StoryPanel_10,
};

Vec2 ScreenCenterOf(const ui::Box& box) {
    return Ui::Current().CanvasToScreen(box.CanvasBounds().Center());
}

TextStyle PageText(const ui::Theme& theme) {
    TextStyle style = theme.Text("body");
    style.Size = 38.f;
    style.MinSize = 26.f;
    style.LineSpacing = 1.12f;
    return style;
}

// The prompt's own tweens belong to the prompt, so that stopping them leaves the page's motion alone.
void Breathe(ui::Label& prompt) {
    ui::Box& box = prompt.GetBox();
    // An earlier breathing loop never ends by itself and would go on writing the same alpha, so it
    // is stopped before a new one starts. The new one fades in over 0.25 seconds, then swings
    // between 1 and 0.45, taking 0.8 seconds each way.
    tween::KillAll(prompt);
    box.SetAlpha(0.f);
    tween::Value(prompt, 0.f, 1.f, 0.25f, [&box](float a) { box.SetAlpha(a); }).OnComplete([&prompt, &box] {
        tween::Value(prompt, 1.f, 0.45f, 0.8f, [&box](float a) { box.SetAlpha(a); })
            .SetEase(Ease::InOutSine)
            .SetLoops(Tween::kForever, LoopType::Yoyo);
    });
}

// The root holds the canvas and the controller, and everything visible hangs below it. Settings
// are looked up at build time, so a type without an entry throws when its page is created, not
// when its template is registered.
SceneObject& BuildStoryPanel(SceneObject& parent, StoryPanelType type) {
    const StorySettings& settings = LoadData<StorySettings>("story");
    // If a type is listed twice, the first entry is the one shown.
    const auto found = std::ranges::find(settings.Panels, type, &StoryPanelEntry::Panel);
    if (found == settings.Panels.end())
        throw std::runtime_error(fmt::format("story.json: 'Panels' has no {}", EnumName(type)));
    const StoryPanelEntry& entry = *found;
    const ui::Theme& theme = ui::Theme::Current();

    SceneObject& root = parent.AddChild(std::string(EnumName(type)));
    ui::Canvas& canvas = root.Add<ui::Canvas>(kStoryCanvasOrder);

    // The night outside the page; it takes every press, so nothing on the floor answers while the story is told.
    ui::ColorFill& dim =
        ui::AddFill(canvas, theme.GetColor("midnight").WithAlpha(0.9f), theme.GetColor("plum").WithAlpha(0.9f));
    dim.GetBox().Stretch().SetDimsBeneath();
    dim.BlocksPointer = true;

    ui::Box& page = ui::AddBox(canvas, "Page");
    page.Place(ui::kCenter, {}, kPageSize);

    // The illustration in its gilt frame, drifting slowly closer while the page is read.
    ui::Image& frame = ui::AddImage(page, Sprite("story/frame"), kFrameSize, "Frame");
    frame.PreserveAspect = false;
    frame.SetSlices({48.f, 48.f, 48.f, 48.f});
    frame.BlocksPointer = false;
    frame.GetBox().Place(ui::kTop, {0.f, 0.f}, kFrameSize);
    ui::Box& window = ui::AddBox(frame, "Window");
    // The border is taken off both sides: 1220 by 690 becomes 1160 by 630.
    const Vec2 windowSize = kFrameSize - Vec2{kFrameBorder * 2.f, kFrameBorder * 2.f};
    window.Place(ui::kCenter, {}, windowSize).SetClipsChildren(true);
    ui::Image& picture = ui::AddImage(window, Sprite(entry.Art), windowSize, "Picture");
    picture.PreserveAspect = false;
    picture.BlocksPointer = false;
    picture.GetBox().Place(ui::kCenter, {}, windowSize);

    ui::Image& textPanel = ui::AddPanel(page, "panel", "TextPanel");
    textPanel.BlocksPointer = false;
    textPanel.GetBox().Place(ui::kBottom, {}, kTextPanelSize);

    // Its top sits at 690 - 57.2 = 632.8, so 55% of its 104 height covers the frame and the other
    // 46.8 pixels cover the text panel. The text below is moved down by that same 45%.
    ui::Image& plaque = ui::AddImage(page, Sprite("story/plaque"), kPlaqueSize, "Plaque");
    plaque.PreserveAspect = false;
    plaque.SetSlices({56.f, 40.f, 56.f, 40.f});
    plaque.BlocksPointer = false;
    // The plaque is pinned across the foot of the frame and the head of the text.
    plaque.GetBox()
        .Place(ui::kTop, {0.f, kFrameSize.y - kPlaqueSize.y * 0.55f}, kPlaqueSize)
        .SetLiesOn(frame.GetBox())
        .SetLiesOn(textPanel.GetBox());
    ui::Label& title = ui::AddLabel(plaque, entry.Title, "heading");
    TextStyle titleStyle = title.Style();
    titleStyle.Size = 44.f;
    titleStyle.MinSize = 28.f;
    titleStyle.Fill = theme.GetColor("gold.light");
    titleStyle.Align = TextAlign::Center;
    titleStyle.VerticalAlign = TextVerticalAlign::Middle;
    titleStyle.Wrap = false;
    title.SetStyle(titleStyle);
    title.GetBox().FitContent(false, false).Place(ui::kCenter, {0.f, -4.f}, kPlaqueSize - Vec2{90.f, 20.f});

    // Comes to 1196 by 193.2: the height is 330 less 46.8 for the plaque, 26 for half an inset, 40
    // for the prompt and 24 of spacing. The text starts at 56.8 and so ends at 250, while the
    // prompt's box begins at 266.6.
    const Vec2 textSize{kTextPanelSize.x - kTextInset * 2.f,
                        kTextPanelSize.y - kPlaqueSize.y * 0.45f - kTextInset * 0.5f - kPromptHeight - 24.f};
    ui::Label& text = ui::AddLabel(textPanel, entry.Text);
    text.SetStyle(PageText(theme));
    text.GetBox().FitContent(false, false).Place(ui::kTopLeft, {kTextInset, kPlaqueSize.y * 0.45f + 10.f}, textSize);
    // Larger letters get a wider panel, reaching past the picture's frame, and the height that the wider lines still
    // need, taken from the bottom of the picture, which its window crops.
    text.Object().Add<FontScaleRoom>(
        [panel = Handle<ui::Box>(textPanel.GetBox()), textBox = Handle<ui::Box>(text.GetBox()),
         frameBox = Handle<ui::Box>(frame.GetBox()), windowBox = Handle<ui::Box>(window),
         plaqueBox = Handle<ui::Box>(plaque.GetBox()), textSize, windowSize](float growth) {
            // The callback holds handles rather than references, so it can do nothing once one of
            // the boxes is gone.
            if (!panel || !textBox || !frameBox || !windowBox || !plaqueBox)
                return;
            // A growth of 1.25 gives 299 more width and 48.3 more height. Growth below 1 is held
            // at zero extra, so smaller letters keep the base layout.
            const Vec2 extra = textSize * std::max(0.f, growth - 1.f);
            panel->SetSize(kTextPanelSize + extra);
            textBox->SetSize(textSize + extra);
            // The frame loses exactly the height the panel gains, 641.7 + 378.3 = 1020 in that
            // example, so the page keeps its total height.
            frameBox->SetSize(kFrameSize - Vec2{0.f, extra.y});
            // Shrinks with the frame to keep the border even. The picture itself is not resized,
            // so it is cropped and not squashed.
            windowBox->SetSize(windowSize - Vec2{0.f, extra.y});
            // Keeps the plaque across the seam as it moves up; in the same example its top goes
            // from 632.8 to 584.5.
            plaqueBox->SetPosition({0.f, kFrameSize.y - extra.y - kPlaqueSize.y * 0.55f});
        });

    // Until the first press the page is all picture, and the empty page below asks for that press in its middle.
    ui::Label& begin = ui::AddLabel(textPanel, "Story.Begin", "heading");
    TextStyle beginStyle = begin.Style();
    beginStyle.Size = 46.f;
    beginStyle.Fill = theme.GetColor("cyan");
    beginStyle.Align = TextAlign::Center;
    beginStyle.VerticalAlign = TextVerticalAlign::Middle;
    beginStyle.Wrap = false;
    begin.SetStyle(beginStyle);
    begin.GetBox().FitContent(false, false).Place(ui::kCenter, {0.f, 18.f}, {textSize.x, 80.f});
    // Stays invisible until AwaitingFirstPress starts its breathing, so the page does not ask for
    // a press before one would count.
    begin.GetBox().SetAlpha(0.f);

    ui::Label& prompt = ui::AddLabel(textPanel, "Story.Continue", "caption");
    TextStyle promptStyle = prompt.Style();
    promptStyle.Face = FontFace::Bold;
    promptStyle.Fill = theme.GetColor("cyan");
    promptStyle.Align = TextAlign::Right;
    promptStyle.Wrap = false;
    promptStyle.MinSize = 20.f;
    prompt.SetStyle(promptStyle);
    prompt.GetBox()
        .FitContent(false, false)
        .Place(ui::kBottomRight, {-kTextInset, -kTextInset * 0.45f}, {textSize.x, kPromptHeight});
    prompt.GetBox().SetAlpha(0.f);

    StoryPanelController& panel = root.Add<StoryPanelController>(type, entry.Glitch);
    panel.AppearDelay = settings.AppearDelay;
    panel.InitialDelayForTextInput = settings.InitialDelayForTextInput;
    panel.AllowedSkipTimeDelay = settings.AllowedSkipTimeDelay;
    panel.TextRef = &text;
    // Has to sit below the root, because the controller's Initialize looks for it among its
    // children; without it the text would be shown whole at once.
    TutorialTypewriter& typewriter = text.Object().Add<TutorialTypewriter>(text, settings.GlyphsPerSecond);

    // The look: the page turns in, the picture drifts, the keys clack, the prompt breathes when a press would act.
    SceneObject& pageObject = page.Object();
    SceneObject& pictureObject = picture.Object();
    panel.Listen(panel.Effects.PanelShow, [&panel, &dim, &pageObject, &pictureObject] {
        PlaySound("story.page");
        pageObject.SetLocalScale(0.9f);
        pageObject.SetLocalPosition({0.f, 60.f});
        tween::Scale(pageObject, 1.f, 0.45f).SetEase(Ease::OutBack);
        tween::LocalMove(pageObject, {}, 0.45f).SetEase(Ease::OutCubic);
        // The target colors are read before the fade begins, since the fade overwrites them. Each
        // alpha is scaled rather than replaced: halfway through, 0.9 becomes 0.45. A backdrop with
        // no separate bottom color uses the top one.
        const Color top = dim.Top;
        const Color bottom = dim.Bottom.value_or(top);
        tween::Value(panel, 0.f, 1.f, 0.3f, [&dim, top, bottom](float a) {
            dim.Top = top.WithAlpha(top.a * a);
            dim.Bottom = bottom.WithAlpha(bottom.a * a);
        });
        pictureObject.SetLocalScale(1.f);
        tween::Scale(pictureObject, kDrift, kDriftSeconds).SetEase(Ease::InOutSine);
    });
    // The prompt waits for the first press a moment after the page shows.
    panel.Listen(panel.Effects.AwaitingFirstPress, [&begin] { Breathe(begin); });
    panel.Listen(panel.Effects.TextPanelStart, [&begin] {
        PlaySound("ui.tick");
        // The breathing loop runs forever, so it must be stopped before the alpha is cleared or it
        // would bring the prompt back.
        tween::KillAll(begin);
        begin.GetBox().SetAlpha(0.f);
    });
    panel.Listen(typewriter.OnGlyphShown, [](int shown) {
        // Sounds at counts 3, 6, 9 and so on, which at 40 glyphs a second is about 13 clacks a
        // second.
        if (shown % kGlyphsPerClack == 0)
            PlaySound("story.typewriter");
    });
    panel.Listen(panel.Effects.TextSkipped, [] { PlaySound("ui.whoosh"); });
    panel.Listen(panel.Effects.TextShownFully, [&prompt] { Breathe(prompt); });
    panel.Listen(panel.Effects.PanelHide, [] { PlaySound("story.page"); });

    // The night slips: the picture jolts sideways in short stutters while the glitch hums.
    panel.Listen(StoryManager::Instance().OnStoryGlitch, [&panel, &pictureObject] {
        // The event is shared by all built pages, including those waiting in the queue, so a page
        // that is not the active one ignores it.
        if (StoryManager::Instance().ActivePanel() != &panel)
            return;
        // Waits as long as the controller's own appear delay, so the jolt does not play out while
        // the page is still hidden.
        tween::DelayedCall(panel, panel.AppearDelay, [&panel, &pictureObject] {
            PlaySound("story.glitch");
            tween::Progress(panel, kGlitchSeconds, [&pictureObject](float t) {
                const float strength = 1.f - t;
                // Cuts the 0.7 seconds into 14 steps of 0.05 each; the sine and cosine change by
                // step, which gives jumps instead of a smooth sway. At t = 0.1 the step is 1 and
                // the strength 0.9, so the offset is about 10 across and -2.3 down. The strength
                // falls to zero at the end, so the jolts die away.
                const float step = std::floor(t * 14.f);
                const float x = std::sin(step * 2.7f) * 26.f * strength;
                const float y = std::cos(step * 1.9f) * 8.f * strength;
                pictureObject.SetLocalPosition({x, y});
            }).OnComplete([&pictureObject] { pictureObject.SetLocalPosition({}); });
        });
    });

    // Scripts find the page by its title, and the prompt whenever a press would act.
    panel.Keep(PressTargets::Current().OnCollect.Subscribe(
        [&panel, &frame, &title, &text, &begin, &prompt](std::vector<PressTarget>& targets) {
            // Queued pages are built but inactive, and must not offer targets for something that
            // is not on screen.
            if (!panel.Object().IsActiveInHierarchy())
                return;
            // The centers are read from arranged bounds, so the layout is brought up to date
            // first.
            Ui::Current().RefreshLayout();
            targets.push_back({"story.panel", ScreenCenterOf(frame.GetBox()), title.Text(), false});
            targets.push_back({"story.text", ScreenCenterOf(text.GetBox()), text.Text(), false});
            using Step = StoryPanelController::Step;
            const Step step = panel.CurrentStep();
            // Hidden, Appearing, Shown and Typing add no continue target, because a press then
            // does not move the page on. While Skippable the target carries an empty text, as the
            // prompt is still transparent until the text is complete.
            if (step == Step::WaitingToBegin)
                targets.push_back({"story.continue", ScreenCenterOf(begin.GetBox()), begin.Text(), true});
            else if (step == Step::Skippable || step == Step::Complete)
                targets.push_back({"story.continue", ScreenCenterOf(prompt.GetBox()),
                                   step == Step::Skippable ? std::string() : prompt.Text(), true});
        }));
    return root;
}

} // namespace

void RegisterStoryTemplates(Assets& assets) {
    // Each builder captures its type by value, because it is called long after the loop variable
    // is gone.
    for (const StoryPanelType type : kPanelTypes)
        assets.RegisterTemplate(std::string(EnumName(type)),
                                [type](SceneObject& parent) -> SceneObject& { return BuildStoryPanel(parent, type); });
}

} // namespace velmora
