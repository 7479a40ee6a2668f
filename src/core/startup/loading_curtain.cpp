/*
 * Builds the curtain out of UI images and drives it from the panel's three events. Showing runs
 * Close, which slides the drapes in and then pops the sign up. Hiding only sets a flag: Update
 * polls it and calls Open once the closing motion has ended and the sign has been up long enough.
 * Open ends by destroying the panel's object, this component included. A failure replaces the
 * progress row with a notice and keeps Update from ever opening the curtain.
 */
#include "core/startup/loading_curtain.hpp"

#include "core/startup/loading_panel_processor.hpp"
#include "core/ui/casino_sign.hpp"
#include "engine/engine.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

// In front of every other canvas: nothing may be pressed through it.
constexpr int kCanvasOrder = 10000;
constexpr float kCloseSeconds = 0.55f;
constexpr float kOpenSeconds = 0.9f;
// The right half laps over the left by this much, so that the seam sits in the middle.
constexpr float kOverlap = 24.f;
constexpr float kLightStepSeconds = 0.18f;

// Side is -1 for left and 1 for right. A half arranged 960 wide moves by -1000 or 1000, which
// leaves a gap of 40 beyond its own width. The layout must have run first, or the width is not yet
// known.
Vec2 OffstageShift(const ui::Box& half, float side) {
    return {side * (half.ArrangedSize().x + 40.f), 0.f};
}

} // namespace

LoadingCurtain::LoadingCurtain(SceneObject& object, LoadingPanelProcessor& panel) : Component(object), _panel(panel) {
    ui::Canvas& canvas = object.Add<ui::Canvas>(kCanvasOrder);
    _canvas = &canvas;
    canvas.Conceals = true;
    // Swallows every press while the curtain is up, even where the halves have not yet met.
    canvas.GetBox().Object().Add<ui::ColorFill>(Color::Clear()).BlocksPointer = true;

    ui::Image& left = ui::AddImage(canvas, "curtain/left", {}, "Left");
    left.GetBox().SetAnchors({0.f, 0.f}, {0.5f, 1.f}).SetPivot({0.f, 0.5f}).SetSize({kOverlap, 0.f});
    ui::Image& right = ui::AddImage(canvas, "curtain/right", {}, "Right");
    right.GetBox().SetAnchors({0.5f, 0.f}, {1.f, 1.f}).SetPivot({1.f, 0.5f}).SetSize({kOverlap, 0.f});
    ui::Image& valance = ui::AddImage(canvas, "curtain/valance", {}, "Valance");
    valance.GetBox().SetAnchors({0.f, 0.f}, {1.f, 0.f}).SetPivot({0.5f, 0.f}).SetSize({0.f, 230.f});

    ui::Image& sign = ui::AddImage(canvas, "title/plate", {1100.f, 550.f}, "Sign");
    sign.GetBox().Place(ui::kCenter, {0.f, -40.f}, {1100.f, 550.f});
    // A child of the sign, so the lights scale with it. The progress row hangs on the canvas
    // instead, which is why Open fades it separately.
    ui::Image& lights = ui::AddImage(sign, "title/plate_lights_0", {}, "Lights");
    lights.GetBox().Stretch();
    AddCasinoSignLettering(sign, -28.f);

    ui::Layout& progress = ui::AddRow(canvas, 20.f);
    progress.GetBox().Place(ui::kBottom, {0.f, -28.f}, {0.f, 0.f}).FitContent(true, true);
    ui::Image& wheel = ui::AddImage(progress, "curtain/wheel", {88.f, 88.f}, "Wheel");
    const ui::Theme& theme = ui::Theme::Current();
    TextStyle captionStyle = theme.Text("caption");
    captionStyle.Fill = theme.GetColor("cream");
    captionStyle.Outline = theme.GetColor("ink");
    captionStyle.OutlineWidth = 3.f;
    // One line beside the wheel: wrapped, it kept the width of the language before and broke a longer one.
    captionStyle.Wrap = false;
    ui::AddLabel(progress, "Loading.Caption", "caption").SetStyle(captionStyle);

    // The velvet may stretch to any window; the sign keeps its shape.
    for (ui::Image* drape : {&left, &right, &valance})
        drape->PreserveAspect = false;

    // Update, Close, Open and Fail use these without a null check, since all are set here, before
    // any listener is attached.
    _left = &left.GetBox();
    _right = &right.GetBox();
    _valance = &valance.GetBox();
    _sign = &sign.GetBox();
    _lights = &lights;
    _wheel = &wheel.GetBox();
    _progress = &progress.GetBox();

    Listen(panel.OnShowStart, [this] { Close(); });
    // Only a request: start-up may finish while the drapes are still closing, and Update waits for
    // the right moment.
    Listen(panel.OnHideStart, [this] { _openRequested = true; });
    Listen(panel.OnFailure, [this](const std::string& file) { Fail(file); });
}

