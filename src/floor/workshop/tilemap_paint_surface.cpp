/*
 * Turns the cursor's hovers and presses over the edited floor into painter strokes, and palette
 * choices into the painter's tile and mode. The surface remembers the latest hover point, since a
 * press brings none of its own, and a stroke runs from press through hovers to release or until
 * the surface is switched off. The palette controller keeps a filtered list of tiles and passes
 * the painter's changes on as its own events. Both do without a painter: their calls then have no
 * effect on painting.
 */
#include "floor/workshop/tilemap_paint_surface.hpp"

#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/base/log.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"

namespace velmora {

TilemapPaintSurface::TilemapPaintSurface(SceneObject& object, SceneObject* hoverHighlight)
    : Component(object), _hoverHighlight(hoverHighlight) {}

void TilemapPaintSurface::Setup(RuntimeTilemapPainter& painter) {
    _painter = painter;
    SetHighlightVisible(false);
}

void TilemapPaintSurface::SetActive(bool active) {
    _isActive = active;
    if (active)
        return;
    EndStroke();
    SetHighlightVisible(false);
}

void TilemapPaintSurface::EndStroke() {
    if (_painter)
        _painter->EndPaint();
}

void TilemapPaintSurface::SetHighlightVisible(bool visible) {
    if (_hoverHighlight)
        _hoverHighlight->SetActive(visible);
}

void TilemapPaintSurface::SnapHighlightToCell(Vec2 point) {
    if (_hoverHighlight && _painter)
        _hoverHighlight->SetPosition(_painter->CellToWorld(_painter->WorldToCell(point)));
}

void TilemapPaintSurface::OnHovering(Vec2 worldPoint) {
    // Stored even while the surface is off or no stroke runs, because OnClickStarted takes its
    // start point from here.
    _lastHoverWorldPoint = worldPoint;
    SnapHighlightToCell(worldPoint);
    if (_painter && _painter->IsPainting())
        _painter->ContinuePaint(worldPoint);
}

void TilemapPaintSurface::OnHoverEnter() {
    if (_isActive)
        SetHighlightVisible(true);
}

void TilemapPaintSurface::OnHoverExit() {
    SetHighlightVisible(false);
    // Where the pointer comes back, the stroke goes on from there: nothing is drawn across what it went round.
    if (_painter)
        _painter->LiftBrush();
}

void TilemapPaintSurface::OnClickStarted() {
    // IsInteractable also proves that the painter exists, which is why it is used here without a
    // test of its own.
    if (IsInteractable())
        _painter->BeginPaint(_lastHoverWorldPoint);
}

void TilemapPaintSurface::OnClickReleased() {
    EndStroke();
}

bool TilemapPaintSurface::IsInteractable() const {
    if (!_isActive || !_painter)
        return false;
    // Only Paint mode asks for a selected tile; in the other modes a press is accepted without
    // one.
    const bool hasBrush = _painter->PaintMode() != TilePaintMode::Paint || _painter->SelectedTile();
    const StateManager* states = StateManager::TryInstance();
    return hasBrush && states && states->IsCurrentState<WorkshopState>();
}

RuntimeTilePaletteController::RuntimeTilePaletteController(SceneObject& object, RuntimeTilemapPainter* painter,
                                                           bool autoSelectFirstTile)
    : Component(object), _painter(painter), _autoSelectFirstTile(autoSelectFirstTile) {}

void RuntimeTilePaletteController::Initialize() {
    // Runs before the listeners below are attached, so the automatic first selection is not passed
    // on through OnSelectionChanged.
    BuildPalette();
    if (!_painter)
        return;
    Listen(_painter->OnSelectedTileChanged, [this](const RuntimeTileRef& tile) { OnSelectionChanged(tile); });
    Listen(_painter->OnPaintModeChanged, [this](TilePaintMode mode) { OnPaintModeChanged(mode); });
}

void RuntimeTilePaletteController::BuildPalette() {
    const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    // Leaves before the list is cleared: without a database an earlier palette stays as it was and
    // OnPaletteReady is not raised.
    if (!tiles.Database()) {
        Log::Error("[RuntimeTilePaletteController] No RuntimeTileDatabase assigned.");
        return;
    }
    _availableTiles.clear();
    for (const RuntimeTileRef& tile : tiles.GetMergedTiles())
        if (tile)
            _availableTiles.push_back(tile);
    OnPaletteReady(_availableTiles);
    if (_autoSelectFirstTile && !_availableTiles.empty())
        SelectTile(_availableTiles.front());
}

void RuntimeTilePaletteController::SelectTile(const RuntimeTileRef& asset) {
    if (_painter)
        _painter->SelectTile(asset);
}

void RuntimeTilePaletteController::SelectTileByIndex(int index) {
    // The signed size lets a negative index be compared properly; with three tiles 0 to 2 select,
    // while -1 and 3 are ignored.
    if (index >= 0 && index < std::ssize(_availableTiles))
        SelectTile(_availableTiles[static_cast<std::size_t>(index)]);
}

void RuntimeTilePaletteController::SelectTileById(std::string_view tileId) {
    if (const RuntimeTileRef tile = RuntimeTilemapManager::Instance().FindTileById(tileId))
        SelectTile(tile);
}

void RuntimeTilePaletteController::DeselectTile() {
    if (_painter)
        _painter->DeselectTile();
}

void RuntimeTilePaletteController::SetPaintMode(TilePaintMode mode) {
    if (_painter)
        _painter->SetPaintMode(mode);
}

void RuntimeTilePaletteController::ToggleMode() {
    if (_painter)
        _painter->TogglePaintMode();
}

void RuntimeTilePaletteController::Undo() {
    if (_painter)
        _painter->Undo();
}

void RuntimeTilePaletteController::ClearAll() {
    if (_painter)
        _painter->ClearAll();
}

} // namespace velmora
