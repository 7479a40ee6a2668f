// The workshop's floor editor: a full-screen panel in which the player paints one custom floor, names it and closes
// it again. The hub opens it by the address "TilemapEditorPanel" and disposes it when it raises OnExit.
#pragma once

#include "core/framework/contracts.hpp"
#include "floor/workshop/custom_tile_windows.hpp"
#include "floor/workshop/editor_widgets.hpp"
#include "floor/workshop/tilemap_paint_surface.hpp"

namespace velmora {

class Assets;

namespace ui {
class Box;
class Canvas;
class TextField;
} // namespace ui

class TilemapEditorPanel : public Component, public IInitializable, public IVelmDisposable {
public:
    static constexpr std::string_view kAddress = "TilemapEditorPanel";

    explicit TilemapEditorPanel(SceneObject& object);

    void Initialize() override;
    // The floor manager's own record, which Dispose writes back.
    void LoadData(RuntimeTilemapData* data);
    void Open();
    // Writes the painted cells and the name into the record and saves.
    void Dispose() override;
    void ClosePanel() { OnExit(); }

    RuntimeTilemapPainter& Painter() const { return *_painter; }
    TilemapPaintSurface& Surface() const { return *_paintSurface; }
    PaletteHubPresenter& PaletteHub() const { return *_paletteHubPresenter; }
    ModeButtonPresenter& PaintButton() const { return *_paintButtonPresenter; }
    ModeButtonPresenter& EraseButton() const { return *_eraseButtonPresenter; }
    ModeButtonPresenter& BucketFillButton() const { return *_bucketFillButtonPresenter; }
    GridToggleButtonPresenter& GridToggle() const { return *_gridToggleButtonPresenter; }
    ui::TextField* NameField() const { return _nameInputField.Get(); }
    ManageTilesWindowPresenter& ManageTilesWindow() const { return *_manageTilesWindowPresenter; }
    CreateTileWindowPresenter& CreateTileWindow() const { return *_createTileWindowPresenter; }
    // Once the record's cells are on the map; only then does closing write the map back.
    bool IsMapLoaded() const { return _isMapLoaded; }
    bool IsPaused() const { return _isPaused; }
    RuntimeTileRef SelectedPaletteTile() const;

    Event<> OnExit;

private:
    void BuildLayout();
    void BuildBoard();
    void LateUpdate() override;
    // Scales and places the board so that the whole floor shows in the room the controls leave.
    void FitBoard();
    Task<> ApplyNextFrame(RuntimeTilemapData data);
    // Puts the map's cells into the floor's record, so that every save holds what has been painted so far.
    void KeepMapInFloor();
    enum class MapName { AsStored, FromField };
    // Writes the edited floor over its stored record; false when that record is gone.
    bool StoreEditedMap(MapName name);
    void WriteMapInto(RuntimeTilemapData& floor) const;

    void OnPaintSelected();
    void OnEraseSelected();
    void OnBucketFillSelected();
    void ShowMode(TilePaintMode mode);
    void OnGridToggleChange(bool isOn);
    void OnTileSelectionChanged(const RuntimeTileRef& tile);
    void OnPaletteRebuilt(const std::vector<RuntimeTileRef>& tiles);
    void SanitizeInput(const std::string& text);
    std::string ResolvedLabel(const std::string& text) const;
    void OnPopupOpened();
    void OnPopupsClosed();
    void PlaySound(std::string_view name);

    void OpenManageTilesWindow();
    // With no room for another tile, the list opens instead, to make room in.
    void OpenCreateTileWindow();
    void OnManageTileWindowOpened();
    void OnManageTileWindowClosed();
    void OnCustomTileCreateWindowOpened();
    void OnCustomTileCreateWindowClosed();
    // While a window is open: no stroke, no tile, no mode lit.
    void SuspendPainterInput();
    void ResumePainterInput();
    void RefreshCustomTileButtonVisibility();

    ui::Canvas& _canvas;
    Handle<SceneObject> _board;
    Handle<SceneObject> _grid;
    Handle<RuntimeTilemapPainter> _painter;
    Handle<TilemapPaintSurface> _paintSurface;
    Handle<RuntimeTilePaletteController> _paletteController;
    Handle<ui::TextField> _nameInputField;
    Handle<ui::Button> _undoButton;
    Handle<ui::Button> _redoButton;
    Handle<ui::Button> _clearPanelButton;
    Handle<ui::Button> _closeButton;
    Handle<ui::Button> _createCustomTileButton;
    Handle<ui::Button> _editCustomTilesButton;
    Handle<SceneObject> _customTileButtons;
    Handle<ui::Box> _paletteHubBox;
    Handle<CreateTileWindowView> _createTileWindowView;
    Handle<ManageTilesWindowView> _manageTileWindowView;
    Handle<ui::Box> _topLeft;
    Handle<ui::Box> _topRight;
    Handle<ui::Box> _tools;
    Handle<ui::Box> _palette;
    Handle<PaletteHubView> _paletteHubView;
    Handle<ModeButtonView> _paintButtonView;
    Handle<ModeButtonView> _eraseButtonView;
    Handle<ModeButtonView> _bucketFillButtonView;
    Handle<GridToggleButtonView> _gridToggleButtonView;

    std::unique_ptr<GridToggleButtonPresenter> _gridToggleButtonPresenter;
    std::unique_ptr<ModeButtonPresenter> _eraseButtonPresenter;
    std::unique_ptr<ModeButtonPresenter> _bucketFillButtonPresenter;
    std::unique_ptr<PaletteHubPresenter> _paletteHubPresenter;
    std::unique_ptr<ModeButtonPresenter> _paintButtonPresenter;
    std::shared_ptr<Model<PaletteHubData>> _paletteHubModel;
    std::unique_ptr<CreateTileWindowPresenter> _createTileWindowPresenter;
    std::unique_ptr<ManageTilesWindowPresenter> _manageTilesWindowPresenter;
    RuntimeTilemapData* _currentTilemapData = nullptr;
    std::string _currentTilemapId;
    std::vector<PaletteItemData> _paletteItemsBuffer;
    std::string _labelBeforeEdit;
    bool _isPaused = false;
    bool _isMapLoaded = false;
    bool _isDisposed = false;
    float _lastPaintSound = -1.f;
    Subscription _popupOpened;
    Subscription _popupsClosed;
    Subscription _floorCapture;
    bool _panWasOn = true;
    bool _zoomWasOn = true;
};

void RegisterWorkshopTemplates(Assets& assets);

} // namespace velmora
