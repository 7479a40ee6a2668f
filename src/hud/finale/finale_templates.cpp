/*
 * Builds the finale's screens as trees of scene objects and registers a template for each: the
 * machine in the cellar, the two ending pages and the rolling credits. Timings, symbols and music
 * come from the "finale" data, while positions are worked out from the canvas size at the moment
 * of building. The builders add the components that hold the logic, then connect their events to
 * sound and motion. The machine and the ending pages are built inactive and switched on last, so
 * that nothing runs half wired. Each screen also reports its texts and controls as press targets.
 */
#include "hud/finale/finale_templates.hpp"

#include "core/sound/audio_event.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "core/ui/ui_gradient_scroller.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/data/data_node.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/render/picture.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/finale/credits_handler.hpp"
#include "hud/finale/end_game_machine_manager.hpp"
#include "hud/finale/end_game_story_panel.hpp"
#include "hud/finale/ending_anim_panel.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

namespace velmora {
namespace {

// Over the HUD and the popups, under the tutorial's lessons and the cursor.
constexpr int kFinaleCanvasOrder = 120;
constexpr Vec2 kPictureSize{1920.f, 1080.f};
constexpr Vec2 kMachineSize{696.f, 720.f};
constexpr float kMachineLift = 70.f;
// The door drawing, 380 by 500, in the cellar's 1920 by 1080: the sill at 0.764 of its height, the doorway's middle
// right of the drawing's; the cellar's floor line at 0.854 of the cellar's height.
constexpr Vec2 kDoorSize{380.f * 4.f / 3.f, 500.f * 4.f / 3.f};
// Both are shares of the door drawing, so they hold at whatever size it is drawn. At 506.7 by
// 666.7 the sill lies 509 below the drawing's top and the doorway's middle 67 to the right of the
// drawing's.
constexpr float kDoorFloorAt = 0.764f;
constexpr float kDoorMiddle = 0.132f;
constexpr float kDoorEdgeGap = 40.f;
// A share of the cellar picture rather than of the window, whose edges may crop that picture.
constexpr float kFloorLine = 0.854f;
// Where the bad ending's moon begins, as a share of its picture's width, and the size of the endings' words.
constexpr float kBadMoonLeft = 0.42f;
constexpr float kEndingWordsMargin = 48.f;
constexpr float kEndingWordsWidth = 1380.f;
constexpr float kEndingWordsHeight = 270.f;
constexpr float kBadEndingWordsHeight = 330.f;
// The screen's rectangle in the machine drawing, which is 880 by 910.
constexpr float kArtToMachine = 720.f / 910.f;
// The factor is about 0.791, so the corner at 176, 250 in the drawing lands at about 139, 198 on
// the machine, and 528 by 352 becomes about 418 by 278. The 720 in the factor is kMachineSize's
// height: change one without the other and the screen leaves its place in the drawing.
constexpr Vec2 kScreenCorner{176.f * kArtToMachine, 250.f * kArtToMachine};
constexpr Vec2 kScreenSize{528.f * kArtToMachine, 352.f * kArtToMachine};
constexpr Vec2 kReelSize{118.f, 252.f};
// Measured from middle to middle. Reels 118 wide leave 18 between them, and the three together
// span 2 * 136 + 118 = 390 of the screen's 418.
constexpr float kReelGap = 136.f;
// Three cells of 84 fill the reel's height of 252 exactly, with the main symbol in its middle.
constexpr float kSymbolPitch = 84.f;
constexpr Vec2 kPanelSize{1240.f, 236.f};
constexpr float kPanelInset = 34.f;
constexpr int kGlyphsPerTick = 3;

// The values pass FinaleLooks::Validate's rules, which the builders lean on when they index lists
// or divide.
const FinaleLooks& Looks() {
    return LoadData<FinaleLooks>("finale");
}

// Uses the box's bounds as last laid out, so callers refresh the layout first; otherwise a box
// that has just moved or changed its text would report an old place.
Vec2 ScreenCenterOf(const ui::Box& box) {
    return Ui::Current().CanvasToScreen(box.CanvasBounds().Center());
}

// Starts from the theme's style for the role and replaces only size, colour and alignment, so the
// face, wrapping and the rest stay the theme's unless the caller changes them. The least size
// follows the size: 40 gives 28.
TextStyle Styled(std::string_view role, float size, Color fill, TextAlign align = TextAlign::Left) {
    TextStyle style = ui::Theme::Current().Text(role);
    style.Size = size;
    style.MinSize = size * 0.7f;
    style.Fill = fill;
    style.Align = align;
    return style;
}

Color Palette(std::string_view name) {
    return ui::Theme::Current().GetColor(std::string(name));
}

// A song of the finale's own, looped on the music track while its screen stands.
class FinaleMusic : public Component {
public:
    FinaleMusic(SceneObject& object, std::string clip) : Component(object), _clip(std::move(clip)) {}

private:
    static constexpr float kFadeSeconds = 1.5f;

    void OnCreate() override {
        if (_clip.empty())
            return;
        Mixer& mixer = Mixer::Current();
        // Starts silent and fades in over the same 1.5 seconds that OnDestroy takes to fade out,
        // so two screens that follow each other blend their songs. An empty clip name returned
        // above, leaving the screen without a song of its own.
        _voice =
            mixer.Play(mixer.GetClip(_clip), {.Track = SoundTrack::Music, .Volume = 0.f, .Priority = 0, .Loop = true});
        mixer.FadeTo(_voice, 1.f, kFadeSeconds);
    }
    void OnDestroy() override { Mixer::Current().Stop(_voice, kFadeSeconds); }

