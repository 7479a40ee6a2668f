// The fifteen tutorial panels: each decides when it can be dismissed and which flag it sets.
#pragma once

#include "core/framework/contracts.hpp"
#include "engine/base/event.hpp"
#include "engine/base/names.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

#include <string_view>

namespace velmora {

class InputAction;
class SideHubWindow;
struct InputContext;
namespace ui {
class Label;
}

// Reveals a label's text a character at a time and says once when all of it shows.
class TutorialTypewriter : public Component {
public:
    TutorialTypewriter(SceneObject& object, ui::Label& label, float glyphsPerSecond);

    void Begin();
    // Shows the rest at once.
    void ShowAll();
    bool IsDone() const { return _done; }

    Event<> OnTextShown;
    // Each newly shown character, for the clicks of the keys.
    Event<int> OnGlyphShown;

private:
    void Finish();

    ui::Label& _label;
    float _glyphsPerSecond;
    Tween _typing;
    bool _done = false;
};

// Turns the Tutorial map's clicks into skip requests while it is enabled.
class TutorialSkipClickListener : public Component {
public:
    using Component::Component;

    Event<> OnClick;

private:
    void OnEnable() override;
    void OnDisable() override;

    Subscription _click;
};

// What a panel's look does at each moment; it carries sound and motion, never logic.
struct TutorialPanelEffects {
    Event<> Opened;
    Event<> Closed;
    Event<> Skipped;
    Event<> TextShowed;
    // The close handler now listens: the player may dismiss the panel.
    Event<> Armed;
};

class TutorialPanelBase : public Component, public IInitializable {
public:
    using Component::Component;

    // Leaves the panel hidden.
    void Initialize() override;
    // Shows it after a short delay and starts the text; returns at once.
    void OpenTutorialPanel();
    // Hides it at once, drops every listener it holds, and raises Closed.
    void CloseTutorialPanel();

    bool IsShown() const { return Object().IsActiveSelf(); }
    bool CanSkip() const { return _canSkip; }
    // The panel would now close on the player's gesture.
    bool IsArmed() const { return _armed; }

    float AllowedSkipTimeDelay = 1.f;
    float ActivateDelay = 0.25f;

    TutorialPanelEffects Effects;
    Event<> Closed;

protected:
    virtual void OnInit() {}
    virtual void OnTextShowed();
    virtual void OnOpened() {}
    virtual void OnClosed() {}
    // The panel's own steps on its dismissing click.
    virtual void OnClickPerformed() {}

    // Listens for the dismissing click on that action until it comes or the panel closes, however it closes, and
    // asks for it at once.
    void ArmClose(InputAction& action);
    // The same without asking: for an action that does not fire yet.
    void ListenForClose(InputAction& action);
    // Asks for the dismissing gesture; also for panels that close on something other than a click.
    void MarkArmed();
    // The Gameplay map's Click, which the panels listen to.
    static InputAction& GameplayClick();

private:
    Task<> OpenSequence();
    Task<> ActivateSkipAfterDelay();
    Task<> OnTypeWriteEnded();
    void TryToSkipTutorialPanel();

    TutorialTypewriter* _typewriterRef = nullptr;
    TutorialSkipClickListener* _skipClickListener = nullptr;
    bool _canSkip = false;
    bool _armed = false;
    Subscription _skipClick;
    Subscription _typewriterEnded;
    Subscription _closeHandler;
};

// Panels armed once their text has been shown, closing on the Gameplay Click.
class ClickToCloseTutorialPanel : public TutorialPanelBase {
public:
    using TutorialPanelBase::TutorialPanelBase;

protected:
    void OnTextShowed() override;
};

class WelcomeTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

class UpgradesTabTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

class InfoTabTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

// Nothing opens it yet: the items tab explains itself.
class ItemsTabTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

class RebootTabTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

class MaxRamCapacityTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

// Opened forced, over the reboot panel, while the HUD is hidden.
class RebootPreviewTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

class MuckoBoardTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

// Holds the poop-shop list at the top while it points into it.
class MuckoMachineTutorialPanel : public TutorialPanelBase {
public:
    using TutorialPanelBase::TutorialPanelBase;

    bool IsHoldingList() const { return _lockedWindow != nullptr; }

protected:
    // The HUD's poop-shop window, if the HUD has one.
    virtual SideHubWindow* PoopWindow() const;

    void OnOpened() override;
    void OnTextShowed() override;
    void OnClosed() override;
    void OnClickPerformed() override;

private:
    void ReleaseList();

    SideHubWindow* _lockedWindow = nullptr;
};

class CustomizeTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

class BoosterIntroductionTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnClickPerformed() override;
};

// Sets its flag on opening, so that quitting while it shows never shows it again.
class BoosterHubIntroTutorialPanel final : public ClickToCloseTutorialPanel {
public:
    using ClickToCloseTutorialPanel::ClickToCloseTutorialPanel;

protected:
    void OnOpened() override;
    void OnClickPerformed() override;
};

// Sets its flag on opening, and closes on the UI map's Click.
class TiredOfClickingTutorialPanel final : public TutorialPanelBase {
public:
    using TutorialPanelBase::TutorialPanelBase;

protected:
    void OnOpened() override;
    void OnTextShowed() override;
    void OnClickPerformed() override;
};

// Closes after one pan step longer than AcceptablePanDistance; short steps do not add up.
class PanningTutorialPanel final : public TutorialPanelBase {
public:
    using TutorialPanelBase::TutorialPanelBase;

    float AcceptablePanDistance = 0.1f;

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    void OnPanned(Vec2 delta);

    Subscription _panned;
};

// Closes once the target zoom has moved more than AcceptableZoomAmount from where it was at opening.
class ZoomingTutorialPanel final : public TutorialPanelBase {
public:
    using TutorialPanelBase::TutorialPanelBase;

    float AcceptableZoomAmount = 0.1f;

protected:
    void OnOpened() override;
    void OnClosed() override;

private:
    void OnZoomed();

    float _startZoom = 0.f;
    Subscription _zoomed;
};

template <class Panel>
constexpr std::string_view TutorialPanelName() {
    constexpr std::string_view name = TypeName<Panel>();
    return name.substr(name.rfind(':') + 1);
}

} // namespace velmora
