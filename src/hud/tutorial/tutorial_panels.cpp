/*
 * Takes a tutorial panel from opening to dismissal: the text types itself out, a click may finish
 * it early, and a further input closes the panel. Initialize must run before OpenTutorialPanel, as
 * it finds the typewriter and the skip listener that the opening sequence connects. The
 * typewriter's OnTextShown leads to OnTextShowed, where most panels start to listen for their
 * closing click. The derived panels then ask TutorialManager to close them, which comes back
 * through CloseTutorialPanel, and many also record their lesson as done. The panning and zooming
 * lessons wait for the camera gesture instead of a click.
 */
#include "hud/tutorial/tutorial_panels.hpp"

#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/input/input_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace velmora {
namespace {

// Time between the full text and the enabling of the closing click, which keeps the press that
// finished the text from dismissing the panel as well.
constexpr float kTextShownSettleSeconds = 0.1f;

TutorialManager& Tutorials() {
    return TutorialManager::Instance();
}

GameInput& Actions() {
    return InputManager::Instance().GetGameInput();
}

} // namespace

TutorialTypewriter::TutorialTypewriter(SceneObject& object, ui::Label& label, float glyphsPerSecond)
    : Component(object), _label(label), _glyphsPerSecond(std::max(glyphsPerSecond, 1.f)) {
    // Hidden from the start, so that the full text does not flash up before Begin. The rate is
    // held to at least 1 because Begin divides by it.
    _label.SetVisibleGlyphs(0);
}

void TutorialTypewriter::Begin() {
    // May be called again: the running reveal is dropped and _done cleared, so that OnTextShown
    // can be raised once more. The duration follows from the length: 60 glyphs at 30 per second
    // take 2 seconds.
    _typing.Kill();
    _done = false;
    const int count = _label.GlyphCount();
    _label.SetVisibleGlyphs(0);
    if (count == 0)
        return Finish();
    // Game time, so that a script and a slowed clock see the same reveal.
    _typing = tween::Progress(*this, static_cast<float>(count) / _glyphsPerSecond,
                              [this, count](float t) {
                                  // Rounds down, so halfway through 45 glyphs 22 are shown. The
                                  // event is raised only when the number grows, and once per step:
                                  // a slow frame that goes from 3 to 6 reports just the 6.
                                  const int shown = std::min(count, static_cast<int>(t * static_cast<float>(count)));
                                  if (shown > _label.VisibleGlyphs()) {
                                      _label.SetVisibleGlyphs(shown);
                                      OnGlyphShown(shown);
                                  }
                              })
                  .SetEase(Ease::Linear)
                  .OnComplete([this] { Finish(); });
}

void TutorialTypewriter::ShowAll() {
    // The tween must stop first: Finish sets the count to -1, and a later step would see its own
    // count as larger and cut the text back.
    _typing.Kill();
    Finish();
}

void TutorialTypewriter::Finish() {
    _label.SetVisibleGlyphs(-1);
    // The end of the tween and a skip both come through here; OnTextShown is raised only the first
    // time after a Begin.
    if (std::exchange(_done, true))
        return;
    OnTextShown();
}

void TutorialSkipClickListener::OnEnable() {
    _click = Actions().Tutorial.Click.OnPerformed.Subscribe([this] { OnClick(); });
}

void TutorialSkipClickListener::OnDisable() {
    _click.Reset();
}

void TutorialPanelBase::Initialize() {
    Object().SetActive(false);
    // Either may be missing, so both are tested before each use.
    _typewriterRef = Object().GetInChildren<TutorialTypewriter>();
    _skipClickListener = Object().GetInChildren<TutorialSkipClickListener>();
    // The panel draws on its own canvas in the UI's space, which needs no camera.
    OnInit();
}

void TutorialPanelBase::OpenTutorialPanel() {
    Start(OpenSequence());
}

Task<> TutorialPanelBase::OpenSequence() {
    co_await AsyncWaitHelper::WaitForSeconds(ActivateDelay);
    if (_skipClickListener)
        _skipClick = _skipClickListener->OnClick.Subscribe([this] { TryToSkipTutorialPanel(); });
    // Connected before Begin, because an empty text raises OnTextShown from within that call.
    if (_typewriterRef)
        _typewriterEnded = _typewriterRef->OnTextShown.Subscribe([this] { Start(OnTypeWriteEnded()); });
    _canSkip = false;
    Effects.Opened();
    Object().SetActive(true);
    // Laid out before it types, so that the first letters never show in the wrong place.
    co_await Yield(LoopPhase::LateUpdate);
    if (_typewriterRef)
        _typewriterRef->Begin();
    // Runs alongside the typing, so OnOpened does not wait for the skip delay.
    Start(ActivateSkipAfterDelay());
    OnOpened();
}

