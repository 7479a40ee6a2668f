/*
 * Builds the tutorial lessons from data and registers a template for each panel class.
 * RegisterTutorialTemplates walks the class table; when a template runs, BuildTutorialPanel looks
 * up that class's entry in the "tutorial_panels" data, lays out the dim, host, bubble, texts and
 * prompt, then adds the panel component and wires sound and motion to its events. The panel
 * decides when to open, arm and close; what is wired here only follows its Effects. The same table
 * checks the data, so a class must be listed in it before the data may name it.
 */
#include "hud/tutorial/tutorial_templates.hpp"

#include "core/platform/platform_service.hpp"
#include "core/sound/audio_event.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Above the HUD and the popups, so that the reboot preview's lesson shows over its panel; below warnings.
constexpr int kTutorialCanvasOrder = 200;
// Offsets and sizes in canvas pixels. The horizontal ones are for a host on the left and change
// sign for one on the right; kBubbleGap is measured from the screen corner, not from the host.
constexpr float kHostMargin = 28.f;
constexpr float kBubbleRise = 120.f;
constexpr float kBubbleGap = 350.f;
constexpr float kPictureSize = 170.f;
constexpr float kInset = 40.f;
constexpr Vec2 kTailSize{72.f, 72.f};
// A soft tick for every few letters, like keys under a patient finger.
constexpr int kGlyphsPerTick = 4;

using AddPanelComponent = TutorialPanelBase& (*)(SceneObject&);

// Gives the panel classes one common function signature, so that the table can hold them as plain
// function pointers.
template <class Panel>
TutorialPanelBase& Add(SceneObject& object) {
    return object.Add<Panel>();
}

// Pairs the class name without its namespace with its add function. The name is the template's
// name and also the key under 'Panels' in the data, so renaming a class means renaming its data
// entry.
template <class Panel>
constexpr std::pair<std::string_view, AddPanelComponent> Entry() {
    return {TutorialPanelName<Panel>(), &Add<Panel>};
}

// Read by Validate to reject unknown names and by RegisterTutorialTemplates to register. A class
// listed here without a data entry is registered all the same, and throws when its template is
// built.
constexpr std::pair<std::string_view, AddPanelComponent> kPanelClasses[] = {
    Entry<WelcomeTutorialPanel>(),
    Entry<UpgradesTabTutorialPanel>(),
    Entry<InfoTabTutorialPanel>(),
    Entry<ItemsTabTutorialPanel>(),
    Entry<RebootTabTutorialPanel>(),
    Entry<MaxRamCapacityTutorialPanel>(),
    Entry<RebootPreviewTutorialPanel>(),
    Entry<MuckoBoardTutorialPanel>(),
    Entry<MuckoMachineTutorialPanel>(),
    Entry<CustomizeTutorialPanel>(),
    Entry<BoosterIntroductionTutorialPanel>(),
    Entry<BoosterHubIntroTutorialPanel>(),
    Entry<TiredOfClickingTutorialPanel>(),
    Entry<PanningTutorialPanel>(),
    Entry<ZoomingTutorialPanel>(),
};

TextStyle BubbleText(const ui::Theme& theme) {
    TextStyle style = theme.Text("body");
    style.Size = 38.f;
    style.MinSize = 26.f;
    style.LineSpacing = 1.08f;
    return style;
}

// Asked as each lesson is built, since a sign-in can come or go while the game runs.
bool PlatformKeepsLeaderboards() {
    // No locator or no platform service counts as no leaderboards, so the lesson falls back to its
    // other words where it has them.
    const ServiceLocator* locator = ServiceLocator::TryInstance();
    const PlatformService* platform = locator ? locator->GetService<PlatformService>() : nullptr;
    if (!platform)
        return false;
    try {
        return platform->Wrapper().SupportsLeaderboards();
    } catch (const std::logic_error&) {
        // A logic_error from the wrapper is also taken as no leaderboards; other exceptions pass
        // on to the caller.
        return false;
    }
}

// A lesson speaks only of what the player can find: the leaderboard's button is not there without leaderboards.
TutorialLessonWords WordsFor(const TutorialPanelLook& look) {
    // The platform is asked only for a lesson that has other words to offer. Text and picture are
    // swapped together, never one alone.
    if (look.WithoutLeaderboards && !PlatformKeepsLeaderboards())
        return *look.WithoutLeaderboards;
    return {look.Text, look.Picture};
}