void LoadingCurtain::Update() {
    const double now = Time::RealNow();
    // The bulbs chase round the sign and the wheel turns, on real time: a reset may run with the game slowed.
    static constexpr std::array<std::string_view, 3> kLights{"title/plate_lights_0", "title/plate_lights_1",
                                                             "title/plate_lights_2"};
    // At 1 s, 1 / 0.18 gives step 5, and 5 % 3 picks the third image. A full round takes 0.54 s.
    const auto step = static_cast<std::size_t>(now / kLightStepSeconds) % kLights.size();
    // The sprite is looked up again only when the step has changed, not on each frame.
    if (_lights->Art.Address() != kLights[step])
        _lights->Art = Sprite(kLights[step]);
    // 240 degrees a second, one turn in 1.5 s. The remainder is taken in double before the cast,
    // so the angle stays fine however large the clock has grown.
    _wheel->Object().SetLocalRotation(static_cast<float>(std::fmod(now * 240., 360.)));

    // Shown at 10.0 s and asked to hide at 10.4 s, the curtain opens on the first frame from about
    // 11.2 s. _opening stays set, so Open cannot start a second time.
    if (_openRequested && !_failed && !_opening && !_motion.IsActive() && now - _shownAt >= kLeastShownSeconds)
        Open();
}

void LoadingCurtain::Close() {
    // Set before the early return, so a curtain that stands shut from the start also stays up for
    // the least time. The pieces are built in their shut places, so that case needs no motion.
    _shownAt = Time::RealNow();
    if (_panel.ShowsShut)
        return;
    // The shifts below read arranged sizes, and this may run before the new canvas has had its
    // first layout.
    Ui::Current().RefreshLayout();
    const Vec2 leftAway = OffstageShift(*_left, -1.f);
    const Vec2 rightAway = OffstageShift(*_right, 1.f);
    _left->Object().SetLocalPosition(leftAway);
    _right->Object().SetLocalPosition(rightAway);
    // Y grows downwards, so minus its own height puts the valance just above the top edge.
    _valance->Object().SetLocalPosition({0.f, -_valance->ArrangedSize().y});
    _sign->Object().SetLocalScale(0.f);

    // The drapes take 0.55 s together and the sign another 0.35 s, 0.9 s in all. Unscaled, so a
    // slowed game does not slow the curtain.
    _motion = Sequence(*this)
                  .Append(tween::LocalMove(_left->Object(), {}, kCloseSeconds).SetEase(Ease::OutCubic))
                  .Join(tween::LocalMove(_right->Object(), {}, kCloseSeconds).SetEase(Ease::OutCubic))
                  .Join(tween::LocalMove(_valance->Object(), {}, kCloseSeconds).SetEase(Ease::OutBack))
                  .Append(tween::Scale(_sign->Object(), 1.f, 0.35f).SetEase(Ease::OutBack))
                  .SetUnscaled();
}

