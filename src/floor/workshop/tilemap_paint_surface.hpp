// What stands between the player and the painter: the surface that the cursor presses over the edited floor, and a
// controller that hands the palette's tile and mode on to the painter.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "floor/tilemaps/runtime_tile_data.hpp"
#include "floor/workshop/runtime_tilemap_painter.hpp"

#include <string_view>
#include <vector>

namespace velmora {

class TilemapPaintSurface : public Component, public IInteractable {
public:
    // The highlight marks the cell under the pointer; it may be left out.
    explicit TilemapPaintSurface(SceneObject& object, SceneObject* hoverHighlight = nullptr);

    void Setup(RuntimeTilemapPainter& painter);
    // Off ends a stroke in progress.
    void SetActive(bool active);
    bool IsActive() const { return _isActive; }
    void SetHighlightVisible(bool visible);

    void OnHovering(Vec2 worldPoint) override;
    void OnHoverEnter() override;
    void OnHoverExit() override;
    // Begins at the latest hover's point, which the cursor sends as a press lands.
    void OnClickStarted() override;
    void OnClickReleased() override;
    bool IsInteractable() const override;
    bool CursorShouldChange() const override { return false; }

private:
    void EndStroke();
    void SnapHighlightToCell(Vec2 point);

    Handle<SceneObject> _hoverHighlight;
    Handle<RuntimeTilemapPainter> _painter;
    Vec2 _lastHoverWorldPoint;
    bool _isActive = false;
};

class RuntimeTilePaletteController : public Component, public IInitializable {
public:
    explicit RuntimeTilePaletteController(SceneObject& object, RuntimeTilemapPainter* painter = nullptr,
                                          bool autoSelectFirstTile = true);

    void Initialize() override;
    void BuildPalette();

    void SelectTile(const RuntimeTileRef& asset);
    void SelectTileByIndex(int index);
    void SelectTileById(std::string_view tileId);
    void DeselectTile();
    void SetPaintMode(TilePaintMode mode);
    void EnablePaint() { SetPaintMode(TilePaintMode::Paint); }
    void EnableErase() { SetPaintMode(TilePaintMode::Erase); }
    void EnableBucketFill() { SetPaintMode(TilePaintMode::BucketFill); }
    void ToggleMode();
    void Undo();
    void ClearAll();
    bool IsSelected(const RuntimeTileRef& asset) const { return asset == SelectedTile(); }

    const std::vector<RuntimeTileRef>& AvailableTiles() const { return _availableTiles; }
    RuntimeTileRef SelectedTile() const { return _painter ? _painter->SelectedTile() : nullptr; }
    TilePaintMode PaintMode() const { return _painter ? _painter->PaintMode() : TilePaintMode::Paint; }
    RuntimeTilemapPainter* Painter() const { return _painter.Get(); }

    Event<const std::vector<RuntimeTileRef>&> OnPaletteReady;
    Event<const RuntimeTileRef&> OnSelectionChanged;
    Event<TilePaintMode> OnPaintModeChanged;

private:
    Handle<RuntimeTilemapPainter> _painter;
    bool _autoSelectFirstTile;
    std::vector<RuntimeTileRef> _availableTiles;
};

} // namespace velmora