// Turns the middle of a box from canvas to screen coordinates, which the press targets carry.
Vec2 ScreenCenterOf(const ui::Box& box) {
    return Ui::Current().CanvasToScreen(box.CanvasBounds().Center());
}

SceneObject& BuildTutorialPanel(SceneObject& parent, std::string_view typeName, AddPanelComponent addPanel) {
    const TutorialPanelLooks& looks = LoadData<TutorialPanelLooks>("tutorial_panels");
    const TutorialPanelLook* found = looks.Panels.Find(typeName);
    // Checked before any object is made, so a missing entry leaves no half-built child under the
    // parent.
    if (!found)
        throw std::runtime_error(fmt::format("tutorial_panels.json: 'Panels' has no {}", typeName));
    const TutorialPanelLook& look = *found;
    const TutorialLessonWords words = WordsFor(look);
    const ui::Theme& theme = ui::Theme::Current();
    const bool left = look.Side == TutorialHostSide::Left;
    // Mirrors the layout: horizontal offsets are multiplied by this, so the host's 28 becomes -28
    // from the right corner.
    const float side = left ? 1.f : -1.f;

    SceneObject& root = parent.AddChild(std::string(typeName));
    ui::Canvas& canvas = root.Add<ui::Canvas>(kTutorialCanvasOrder);

    // The dim also takes the press, so that dismissing a lesson never spins the machine beneath it. Otis and his
    // bubble stand over what he explains.
    ui::ColorFill& dim = ui::AddFill(canvas, theme.GetColor("midnight").WithAlpha(look.Dim));
    // The dim fills the whole canvas and is the one that takes presses; host, bubble, tail and
    // picture are set not to block the pointer.
    dim.GetBox().Stretch().SetDimsBeneath();
    dim.BlocksPointer = true;

    const Vec2 corner = left ? ui::kBottomLeft : ui::kBottomRight;
    ui::Image& host = ui::AddImage(canvas, Sprite(look.Host), looks.HostSize, "Host");
    host.PreserveAspect = true;
    host.BlocksPointer = false;
    // Lift is subtracted here and from the bubble's offset alike, so both rise together and keep
    // their places relative to each other.
    host.GetBox().Place(corner, {side * kHostMargin, -kHostMargin * 0.5f - look.Lift}, looks.HostSize);

    ui::Image& bubble = ui::AddImage(canvas, Sprite("tutorial/bubble"), looks.BubbleSize, "Bubble");
    bubble.PreserveAspect = false;
    bubble.SetSlices({48.f, 48.f, 48.f, 56.f});
    bubble.BlocksPointer = false;
    bubble.GetBox().Place(corner, {side * kBubbleGap, -kBubbleRise - look.Lift}, looks.BubbleSize);

    ui::Image& tail =
        ui::AddImage(bubble, Sprite(left ? "tutorial/bubble_tail" : "tutorial/bubble_tail_right"), kTailSize, "Tail");
    tail.BlocksPointer = false;
    // Moves the tail outward by 58, which is 14 less than its width of 72, on the side where the
    // host stands.
    tail.GetBox().Place(left ? ui::kLeft : ui::kRight, {side * -(kTailSize.x - 14.f), 70.f}, kTailSize);

    ui::Image& picture = ui::AddImage(bubble, Sprite(words.Picture), {kPictureSize, kPictureSize}, "Picture");
    picture.PreserveAspect = true;
    picture.BlocksPointer = false;
    picture.GetBox().Place(ui::kLeft, {kInset, -10.f}, {kPictureSize, kPictureSize});

    // With the default bubble of 1100 by 360, the text starts at 60 + 170 = 230 and is 1100 - 230
    // - 40 = 830 wide.
    const float textLeft = kInset * 1.5f + kPictureSize;
    const float textWidth = looks.BubbleSize.x - textLeft - kInset;
    ui::Label& name = ui::AddLabel(bubble, "Tutorial.Host", "caption");
    TextStyle nameStyle = name.Style();
    nameStyle.Face = FontFace::Bold;
    nameStyle.Fill = theme.GetColor("pink");
    name.SetStyle(nameStyle);
    name.GetBox().FitContent(false, false).Place(ui::kTopLeft, {textLeft, kInset * 0.7f}, {textWidth, 40.f});

    ui::Label& text = ui::AddLabel(bubble, words.Text);
    text.SetStyle(BubbleText(theme));
    // The height left between the name and the prompt: 360 - 56 - 46 - 44 = 214 at the default
    // size. A change to the name's or prompt's height has to be matched here.
    const Vec2 textSize{textWidth, looks.BubbleSize.y - kInset * 1.4f - 46.f - 44.f};
    text.GetBox().FitContent(false, false).Place(ui::kTopLeft, {textLeft, kInset * 0.7f + 46.f}, textSize);
    // The bubble grows upward for larger letters: they take more lines, and each line is taller.
    text.Object().Add<FontScaleRoom>([bubbleBox = Handle<ui::Box>(bubble.GetBox()),
                                      textBox = Handle<ui::Box>(text.GetBox()), textSize,
                                      bubbleSize = looks.BubbleSize](float growth) {
        // Growth counts twice, for more lines and for taller ones: at 1.2 the default text height
        // of 214 gains 214 * 0.44, about 94 pixels. A growth of 1 or less adds nothing. The sizes
        // start from the captured originals, so repeated changes do not add up.
        const float extra = std::max(0.f, textSize.y * (growth * growth - 1.f));
        // The boxes are held by handle and tested first, so nothing is resized once either of them
        // is gone.
        if (bubbleBox && textBox) {
            bubbleBox->SetSize(bubbleSize + Vec2{0.f, extra});
            textBox->SetSize(textSize + Vec2{0.f, extra});
        }
    });

    ui::Label& prompt = ui::AddLabel(bubble, look.Prompt, "caption");
    TextStyle promptStyle = prompt.Style();
    promptStyle.Face = FontFace::Bold;
    promptStyle.Fill = theme.GetColor("cyan");
    promptStyle.Align = TextAlign::Right;
    promptStyle.Wrap = false;
    promptStyle.MinSize = 20.f;
    prompt.SetStyle(promptStyle);
    prompt.GetBox().FitContent(false, false).Place(ui::kBottomRight, {-kInset, -kInset * 0.55f}, {textWidth, 40.f});
    // Laid out from the start but invisible until Armed fades it in.
    prompt.GetBox().SetAlpha(0.f);

    TutorialPanelBase& panel = addPanel(root);
    // The delays from the data replace the component's own defaults before the panel is handed
    // back to be opened.
    panel.AllowedSkipTimeDelay = looks.AllowedSkipTimeDelay;
    panel.ActivateDelay = looks.ActivateDelay;
    // The lessons on moving round are passed by moving round, through the dim.
    if (auto* panning = dynamic_cast<PanningTutorialPanel*>(&panel)) {
        panning->AcceptablePanDistance = looks.AcceptablePanDistance;
        dim.LetsGesturesThrough = true;
    }
    if (auto* zooming = dynamic_cast<ZoomingTutorialPanel*>(&panel)) {
        zooming->AcceptableZoomAmount = looks.AcceptableZoomAmount;
        dim.LetsGesturesThrough = true;
    }
    root.Add<TutorialSkipClickListener>();
    TutorialTypewriter& typewriter = text.Object().Add<TutorialTypewriter>(text, looks.GlyphsPerSecond);

    // The look: Otis pops up from below, the bubble swells, the keys click, the prompt breathes.
    const float dimAlpha = look.Dim;
    SceneObject& hostObject = host.Object();
    SceneObject& bubbleObject = bubble.Object();
    // Sets the starting pose anew at each opening, so a panel opened again does not keep the
    // prompt or positions of last time. The host arrives after 0.4 seconds and the bubble after
    // 0.12 + 0.3 = 0.42, so they settle almost together.
    panel.Listen(panel.Effects.Opened, [&panel, &dim, &hostObject, &bubbleObject, &prompt, dimAlpha] {
        PlaySound("tutorial.show");
        prompt.GetBox().SetAlpha(0.f);
        hostObject.SetLocalPosition({0.f, 420.f});
        tween::LocalMove(hostObject, {}, 0.4f).SetEase(Ease::OutBack);
        bubbleObject.SetLocalScale(0.6f);
        tween::Scale(bubbleObject, 1.f, 0.3f).SetEase(Ease::OutBack).SetDelay(0.12f);
        tween::Value(panel, 0.f, dimAlpha, 0.25f, [&dim, dimAlpha](float a) { dim.Top = dim.Top.WithAlpha(a); });
    });
    panel.Listen(typewriter.OnGlyphShown, [](int shown) {
        // Ticks at 4, 8, 12 and so on; at the default 50 letters a second that is about 12 ticks a
        // second.
        if (shown % kGlyphsPerTick == 0)
            PlaySound("ui.tick");
    });
    panel.Listen(panel.Effects.Skipped, [] { PlaySound("ui.whoosh"); });
    panel.Listen(panel.Effects.Armed, [&panel, &prompt] {
        ui::Box& box = prompt.GetBox();
        // Fades in over 0.25 seconds, then swings between full and half alpha, 0.8 seconds each
        // way. The swing starts in OnComplete so that the two tweens do not write the alpha at the
        // same time.
        tween::Value(panel, 0.f, 1.f, 0.25f, [&box](float a) { box.SetAlpha(a); }).OnComplete([&panel, &box] {
            tween::Value(panel, 1.f, 0.5f, 0.8f, [&box](float a) { box.SetAlpha(a); })
                .SetEase(Ease::InOutSine)
                .SetLoops(Tween::kForever, LoopType::Yoyo);
        });
    });
    panel.Listen(panel.Effects.Closed, [] { PlaySound("ui.pop"); });

    // Scripts find the bubble by its id, and the prompt once a press would dismiss the lesson.
    const std::string id = look.Id;
    // The panel keeps the subscription, and the id is captured as its own string.
    panel.Keep(PressTargets::Current().OnCollect.Subscribe(
        [&panel, &bubble, &text, &prompt, id](std::vector<PressTarget>& targets) {
            // A closed panel still hears the collection, so it must keep itself off the list.
            if (!panel.Object().IsActiveInHierarchy())
                return;
            // The positions are read right after this, so the layout has to be up to date first.
            Ui::Current().RefreshLayout();
            targets.push_back({id, ScreenCenterOf(bubble.GetBox()), text.Text(), false});
            if (panel.IsArmed())
                targets.push_back({"tutorial.continue", ScreenCenterOf(prompt.GetBox()), prompt.Text(), true});
        }));
    return root;
}

} // namespace