// The sign and progress row go first, in 0.3 s, then the drapes in 0.9 s. The shifts are worked
// out anew from the current sizes, as the window may have changed since Close.
void LoadingCurtain::Open() {
    _opening = true;
    _motion =
        Sequence(*this)
            .Append(tween::Scale(_sign->Object(), 0.f, 0.3f).SetEase(Ease::InBack))
            .Join(tween::Progress(*this, 0.3f, [progress = _progress](float done) { progress->SetAlpha(1.f - done); }))
            .Append(
                tween::LocalMove(_left->Object(), OffstageShift(*_left, -1.f), kOpenSeconds).SetEase(Ease::InOutCubic))
            .Join(
                tween::LocalMove(_right->Object(), OffstageShift(*_right, 1.f), kOpenSeconds).SetEase(Ease::InOutCubic))
            .Join(tween::LocalMove(_valance->Object(), {0.f, -_valance->ArrangedSize().y}, kOpenSeconds)
                      .SetEase(Ease::InCubic))
            .SetUnscaled()
            .OnComplete([this] { _panel.SelfDestroy(); });
}

void LoadingCurtain::Fail(const std::string& file) {
    // The first failure wins; later ones would stack a second notice on the same canvas.
    if (std::exchange(_failed, true))
        return;
    // The wheel would promise a game that is not coming.
    _progress->Object().SetActive(false);

    ui::Image& panel = ui::AddPanel(*_canvas, "panel", "Failure");
    panel.GetBox().Place(ui::kBottom, {0.f, -40.f}, {1240.f, 0.f}).FitContent(false, true);
    ui::Layout& column =
        panel.Object().Add<ui::Layout>(ui::Layout::Kind::Column, 28.f, ui::Insets::Symmetric(64.f, 40.f));
    column.SetCrossAlign(ui::Align::Stretch);
    ui::Label& title = ui::AddLabel(column, "Loading.Failed.Title", "heading");
    title.GetBox().FitContent(false, true);
    ui::Label& message = ui::AddLabel(column, {}, "body");
    // An empty name selects the text for an unknown cause; otherwise the name fills the entry's
    // "file" argument.
    message.SetEntry(file.empty() ? LocalizedEntryData{"Loading.Failed.Unknown", {}}
                                  : LocalizedEntryData{"Loading.Failed.File", {}}.With("file", file));
    message.GetBox().FitContent(false, true);
    ui::Layout& buttons = ui::AddRow(column, 0.f);
    buttons.SetMainAlign(ui::Align::Center);
    ui::Button& quit = ui::AddButton(buttons, std::string(kQuitId), "Loading.Failed.Quit", "button.danger");
    quit.GetBox().SetSize({380.f, 120.f});
    Listen(quit.OnClick, [] { Engine::Current().RequestQuit(); });
    Ui::Current().SetFocus(&quit);

    // The sign steps up to make room, and the notice pops in below it.
    panel.Object().SetLocalScale(0.f);
    _motion = Sequence(*this)
                  .Append(tween::LocalMove(_sign->Object(), {0.f, -170.f}, 0.4f).SetEase(Ease::OutCubic))
                  .Join(tween::Scale(_sign->Object(), 0.72f, 0.4f).SetEase(Ease::OutCubic))
                  .Append(tween::Scale(panel.Object(), 1.f, 0.35f).SetEase(Ease::OutBack))
                  .SetUnscaled();
}

SceneObject& BuildLoadingPanel(SceneObject& parent) {
    SceneObject& object = parent.AddChild("LoadingPanel");
    // The processor comes first because the curtain takes a reference to it and listens to its
    // events. Both sit on one object, so SelfDestroy removes them together.
    LoadingPanelProcessor& panel = object.Add<LoadingPanelProcessor>();
    object.Add<LoadingCurtain>(panel);
    return object;
}

} // namespace velmora
