/*
 * Builds the two custom-tile windows of the workshop, one that lists the player's tiles and one
 * that makes a new tile from a picture, with the presenters that drive them. Data goes from
 * RuntimeTilemapManager into a model, whose change redraws the view; presses come back through the
 * buttons to a presenter, which calls the manager and, after a delete, reads the list again. Both
 * windows share EditorWindowFrame for their opening and closing motion. Neither opens the other:
 * the presenters raise events and leave that to their listeners.
 */
#include "floor/workshop/custom_tile_windows.hpp"

#include "core/ui/font_scale_handler.hpp"
#include "core/utility/vlog.hpp"
#include "engine/platform/window.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/editor_widgets.hpp"

namespace velmora {
namespace {

// AddWindowTitle takes its width from this size for both windows, which works while the two frames
// are equally wide.
constexpr Vec2 kManageFrameSize{1320.f, 900.f};
constexpr Vec2 kCreateFrameSize{1320.f, 880.f};
// The height has to hold the parts that TileEntryView stacks: the plate runs from 16 to 186, the
// name from 190 to 250, and the delete button from 260 to 336, which leaves its margin of 14. A
// change to one of them has to fit in here.
constexpr Vec2 kEntrySize{200.f, 350.f};
constexpr float kEntryPreviewSide = 150.f;
constexpr Vec2 kEntryDeleteSize{150.f, 76.f};
constexpr Vec2 kFooterButtonSize{420.f, 112.f};
constexpr Vec2 kWideButtonSize{640.f, 112.f};
constexpr float kButtonIconSide = 66.f;
constexpr float kPreviewSide = 380.f;
// What the count reads in: white while there is room, red at the limit.
constexpr Color kRoomLeft{1.f, 1.f, 1.f, 1.f};
constexpr Color kAtLimit{1.f, 0.f, 0.f, 1.f};

// The fallback equals the one in GetMaxTileCap, so the limit reads the same with no manager as
// with a manager whose loader does not exist yet.
int TileCap() {
    const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    return tiles ? tiles->GetMaxTileCap() : 128;
}

std::vector<RuntimeTileRef> CustomTiles() {
    const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    return tiles ? tiles->GetCustomTiles() : std::vector<RuntimeTileRef>();
}

// A labelled button with its icon on the left; the label shrinks rather than run under the icon.
ui::Button& AddIconLabelButton(ui::Parent parent, std::string id, std::string key, std::string_view icon,
                               std::string_view skin, Vec2 size) {
    ui::Button& button = ui::AddButton(parent, std::move(id), std::move(key), skin);
    button.GetBox().SetSize(size).FitContent(false, false);
    ui::Label& label = button.GetLabel();
    TextStyle style = label.Style();
    style.Wrap = false;
    style.MinSize = style.Size * 0.6f;
    label.SetStyle(style);
    // The left inset clears the icon, which starts at 30 and is 66 wide: it ends at 96 and the
    // label starts at 114. On a footer button 420 wide that leaves 276 for the text, hence the
    // smaller minimum size and no wrapping.
    label.GetBox().Stretch({.Left = kButtonIconSide + 48.f, .Top = 10.f, .Right = 30.f, .Bottom = 14.f});
    ui::Image& image = ui::AddImage(button, Sprite(icon), {kButtonIconSide, kButtonIconSide}, "Icon");
    // The icon lies over the button, so it must let the pointer through to it.
    image.BlocksPointer = false;
    image.PreserveAspect = true;
    image.GetBox().Place(ui::kLeft, {30.f, -2.f}, {kButtonIconSide, kButtonIconSide});
    return button;
}

ui::Label& AddWindowTitle(ui::Image& frame, std::string key, float top) {
    ui::Label& title = ui::AddCenteredLabel(frame, std::move(key), "heading");
    TextStyle style = title.Style();
    style.Fill = ui::Theme::Current().GetColor("gold");
    style.Wrap = false;
    style.MinSize = style.Size * 0.6f;
    title.SetStyle(style);
    title.GetBox().Place(ui::kTop, {0.f, top}, {kManageFrameSize.x - 560.f, 70.f}).FitContent(false, false);
    return title;
}

} // namespace

// Must run before Show or Hide, since both dereference the layer and frame stored here. The layer
// starts switched off, so building a window does not flash it on the screen.
void EditorWindowFrame::Build(SceneObject& parent, std::string name, Vec2 frameSize) {
    const ui::ModalParts modal = ui::AddModal(parent, std::move(name), frameSize);
    _layer = modal.Layer;
    _frame = modal.Frame;
    modal.Layer.Object().SetActive(false);
}

void EditorWindowFrame::Show() {
    _isShown = true;
    // Ends a closing motion that may still be running, so that it cannot work against the opening
    // one.
    _motion.Kill();
    // Undoes what Hide switched off; without it a window opened a second time would take no
    // presses.
    _frame->GetBox().SetInteractable(true);
    _motion = ui::ShowModal({*_layer, *_frame});
}

void EditorWindowFrame::Hide() {
    _motion.Kill();
    // Covers a window that was not shown, such as when a presenter hides its view on construction,
    // and a second Hide during the closing motion. Both switch the layer off at once, with no
    // animation.
    if (!std::exchange(_isShown, false)) {
        _layer->Object().SetActive(false);
        return;
    }
    // Nothing in it takes a press while it shrinks away.
    _frame->GetBox().SetInteractable(false);
    _motion = ui::HideModal({*_layer, *_frame});
}

// The index is the place in the list, not the identity of a tile: the view stays at its place
// while the tiles shown in it change. It goes into the button id, so the first entry has
// "workshop.mytiles.0.delete".
TileEntryView::TileEntryView(SceneObject& object, int index) : BaseView(object), _index(index) {}

void TileEntryView::OnInit() {
    if (ui::Box* box = ui::Box::Find(Object()))
        box->SetSize(kEntrySize);
    ui::Image& card = ui::AddPanel(*this, "panel", "Card");
    card.GetBox().Stretch();
    // The card, plate and picture all let the pointer through, which leaves the delete button as
    // the part of the entry that takes presses.
    card.BlocksPointer = false;

    ui::Image& plate = ui::AddPanel(card, "panel.inset", "Plate");
    plate.BlocksPointer = false;
    const float plateSide = kEntryPreviewSide + 20.f;
    plate.GetBox().Place(ui::kTop, {0.f, 16.f}, {plateSide, plateSide});
    ui::Image& preview = ui::AddImage(plate, Sprite(), {kEntryPreviewSide, kEntryPreviewSide}, "Preview");
    preview.BlocksPointer = false;
    preview.PreserveAspect = true;
    preview.GetBox().Place(ui::kCenter, {}, {kEntryPreviewSide, kEntryPreviewSide});
    _tilePreviewImage = preview;

    // The name the tile was given, shown as written, on two lines at most: a long one shrinks rather than spill.
    ui::Label& name = ui::AddText(card, "", "caption");
    TextStyle style = name.Style();
    style.Align = TextAlign::Center;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Size = 26.f;
    style.MinSize = 8.f;
    style.Fill = ui::Theme::Current().GetColor("cream");
    name.SetStyle(style);
    // Starts 4 below the plate: 16 + 170 + 4 = 190. The box is fixed at 60 high and does not grow
    // with its text, so a long name cannot push into the delete button.
    name.GetBox().Place(ui::kTop, {0.f, 16.f + plateSide + 4.f}, {kEntrySize.x - 24.f, 60.f}).FitContent(false, false);
    _name = name;

    ui::Button& remove =
        AddWorkshopIconButton(card, fmt::format("workshop.mytiles.{}.delete", _index), "workshop/delete",
                              "button.danger", kEntryDeleteSize, kEntryDeleteSize.y * 0.7f);
    remove.GetBox().Place(ui::kBottom, {0.f, -14.f}, kEntryDeleteSize);
    ui::AddTooltip(remove, "Workshop.MyTiles.Delete");
    _deleteButton = remove;
}

// A null tile blanks both the picture and the name, so nothing of an earlier tile stays in a
// reused entry.
void TileEntryView::UpdateDisplay(const RuntimeTileRef& tile) {
    _tilePreviewImage->Art = tile ? tile->GetSprite() : Sprite();
    _name->SetLiteral(tile ? tile->DisplayName : std::string());
}

TileEntryPresenter::TileEntryPresenter(std::shared_ptr<Model<RuntimeTileRef>> model, TileEntryView& view)
    : Presenter(std::move(model), view) {
    // Data() is read at the press, not captured here. Presenters are reused for other tiles, and a
    // captured tile would make the button delete the one shown earlier.
    Listen(view.DeleteButtonRef().OnClick, [this] { OnDeleted(Data()); });
}

void ManageTilesWindowView::OnInit() {
    // The view switches its own object on in OnShow and does not switch it off in OnHide, because
    // the closing motion still needs it active.
    _autoHandleActiveness = false;
    if (ui::Box* box = ui::Box::Find(Object()))
        box->Stretch();
    _window.Build(Object(), "ManageTilesWindow", kManageFrameSize);
    ui::Image& frame = _window.Frame();

    ui::Image& badge = ui::AddImage(frame, "workshop/my_tiles", {170.f, 170.f}, "Badge");
    badge.PreserveAspect = true;
    badge.BlocksPointer = false;
    badge.GetBox().Place(ui::kTopLeft, {-60.f, -56.f}, {170.f, 170.f});
    AddWindowTitle(frame, "Workshop.MyTiles.Title", 48.f);

    // The count against the limit, in a plate of its own at the top right.
    ui::Image& count = ui::AddPanel(frame, "panel.inset", "Amount");
    count.BlocksPointer = false;
    count.GetBox().Place(ui::kTopRight, {-70.f, 44.f}, {230.f, 80.f});
    ui::Label& amount = ui::AddFittedText(count, "", "number", 46.f, 28.f, ui::Insets::Symmetric(16.f, 6.f));
    _amountText = amount;

    ui::Image& well = ui::AddPanel(frame, "panel.inset", "Tiles");
    // In a frame 900 high these insets leave 560 for the list. The bottom inset of 190 clears the
    // footer, which takes up 56 + 112 = 168.
    well.GetBox().Stretch({.Left = 60.f, .Top = 150.f, .Right = 60.f, .Bottom = 190.f});
    ui::ScrollView& scroll = ui::AddScrollView(well);
    scroll.GetBox().Stretch(ui::Insets::All(14.f));
    ui::Layout& grid = ui::AddGrid(scroll, kEntrySize, 0, 20.f, ui::Insets::All(12.f));
    grid.SetMainAlign(ui::Align::Center);
    _tileEntryContainer = grid;

    // Shares the well with the scroll view and sits at its center; UpdateDisplay shows it while
    // there are no tiles.
    ui::Layout& note = ui::AddColumn(well, 18.f);
    note.GetBox().Place(ui::kCenter, {}, {kManageFrameSize.x - 240.f, 300.f}).FitContent(false, true);
    note.SetCrossAlign(ui::Align::Center);
    ui::Image& noteArt = ui::AddImage(note, "workshop/tile_template", {170.f, 170.f}, "Art");
    noteArt.PreserveAspect = true;
    noteArt.BlocksPointer = false;
    ui::Label& noteText = ui::AddCenteredLabel(note, "Workshop.MyTiles.Empty", "body", kManageFrameSize.x - 280.f);
    FollowLargerFonts(noteText);
    _emptyNote = note.Object();

    ui::Layout& footer = ui::AddRow(frame, 40.f);
    footer.GetBox().Place(ui::kBottom, {0.f, -56.f}, {kManageFrameSize.x - 120.f, kFooterButtonSize.y});
    footer.SetMainAlign(ui::Align::Center);
    footer.SetCrossAlign(ui::Align::Center);
    _createTileButton = AddIconLabelButton(footer, "workshop.mytiles.create", "Workshop.MyTiles.Create",
                                           "workshop/new_tile", "button.gold", kFooterButtonSize);
    _exitButton = ui::AddButton(footer, "workshop.mytiles.close", "Workshop.MyTiles.Close", "button.secondary");
    _exitButton->GetBox().SetSize(kFooterButtonSize).FitContent(false, false);
}

void ManageTilesWindowView::OnShow() {
    Object().SetActive(true);
    _window.Show();
    // Focus goes to the close button because the create button may be switched off at the limit.
    Ui::Current().SetFocus(_exitButton.Get());
}

void ManageTilesWindowView::OnHide() {
    _window.Hide();
}

// Asks for activity in the hierarchy because the note lies inside the window's layer: with the
// layer off this is false even when the list is empty. It is also false before the note is built.
bool ManageTilesWindowView::ShowsEmptyNote() const {
    return _emptyNote && _emptyNote->IsActiveInHierarchy();
}

// Makes sure there are enough entry views but does not fill them; the presenter does that once
// this has run. Views are added and not removed, so after a drop from five tiles to three the last
// two remain for later use.
void ManageTilesWindowView::UpdateDisplay(const ManageTilesWindowData& data) {
    const int count = static_cast<int>(data.TileAssets.size());
    const int cap = TileCap();
    while (static_cast<int>(_tileEntryViews.size()) < count) {
        SceneObject& entry = _tileEntryContainer->Object().AddChild("TileEntry");
        // The box is added before the view, whose OnInit looks for one and sets its size.
        entry.Add<ui::Box>().SetSize(kEntrySize);
        _tileEntryViews.emplace_back(entry.Add<TileEntryView>(static_cast<int>(_tileEntryViews.size())));
    }
    _amountText->SetEntry(Entry("Workshop.MyTiles.Amount", count, cap));
    // With a limit of 128, 127 tiles still read white and leave the create button on; the 128th
    // turns the count red and the button off.
    _amountText->SetColor(count < cap ? kRoomLeft : kAtLimit);
    _createTileButton->SetInteractable(count < cap);
    // The empty note and the list take turns.
    _emptyNote->SetActive(count == 0);
}

ManageTilesWindowPresenter::ManageTilesWindowPresenter(std::shared_ptr<Model<ManageTilesWindowData>> model,
                                                       ManageTilesWindowView& view)
    : Presenter(std::move(model), view) {
    // After the view's own redraw, which makes the entry views that these bind.
    Listen(GetModel().OnDataChanged, [this](const ManageTilesWindowData& data) { OnDataChanged(data); });
    // The frame has not been shown yet, so this switches its layer off without a motion. The view
    // must already be built, as hiding uses the frame's layer.
    view.Hide();
    Listen(view.ExitButtonRef().OnClick, [this] { Close(); });
    Listen(view.CreateTileButtonRef().OnClick, [this] { OnCreateTileClicked(); });
}

// Reads the tiles afresh at each opening, so those registered since the last one appear. The model
// is updated before Show so that the window opens with the current list.
void ManageTilesWindowPresenter::Open() {
    GetModel().UpdateData(ManageTilesWindowData{CustomTiles()});
    View().Show();
    OnOpened();
}

void ManageTilesWindowPresenter::Close() {
    View().Hide();
    OnClosed();
}

// Closing comes first, so listeners hear OnClosed before OnCreateTileClick, and this window is
// already on its way out when another one opens.
void ManageTilesWindowPresenter::OnCreateTileClicked() {
    Close();
    OnCreateTileClick();
}

// Pairs tiles, views and presenters by index and reuses what exists. Going from two tiles to one
// updates the first presenter and hides the second view; going on to three updates both, shows the
// second again and makes a third presenter. The check against views.size() keeps the index in
// range if the view holds fewer entries than the data.
void ManageTilesWindowPresenter::OnDataChanged(const ManageTilesWindowData& data) {
    auto& views = View().TileEntryViews();
    for (std::size_t index = 0; index < data.TileAssets.size() && index < views.size(); ++index) {
        if (index < _tileEntryPresenters.size()) {
            _tileEntryPresenters[index]->GetModel().UpdateData(data.TileAssets[index]);
        } else {
            auto presenter = std::make_unique<TileEntryPresenter>(
                std::make_shared<Model<RuntimeTileRef>>(data.TileAssets[index]), *views[index]);
            presenter->Listen(presenter->OnDeleted, [this](RuntimeTileRef tile) { OnEntryDeleted(std::move(tile)); });
            _tileEntryPresenters.push_back(std::move(presenter));
        }
        views[index]->Show();
    }
    // Leftover presenters keep their last tile in the model, so their views have to be hidden or
    // deleted tiles would remain on screen.
    for (std::size_t index = data.TileAssets.size(); index < _tileEntryPresenters.size(); ++index)
        _tileEntryPresenters[index]->View().Hide();
}

// Runs inside the press of an entry's own delete button. The update below goes back into
// OnDataChanged, which rebinds or hides entries but destroys none, so the presenter that raised
// the event survives the call. Taking the tile by value keeps it alive even when its model gets
// another one meanwhile.
void ManageTilesWindowPresenter::OnEntryDeleted(RuntimeTileRef tile) {
    RuntimeTilemapManager::Instance().DeleteCustomTile(tile);
    ui::PlayThemeSound("close");
    GetModel().UpdateData(ManageTilesWindowData{CustomTiles()});
}

void CreateTileWindowView::OnInit() {
    _autoHandleActiveness = false;
    _tileTemplateRef = Sprite("workshop/tile_template");
    if (ui::Box* box = ui::Box::Find(Object()))
        box->Stretch();
    _window.Build(Object(), "CreateTileWindow", kCreateFrameSize);
    ui::Image& frame = _window.Frame();

    ui::Image& badge = ui::AddImage(frame, "workshop/new_tile", {170.f, 170.f}, "Badge");
    badge.PreserveAspect = true;
    badge.BlocksPointer = false;
    badge.GetBox().Place(ui::kTopLeft, {-60.f, -56.f}, {170.f, 170.f});
    AddWindowTitle(frame, "Workshop.NewTile.Title", 48.f);

    ui::Layout& body = ui::AddRow(frame, 56.f);
    // The row is 1180 wide and holds the preview of 380, a gap of 56 and the buttons of 640, which
    // is 1076. Its bottom edge at 140 + 500 = 640 stays above the footer, which starts at 880 - 56
    // - 112 = 712.
    body.GetBox().Place(ui::kTop, {0.f, 140.f}, {kCreateFrameSize.x - 140.f, kPreviewSide + 120.f});
    body.SetCrossAlign(ui::Align::Center);
    body.SetMainAlign(ui::Align::Center);

    // The picture as it will be painted, or the blank template until one is chosen.
    ui::Layout& previewColumn = ui::AddColumn(body, 10.f);
    previewColumn.SetCrossAlign(ui::Align::Center);
    ui::Image& well = ui::AddPanel(previewColumn, "panel.inset", "Preview");
    well.BlocksPointer = false;
    well.GetBox().SetSize({kPreviewSide, kPreviewSide});
    ui::Image& blank = ui::AddImage(well, _tileTemplateRef, {kPreviewSide - 40.f, kPreviewSide - 40.f}, "Template");
    blank.BlocksPointer = false;
    blank.PreserveAspect = true;
    blank.GetBox().Place(ui::kCenter, {}, {kPreviewSide - 40.f, kPreviewSide - 40.f});
    // Has the same size and place as the template and is added after it, so a chosen picture lies
    // on top. The template stays on the whole time and shows again when the picture is disabled.
    ui::Image& preview = ui::AddImage(well, Sprite(), {kPreviewSide - 40.f, kPreviewSide - 40.f}, "Picture");
    preview.BlocksPointer = false;
    preview.PreserveAspect = true;
    preview.GetBox().Place(ui::kCenter, {}, {kPreviewSide - 40.f, kPreviewSide - 40.f});
    _tilePreviewImage = preview;
    ui::Label& noPicture = ui::AddCenteredLabel(previewColumn, "Workshop.NewTile.NoPicture", "caption", kPreviewSide);
    TextStyle noPictureStyle = noPicture.Style();
    noPictureStyle.Wrap = false;
    noPictureStyle.MinSize = noPictureStyle.Size * 0.65f;
    noPicture.SetStyle(noPictureStyle);
    noPicture.GetBox().SetSize({kPreviewSide, 40.f}).FitContent(false, false);
    _noPictureNote = noPicture.Object();

    ui::Layout& steps = ui::AddColumn(body, 30.f);
    steps.GetBox().SetSize({kWideButtonSize.x, kPreviewSide}).FitContent(false, true);
    steps.SetCrossAlign(ui::Align::Center);
    ui::Label& hint = ui::AddCenteredLabel(steps, "Workshop.NewTile.Hint", "body", kWideButtonSize.x);
    FollowLargerFonts(hint);
    _selectButton = AddIconLabelButton(steps, "workshop.newtile.select", "Workshop.NewTile.Select", "workshop/folder",
                                       "button.secondary", kWideButtonSize);
    _downloadButton = AddIconLabelButton(steps, "workshop.newtile.download", "Workshop.NewTile.Download",
                                         "workshop/download", "button.secondary", kWideButtonSize);

    ui::Layout& footer = ui::AddRow(frame, 40.f);
    footer.GetBox().Place(ui::kBottom, {0.f, -56.f}, {kCreateFrameSize.x - 120.f, kFooterButtonSize.y});
    footer.SetMainAlign(ui::Align::Center);
    footer.SetCrossAlign(ui::Align::Center);
    _createButton = AddIconLabelButton(footer, "workshop.newtile.create", "Workshop.NewTile.Create", "workshop/create",
                                       "button.gold", kFooterButtonSize);
    _exitButton = ui::AddButton(footer, "workshop.newtile.close", "Workshop.NewTile.Close", "button.secondary");
    _exitButton->GetBox().SetSize(kFooterButtonSize).FitContent(false, false);
}

void CreateTileWindowView::OnShow() {
    Object().SetActive(true);
    _window.Show();
    // The create button is off until there is a picture, so focus starts on the step that comes
    // before it.
    Ui::Current().SetFocus(_selectButton.Get());
}

void CreateTileWindowView::OnHide() {
    _window.Hide();
}

// Without a picture the image is disabled rather than given an empty sprite: the old art stays in
// it unseen until a new one replaces it.
void CreateTileWindowView::UpdateDisplay(const CreateTileWindowData& data) {
    const bool hasPicture = static_cast<bool>(data.TileTexture);
    if (hasPicture)
        _tilePreviewImage->Art = data.TileTexture;
    _tilePreviewImage->SetEnabled(hasPicture);
    _noPictureNote->SetActive(!hasPicture);
}

CreateTileWindowPresenter::CreateTileWindowPresenter(std::shared_ptr<Model<CreateTileWindowData>> model,
                                                     CreateTileWindowView& view)
    : Presenter(std::move(model), view), _view(view) {
    Listen(view.SelectButtonRef().OnClick, [this] { OnSelectClicked(); });
    Listen(view.CreateButtonRef().OnClick, [this] { OnCreateClicked(); });
    Listen(view.ExitButtonRef().OnClick, [this] { OnExitClicked(); });
    Listen(view.DownloadButtonRef().OnClick, [this] { OnDownloadClicked(); });
    view.Hide();
}

// Clears the picture, the path and the model before showing, so nothing from the last visit can be
// seen or registered by mistake.
void CreateTileWindowPresenter::Open() {
    ClearTexture();
    _selectedPngPath.reset();
    GetModel().UpdateData(CreateTileWindowData{});
    View().Show();
    OnOpened();
}

void CreateTileWindowPresenter::Close() {
    View().Hide();
    OnClosed();
}

void CreateTileWindowPresenter::OnSelectClicked() {
    VLog::LogWarning("[CreateTileWindowPresenter] PNG file selection is not supported on this platform.");
}

void CreateTileWindowPresenter::OnDownloadClicked() {
    VLog::LogWarning("[CreateTileWindowPresenter] PNG template download is not supported on this platform.");
}

void CreateTileWindowPresenter::OnCreateClicked() {
    if (!_selectedPngPath || _selectedPngPath->empty()) {
        VLog::LogWarning("[CreateTileWindowPresenter] No PNG selected — pick a file first.");
        return;
    }
    // A copy, so the path stays valid even if something called from here on resets the selection.
    // The tile is named after the file without folder or extension: "tiles/red_brick.png" gives
    // "red_brick".
    const std::filesystem::path path = *_selectedPngPath;
    const RuntimeTileRef tile = RuntimeTilemapManager::Instance().RegisterCustomTile(path, path.stem().string());
    // On failure the window stays open with its selection in place, and no event is raised.
    if (!tile)
        return;
    // Raised before Close, so listeners have the new tile by the time OnClosed reaches them.
    OnTileRegistered(tile);
    Close();
}

void CreateTileWindowPresenter::ShowSelectedPng(Sprite texture) {
    // Read before the move below, after which the contents of texture can no longer be relied on.
    const bool hasPicture = static_cast<bool>(texture);
    GetModel().UpdateData(CreateTileWindowData{std::move(texture)});
    if (hasPicture && _view)
        _view->CreateButtonRef().SetInteractable(true);
}

// Leaves the model alone, so the preview on screen does not change here; Open is where the model
// is reset as well.
void CreateTileWindowPresenter::ClearSelection() {
    ClearTexture();
    _selectedPngPath.reset();
}

// The empty texture and the disabled button belong together: with no picture there is nothing to
// create.
void CreateTileWindowPresenter::ClearTexture() {
    _selectedTexture = Sprite();
    if (_view)
        _view->CreateButtonRef().SetInteractable(false);
}

// Pair it with RestoreCursor. The two set a plain on or off state and keep no count, so a single
// restore undoes several calls.
void CreateTileWindowPresenter::ShowSystemCursor() {
    Window::Current().SetPointerVisible(true);
}

void CreateTileWindowPresenter::RestoreCursor() {
    // The game draws its own cursor; the system's stays hidden under it.
    Window::Current().SetPointerVisible(false);
}

} // namespace velmora
