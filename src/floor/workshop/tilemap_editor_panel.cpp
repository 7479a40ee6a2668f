/*
 * Shows a custom floor on a world-space board framed by canvas controls, and carries its record
 * onto a tile map and back. The constructor builds board and controls, Initialize joins them to
 * presenters and events, LoadData puts the record's cells on the map a frame later, and Open
 * readies the brush and the name. Strokes go from the paint surface to the painter; mode buttons
 * and palette steer that same painter. The cells return to the record through StoreEditedMap,
 * during a capture by the tile map manager and once more, with the name, in Dispose. The loaded
 * flag guards that way back, so an early close leaves the saved cells alone.
 */
#include "floor/workshop/tilemap_editor_panel.hpp"

#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/censorship/censorship_manager.hpp"
#include "core/interaction/world_buttons.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "engine/assets/assets.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/time.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "floor/ground/casino_ground_data.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"

#include <set>

namespace velmora {
namespace {

// Above the popups' 100 would hide the pause menu; the hub sits at 60.
constexpr int kEditorCanvasOrder = 70;
constexpr float kMargin = 20.f;
// Has to hold the two custom tile buttons side by side: 2 * 176 + 10 = 362, which leaves 15 free
// on either side.
constexpr float kPaletteWidth = 392.f;
// Measured from the canvas's upper edge, margin included: the top panels are 150 - 20 = 130 high
// and end at 150.
constexpr float kTopBarHeight = 150.f;
// Wide enough for the longest name of wide letters, as 24 ideographs, before the field has to shrink it far.
constexpr float kNameFieldWidth = 620.f;
constexpr Vec2 kIconButtonSize{116.f, 116.f};
// Kept free between the floor and the controls around it, and below the floor at the canvas's
// edge.
constexpr float kBoardGap = 18.f;
constexpr Vec2 kCustomTileButtonSize{176.f, 120.f};
constexpr float kCustomTileButtonGap = 10.f;
constexpr float kPaletteInset = 6.f;
constexpr float kPaletteTitleHeight = 64.f;
// A tick for each new cell, but no faster than this, so that a fast drag does not buzz.
constexpr float kPaintSoundSeconds = 0.06f;

// Back to front over the casino: the dark room, the floor being painted, its grid, the marked cell.
constexpr int kBackdropOrder = 0;
constexpr int kBoardOrder = 10;
constexpr int kGridOrder = 20;
constexpr int kHighlightOrder = 30;

const GroundLayout& Layout() {
    return LoadData<GroundLayout>("floor/layout");
}

ui::Button& AddIconButton(ui::Parent parent, std::string id, std::string_view icon, std::string_view skin) {
    return AddWorkshopIconButton(parent, std::move(id), icon, skin, kIconButtonSize, kIconButtonSize.x * 0.62f);
}

// Drawn as the mode buttons are, an icon over a short word, so that the palette's foot reads as one toolbox.
ui::Button& AddPaletteButton(ui::Parent parent, std::string id, std::string_view icon, std::string key) {
    return AddToolButton(parent, std::move(id), icon, std::move(key),
                         {.Size = kCustomTileButtonSize,
                          .TextSize = 26.f,
                          .Margin = 10.f,
                          .LabelHeight = 32.f,
                          .IconSide = 66.f,
                          .IconTop = 10.f});
}

} // namespace

// The canvas comes first because BuildLayout hangs its panels on it. Views and board exist once
// the constructor returns, but their events lead nowhere until Initialize.
TilemapEditorPanel::TilemapEditorPanel(SceneObject& object)
    : Component(object), _canvas(object.Add<ui::Canvas>(kEditorCanvasOrder)) {
    BuildBoard();
    BuildLayout();
}

// Map, grid, backdrop, highlight and press area all hang on one board object, so that FitBoard
// moves and scales them together and a cell stays under its grid square.
void TilemapEditorPanel::BuildBoard() {
    const GroundLayout& layout = Layout();
    SceneObject& board = Object().AddChild("Board");
    Tilemap& map = board.Add<Tilemap>(kBoardOrder);
    map.Layer = SortingLayer::WorldUi;
    const Rect floor = layout.FloorRect();
    // The whole floor takes presses; the room around it stops them from reaching what stands behind.
    board.Add<BoxCollider>(floor.Size(), floor.Center());
    SpriteRenderer& backdrop = AddSprite(board, "Backdrop", "workshop/backdrop", floor.Center(), kBackdropOrder);
    backdrop.Layer = SortingLayer::WorldUi;
    // The board is scaled to fit the floor, not the backdrop, between the controls; four times the
    // floor's size lets the dark room reach well past the floor's edges.
    backdrop.Object().SetLocalScale(floor.Size() * 4.f);
    backdrop.Object().Add<BoxCollider>(Vec2{1.f, 1.f});
    backdrop.Object().Add<PanelBlocker>();

    SceneObject& grid = board.AddChild("Grid");
    Tilemap& gridMap = grid.Add<Tilemap>(kGridOrder);
    gridMap.Layer = SortingLayer::WorldUi;
    // One tile object shared by all grid cells; the list below holds just further references to
    // it.
    const auto line = std::make_shared<Tile>(Sprite("workshop/grid_cell"));
    std::vector<std::pair<Cell, TileRef>> cells;
    const CellBounds bounds = layout.FloorCells();
    // Max() is exclusive: with Min.x = -3 and Max().x = 3 the columns run from -3 to 2, six in
    // all.
    for (int y = bounds.Min.y; y < bounds.Max().y; ++y)
        for (int x = bounds.Min.x; x < bounds.Max().x; ++x)
            cells.emplace_back(Cell{x, y, 0}, line);
    gridMap.SetTiles(cells);
    // Starts hidden, in step with the false that the grid button's data gets in Initialize.
    grid.SetActive(false);

    SpriteRenderer& highlight = AddSprite(board, "Highlight", "workshop/highlight", {}, kHighlightOrder);
    highlight.Layer = SortingLayer::WorldUi;
    // The floor's cells double as the painter's default fill box, so a record without cells gets
    // its base fill over exactly the area that the grid covers.
    _painter = board.Add<RuntimeTilemapPainter>(&map, bounds);
    _paintSurface = board.Add<TilemapPaintSurface>(&highlight.Object());
    _paletteController = board.Add<RuntimeTilePaletteController>(_painter.Get(), false);
    _board = board;
    _grid = grid;
}

// Builds the controls without any behaviour. The boxes of the four panels at the edges are kept
// because FitBoard reads the board's room from their bounds, so moving or resizing a panel here
// also moves the floor.
void TilemapEditorPanel::BuildLayout() {
    const ui::Theme& theme = ui::Theme::Current();

    ui::Image& name = ui::AddPanel(_canvas, "panel", "NamePanel");
    // The extra 56 is the column's left and right inset, 28 each, so the field keeps its full 620.
    name.GetBox().Place(ui::kTopLeft, {kMargin, kMargin}, {kNameFieldWidth + 56.f, kTopBarHeight - kMargin});
    ui::Layout& nameColumn = ui::AddColumn(name, 6.f, {.Left = 28.f, .Top = 14.f, .Right = 28.f, .Bottom = 14.f});
    nameColumn.GetBox().Stretch();
    ui::AddLabel(nameColumn, "Workshop.Editor.NameCaption", "caption");
    ui::TextField& field = ui::AddTextField(nameColumn, "workshop.editor.name", 24);
    field.GetBox().SetSize({kNameFieldWidth, 72.f}).FitContent(false, false);
    field.SetPlaceholder({"Workshop.Editor.NamePlaceholder"});
    _nameInputField = field;
    _topLeft = name.GetBox();

    ui::Image& actions = ui::AddPanel(_canvas, "panel", "ActionsPanel");
    ui::Layout& actionRow = ui::AddRow(actions, 14.f, ui::Insets::All(14.f));
    actionRow.GetBox().Stretch();
    actionRow.SetCrossAlign(ui::Align::Center);
    _undoButton = AddIconButton(actionRow, "workshop.editor.undo", "workshop/undo", "button.secondary");
    _redoButton = AddIconButton(actionRow, "workshop.editor.redo", "workshop/redo", "button.secondary");
    _clearPanelButton = AddIconButton(actionRow, "workshop.editor.clear", "workshop/clear", "button.danger");
    ui::Button& done = ui::AddButton(actionRow, "workshop.editor.close", "Workshop.Editor.Done", "button.gold");
    done.GetBox().SetSize({220.f, kIconButtonSize.y}).FitContent(false, false);
    _closeButton = done;
    // Three icon buttons, the 220 wide Done button, three gaps of 14 and an inset of 14 at both
    // ends: 348 + 220 + 42 + 28 = 638. Another button in the row needs its width and one more gap
    // added here.
    const float actionsWidth = 3.f * kIconButtonSize.x + 220.f + 3.f * 14.f + 28.f;
    actions.GetBox().Place(ui::kTopRight, {-kMargin, kMargin}, {actionsWidth, kTopBarHeight - kMargin});
    _topRight = actions.GetBox();
    ui::AddTooltip(*_undoButton, "Workshop.Editor.Undo");
    ui::AddTooltip(*_redoButton, "Workshop.Editor.Redo");
    ui::AddTooltip(*_clearPanelButton, "Workshop.Editor.Clear");

    ui::Image& tools = ui::AddPanel(_canvas, "panel", "ToolsPanel");
    ui::Layout& toolColumn = ui::AddColumn(tools, 14.f, ui::Insets::All(16.f));
    toolColumn.GetBox().Stretch();
    toolColumn.SetCrossAlign(ui::Align::Center);
    // The id names the holder first and is then moved into the view, so AddChild has to stay ahead
    // of the move.
    const auto addMode = [&toolColumn](std::string id, std::string icon, std::string key) -> ModeButtonView& {
        SceneObject& holder = toolColumn.Object().AddChild(id);
        holder.Add<ui::Box>();
        return holder.Add<ModeButtonView>(std::move(id), std::move(icon), std::move(key));
    };
    _paintButtonView = addMode("workshop.editor.paint", "workshop/paint", "Workshop.Editor.Paint");
    _eraseButtonView = addMode("workshop.editor.erase", "workshop/erase", "Workshop.Editor.Erase");
    _bucketFillButtonView = addMode("workshop.editor.fill", "workshop/fill", "Workshop.Editor.Fill");
    SceneObject& gridHolder = toolColumn.Object().AddChild("workshop.editor.grid");
    gridHolder.Add<ui::Box>();
    _gridToggleButtonView =
        gridHolder.Add<GridToggleButtonView>("workshop.editor.grid", "workshop/grid", "Workshop.Editor.Grid");
    // Half the top bar's height, 75, shifts the panel down from the canvas's middle to the middle
    // of the space below the bar. Its height is four buttons of 136, three gaps of 14 and 32 of
    // insets: 618.
    tools.GetBox().Place(ui::kLeft, {kMargin, kTopBarHeight / 2.f}, {136.f + 32.f, 4.f * 136.f + 3.f * 14.f + 32.f});
    _tools = tools.GetBox();

    ui::Image& palette = ui::AddPanel(_canvas, "panel", "PalettePanel");
    ui::Box& paletteBox = palette.GetBox();
    paletteBox.SetAnchors({1.f, 0.f}, {1.f, 1.f}).SetPivot({1.f, 0.5f});
    paletteBox.SetPosition({-kMargin, (kTopBarHeight + kMargin) / 2.f});
    // The box is anchored to both the top and the bottom of the canvas, so the height is relative:
    // -(150 + 40) makes the palette 190 shorter than the canvas, whatever the canvas's size.
    paletteBox.SetSize({kPaletteWidth, -(kTopBarHeight + 2.f * kMargin)});
    ui::Label& paletteTitle = ui::AddCenteredLabel(palette, "Workshop.Editor.Palette", "heading");
    TextStyle titleStyle = paletteTitle.Style();
    titleStyle.Size = 34.f;
    titleStyle.Fill = theme.GetColor("gold");
    paletteTitle.SetStyle(titleStyle);
    paletteTitle.GetBox().Place(ui::kTop, {0.f, 16.f}, {kPaletteWidth - 40.f, 44.f}).FitContent(false, false);
    SceneObject& hub = palette.Object().AddChild("PaletteHub");
    // Gets no extent here: RefreshCustomTileButtonVisibility stretches it, since its lower edge
    // depends on whether the custom tile buttons are offered.
    _paletteHubBox = hub.Add<ui::Box>();
    _paletteHubView = hub.Add<PaletteHubView>();
    _palette = paletteBox;

    // The player's own tiles, at the foot of the palette that they join.
    ui::Layout& custom = ui::AddRow(palette, kCustomTileButtonGap);
    custom.GetBox().Place(ui::kBottom, {0.f, -22.f},
                          {2.f * kCustomTileButtonSize.x + kCustomTileButtonGap, kCustomTileButtonSize.y});
    custom.SetCrossAlign(ui::Align::Center);
    _editCustomTilesButton =
        AddPaletteButton(custom, "workshop.editor.mytiles", "workshop/my_tiles", "Workshop.Editor.MyTiles");
    _createCustomTileButton =
        AddPaletteButton(custom, "workshop.editor.newtile", "workshop/new_tile", "Workshop.Editor.NewTile");
    _customTileButtons = custom.Object();

    // Over all the rest, each hidden until it opens.
    SceneObject& manage = Object().AddChild("ManageTilesWindow");
    manage.Add<ui::Box>().Stretch();
    _manageTileWindowView = manage.Add<ManageTilesWindowView>();
    SceneObject& create = Object().AddChild("CreateTileWindow");
    create.Add<ui::Box>().Stretch();
    _createTileWindowView = create.Add<CreateTileWindowView>();
    // Has to follow the creation of the button row and the hub box, because the call passes over a
    // handle that is not set yet.
    RefreshCustomTileButtonVisibility();
}

// Wraps the views built by the constructor in presenters and connects them to the painter. Within
// it the palette's presenter must exist before the first OnPaletteRebuilt, which otherwise returns
// without filling anything.
void TilemapEditorPanel::Initialize() {
    _manageTilesWindowPresenter = std::make_unique<ManageTilesWindowPresenter>(
        std::make_shared<Model<ManageTilesWindowData>>(), *_manageTileWindowView);
    Listen(_manageTilesWindowPresenter->OnClosed, [this] { OnManageTileWindowClosed(); });
    Listen(_manageTilesWindowPresenter->OnOpened, [this] { OnManageTileWindowOpened(); });
    Listen(_manageTilesWindowPresenter->OnCreateTileClick, [this] { OpenCreateTileWindow(); });
    Listen(_editCustomTilesButton->OnClick, [this] { OpenManageTilesWindow(); });

    _createTileWindowPresenter = std::make_unique<CreateTileWindowPresenter>(
        std::make_shared<Model<CreateTileWindowData>>(), *_createTileWindowView);
    Listen(_createTileWindowPresenter->OnOpened, [this] { OnCustomTileCreateWindowOpened(); });
    Listen(_createTileWindowPresenter->OnClosed, [this] { OnCustomTileCreateWindowClosed(); });
    // The new tile itself is ignored: the palette is rebuilt from the manager's merged list, the
    // same source as in the other rebuilds, so order and contents agree.
    Listen(_createTileWindowPresenter->OnTileRegistered,
           [this](const RuntimeTileRef&) { OnPaletteRebuilt(RuntimeTilemapManager::Instance().GetMergedTiles()); });
    Listen(_createCustomTileButton->OnClick, [this] { OpenCreateTileWindow(); });

    _eraseButtonPresenter = std::make_unique<ModeButtonPresenter>(ModeButtonData{false}, *_eraseButtonView);
    _eraseButtonPresenter->Listen(_eraseButtonPresenter->OnSelected, [this] { OnEraseSelected(); });
    _bucketFillButtonPresenter = std::make_unique<ModeButtonPresenter>(ModeButtonData{false}, *_bucketFillButtonView);
    _bucketFillButtonPresenter->Listen(_bucketFillButtonPresenter->OnSelected, [this] { OnBucketFillSelected(); });
    // Starts lit while the other two start dark, matching the painter's initial mode. It is made
    // last of the three, which ShowMode relies on.
    _paintButtonPresenter = std::make_unique<ModeButtonPresenter>(ModeButtonData{true}, *_paintButtonView);
    _paintButtonPresenter->Listen(_paintButtonPresenter->OnSelected, [this] { OnPaintSelected(); });

    _gridToggleButtonPresenter =
        std::make_unique<GridToggleButtonPresenter>(GridToggleButtonData{false}, *_gridToggleButtonView);
    OnGridToggleChange(false);
    _gridToggleButtonPresenter->Listen(_gridToggleButtonPresenter->OnToggleChanged,
                                       [this](bool isOn) { OnGridToggleChange(isOn); });

    // Shared between panel and presenter: OnPaletteRebuilt writes new tiles into the model, and
    // the presenter carries them to the view.
    _paletteHubModel = std::make_shared<Model<PaletteHubData>>();
    _paletteHubPresenter = std::make_unique<PaletteHubPresenter>(_paletteHubModel, *_paletteHubView);
    OnPaletteRebuilt(RuntimeTilemapManager::Instance().GetMergedTiles());
    _paletteHubPresenter->Listen(_paletteHubPresenter->OnTileSelected,
                                 [this](const RuntimeTileRef& tile) { OnTileSelectionChanged(tile); });

    // Clearing is no undo step and keeps the history, so Undo afterwards goes back over the last
    // stroke, not over the clearing.
    Listen(_clearPanelButton->OnClick, [this] {
        _painter->ClearAll();
        PlaySound("error");
    });
    Listen(_undoButton->OnClick, [this] { _painter->Undo(); });
    Listen(_redoButton->OnClick, [this] { _painter->Redo(); });
    Listen(_closeButton->OnClick, [this] { ClosePanel(); });
    Listen(_paletteController->OnPaletteReady,
           [this](const std::vector<RuntimeTileRef>& tiles) { OnPaletteRebuilt(tiles); });
    // The buttons show the painter's mode, whoever changed it: picking a tile while erasing lights Paint again.
    Listen(_painter->OnPaintModeChanged, [this](TilePaintMode mode) { ShowMode(mode); });
    // Raised per cell, so one quick drag can ask for many ticks; PlaySound thins them out.
    Listen(_painter->OnTilePainted, [this](Cell, const RuntimeTileRef&) { PlaySound("tick"); });
    Listen(_painter->OnTileErased, [this](Cell) { PlaySound("tick"); });

    RefreshCustomTileButtonVisibility();

    // Submitting and leaving the field both end an edit, and either way the text shown becomes the
    // one that would be stored.
    Listen(_nameInputField->OnSubmit, [this](const std::string& text) { SanitizeInput(text); });
    Listen(_nameInputField->OnEndEdit, [this] { SanitizeInput(_nameInputField->Text()); });

    _paintSurface->Setup(*_painter);
    // Kept in a member so that Dispose can end it at a chosen moment, before the panel stores the
    // floor for the last time.
    _floorCapture = RuntimeTilemapManager::Instance().OnCapturing.Subscribe([this] { KeepMapInFloor(); });
    if (PopupManager* popups = PopupManager::TryInstance()) {
        _popupOpened = popups->OnPopupOpened.Subscribe([this](PopupBaseBehaviour&) { OnPopupOpened(); });
        _popupsClosed = popups->OnNoActivePopupRemaining.Subscribe([this] { OnPopupsClosed(); });
    }

    // Drags paint here, so the floor's view holds still while the editor is open.
    if (VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance()) {
        // Remembers the settings found instead of assuming they were on: if panning was already
        // off, Dispose leaves it off.
        _panWasOn = camera->EnablePan;
        _zoomWasOn = camera->EnableZoom;
        camera->EnablePan = false;
        camera->EnableZoom = false;
    }
    FitBoard();
}

// Keeps the pointer for the name that Open shows, and the id for finding the record again when
// storing. Null is allowed and puts a default record on the map. Call it before Open, or the name
// field is not filled there.
void TilemapEditorPanel::LoadData(RuntimeTilemapData* data) {
    _currentTilemapData = data;
    _currentTilemapId = data ? data->Id : std::string();
    if (data && _nameInputField)
        _nameInputField->SetText(data->Label.value_or(""), false);
    Start(ApplyNextFrame(data ? *data : RuntimeTilemapData()));
}

// Takes the record by value: the coroutine outlives the call that started it, and its own copy
// stays valid even if the manager replaces or drops the record during the wait.
Task<> TilemapEditorPanel::ApplyNextFrame(RuntimeTilemapData data) {
    co_await NextFrame();
    // The panel may have been closed, or the painter destroyed, while the frame passed.
    if (_isDisposed || !_painter)
        co_return;
    _painter->ApplyData(&data);
    // Set after the cells are on the map and not before, since from here on a capture may
    // overwrite the stored cells.
    _isMapLoaded = true;
}

void TilemapEditorPanel::Open() {
    OnPaintSelected();
    _paintSurface->SetActive(true);
    RefreshCustomTileButtonVisibility();
    if (_nameInputField && _currentTilemapData) {
        // The name to fall back on for the whole session. With "Lounge" stored, typing "Bar" and
        // later emptying the field brings back "Lounge", not "Bar".
        _labelBeforeEdit = _currentTilemapData->Label.value_or("");
        _nameInputField->SetText(_labelBeforeEdit, true);
    }
    _board->SetActive(true);
    PlaySound("open");
}

// Repeated calls do nothing. The order matters: first the panel stops reacting, then the camera
// gets its settings back, then the floor is stored, and the save comes last so that it includes
// the stored floor.
void TilemapEditorPanel::Dispose() {
    if (_isDisposed)
        return;
    // Raised before anything else, as KeepMapInFloor, SanitizeInput and a pending ApplyNextFrame
    // all check it and stay out of the way from here on.
    _isDisposed = true;
    _popupOpened.Reset();
    _popupsClosed.Reset();
    _floorCapture.Reset();
    _paintSurface->SetActive(false);
    if (VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance()) {
        camera->EnablePan = _panWasOn;
        camera->EnableZoom = _zoomWasOn;
    }
    // When the floor's record no longer exists there is nothing to write, so it is not created
    // anew and no save is forced.
    if (!StoreEditedMap(MapName::FromField))
        return;
    LocalDataService::ForceSaveAllData();
    _currentTilemapData = nullptr;
}

void TilemapEditorPanel::KeepMapInFloor() {
    if (_isDisposed || !_isMapLoaded)
        return;
    // The name is left as stored: a capture can fall in the middle of typing, and a half-written
    // name must not enter the record.
    StoreEditedMap(MapName::AsStored);
}

// Looks the record up by id on each call rather than through the pointer from LoadData, so a
// record that was removed shows up as null here.
bool TilemapEditorPanel::StoreEditedMap(MapName name) {
    RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    const RuntimeTilemapData* stored = tiles.GetTileMapData(_currentTilemapId);
    if (!stored)
        return false;
    // Works on a copy, so that whatever the editor does not touch, such as the id, carries over
    // unchanged when the copy replaces the stored record.
    RuntimeTilemapData edited = *stored;
    WriteMapInto(edited);
    if (name == MapName::FromField && _nameInputField) {
        edited.Label = ResolvedLabel(_nameInputField->Text());
        _nameInputField->SetText(*edited.Label, false);
    }
    tiles.UpdateTilemapData(std::move(edited));
    return true;
}

void TilemapEditorPanel::WriteMapInto(RuntimeTilemapData& floor) const {
    // A map that never loaded holds nothing of the floor: capturing it would wipe the saved cells.
    if (!_isMapLoaded)
        return;
    // Empty when the painter is not ready; the record then keeps the cells it had.
    std::optional<RuntimeTilemapData> captured = _painter->CaptureCurrentState();
    if (!captured)
        return;
    // A cell whose tile cannot be found now never reached the map. It keeps its record, unless something has been
    // painted over it, so that it shows again once its tile is back.
    const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    // Positions that already have a tile in the result, starting with those on the map.
    std::set<Cell> taken;
    for (const RuntimeTileCellData& cell : captured->Cells)
        taken.insert(cell.Position());
    for (const RuntimeTileCellData& cell : floor.Cells) {
        const RuntimeTileRef tile = tiles.FindTileById(cell.TileAssetId.value_or(""));
        // Suppose the record holds an unknown tile at (2, 1). With that cell bare on the map,
        // insert succeeds and the old entry is kept; with something painted there, insert fails
        // and the new tile wins. The lookup must be tested first: a known tile that is absent from
        // the map was erased and must not come back.
        if ((!tile || !tile->Tile) && taken.insert(cell.Position()).second)
            captured->Cells.push_back(cell);
    }
    // Takes nothing but the cells, because the captured record has a new id and no label and would
    // cut the floor off from its own.
    floor.Cells = std::move(captured->Cells);
}

// Trims before testing, so a name of blanks counts as empty and yields the name from opening.
// Otherwise the trimmed text goes through the censor: "  Bar " is checked as "Bar".
std::string TilemapEditorPanel::ResolvedLabel(const std::string& text) const {
    const std::string_view trimmed = Trim(text);
    return trimmed.empty() ? _labelBeforeEdit : CensorshipManager::Instance().Sanitize(trimmed);
}

void TilemapEditorPanel::SanitizeInput(const std::string& text) {
    if (_nameInputField && !_isDisposed)
        _nameInputField->SetText(ResolvedLabel(text), false);
}

RuntimeTileRef TilemapEditorPanel::SelectedPaletteTile() const {
    return _paletteHubPresenter ? _paletteHubPresenter->SelectedTile() : nullptr;
}

// Lights the button directly as well as through the painter's event. SuspendPainterInput darkens
// all three buttons without choosing a mode, so on resuming the painter may have no change to
// announce.
void TilemapEditorPanel::OnPaintSelected() {
    _paletteController->EnablePaint();
    ShowMode(TilePaintMode::Paint);
}

void TilemapEditorPanel::OnEraseSelected() {
    _paletteController->EnableErase();
    ShowMode(TilePaintMode::Erase);
}

void TilemapEditorPanel::OnBucketFillSelected() {
    _paletteController->EnableBucketFill();
    ShowMode(TilePaintMode::BucketFill);
}

void TilemapEditorPanel::ShowMode(TilePaintMode mode) {
    // One check stands for three: Initialize makes the paint presenter last, so once it exists the
    // other two do as well.
    if (!_paintButtonPresenter)
        return;
    _paintButtonPresenter->SetEnabled(mode == TilePaintMode::Paint);
    _eraseButtonPresenter->SetEnabled(mode == TilePaintMode::Erase);
    _bucketFillButtonPresenter->SetEnabled(mode == TilePaintMode::BucketFill);
}

void TilemapEditorPanel::OnGridToggleChange(bool isOn) {
    if (_grid)
        _grid->SetActive(isOn);
}

void TilemapEditorPanel::OnTileSelectionChanged(const RuntimeTileRef& tile) {
    _painter->SelectTile(tile);
}

void TilemapEditorPanel::OnPaletteRebuilt(const std::vector<RuntimeTileRef>& tiles) {
    if (!_paletteHubPresenter)
        return;
    _paletteItemsBuffer.clear();
    // Null entries are dropped here, so the palette's items each have a tile.
    for (const RuntimeTileRef& tile : tiles)
        if (tile)
            _paletteItemsBuffer.push_back({tile, false});
    _paletteHubModel->UpdateData(PaletteHubData{_paletteItemsBuffer});
}

// Of several popups opened on top of one another the first sets the pause, and it ends when the
// popup manager reports that none is left.
void TilemapEditorPanel::OnPopupOpened() {
    if (_isPaused)
        return;
    _isPaused = true;
    _paintSurface->SetHighlightVisible(false);
}

void TilemapEditorPanel::OnPopupsClosed() {
    if (_isPaused)
        _isPaused = false;
}

void TilemapEditorPanel::OpenManageTilesWindow() {
    _manageTilesWindowPresenter->Open();
}

void TilemapEditorPanel::OpenCreateTileWindow() {
    const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    // Counts custom tiles alone, not the merged list with the built-in ones. With a cap of 10,
    // nine tiles still open the creation window and ten open the list.
    if (static_cast<int>(tiles.GetCustomTiles().size()) < tiles.GetMaxTileCap())
        _createTileWindowPresenter->Open();
    else
        _manageTilesWindowPresenter->Open();
}

void TilemapEditorPanel::OnManageTileWindowOpened() {
    SuspendPainterInput();
}

void TilemapEditorPanel::OnManageTileWindowClosed() {
    // A deleted tile leaves the palette.
    OnPaletteRebuilt(RuntimeTilemapManager::Instance().GetMergedTiles());
    ResumePainterInput();
}

void TilemapEditorPanel::OnCustomTileCreateWindowOpened() {
    SuspendPainterInput();
}

// Needs no rebuild of the palette, unlike closing the list: a newly registered tile has already
// caused one through OnTileRegistered.
void TilemapEditorPanel::OnCustomTileCreateWindowClosed() {
    ResumePainterInput();
}

// Runs as either tile window opens. ResumePainterInput is its counterpart, but does not restore
// the earlier tile or mode.
void TilemapEditorPanel::SuspendPainterInput() {
    if (_paintSurface)
        _paintSurface->SetActive(false);
    if (_painter)
        _painter->DeselectTile();
    if (_paintButtonPresenter) {
        _paintButtonPresenter->SetEnabled(false);
        _eraseButtonPresenter->SetEnabled(false);
        _bucketFillButtonPresenter->SetEnabled(false);
    }
    // Gives the palette fresh items, in step with the painter, which has just let go of its tile.
    OnPaletteRebuilt(RuntimeTilemapManager::Instance().GetMergedTiles());
}

void TilemapEditorPanel::ResumePainterInput() {
    if (_paintSurface)
        _paintSurface->SetActive(true);
    // Comes back in paint mode, even if erasing or filling was on when the window opened.
    OnPaintSelected();
}

void TilemapEditorPanel::RefreshCustomTileButtonVisibility() {
    // Asks with TryInstance because the constructor already calls this; without a manager the
    // buttons count as not offered.
    const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    const bool offered = tiles && tiles->IsCustomTileFeatureAvailable();
    if (_customTileButtons)
        _customTileButtons->SetActive(offered);
    // The tiles take the palette's foot where the two buttons are not offered.
    const float foot = offered ? kCustomTileButtonSize.y + 36.f : kPaletteInset;
    // With the buttons shown, the list ends 120 + 36 = 156 above the palette's foot. The row lies
    // between 22 and 142, which leaves 14 clear.
    if (_paletteHubBox)
        _paletteHubBox->Stretch(
            {.Left = kPaletteInset, .Top = kPaletteTitleHeight, .Right = kPaletteInset, .Bottom = foot});
}

void TilemapEditorPanel::PlaySound(std::string_view name) {
    if (name == "tick") {
        const float now = static_cast<float>(Time::Now());
        // The start value of -1 lets the first tick through. For ticks at 1.00, 1.04 and 1.07
        // seconds the second is dropped and the third plays, 0.07 after the first.
        if (_lastPaintSound >= 0.f && now - _lastPaintSound < kPaintSoundSeconds)
            return;
        // Moves on for a tick that plays, not for a dropped one; otherwise a steady fast drag
        // would keep pushing the limit ahead and fall silent.
        _lastPaintSound = now;
    }
    ui::PlayThemeSound(name);
}

// Undo and redo are polled each frame because the painter has no event for a change in its
// history. Refitting here lets the board follow changes in the canvas, the panels or the camera.
void TilemapEditorPanel::LateUpdate() {
    FitBoard();
    if (_painter) {
        _undoButton->SetInteractable(_painter->CanUndo());
        _redoButton->SetInteractable(_painter->CanRedo());
    }
}

// Finds the free rectangle between the panels in canvas units, turns its corners into world
// points, and fits the floor into it at one scale for both axes.
void TilemapEditorPanel::FitBoard() {
    if (!_board || !_tools || !_palette || !_topLeft)
        return;
    Ui& ui = Ui::Current();
    const Camera& camera = Camera::Main();
    const Vec2 canvas = ui.CanvasSize();
    const float left = _tools->CanvasBounds().max.x + kBoardGap;
    const float right = _palette->CanvasBounds().min.x - kBoardGap;
    const float top = std::max(_topLeft->CanvasBounds().max.y, _topRight->CanvasBounds().max.y) + kBoardGap;
    const float bottom = canvas.y - kBoardGap;
    // Without room between the controls the board keeps its last place, rather than taking a zero
    // or mirrored scale.
    if (right <= left || bottom <= top)
        return;
    const Vec2 low = camera.ScreenToWorld(ui.CanvasToScreen({left, bottom}));
    const Vec2 high = camera.ScreenToWorld(ui.CanvasToScreen({right, top}));
    // Canvas y grows downward, so the corners are sorted per axis to give a proper rectangle
    // whichever way the world's axes run.
    const Rect room{Min(low, high), Max(low, high)};
    const Rect floor = Layout().FloorRect();
    // The tighter axis decides: a room of 12 by 6 and a floor of 16 by 10 give 0.75 and 0.6, so
    // 0.6 is used and the floor shows whole.
    const float scale = std::min(room.Width() / floor.Width(), room.Height() / floor.Height());
    _board->SetLocalScale(scale);
    // The floor's centre need not be the board's origin. With a centre at (2, 1) and a scale of
    // 0.6, the board shifts by (-1.2, -0.6) from the room's centre, which puts the floor's middle
    // there.
    _board->SetPosition(room.Center() - floor.Center() * scale);
}

// Ties the panel's address to a builder that adds a fresh root under the given parent; adding the
// component builds the board and the controls, as its constructor does that work.
void RegisterWorkshopTemplates(Assets& assets) {
    assets.RegisterTemplate(std::string(TilemapEditorPanel::kAddress), [](SceneObject& parent) -> SceneObject& {
        SceneObject& root = parent.AddChild(std::string(TilemapEditorPanel::kAddress));
        root.Add<TilemapEditorPanel>();
        return root;
    });
}

} // namespace velmora