    std::string _clip;
    Voice _voice;
};

// Jolts the picture for a moment; the screen is left clean when it ends or its screen goes.
class GlitchPulse : public Component {
public:
    using Component::Component;

    void Play(float strength, float seconds) {
        // A new pulse replaces the running one; two at once would both write the same effect level
        // each frame and make it flicker.
        _pulse.Kill();
        _pulse = tween::Value(*this, strength, 0.f, seconds, [](float level) {
                     Picture::Current().Effects.Glitch = level;
                 }).SetEase(Ease::OutQuad);
        PlaySound("finale.glitch");
    }

private:
    void OnDestroy() override {
        _pulse.Kill();
        // The effect belongs to the shared picture, not to this screen. A pulse cut off halfway
        // would leave its last level on whatever is shown next.
        Picture::Current().Effects.Glitch = 0.f;
    }

    Tween _pulse;
};

ui::Image& AddCover(ui::Canvas& canvas, std::string_view art) {
    ui::ColorFill& ground = ui::AddFill(canvas, Palette("midnight"));
    ground.GetBox().Stretch();
    // Nothing behind the screen may be pressed, and the cursor never reaches the floor under it.
    ground.BlocksPointer = true;
    // As small as still fills the screen, so that a wide or a square window crops the least of it.
    const Vec2 screen = Ui::Current().CanvasSize();
    // The larger of the two ratios covers both directions. A canvas of 1440 by 1080 gives
    // max(0.75, 1) = 1, so the picture stays 1920 wide and loses 240 on either side; 2560 by 1080
    // gives 1.33, so it grows to 1440 high and loses 180 above and below.
    const Vec2 size = kPictureSize * std::max(screen.x / kPictureSize.x, screen.y / kPictureSize.y);
    ui::Image& picture = ui::AddImage(canvas, Sprite(art), size, "Cover");
    picture.BlocksPointer = false;
    picture.GetBox().Place(ui::kCenter, {}, size);
    return picture;
}

// One text of the machine's: a voice's name over typed words, and a prompt once a press would close it.
EndGameStoryPanel& BuildStoryPanel(ui::Canvas& canvas, std::string name, std::string speakerKey, std::string textKey,
                                   bool shouts, GlitchPulse& glitch) {
    const FinaleLooks& looks = Looks();
    ui::Image& frame = ui::AddPanel(canvas, "panel", std::move(name));
    // The panel needs no presses of its own: the story listens to the gameplay click, wherever the
    // cursor is.
    frame.BlocksPointer = false;
    frame.GetBox().Place(ui::kBottom, {0.f, -28.f}, kPanelSize);
    if (shouts)
        frame.Tint = Palette("burgundy");

    ui::Label& speaker = ui::AddLabel(frame, std::move(speakerKey), "caption");
    TextStyle speakerStyle = Styled("caption", 30.f, Palette(shouts ? "red" : "pink"));
    speakerStyle.Face = FontFace::Bold;
    speaker.SetStyle(speakerStyle);
    speaker.GetBox()
        .FitContent(false, false)
        .Place(ui::kTopLeft, {kPanelInset, 22.f}, {kPanelSize.x - 2.f * kPanelInset, 40.f});

    ui::Label& text = ui::AddLabel(frame, std::move(textKey));
    TextStyle textStyle = Styled("body", shouts ? 38.f : 36.f, Palette("cream"));
    textStyle.LineSpacing = 1.08f;
    if (shouts) {
        textStyle.Face = FontFace::Bold;
        textStyle.Fill = Palette("gold");
    }
    text.SetStyle(textStyle);
    // Leaves 66 above for the speaker's name and 46 below for the prompt, which makes 1172 by 124
    // for the words.
    const Vec2 textSize{kPanelSize.x - 2.f * kPanelInset, kPanelSize.y - 66.f - 46.f};
    text.GetBox().FitContent(false, false).Place(ui::kTopLeft, {kPanelInset, 66.f}, textSize);
    // Larger letters widen the panel over the scene beside it, and raise it by what the wider lines still need, which
    // keeps it below the machine's buttons.
    text.Object().Add<FontScaleRoom>(
        [panel = Handle<ui::Box>(frame.GetBox()), textBox = Handle<ui::Box>(text.GetBox()), textSize](float growth) {
            // The handles guard against boxes that have gone by the time the font scale changes.
            if (!panel || !textBox)
                return;
            // Grows from the base sizes rather than the current ones, so repeated changes do not
            // add up. A growth of 1.5 adds 586 by 62, making the panel 1826 by 298; a growth below
            // 1 leaves both at their base size.
            const Vec2 extra = textSize * std::max(0.f, growth - 1.f);
            panel->SetSize(kPanelSize + extra);
            textBox->SetSize(textSize + extra);
        });

    ui::Label& prompt = ui::AddLabel(frame, "Story.Continue", "caption");
    TextStyle promptStyle = Styled("caption", 26.f, Palette("cyan"), TextAlign::Right);
    promptStyle.Face = FontFace::Bold;
    promptStyle.Wrap = false;
    prompt.SetStyle(promptStyle);
    prompt.GetBox().FitContent(false, false).Place(ui::kBottomRight, {-kPanelInset, -14.f}, {600.f, 36.f});
    prompt.GetBox().SetAlpha(0.f);

    // Has to sit below the frame, since the panel's Initialize looks for a typewriter among its
    // children and takes the label from the typewriter's own object. Initialize also remembers the
    // label's colour, so the style is set before this.
    TutorialTypewriter& typewriter = text.Object().Add<TutorialTypewriter>(text, looks.GlyphsPerSecond);
    EndGameStoryPanel& panel = frame.Object().Add<EndGameStoryPanel>();
    panel.AppearDelay = looks.PanelAppearDelay;
    panel.AllowedSkipTimeDelay = looks.AllowedSkipTimeDelay;

    SceneObject& frameObject = frame.Object();
    ui::Box& promptBox = prompt.GetBox();
    // The glitch sits on the machine's root, outside this panel, so it is held by a handle and
    // tested before use. The other things the listener captures belong to the panel's own frame.
    Handle<GlitchPulse> pulse(glitch);
    panel.Listen(panel.Effects.PanelShow, [&panel, &frameObject, &promptBox, shouts, pulse] {
        // Hidden again for each showing, until the whole text stands.
        promptBox.SetAlpha(0.f);
        frameObject.SetLocalScale(0.85f);
        tween::Scale(frameObject, 1.f, 0.28f).SetEase(Ease::OutBack);
        if (shouts) {
            PlaySound("finale.voice");
            tween::Shake(frameObject, {10.f, 6.f}, 0.5f);
            if (pulse)
                pulse->Play(0.8f, 0.6f);
        } else {
            PlaySound("tutorial.show");
        }
    });
    panel.Listen(typewriter.OnGlyphShown, [shouts](int shown) {
        // Sounds on every third letter, at 3, 6, 9 and so on, because one for each letter would
        // run together.
        if (shown % kGlyphsPerTick == 0)
            PlaySound(shouts ? "finale.glitch" : "ui.tick");
    });
    panel.Listen(panel.Effects.TextSkipped, [] { PlaySound("ui.whoosh"); });
    // The prompt fades in fully and only then begins to breathe between 1 and 0.45. Chaining the
    // second tween to the end of the first keeps the two from writing the alpha at once.
    panel.Listen(panel.Effects.TextShownFully, [&panel, &promptBox] {
        tween::Value(panel, 0.f, 1.f, 0.25f, [&promptBox](float a) {
            promptBox.SetAlpha(a);
        }).OnComplete([&panel, &promptBox] {
            tween::Value(panel, 1.f, 0.45f, 0.8f, [&promptBox](float a) { promptBox.SetAlpha(a); })
                .SetEase(Ease::InOutSine)
                .SetLoops(Tween::kForever, LoopType::Yoyo);
        });
    });
    panel.Listen(panel.Effects.PanelHide, [] { PlaySound("ui.pop"); });

    // Kept by the panel, so the subscription goes with it and the captured references do not
    // outlive what they name.
    panel.Keep(PressTargets::Current().OnCollect.Subscribe(
        [&panel, &frame, &text, &prompt](std::vector<PressTarget>& targets) {
            // The story panels all report under the same two names, so one that is not on show
            // must stay silent or a script would find several targets for one name.
            if (!panel.Object().IsActiveInHierarchy())
                return;
            Ui::Current().RefreshLayout();
            targets.push_back({"finale.text", ScreenCenterOf(frame.GetBox()), text.Text(), false});
            // The prompt becomes a target only once a press would close the panel; before that, a
            // press could at most skip the typing.
            if (panel.IsWaitingToClose())
                targets.push_back({"finale.continue", ScreenCenterOf(prompt.GetBox()), prompt.Text(), true});
        }));
    return panel;
}

// A press on the control reaches the button as the cursor's press would: the click starts on the way down, and the
// release counts only when it ends on the control.
template <class Button>
Button& AddMachineButton(ui::Parent parent, std::string id, std::string labelKey, std::string_view skin) {
    ui::Button& control = ui::AddButton(parent, std::move(id), std::move(labelKey), skin);
    // The button sits on the control's own object, so both live and die together and its listeners
    // may capture the control.
    Button& button = control.Object().Add<Button>();
    ui::Control* raw = &control;
    button.Listen(control.OnDown, [&button] {
        // The same order as a press in the world: the start first, then the click, which only a
        // button that is still interactable gets. Walking away acts in OnClicked, so it happens
        // here, on the way down; the spin waits for the release below.
        button.OnClickStarted();
        if (button.IsInteractable())
            button.OnClicked();
    });
    button.Listen(control.OnClick, [&button] { button.OnClickReleased(); });
    button.Listen(control.OnHover, [&button] { button.OnHoverEnter(); });
    button.Listen(control.OnLeave, [&button] { button.OnHoverExit(); });
    // Carries the button's state over to the control, so a button switched off by the manager also
    // stops answering as a control. It must be connected before the manager is made, because the
    // manager's constructor already switches both buttons off.
    button.Listen(button.OnInteractableChanged, [raw](bool interactable) { raw->SetInteractable(interactable); });
    button.Listen(button.OnHoverStart, [] { PlaySound("ui.hover"); });
    return button;
}

EndMachineReel& BuildReel(ui::Box& screen, int reelIndex) {
    // Reels 0, 1 and 2 stand at -136, 0 and 136 from the screen's middle.
    const float x = (static_cast<float>(reelIndex) - 1.f) * kReelGap;
    ui::Image& reel = ui::AddImage(screen, Sprite("finale/reel"), kReelSize, "Reel");
    reel.BlocksPointer = false;
    // Clipping hides whatever part of the strip moves past the reel's window.
    reel.GetBox().Place(ui::kCenter, {x, 0.f}, kReelSize).SetClipsChildren(true);
    ui::Box& strip = ui::AddBox(reel, "Strip");
    strip.Place(ui::kCenter, {}, {kSymbolPitch, kSymbolPitch * 3.f});
    const FinaleLooks& looks = Looks();
    std::array<ui::Image*, 3> cells{};
    for (int index = 0; index < 3; ++index) {
        // Shifting by the reel's number gives neighbouring reels different faces at rest. With
        // four symbols, reel 0 shows 0, 1, 2 and reel 2 shows 2, 3, 0. The remainder keeps the
        // index inside a short list, and an empty list gives empty cells.
        const Sprite art =
            looks.RandomSymbols.empty()
                ? Sprite()
                : Sprite(std::string(
                      looks.RandomSymbols[static_cast<std::size_t>(index + reelIndex) % looks.RandomSymbols.size()]));
        ui::Image& cell = ui::AddImage(strip, art, {kSymbolPitch, kSymbolPitch}, "Cell");
        cell.PreserveAspect = true;
        cell.BlocksPointer = false;
        // The cells' middles lie at -84, 0 and 84, in the order upper, main, lower that the reel
        // expects. Drawn at 0.86 of the pitch, about 72, they leave a gap of about 12 between
        // symbols.
        cell.GetBox().Place(ui::kCenter, {0.f, (static_cast<float>(index) - 1.f) * kSymbolPitch},
                            {kSymbolPitch * 0.86f, kSymbolPitch * 0.86f});
        cells[static_cast<std::size_t>(index)] = &cell;
    }
    EndMachineReel& component = reel.Object().Add<EndMachineReel>(strip, cells);
    component.SymbolAppearSoundDelay = looks.SymbolAppearSoundDelay;
    for (const SpriteRef& symbol : looks.RandomSymbols)
        component.BlurSymbols.emplace_back(std::string(symbol));
    return component;
}

SceneObject& BuildEndGameMachine(SceneObject& parent) {
    const FinaleLooks& looks = Looks();
    SceneObject& root = parent.AddChild("EndGameMachine");
    // Off until the end of the build, so that the components wake with their parts, values and
    // listeners in place.
    root.SetActive(false);
    ui::Canvas& canvas = root.Add<ui::Canvas>(kFinaleCanvasOrder);
    root.Add<FinaleMusic>(looks.MachineMusic);
    GlitchPulse& glitch = root.Add<GlitchPulse>();
    ui::Image& cover = AddCover(canvas, "finale/cellar");

    ui::Image& machine = ui::AddImage(canvas, Sprite("finale/machine"), kMachineSize, "Machine");
    machine.BlocksPointer = false;
    // Y grows downward here, so the minus lifts the machine's middle 70 above the canvas's.
    machine.GetBox().Place(ui::kCenter, {0.f, -kMachineLift}, kMachineSize);

    ui::Box& screen = ui::AddBox(machine, "Screen");
    screen.Place(ui::kTopLeft, kScreenCorner, kScreenSize);
    // A box the picture sits in, which the TV's close narrows while the picture keeps its size.
    ui::Box& tv = ui::AddBox(screen, "Tv");
    tv.Place(ui::kCenter, {}, kScreenSize).SetClipsChildren(true);
    ui::Box& picture = ui::AddBox(tv, "Picture");
    picture.Place(ui::kCenter, {}, kScreenSize);
    ui::ColorFill& glow = ui::AddFill(picture, Palette("plum").WithAlpha(0.85f), Palette("midnight"));
    glow.GetBox().Stretch();
    ui::ColorFill& payline = ui::AddFill(picture, Palette("gold").WithAlpha(0.55f));
    payline.GetBox().Place(ui::kCenter, {}, {kScreenSize.x - 16.f, 4.f});

    EndGameMachineParts parts;
    for (int index = 0; index < 3; ++index)
        parts.Reels[static_cast<std::size_t>(index)] = &BuildReel(picture, index);
    // Given the clipping box rather than the picture inside it, so the close cuts the picture off
    // instead of squeezing the reels.
    parts.TvClose = &root.Add<TvCloseHandler>(tv);
    parts.TvClose->TvCloseDuration = looks.TvCloseDuration;

    auto& spin = AddMachineButton<EndGameMachineSpinButton>(machine, "finale.spin", "Finale.Spin", "button.danger");
    ui::Box& spinBox = ui::Box::Of(spin.Object());
    spinBox.Place(ui::kBottom, {0.f, -34.f}, {380.f, 96.f});
    parts.SpinButton = &spin;

    // The door stands on the cellar's floor line, which a square window lowers and a wide one raises, and keeps to
    // the right edge, which a square window crops the cellar past.
    const float coverScale = cover.GetBox().Size().y / kPictureSize.y;
    // The door takes the cellar's scale, so its size against the room stays the same in every
    // window.
    const Vec2 doorSize = kDoorSize * coverScale;
    // Measured from the canvas's middle, where the cover is centred. On 1920 by 1080 this is 540 +
    // 0.354 * 1080 = 922. On 2560 by 1080 the cover is 1440 high and the line drops to about 1050.
    const float floorY = Ui::Current().CanvasSize().y / 2.f + (kFloorLine - 0.5f) * cover.GetBox().Size().y;
    ui::Box& exit = ui::AddBox(canvas, "WayOut");
    // Takes the sill's depth from the floor line to find the door's top: at scale 1, 922 - 509 =
    // 413. The gap to the right edge is scaled along with the door.
    exit.Place(ui::kTopRight, {-kDoorEdgeGap * coverScale, floorY - kDoorFloorAt * doorSize.y}, doorSize)
        .SetPivot(ui::kTopRight);
    ui::Image& door = ui::AddImage(exit, Sprite("finale/door"), doorSize, "Door");
    door.PreserveAspect = true;
    door.BlocksPointer = false;
    door.GetBox().Stretch();
    auto& walk =
        AddMachineButton<EndGameMachineWalkAwayButton>(exit, "finale.walk_away", "Finale.WalkAway", "button.secondary");
    // Placed from the door's own measures, 150 above the sill and over the doorway's middle, so
    // the button follows the door through each scale.
    ui::Box::Of(walk.Object())
        .Place(ui::kTop, {kDoorMiddle * doorSize.x, kDoorFloorAt * doorSize.y - 150.f}, {300.f, 96.f})
        .SetPivot(ui::kBottom)
        // A sign hung across the door.
        .SetLiesOn(door.GetBox());
    parts.WalkAwayButton = &walk;

    // The three prior panels and the intro differ only in speaker, words and the shouting look.
    // The machine's own lines shout, which brings the red frame, the shake and the glitch; the
    // other voice speaks plainly.
    parts.MachineIntroPanel =
        &BuildStoryPanel(canvas, "IntroPanel", "Finale.Voice.Otis", "Finale.Intro", false, glitch);
    parts.GoodEndingFirstTryPanel =
        &BuildStoryPanel(canvas, "FirstTryPanel", "Finale.Voice.Machine", "Finale.FirstWalkAway", true, glitch);
    parts.GoodEndingPriorPanel =
        &BuildStoryPanel(canvas, "GoodPriorPanel", "Finale.Voice.Otis", "Finale.GoodPrior", false, glitch);
    parts.BadEndingPriorPanel =
        &BuildStoryPanel(canvas, "BadPriorPanel", "Finale.Voice.Machine", "Finale.BadPrior", true, glitch);

    // Added after the panels and buttons are complete, because its constructor binds the buttons,
    // initializes the panels, which hides them, and leaves both buttons off.
    EndGameMachineManager& manager = root.Add<EndGameMachineManager>(parts);
    manager.ButtonShowDelay = looks.ButtonShowDelay;
    for (const SpriteRef& symbol : looks.RandomSymbols)
        manager.RandomSymbols.emplace_back(std::string(symbol));
    // Indexing without a check rests on Validate, which demands exactly three entries in both
    // lists.
    for (std::size_t index = 0; index < 3; ++index) {
        manager.SymbolsToShow[index] = Sprite(std::string(looks.SymbolsToShow[index]));
        manager.ReelShowDelays[index] = looks.ReelShowDelays[index];
    }
    manager.BadEndingEyeShutDuration = looks.BadEndingEyeShutDuration;
    manager.GoodEndingEyeShutDuration = looks.GoodEndingEyeShutDuration;
    manager.GoodEndingEyeShutDelay = looks.GoodEndingEyeShutDelay;
    manager.CreditsShowDelay = looks.CreditsShowDelay;

    // The look: the machine wakes with a heartbeat, the buttons come up when it has said its piece, the reels
    // rattle, and the last reel lands on the third moon.
    SceneObject& machineObject = machine.Object();
    ui::Box& spinButtonBox = spinBox;
    ui::Box& exitBox = exit;
    // Invisible from the start, separately from being switched off: the alpha belongs to the look
    // and comes up with ShowButtons, while the manager decides when they can be pressed.
    spinButtonBox.SetAlpha(0.f);
    exitBox.SetAlpha(0.f);
    manager.Listen(manager.Effects.EndGameMachineActivated, [&manager, &machineObject, &glitch] {
        PlaySound("finale.heartbeat");
        // Set small at once and then grown, so the first frame after activation already shows the
        // start of the swell.
        machineObject.SetLocalScale(0.92f);
        tween::Scale(machineObject, 1.f, 1.2f).SetEase(Ease::OutBack);
        tween::DelayedCall(manager, 1.6f, [] { PlaySound("finale.heartbeat"); });
        glitch.Play(0.4f, 0.5f);
    });
    manager.Listen(manager.Effects.ShowButtons, [&manager, &spinButtonBox, &exitBox] {
        PlaySound("ui.open");
        // The box pointer is captured by value; a reference to the loop's variable would dangle
        // once the loop ends, while the tween runs on for 0.4 seconds.
        for (ui::Box* box : {&spinButtonBox, &exitBox})
            tween::Value(manager, 0.f, 1.f, 0.4f, [box](float a) { box->SetAlpha(a); });
    });
    manager.Listen(manager.Effects.SpinClicked, [&machineObject] {
        PlaySound("finale.reel_spin");
        tween::PunchScale(machineObject, {0.04f, -0.04f}, 0.35f);
    });
    manager.Listen(manager.Effects.FirstWalkAwayClick, [&machineObject] {
        tween::Shake(machineObject, {14.f, 4.f}, 0.6f);
    });
    SceneObject& doorObject = door.Object();
    manager.Listen(manager.Effects.FinalWalkAwayClick, [&doorObject] {
        PlaySound("finale.door");
        tween::PunchScale(doorObject, {0.06f, 0.03f}, 0.4f);
    });
    manager.Listen(manager.Effects.BadEndingStarted, [&glitch] { glitch.Play(1.f, 1.2f); });
    manager.Listen(parts.TvClose->OnGoodEndingStart, [] { PlaySound("finale.tv_off"); });
    for (std::size_t index = 0; index < 3; ++index) {
        EndMachineReel* reel = parts.Reels[index];
        // Reels 0 and 1 stop with the plain sound; only reel 2, which completes the row, plays the
        // moon's. The flag is copied into the listener, since the loop's variable is gone by the
        // time a reel lands.
        const bool last = index == 2;
        manager.Listen(reel->OnSymbolAppear, [last] { PlaySound(last ? "finale.moon" : "finale.reel_stop"); });
    }

    // Scripts read the machine's choice through the buttons' ids and its reels by the symbol they show.
    manager.Keep(PressTargets::Current().OnCollect.Subscribe([parts](std::vector<PressTarget>& targets) {
        for (std::size_t index = 0; index < 3; ++index) {
            const EndMachineReel* reel = parts.Reels[index];
            if (!reel->Object().IsActiveInHierarchy())
                continue;
            Ui::Current().RefreshLayout();
            // A spinning reel reports an empty text, so a script can wait for a symbol to appear
            // instead of reading one that is about to change. The names run from finale.reel.0 to
            // finale.reel.2.
            targets.push_back({fmt::format("finale.reel.{}", index), ScreenCenterOf(ui::Box::Of(reel->Object())),
                               reel->IsSpinning() ? std::string() : std::string(reel->MainSymbol().Address()), false});
        }
    }));

    root.SetActive(true);
    return root;
}

// Titles stay on one line, so a long translation has to fit by size, down to 0.7 of what is asked,
// rather than by wrapping.
ui::Label& AddTitle(ui::Parent parent, std::string key, Color fill, float size) {
    ui::Label& title = ui::AddLabel(parent, std::move(key), "title");
    TextStyle style = Styled("title", size, fill, TextAlign::Center);
    style.Wrap = false;
    title.SetStyle(style);
    return title;
}

SceneObject& BuildEndingPage(SceneObject& parent, std::string name, std::string_view art, std::string titleKey,
                             std::string textKey, bool good) {
    const FinaleLooks& looks = Looks();
    SceneObject& root = parent.AddChild(std::move(name));
    // The page raises its start and sets its clock while being enabled. Activated sooner, it would
    // miss the listeners below and run with the default duration.
    root.SetActive(false);
    // One above the machine's canvas, so an ending covers the machine should both stand for a
    // moment.
    ui::Canvas& canvas = root.Add<ui::Canvas>(kFinaleCanvasOrder + 1);
    ui::Image& cover = AddCover(canvas, art);

    // The cast stands along the bottom of both pictures, so the words hang in the sky above them; the moon of the
    // bad ending hangs in the middle of its sky, so its words keep to the left of it, however wide the window.
    const Vec2 canvasSize = Ui::Current().CanvasSize();
    // Follows the cover's width, not the window's, because the moon moves with the picture. On
    // 1920 by 1080 it is 960 - 0.08 * 1920 = 806.
    const float moonLeft = canvasSize.x / 2.f + (kBadMoonLeft - 0.5f) * cover.GetBox().Size().x;
    const float left = good ? (canvasSize.x - kEndingWordsWidth) / 2.f : kEndingWordsMargin;
    // Keeps one margin between the words and the moon: 806 - 48 - 48 = 710 on 1920 by 1080. On
    // 1440 by 1080 only 470 remain, so the lower bound of 480 takes over; on 2560 by 1080 the 979
    // found are cut to 960.
    const float width = good ? kEndingWordsWidth : std::clamp(moonLeft - kEndingWordsMargin - left, 480.f, 960.f);
    const float height = good ? kEndingWordsHeight : kBadEndingWordsHeight;

    ui::Label& title = AddTitle(canvas, std::move(titleKey), Palette(good ? "gold" : "pink"), 96.f);
    title.GetBox().FitContent(false, false).Place(ui::kTopLeft, {left, 30.f}, {width, 130.f});

    ui::Image& frame = ui::AddPanel(canvas, "panel", "Words");
    frame.BlocksPointer = false;
    ui::Box& words = frame.GetBox();
    words.Place(ui::kTopLeft, {left, 160.f}, {width, height});
    ui::Label& text = ui::AddLabel(words, std::move(textKey));
    TextStyle style = Styled("body", 40.f, Palette("cream"), TextAlign::Center);
    style.LineSpacing = 1.1f;
    style.Shadow = Palette("ink").WithAlpha(0.8f);
    text.SetStyle(style);
    text.GetBox().FitContent(false, false).Stretch(ui::Insets::Symmetric(kPanelInset, 28.f));
    FollowLargerFonts(text);

    EndingAnimPanel& page = root.Add<EndingAnimPanel>();
    page.PanelDuration = looks.BadEndingPageSeconds;
    // The good page ends with its message's fade, however long the typing takes; the bad page has
    // no message and ends after PanelDuration.
    page.WaitsForLastMessage = good;
    SceneObject& coverObject = cover.Object();
    SceneObject& titleObject = title.Object();
    page.Listen(page.OnPanelStart, [&page, &coverObject, &titleObject, good] {
        PlaySound(good ? "finale.dawn" : "finale.moon");
        coverObject.SetLocalScale(1.06f);
        tween::Scale(coverObject, 1.f, 6.f).SetEase(Ease::OutSine);
        titleObject.SetLocalScale(0.6f);
        tween::Scale(titleObject, 1.f, 0.6f).SetEase(Ease::OutBack).SetDelay(0.3f);
    });
    if (good) {
        TutorialTypewriter& typewriter = text.Object().Add<TutorialTypewriter>(text, looks.GlyphsPerSecond);
        // Stands below the page's root, where its fade looks upward for the page to finish. It
        // fades the whole box of words, frame included, and leaves the title standing.
        auto& message = words.Object().Add<GoodEndingLastMessagePanel>(words, typewriter);
        message.FadeOutDelay = looks.LastMessageFadeDelay;
        message.FadeOutDuration = looks.LastMessageFadeDuration;
        page.Listen(typewriter.OnGlyphShown, [](int shown) {
            if (shown % kGlyphsPerTick == 0)
                PlaySound("ui.tick");
        });
    } else {
        // The bad ending's words are not typed; they fade in together after 0.6 seconds, over 1.2.
        ui::Box& box = text.GetBox();
        box.SetAlpha(0.f);
        tween::Value(page, 0.f, 1.f, 1.2f, [&box](float a) { box.SetAlpha(a); }).SetDelay(0.6f);
    }
    page.Keep(PressTargets::Current().OnCollect.Subscribe([&title, &text](std::vector<PressTarget>& targets) {
        Ui::Current().RefreshLayout();
        targets.push_back({"ending.title", ScreenCenterOf(title.GetBox()), title.Text(), false});
        targets.push_back({"ending.text", ScreenCenterOf(text.GetBox()), text.Text(), false});
    }));
    // Starts the page: its OnEnable, and that of the last message if there is one, run from here.
    root.SetActive(true);
    return root;
}

// Adds a heading, its names and a gap to the column. Both labels take their width from the column
// and their height from their text, so longer lists push the rest down and lengthen the roll.
void AddCreditsSection(ui::Layout& column, std::string headingKey, std::string namesKey) {
    ui::Label& heading = ui::AddLabel(column, std::move(headingKey), "heading");
    TextStyle headingStyle = Styled("heading", 40.f, Palette("gold"), TextAlign::Center);
    heading.SetStyle(headingStyle);
    heading.GetBox().FitContent(false, true);
    ui::Label& names = ui::AddLabel(column, std::move(namesKey));
    TextStyle namesStyle = Styled("body", 36.f, Palette("cream"), TextAlign::Center);
    namesStyle.LineSpacing = 1.2f;
    // Replaces the 25.2 that Styled works out from 36. The box grows with its text, so a long list
    // needs no smaller letters to fit.
    namesStyle.MinSize = 0.f;
    names.SetStyle(namesStyle);
    names.GetBox().FitContent(false, true);
    ui::AddBox(column, "Gap").SetSize({10.f, 70.f});
}

SceneObject& BuildCredits(SceneObject& parent) {
    const FinaleLooks& looks = Looks();
    SceneObject& root = parent.AddChild("CreditsPanel");
    // The highest of the finale's canvases, above the ending pages, so the credits can cover the
    // page they follow.
    ui::Canvas& canvas = root.Add<ui::Canvas>(kFinaleCanvasOrder + 2);
    root.Add<FinaleMusic>(looks.CreditsMusic);
    ui::ColorFill& ground = ui::AddFill(canvas, Palette("midnight"), Palette("plum"));
    ground.GetBox().Stretch();
    ground.BlocksPointer = true;
    // Stars drift up behind the names, slower than they roll, so that the night outside seems to pass too.
    if (!looks.CreditsStars.empty()) {
        ui::Box& sky = ui::AddBox(canvas, "Stars");
        sky.Stretch();
        RawImage& stars = sky.Object().Add<RawImage>(Sprite(looks.CreditsStars));
        // The number of tiles across and down. A tile of 240 on a canvas of 1920 by 1080 repeats 8
        // by 4.5 times, which keeps the stars the same size in every window. Validate keeps the
        // divisor above 0.
        stars.UvSize = Ui::Current().CanvasSize() / looks.CreditsStarsTileSize;
        sky.Object().Add<UIGradientScroller>(looks.CreditsStarsDrift);
    }

    ui::ScrollView& scroll = ui::AddScrollView(canvas);
    scroll.GetBox().Stretch();
    // The player cannot drag the list; the credits handler alone moves it, at the speed set below.
    scroll.Scrollable = false;
    scroll.ShowsScrollbar = false;
    ui::Layout& column = ui::AddColumn(scroll, 14.f, ui::Insets::Symmetric(200.f, 0.f));
    column.SetCrossAlign(ui::Align::Stretch);
    // The title stands low on the screen at first, and the list ends with its last words in the middle.
    ui::AddBox(column, "Lead").SetSize({10.f, 760.f});
    // The lead of 760 and the column's spacing of 14 put the title's box 774 from the top of the
    // list, in the lower part of a canvas 1080 high.
    ui::Label& title = AddTitle(column, "Credits.Title", Palette("gold"), 120.f);
    title.GetBox().FitContent(false, false).SetSize({10.f, 170.f});
    ui::AddBox(column, "Gap").SetSize({10.f, 80.f});
    AddCreditsSection(column, "Credits.Game.Heading", "Credits.Game.Names");
    AddCreditsSection(column, "Credits.Cast.Heading", "Credits.Cast.Names");
    AddCreditsSection(column, "Credits.Music.Heading", "Credits.Music.List");
    AddCreditsSection(column, "Credits.Libraries.Heading", "Credits.Libraries.List");
    AddCreditsSection(column, "Credits.Build.Heading", "Credits.Build.List");
    AddCreditsSection(column, "Credits.Fonts.Heading", "Credits.Fonts.List");
    AddCreditsSection(column, "Credits.Sound.Heading", "Credits.Sound.List");
    AddCreditsSection(column, "Credits.Thanks.Heading", "Credits.Thanks.Names");
    // With 14 between the column's items, the last names stand 14 + 70 + 14 + 420 = 518 above the
    // end of the roll, close to half of a canvas 1080 high. A change to the section's gap or the
    // spacing moves this resting place too.
    ui::AddBox(column, "Tail").SetSize({10.f, 420.f});

    ui::Box& skip = ui::AddBox(canvas, "Skip");
    skip.Place(ui::kBottomRight, {-40.f, -34.f}, {460.f, 96.f});
    ui::Image& track = ui::AddImage(skip, Sprite("finale/skip_ring_track"), {88.f, 88.f}, "Track");
    track.BlocksPointer = false;
    track.GetBox().Place(ui::kRight, {}, {88.f, 88.f});
    ui::Label& hint = ui::AddLabel(skip, "Credits.Skip", "caption");
    TextStyle hintStyle = Styled("caption", 28.f, Palette("lavender"), TextAlign::Right);
    hintStyle.Wrap = false;
    hint.SetStyle(hintStyle);
    hint.GetBox().FitContent(false, false).Place(ui::kRight, {-104.f, 0.f}, {350.f, 40.f});
    // A child of the track, so the punch that the track gets when the ring is full moves both
    // together.
    ui::Image& ring = ui::AddImage(track, Sprite("finale/skip_ring"), {88.f, 88.f}, "Ring");
    ring.BlocksPointer = false;
    ring.Fill = ui::FillMethod::Radial;
    ring.GetBox().Stretch();

    auto& indicator = ring.Object().Add<CreditsSkipIndicatorView>(&ring);
    CreditsHandler& credits = root.Add<CreditsHandler>(scroll, indicator);
    credits.ScrollStartDelay = looks.CreditsScrollStartDelay;
    credits.DestroyDelay = looks.CreditsDestroyDelay;
    credits.SkipInputHoldTime = looks.CreditsSkipHoldTime;

    // The start wiring: once the list is laid out its length sets the speed, and the roll begins.
    const float pixelsPerSecond = looks.CreditsScrollPixelsPerSecond;
    credits.Listen(credits.OnCreditsStarted, [&credits, &scroll, pixelsPerSecond] {
        // The offset is only right once the names are laid out at their real heights; an old
        // layout would give a wrong length and so a wrong speed.
        Ui::Current().RefreshLayout();
        const float length = scroll.MaxOffset();
        // The speed is a share of the whole roll, so dividing by the length keeps the names
        // passing at one pace however long the list is. At 60 pixels a second, a length of 3000
        // gives 0.02, or 50 seconds. A list with nothing to roll takes 1, which avoids dividing by
        // zero.
        credits.ScrollSpeed = length > 0.f ? pixelsPerSecond / length : 1.f;
        credits.StartScrolling();
    });
    SceneObject& trackObject = track.Object();
    indicator.Listen(indicator.OnFilledFully, [&trackObject] {
        PlaySound("finale.skip_filled");
        tween::PunchScale(trackObject, {0.25f, 0.25f}, 0.3f);
    });
    credits.Listen(credits.OnCreditsEnded, [&credits, &root] {
        // Fades the root's box, so the ground, stars, names and skip ring go together.
        tween::Value(credits, 1.f, 0.f, 1.5f, [&root](float a) { ui::Box::Of(root).SetAlpha(a); });
    });
    credits.Keep(PressTargets::Current().OnCollect.Subscribe([&credits, &skip](std::vector<PressTarget>& targets) {
        Ui::Current().RefreshLayout();
        // After the end the target stays but its text is empty, which tells a script that holding
        // no longer does anything.
        targets.push_back({"credits.skip", ScreenCenterOf(skip), credits.HasEnded() ? "" : "hold", true});
    }));
    return root;
}

} // namespace

// Stops bad data before the builders meet it: they read three entries of each reel list without a
// check and divide by the stars' tile size. A scroll speed of 0 would leave the credits standing
// still.
void FinaleLooks::Validate(const DataNode& node) const {
    node.Require(GlyphsPerSecond > 0.f, "'GlyphsPerSecond' must be above 0");
    node.Require(ReelShowDelays.size() == 3, "'ReelShowDelays' needs one delay for each of the three reels");
    node.Require(SymbolsToShow.size() == 3, "'SymbolsToShow' needs one symbol for each of the three reels");
    node.Require(!RandomSymbols.empty(), "'RandomSymbols' needs a symbol");
    node.Require(CreditsScrollPixelsPerSecond > 0.f, "'CreditsScrollPixelsPerSecond' must be above 0");
    node.Require(CreditsSkipHoldTime > 0.f, "'CreditsSkipHoldTime' must be above 0");
    node.Require(CreditsStarsTileSize > 0.f, "'CreditsStarsTileSize' must be above 0");
    // An empty name is allowed and means no song, as FinaleMusic then plays nothing; a name that
    // is given must belong to a clip.
    node.Require(MachineMusic.empty() || Mixer::HasClip(MachineMusic), "'MachineMusic' names no clip");
    node.Require(CreditsMusic.empty() || Mixer::HasClip(CreditsMusic), "'CreditsMusic' names no clip");
}

// The names here are what other code asks for, so renaming one breaks its callers. The two endings
// share one builder, and the last argument chooses between the typed message and the timed page.
void RegisterFinaleTemplates(Assets& assets) {
    assets.RegisterTemplate("EndGameMachine", BuildEndGameMachine);
    assets.RegisterTemplate("BadEndAnimationPanel", [](SceneObject& parent) -> SceneObject& {
        return BuildEndingPage(parent, "BadEndAnimationPanel", "story/ending_bad", "Ending.Bad.Title",
                               "Ending.Bad.Text", false);
    });
    assets.RegisterTemplate("GoodEndAnimationPanel", [](SceneObject& parent) -> SceneObject& {
        return BuildEndingPage(parent, "GoodEndAnimationPanel", "story/ending_good", "Ending.Good.Title",
                               "Ending.Good.Text", true);
    });
    assets.RegisterTemplate("CreditsPanel", BuildCredits);
}

} // namespace velmora