Task<> TutorialPanelBase::ActivateSkipAfterDelay() {
    try {
        co_await AsyncWaitHelper::WaitForSeconds(AllowedSkipTimeDelay);
        _canSkip = true;
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error in ActivateSkipAfterDelay: {}", error.what()));
    }
}

void TutorialPanelBase::TryToSkipTutorialPanel() {
    // A click that comes too early is ignored but the subscription stays, so a later one still
    // works. The first accepted click ends it.
    if (!_canSkip)
        return;
    _skipClick.Reset();
    // A skip finishes the text at once; the dismissing click comes after.
    if (_typewriterRef)
        _typewriterRef->ShowAll();
    Effects.Skipped();
}

Task<> TutorialPanelBase::OnTypeWriteEnded() {
    co_await AsyncWaitHelper::WaitForSeconds(kTextShownSettleSeconds);
    // The panel may have closed during the wait, and must not enable the click after that.
    if (IsShown())
        OnTextShowed();
}

void TutorialPanelBase::OnTextShowed() {
    if (!_typewriterRef)
        return;
    // Only the click: the rest of the Gameplay map stays off while the tutorial state lasts.
    GameplayClick().Enable();
    _typewriterEnded.Reset();
    Effects.TextShowed();
}

// For panels that begin to listen and show themselves ready at the same moment.
// MuckoMachineTutorialPanel does the two steps at different times.
void TutorialPanelBase::ArmClose(InputAction& action) {
    ListenForClose(action);
    MarkArmed();
}

void TutorialPanelBase::ListenForClose(InputAction& action) {
    _closeHandler = action.OnPerformed.Subscribe([this] {
        // Dropped before the handler runs, so a second press cannot close the panel again.
        _closeHandler.Reset();
        OnClickPerformed();
    });
}

void TutorialPanelBase::MarkArmed() {
    _armed = true;
    Effects.Armed();
}

InputAction& TutorialPanelBase::GameplayClick() {
    return Actions().Gameplay.Click;
}

// The order matters. Tasks go first, so that no delay resumes on a closed panel. Closed comes
// last, when the object is off and OnClosed has let go of what the panel held, because the manager
// may open the next panel from within that event.
void TutorialPanelBase::CloseTutorialPanel() {
    // A panel closed by someone else must leave nothing listening behind it.
    CancelTasks();
    _closeHandler.Reset();
    _armed = false;
    _skipClick.Reset();
    _typewriterEnded.Reset();
    Effects.Closed();
    Object().SetActive(false);
    OnClosed();
    Closed();
}

void ClickToCloseTutorialPanel::OnTextShowed() {
    // The base enables the click action first; without that the subscription made next would hear
    // nothing.
    TutorialPanelBase::OnTextShowed();
    ArmClose(GameplayClick());
}

// Records nothing, since the manager sets the welcome flag before it asks for this panel.
void WelcomeTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<WelcomeTutorialPanel>();
}

void UpgradesTabTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<UpgradesTabTutorialPanel>();
    Tutorials().SetUpgradeTabTutorialCompleted();
}

void InfoTabTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<InfoTabTutorialPanel>();
    Tutorials().SetInfoTabTutorialCompleted();
}

void ItemsTabTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<ItemsTabTutorialPanel>();
}

void RebootTabTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<RebootTabTutorialPanel>();
    Tutorials().SetRebootTabTutorialCompleted();
}

void MaxRamCapacityTutorialPanel::OnClickPerformed() {
    Tutorials().SetMaxRamReachedTutorialCompleted();
    Tutorials().CloseTutorialPanel<MaxRamCapacityTutorialPanel>();
}

void RebootPreviewTutorialPanel::OnClickPerformed() {
    Tutorials().SetRebootPreviewTutorialCompleted();
    Tutorials().CloseTutorialPanel<RebootPreviewTutorialPanel>();
}

void MuckoBoardTutorialPanel::OnClickPerformed() {
    Tutorials().SetMuckoBoardTutorialCompleted();
    Tutorials().CloseTutorialPanel<MuckoBoardTutorialPanel>();
}

SideHubWindow* MuckoMachineTutorialPanel::PoopWindow() const {
    HudManager* hud = HudManager::TryInstance();
    return hud ? hud->SideHub().PoopWindowPresenter() : nullptr;
}

void MuckoMachineTutorialPanel::OnOpened() {
    // Keeps the window it locked, so that ReleaseList frees that same one. Without a window
    // nothing is locked and the panel works as usual.
    if (SideHubWindow* window = PoopWindow()) {
        window->SetLocknessForScroll(true, 1.f);
        _lockedWindow = window;
    }
    // The click only fires once the base has enabled it at text shown, and only then is it asked for.
    ListenForClose(GameplayClick());
}

