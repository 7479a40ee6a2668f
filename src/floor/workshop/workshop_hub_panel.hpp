// The workshop's screen: the player's custom floors, each with buttons to make it the casino's floor, edit it and
// delete it, a button that makes a new one, the machines' HUD style switch and the way back to the casino.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class Assets;
class TilemapEditorPanel;

namespace ui {
class Box;
class Button;
class Canvas;
class Label;
class Layout;
class ScrollView;
class Toggle;
} // namespace ui

struct CasinoGroundButtonData {
    // The floor's id, which is the key for selecting, editing and deleting. It changes when the
    // row is given another floor, so read it at the time of use.
    std::string BindedId;
    bool IsSelected = false;
    std::string DisplayName;
};

// One floor's row; its buttons are "workshop.floor.<index>.select", ".edit" and ".delete".
class CasinoGroundButtonView : public BaseView<CasinoGroundButtonData> {
public:
    CasinoGroundButtonView(SceneObject& object, int index);

    void UpdateDisplay(const CasinoGroundButtonData& data) override;

    // These references need OnInit to have created the buttons. The presenter's constructor asks
    // for all three at once, so a view must be initialised before it gets a presenter.
    ui::Button& SelectButtonRef() const { return *_select; }
    ui::Button& EditButtonRef() const { return *_edit; }
    ui::Button& DeleteButtonRef() const { return *_delete; }
    // What the name shows, as drawn.
    const ui::Label& NameLabel() const;

private:
    void OnInit() override;

    int _index;
    Handle<ui::Button> _select;
    Handle<ui::Button> _edit;
    Handle<ui::Button> _delete;
    Handle<SceneObject> _check;
    // Empty until the first update, which tells a first display apart from a floor that has just
    // become selected.
    std::optional<bool> _wasSelected;
};

// Holds no floor logic of its own: it turns clicks into events, and the panel that owns it acts on
// them.
class CasinoGroundButtonPresenter : public Presenter<CasinoGroundButtonData, CasinoGroundButtonView> {
public:
    CasinoGroundButtonPresenter(CasinoGroundButtonData data, CasinoGroundButtonView& view);

    Event<CasinoGroundButtonPresenter&> OnSelected;
    Event<CasinoGroundButtonPresenter&> OnTryDelete;
    Event<CasinoGroundButtonPresenter&> OnEdited;
};

struct MachineHudSwitchData {
    // On is the golden style.
    bool IsOn = false;
};

class MachineHudSwitchView : public BaseView<MachineHudSwitchData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const MachineHudSwitchData& data) override;
    ui::Toggle& ButtonRef() const { return *_toggle; }

private:
    void OnInit() override;

    Handle<ui::Toggle> _toggle;
};

class MachineHudSwitchPresenter : public Presenter<MachineHudSwitchData, MachineHudSwitchView> {
public:
    MachineHudSwitchPresenter(MachineHudSwitchData data, MachineHudSwitchView& view);

private:
    // Flips the model first and then sets the HUD style from it.
    void OnButtonClicked();
};

class WorkshopHubPanel : public Component, public IInitializable, public IVelmDisposable {
public:
    explicit WorkshopHubPanel(SceneObject& object);

    void Initialize() override;
    void Open();
    bool IsOpen() const { return _isOpen; }
    // Closes an open editor, which writes its edit, and only then shows the chosen floor again.
    void Dispose() override;

    // Null until the loaded editor has been accepted, and null again after CloseEditor. Between
    // the press and the arrival only IsEditorLoading tells that one is coming.
    TilemapEditorPanel* EditorPanel() const { return _editorPanel.Get(); }
    bool IsEditorLoading() const { return _isEditorLoading; }
    // Can hold more entries than there are floors, because rows left over after a deletion are
    // hidden and kept for reuse. Their presenters still carry the data they had last.
    const std::vector<std::unique_ptr<CasinoGroundButtonPresenter>>& Buttons() const {
        return _casinoGroundButtonPresenters;
    }
    bool IsPaused() const { return _isPaused; }
    MachineHudSwitchView& HudSwitch() const { return *_machineHudSwitchView; }

    void OnSelectMap(CasinoGroundButtonPresenter& button);
    void OnTryDeleteMap(CasinoGroundButtonPresenter& button);
    void OnTryEditMap(CasinoGroundButtonPresenter& button);

    Event<> OnEditorPanelOpen;
    // Raised when the player leaves the editor, after the hub is visible again. Dispose closes the
    // editor without raising it, so do not rely on it for cleaning up.
    Event<> OnEditorPanelClose;

private:
    void BuildLayout();
    void RefreshButtons();
    Task<> CreateNewGroundEntry();
    // Takes the id by value and searches for the floor again, since the list may have changed
    // during the load.
    void OnEditorArrived(SceneObject& instance, std::string floorId);
    void OnEditorPanelExit();
    void CloseEditor();
    void OnExitClicked();
    void OnPopupOpened();
    void OnPopupsClosed();
    void ShowContent(bool visible);

    ui::Canvas& _canvas;
    Handle<ui::Box> _frame;
    Handle<ui::ScrollView> _floorsScroll;
    Handle<ui::Layout> _casinoGroundsContainer;
    Handle<ui::Button> _createNewGroundEntryButton;
    Handle<ui::Button> _exitButtonRef;
    Handle<MachineHudSwitchView> _machineHudSwitchView;
    // Runs parallel to the presenters below: the same index means the same row. RefreshButtons
    // adds to both together and removes from neither, so keep their sizes equal.
    std::vector<Handle<CasinoGroundButtonView>> _casinoGroundButtonViews;
    std::vector<std::unique_ptr<CasinoGroundButtonPresenter>> _casinoGroundButtonPresenters;
    Handle<TilemapEditorPanel> _editorPanel;
    // Lives only as long as the open editor; CloseEditor resets it before disposing the panel.
    Subscription _editorExit;
    std::unique_ptr<MachineHudSwitchPresenter> _hudSwitchPresenter;
    Subscription _popupOpened;
    Subscription _popupsClosed;
    // Shared by Open and ShowContent, so that each can stop the other's animation before scaling
    // the same frame.
    Tween _motion;
    bool _isPaused = false;
    bool _isOpen = false;
    bool _isEditorLoading = false;
    // Once set it is never cleared: a disposed panel takes no more edits, and a new one has to be
    // made instead.
    bool _isDisposed = false;
};

void RegisterWorkshopHubTemplate(Assets& assets);

} // namespace velmora