void TutorialPanelLooks::Validate(const DataNode& node) const {
    // Typing speed and bubble size must be above zero, while delays may be zero. Panel entries are
    // checked one by one after the shared values.
    node.Require(GlyphsPerSecond > 0.f, "'GlyphsPerSecond' must be above 0");
    node.Require(AllowedSkipTimeDelay >= 0.f && ActivateDelay >= 0.f, "a delay is negative");
    node.Require(BubbleSize.x > 0.f && BubbleSize.y > 0.f, "'BubbleSize' must be positive");
    for (const auto& [typeName, look] : Panels) {
        node.Require(std::ranges::any_of(kPanelClasses, [&](const auto& entry) { return entry.first == typeName; }),
                     "'Panels' names " + typeName + ", which is no tutorial panel");
        node.Require(!look.Id.empty(), "'Panels' entry " + typeName + " has no 'Id'");
        node.Require(look.Dim >= 0.f && look.Dim <= 1.f, "'Panels' entry " + typeName + " has a 'Dim' outside 0 to 1");
        // Having no alternative words is fine; having them means both text and picture must be
        // filled, since WordsFor replaces both.
        node.Require(!look.WithoutLeaderboards ||
                         (!look.WithoutLeaderboards->Text.empty() && !look.WithoutLeaderboards->Picture.empty()),
                     "'Panels' entry " + typeName + " has 'WithoutLeaderboards' without its 'Text' and 'Picture'");
    }
}

void RegisterTutorialTemplates(Assets& assets) {
    // The name and function are captured by value, so each template keeps its own pair after the
    // loop has moved on.
    for (const auto& [typeName, addPanel] : kPanelClasses)
        assets.RegisterTemplate(std::string(typeName), [typeName, addPanel](SceneObject& parent) -> SceneObject& {
            return BuildTutorialPanel(parent, typeName, addPanel);
        });
}

} // namespace velmora
