/*
 * Builds and runs the workshop screen, where each custom floor has a row that can select, edit or
 * delete it. A press travels from a row's view to its presenter, which raises an event with itself
 * as the argument; the panel then changes the floor managers and calls RefreshButtons to bring the
 * rows back in line with them. The editor is loaded asynchronously, takes the screen over while
 * the hub is hidden, and gives it back through its exit event. The constructor lays the screen
 * out, Initialize wires it up, and Dispose must close the editor before the active floor is set
 * again.
 */
#include "floor/workshop/workshop_hub_panel.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/list_utility.hpp"
#include "engine/assets/assets.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/tilemap_editor_panel.hpp"

namespace velmora {
namespace {

constexpr int kHubCanvasOrder = 60;
constexpr Vec2 kFrameSize{1180.f, 960.f};
// Wide enough for a row's content: 720 for the name button, twice 112 for the icon buttons and two
// gaps of 16 make 976 of the 1000. Check that sum when changing any of them.
constexpr Vec2 kRowSize{1000.f, 112.f};
constexpr Vec2 kRowButtonSize{112.f, 104.f};
constexpr float kNameButtonWidth = 720.f;
// The plate, the label and the switch, side by side left of the exit button.
constexpr Vec2 kHudSwitchSize{640.f, 110.f};
// What is left for the label: 640 less 84 for the plate, 150 for the switch and two gaps of 20
// gives 366. The plate's size and the row's gap are written out again in
// MachineHudSwitchView::OnInit, so change them together.
constexpr float kHudSwitchLabelWidth = kHudSwitchSize.x - 84.f - 150.f - 2.f * 20.f;

ui::Button& AddIconButton(ui::Parent parent, std::string id, std::string_view icon, std::string_view skin) {
    return AddWorkshopIconButton(parent, std::move(id), icon, skin, kRowButtonSize, kRowButtonSize.y * 0.6f);
}

} // namespace

CasinoGroundButtonView::CasinoGroundButtonView(SceneObject& object, int index) : BaseView(object), _index(index) {}

void CasinoGroundButtonView::OnInit() {
    if (ui::Box* box = ui::Box::Find(Object()))
        box->SetSize(kRowSize);
    ui::Layout& row = ui::AddRow(*this, 16.f);
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    // The number is the row's place in the list, not the floor's id. A row keeps its button names
    // when RefreshButtons gives it another floor, so the third row is always "workshop.floor.2".
    const std::string id = fmt::format("workshop.floor.{}", _index);
    ui::Button& select = ui::AddButton(row, id + ".select", "", "button.secondary");
    select.GetBox().SetSize({kNameButtonWidth, kRowButtonSize.y}).FitContent(false, false);
    // Room on the left for the tick of the floor in use.
    select.GetLabel().GetBox().Stretch({.Left = 96.f, .Top = 8.f, .Right = 24.f, .Bottom = 8.f});
    TextStyle nameStyle = select.GetLabel().Style();
    nameStyle.Align = TextAlign::Left;
    nameStyle.Wrap = false;
    nameStyle.MinSize = 22.f;
    select.GetLabel().SetStyle(nameStyle);
    ui::Image& check = ui::AddImage(select, "workshop/check", {64.f, 64.f}, "Check");
    check.BlocksPointer = false;
    check.GetBox().Place(ui::kLeft, {20.f, 0.f}, {64.f, 64.f});
    _check = check.Object();
    _select = select;
    _edit = AddIconButton(row, id + ".edit", "workshop/edit", "button.primary");
    _delete = AddIconButton(row, id + ".delete", "workshop/delete", "button.danger");
    ui::AddTooltip(*_edit, "Workshop.Hub.Edit");
    ui::AddTooltip(*_delete, "Workshop.Hub.Delete");
}

const ui::Label& CasinoGroundButtonView::NameLabel() const {
    return _select->GetLabel();
}

void CasinoGroundButtonView::UpdateDisplay(const CasinoGroundButtonData& data) {
    // A player's name, shown as typed: nothing in it is read as markup.
    _select->GetLabel().SetLiteral(data.DisplayName);
    _select->SetSelected(data.IsSelected);
    _select->SetSkin(data.IsSelected ? "button.primary" : "button.secondary");
    _select->GetBox().SetSize({kNameButtonWidth, kRowButtonSize.y});
    _check->SetActive(data.IsSelected);
    // On the first update the optional is still empty, which is not equal to false, so a floor
    // that is already selected appears without a bounce. Only a change from false to true plays
    // it; true to true does not.
    if (data.IsSelected && _wasSelected == false)
        tween::PunchScale(_check.Get() ? *_check : Object(), {0.3f, 0.3f}, 0.3f);
    _wasSelected = data.IsSelected;
}

CasinoGroundButtonPresenter::CasinoGroundButtonPresenter(CasinoGroundButtonData data, CasinoGroundButtonView& view)
    : Presenter(std::move(data), view) {
    // The presenter hands over itself rather than an id, so a handler reads whichever floor the
    // row holds when the press comes.
    Listen(view.SelectButtonRef().OnClick, [this] { OnSelected(*this); });
    Listen(view.DeleteButtonRef().OnClick, [this] { OnTryDelete(*this); });
    Listen(view.EditButtonRef().OnClick, [this] { OnEdited(*this); });
}

void MachineHudSwitchView::OnInit() {
    ui::Layout& row = ui::AddRow(*this, 20.f);
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    ui::Image& plate = ui::AddImage(row, "hud/plate_midas", {84.f, 84.f}, "Plate");
    plate.PreserveAspect = true;
    plate.BlocksPointer = false;
    // Its own width, shrinking to fit, so that a long name leaves the switch beside it in every language.
    ui::Label& label = ui::AddLabel(row, "Workshop.Hub.HudStyle", "body");
    TextStyle style = label.Style();
    style.Wrap = false;
    style.MinSize = style.Size * 0.6f;
    style.VerticalAlign = TextVerticalAlign::Middle;
    label.SetStyle(style);
    label.GetBox().SetSize({kHudSwitchLabelWidth, kHudSwitchSize.y}).FitContent(false, false);
    _toggle = ui::AddToggle(row, "workshop.hud");
}

void MachineHudSwitchView::UpdateDisplay(const MachineHudSwitchData& data) {
    _toggle->SetOn(data.IsOn, false);
}

MachineHudSwitchPresenter::MachineHudSwitchPresenter(MachineHudSwitchData data, MachineHudSwitchView& view)
    : Presenter(data, view) {
    Listen(view.ButtonRef().OnChanged, [this](bool) { OnButtonClicked(); });
}

// The new state comes from the model, not from the toggle's own value, which the listener drops.
// Starting from false, a press makes the model true, updates it and then sets MidasTouch; the next
// press goes back to Default. This relies on the model and the toggle agreeing before the press.
void MachineHudSwitchPresenter::OnButtonClicked() {
    Data().IsOn = !Data().IsOn;
    GetModel().UpdateData();
    RuntimeTilemapManager::Instance().SetHudStyle(Data().IsOn ? HudStyle::MidasTouch : HudStyle::Default);
}

WorkshopHubPanel::WorkshopHubPanel(SceneObject& object)
    : Component(object), _canvas(object.Add<ui::Canvas>(kHubCanvasOrder)) {
    BuildLayout();
}

void WorkshopHubPanel::BuildLayout() {
    const ui::Theme& theme = ui::Theme::Current();
    ui::ColorFill& dim = ui::AddFill(_canvas, theme.GetColor("midnight").WithAlpha(0.78f));
    dim.GetBox().Stretch();
    // Stops the pointer at the dimmed backdrop, so presses beside the frame do not reach what lies
    // behind it.
    dim.BlocksPointer = true;

    ui::Image& frame = ui::AddPanel(_canvas, "panel", "Workshop");
    frame.GetBox().Place(ui::kCenter, {}, kFrameSize);
    _frame = frame.GetBox();
    ui::Image& badge = ui::AddImage(frame, "workshop/badge", {220.f, 220.f}, "Badge");
    badge.PreserveAspect = true;
    badge.BlocksPointer = false;
    badge.GetBox().Place(ui::kTopLeft, {-90.f, -70.f}, {220.f, 220.f});

    // The title's box holds its letters' tails and an ideograph's height; the caption under it takes two lines
    // where a language needs them, and the list of floors begins below both.
    ui::Label& title = ui::AddCenteredLabel(frame, "Workshop.Hub.Title", "title");
    TextStyle titleStyle = title.Style();
    titleStyle.Wrap = false;
    titleStyle.MinSize = titleStyle.Size * 0.6f;
    titleStyle.VerticalAlign = TextVerticalAlign::Middle;
    title.SetStyle(titleStyle);
    // The title is 860 wide and so begins 160 from the frame's left edge, clear of the badge,
    // which reaches in to 130. Vertically it ends at 146, just above the caption at 150.
    title.GetBox().Place(ui::kTop, {0.f, 28.f}, {kFrameSize.x - 320.f, 118.f}).FitContent(false, false);
    ui::Label& caption = ui::AddCenteredLabel(frame, "Workshop.Hub.Caption", "caption");
    TextStyle captionStyle = caption.Style();
    captionStyle.MinSize = captionStyle.Size * 0.8f;
    captionStyle.VerticalAlign = TextVerticalAlign::Middle;
    caption.SetStyle(captionStyle);
    caption.GetBox().Place(ui::kTop, {0.f, 150.f}, {kFrameSize.x - 200.f, 76.f}).FitContent(false, false);

    ui::Image& well = ui::AddPanel(frame, "panel.inset", "Floors");
    // The well runs from 236 to 746, while the controls at the foot begin at 810. Its width of
    // 1080 leaves 1024 after the scroll inset of 16 and the list padding of 12 on both sides,
    // enough for a row of 1000.
    well.GetBox().Place(ui::kTop, {0.f, 236.f}, {kRowSize.x + 80.f, 510.f});
    ui::ScrollView& scroll = ui::AddScrollView(well);
    scroll.GetBox().Stretch(ui::Insets::All(16.f));
    _floorsScroll = scroll;
    ui::Layout& list = ui::AddColumn(scroll, 14.f, ui::Insets::All(12.f));
    list.SetCrossAlign(ui::Align::Center);
    _casinoGroundsContainer = list;
    // Added before any floor row exists. RefreshButtons counts on this button being the list's
    // last child, so anything added after it would upset where new rows go.
    ui::Button& create = ui::AddButton(list, "workshop.create", "Workshop.Hub.Create", "button.gold");
    create.GetBox().SetSize({kRowSize.x, kRowButtonSize.y}).FitContent(false, false);
    ui::Image& plus = ui::AddImage(create, "workshop/create", {64.f, 64.f}, "Plus");
    plus.BlocksPointer = false;
    plus.GetBox().Place(ui::kLeft, {28.f, 0.f}, {64.f, 64.f});
    _createNewGroundEntryButton = create;

    SceneObject& hudSwitch = frame.Object().AddChild("HudSwitch");
    // Ends at 700 from the frame's left edge, and the exit button begins at 720, so widening
    // either one closes the gap of 20.
    hudSwitch.Add<ui::Box>().Place(ui::kBottomLeft, {60.f, -40.f}, kHudSwitchSize);
    _machineHudSwitchView = hudSwitch.Add<MachineHudSwitchView>();

    ui::Button& exit = ui::AddButton(frame, "workshop.exit", "Workshop.Hub.Exit", "button.primary");
    exit.GetBox().Place(ui::kBottomRight, {-60.f, -40.f}, {400.f, 110.f}).FitContent(false, false);
    _exitButtonRef = exit;
}

void WorkshopHubPanel::Initialize() {
    // Without a tilemap manager the switch simply starts off. The style is read once here; later
    // changes go from the switch to the manager.
    const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    _hudSwitchPresenter = std::make_unique<MachineHudSwitchPresenter>(
        MachineHudSwitchData{tiles && tiles->GetHudStyle() == HudStyle::MidasTouch}, *_machineHudSwitchView);
    Listen(_createNewGroundEntryButton->OnUp, [this] { Start(CreateNewGroundEntry()); });
    Listen(_exitButtonRef->OnClick, [this] { OnExitClicked(); });
    RefreshButtons();
    if (PopupManager* popups = PopupManager::TryInstance()) {
        // Held as subscriptions of the panel's own, so that Dispose can drop them at a moment it
        // chooses.
        _popupOpened = popups->OnPopupOpened.Subscribe([this](PopupBaseBehaviour&) { OnPopupOpened(); });
        _popupsClosed = popups->OnNoActivePopupRemaining.Subscribe([this] { OnPopupsClosed(); });
    }
}

void WorkshopHubPanel::Open() {
    _isOpen = true;
    RefreshButtons();
    ui::PlayThemeSound("open");
    // An earlier animation has to end before the scale is set, or it would go on writing to the
    // same frame and fight the new one.
    _motion.Kill();
    _frame->Object().SetLocalScale(0.85f);
    _motion = tween::Scale(_frame->Object(), 1.f, 0.3f).SetEase(Ease::OutBack);
}

void WorkshopHubPanel::Dispose() {
    if (_isDisposed)
        return;
    // Set before anything else: a second call returns at once, and an editor that arrives from now
    // on is released instead of opened.
    _isDisposed = true;
    _isOpen = false;
    _popupOpened.Reset();
    _popupsClosed.Reset();
    // The editor writes its edit first, so that the floor built next is the edited one.
    CloseEditor();
    if (TileManager* floors = TileManager::TryInstance())
        floors->StartSetActiveTileMap(floors->Data().ActiveTileMap.value_or(""));
}

// Rows are bound by position, not by floor id, and are reused rather than destroyed. If the middle
// one of three floors is deleted, row 1 takes over the last floor and row 2 is hidden until a new
// floor needs it. Without both managers nothing changes. Call this after any change to the floors
// or to the active one.
void WorkshopHubPanel::RefreshButtons() {
    RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    const TileManager* ground = TileManager::TryInstance();
    if (!tiles || !ground)
        return;
    const auto& floors = tiles->GetCustomTilemaps();
    const std::string active = ground->Data().ActiveTileMap.value_or("");
    for (std::size_t index = 0; index < floors.size(); ++index) {
        const RuntimeTilemapData& floor = floors[index];
        CasinoGroundButtonData data{floor.Id, floor.Id == active, floor.Label.value_or("")};
        if (index < _casinoGroundButtonPresenters.size()) {
            _casinoGroundButtonPresenters[index]->GetModel().UpdateData(std::move(data));
        } else {
            SceneObject& row = _casinoGroundsContainer->Object().AddChild("CasinoGroundButton");
            row.Add<ui::Box>().SetSize(kRowSize);
            // Before the create button, which stays last.
            row.SetSiblingIndex(_casinoGroundsContainer->Object().Children().size() - 2);
            CasinoGroundButtonView& view = row.Add<CasinoGroundButtonView>(static_cast<int>(index));
            _casinoGroundButtonViews.emplace_back(view);
            auto presenter = std::make_unique<CasinoGroundButtonPresenter>(std::move(data), view);
            // These callbacks capture the panel. That holds because the panel owns the presenters,
            // so they go when it goes.
            presenter->Listen(presenter->OnEdited, [this](CasinoGroundButtonPresenter& b) { OnTryEditMap(b); });
            presenter->Listen(presenter->OnTryDelete, [this](CasinoGroundButtonPresenter& b) { OnTryDeleteMap(b); });
            presenter->Listen(presenter->OnSelected, [this](CasinoGroundButtonPresenter& b) { OnSelectMap(b); });
            _casinoGroundButtonPresenters.push_back(std::move(presenter));
        }
        // Needed for reused rows too, since an earlier refresh may have hidden this one.
        _casinoGroundButtonViews[index]->Show();
    }
    // Rows beyond the last floor are only hidden; their presenters stay in place so that both
    // vectors keep matching indexes.
    for (std::size_t index = floors.size(); index < _casinoGroundButtonViews.size(); ++index)
        _casinoGroundButtonViews[index]->Hide();
}

Task<> WorkshopHubPanel::CreateNewGroundEntry() {
    // Inserting and saving come before the first wait, so the new floor is stored even if the
    // coroutine gets no further.
    RuntimeTilemapManager::Instance().InsertNewGroundEntry();
    LocalDataService::ForceSaveAllData();
    ui::PlayThemeSound("submit");
    co_await Yield(LoopPhase::LateUpdate);
    RefreshButtons();
    // The new floor lands just above the create button, at the list's foot: scroll it into view once it is laid
    // out, or a long list takes the press with nothing to be seen.
    co_await NextFrame();
    // Frames have passed since the press, so both handles are tested again before use.
    if (_floorsScroll && _createNewGroundEntryButton)
        _floorsScroll->Reveal(_createNewGroundEntryButton->GetBox());
}

void WorkshopHubPanel::OnSelectMap(CasinoGroundButtonPresenter& button) {
    RuntimeTilemapManager::Instance().SetActiveMap(button.Data().BindedId);
    ui::PlayThemeSound("submit");
    RefreshButtons();
}

void WorkshopHubPanel::OnTryDeleteMap(CasinoGroundButtonPresenter& button) {
    // A copy, so that the deletion below still names the pressed floor even if this row is given
    // other data before then.
    const std::string id = button.Data().BindedId;
    // A floor in use is replaced before it is deleted, so that the request for another floor goes
    // out while the old entry still exists. The replacement is picked at random from the unlocked
    // designs.
    if (button.Data().IsSelected) {
        TileManager& floors = TileManager::Instance();
        const std::vector<CasinoGroundData> unlocked = floors.GetAllUnlockedCasinoGroundData();
        // With nothing unlocked the floor manager falls back to its first design.
        floors.StartSetActiveTileMap(unlocked.empty() ? std::string() : ListUtility::PickRandomElement(unlocked).Id);
    }
    RuntimeTilemapManager::Instance().DeleteGroundEntry(id);
    LocalDataService::ForceSaveAllData();
    ui::PlayThemeSound("close");
    RefreshButtons();
}

void WorkshopHubPanel::OnTryEditMap(CasinoGroundButtonPresenter& button) {
    // One editor at a time, also while the first is still on its way.
    if (_editorPanel || _isEditorLoading || _isDisposed)
        return;
    if (!RuntimeTilemapManager::Instance().GetTileMapData(button.Data().BindedId))
        return;
    // Raised before the request, so that a callback that comes straight away clears it afterwards
    // and not before, which would leave the hub refusing further edits.
    _isEditorLoading = true;
    Service<AssetLoadService>().InstantiateByAddress(
        *this, std::string(TilemapEditorPanel::kAddress),
        [this, id = button.Data().BindedId](SceneObject& instance) { OnEditorArrived(instance, id); });
}

void WorkshopHubPanel::OnEditorArrived(SceneObject& instance, std::string floorId) {
    _isEditorLoading = false;
    RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    auto& floors = tiles.GetCustomTilemaps();
    const auto floor = std::ranges::find(floors, floorId, &RuntimeTilemapData::Id);
    TilemapEditorPanel* panel = instance.Get<TilemapEditorPanel>();
    // The workshop closed, or the floor went, while the editor loaded: it must not stay behind.
    if (_isDisposed || !panel || floor == floors.end()) {
        Service<AssetLoadService>().ReleaseInstance(instance);
        return;
    }
    _editorPanel = *panel;
    // The hub's own object is switched off below, so the editor is placed under the popups' parent
    // when there is one, where that cannot hide it.
    if (PopupManager* popups = PopupManager::TryInstance())
        instance.SetParent(popups->GetPopupParent());
    instance.SetLocalScale(1.f);
    _editorExit = panel->OnExit.Subscribe([this] { OnEditorPanelExit(); });
    panel->Initialize();
    // This points at the entry in the manager's own list, not at a copy. Adding or removing floors
    // while the editor is open could leave it pointing at the wrong place; hiding the hub keeps
    // the buttons that do so out of reach.
    panel->LoadData(&*floor);
    panel->Open();
    ShowContent(false);
    OnEditorPanelOpen();
}

void WorkshopHubPanel::CloseEditor() {
    // Does nothing when no editor is open, so Dispose can call it in any state.
    TilemapEditorPanel* panel = _editorPanel.Get();
    if (!panel)
        return;
    // The exit subscription goes first, so that nothing the editor raises while it is being
    // disposed leads back into OnEditorPanelExit. The editor must then be disposed before its
    // instance is released, because disposing it writes the edit.
    _editorExit.Reset();
    panel->Dispose();
    Service<AssetLoadService>().ReleaseInstance(panel->Object());
    _editorPanel.Reset();
}

void WorkshopHubPanel::OnEditorPanelExit() {
    CloseEditor();
    // Comes after the editor has written its edit, so that the rows show the result when the hub
    // reappears.
    RefreshButtons();
    ShowContent(true);
    ui::PlayThemeSound("close");
    OnEditorPanelClose();
}

void WorkshopHubPanel::ShowContent(bool visible) {
    // The canvas sits on the same object as this panel, so this switches off the panel's object
    // with everything under it, not just the drawing.
    _canvas.Object().SetActive(visible);
    if (!visible)
        return;
    _motion.Kill();
    _frame->Object().SetLocalScale(0.9f);
    _motion = tween::Scale(_frame->Object(), 1.f, 0.25f).SetEase(Ease::OutBack);
}

void WorkshopHubPanel::OnExitClicked() {
    StateManager::Instance().ChangeState<GameMainState>();
}

void WorkshopHubPanel::OnPopupOpened() {
    // Any number of popups counts as one pause: the first sets the flag, and it is cleared only
    // when none remains. While an editor is open, neither handler touches it.
    if (!_editorPanel && !_isPaused)
        _isPaused = true;
}

void WorkshopHubPanel::OnPopupsClosed() {
    if (_isPaused && !_editorPanel)
        _isPaused = false;
}

void RegisterWorkshopHubTemplate(Assets& assets) {
    // The address serves as both the template's key and the object's name. Adding the component
    // builds the layout only; listeners and rows come with Initialize, which is not called here.
    assets.RegisterTemplate(std::string(WorkshopState::kPanelAddress), [](SceneObject& parent) -> SceneObject& {
        SceneObject& root = parent.AddChild(std::string(WorkshopState::kPanelAddress));
        root.Add<WorkshopHubPanel>();
        return root;
    });
}

} // namespace velmora