void MuckoMachineTutorialPanel::OnTextShowed() {
    TutorialPanelBase::OnTextShowed();
    MarkArmed();
}

void MuckoMachineTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<MuckoMachineTutorialPanel>();
    Tutorials().SetMuckoMachineTutorialCompleted();
    ReleaseList();
}

void MuckoMachineTutorialPanel::OnClosed() {
    // Entering the Mucko machine closes this panel without its click; the list must not stay held.
    ReleaseList();
}

void MuckoMachineTutorialPanel::ReleaseList() {
    // Emptying the pointer makes a second call harmless. A click causes two: closing reaches
    // OnClosed, which frees the list, and OnClickPerformed then finds nothing left to free.
    if (SideHubWindow* window = std::exchange(_lockedWindow, nullptr))
        window->SetLocknessForScroll(false, 1.f);
}

void CustomizeTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<CustomizeTutorialPanel>();
    Tutorials().SetCustomizeTutorialComplete();
}

void BoosterIntroductionTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<BoosterIntroductionTutorialPanel>();
    Tutorials().SetBoostersTutorialCompleted();
}

void BoosterHubIntroTutorialPanel::OnOpened() {
    // Recorded on opening rather than on the click, so the lesson counts as seen however the panel
    // is closed.
    Tutorials().SetBoosterHubTutorialCompleted();
}

void BoosterHubIntroTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<BoosterHubIntroTutorialPanel>();
}

void TiredOfClickingTutorialPanel::OnOpened() {
    Tutorials().SetTiredOfClickingTutorialComplete();
}

void TiredOfClickingTutorialPanel::OnTextShowed() {
    TutorialPanelBase::OnTextShowed();
    // This panel closes on the UI map's click, which the base does not enable, so that is done
    // here before arming.
    InputAction& click = Actions().UI.Click;
    click.Enable();
    ArmClose(click);
}

void TiredOfClickingTutorialPanel::OnClickPerformed() {
    Tutorials().CloseTutorialPanel<TiredOfClickingTutorialPanel>();
}

// If the view cannot move both ways, the target zoom is capped at 1: 1.5 becomes 1, while 0.8 is
// left alone. The lesson then ends with a drag, not a click.
void PanningTutorialPanel::OnOpened() {
    VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance();
    if (!camera)
        return;
    camera->EnablePan = true;
    // Zoomed out far enough the floor's whole width or height shows and a drag that way moves nothing, while the
    // lesson holds the zoom: the standard view leaves room every way, on every screen from 4:3 to 21:9.
    if (!camera->CanPanBothWays())
        camera->SetTargetZoom(std::min(camera->TargetZoom(), 1.f));
    _panned = camera->OnPanned.Subscribe([this](Vec2 delta) { OnPanned(delta); });
    MarkArmed();
}

void PanningTutorialPanel::OnPanned(Vec2 delta) {
    // Each movement is judged by itself and must exceed the distance; small ones do not add up as
    // zoom steps do.
    if (delta.Length() <= AcceptablePanDistance)
        return;
    _panned.Reset();
    Tutorials().SetPanningTutorialCompleted();
    Tutorials().CloseTutorialPanel<PanningTutorialPanel>();
}

void PanningTutorialPanel::OnClosed() {
    // Needed when something other than a pan closes the panel; otherwise the camera would go on
    // calling it.
    _panned.Reset();
}

void ZoomingTutorialPanel::OnOpened() {
    VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance();
    if (!camera)
        return;
    camera->SetBlockGestureInput(false);
    camera->EnableZoom = true;
    // Taken before listening begins, since OnZoomed compares with it. From a start of 1, three
    // steps of 0.1 the same way count as 0.3, while a step in and an equal step out cancel each
    // other.
    _startZoom = camera->TargetZoom();
    _zoomed = camera->OnZoomed.Subscribe([this] { OnZoomed(); });
    MarkArmed();
}

void ZoomingTutorialPanel::OnZoomed() {
    const VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance();
    // Measured from the zoom at opening, so that small steps add up.
    if (!camera || std::abs(camera->TargetZoom() - _startZoom) <= AcceptableZoomAmount)
        return;
    _zoomed.Reset();
    Tutorials().SetZoomingTutorialCompleted();
    Tutorials().CloseTutorialPanel<ZoomingTutorialPanel>();
}

void ZoomingTutorialPanel::OnClosed() {
    _zoomed.Reset();
}

} // namespace velmora
