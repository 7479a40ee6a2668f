// Paints one tile map cell by cell in three modes, with undo and redo, and turns the map into a floor's record and
// back: the brush of the workshop's floor editor.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tilemap/tilemap.hpp"
#include "floor/tilemaps/runtime_tile_data.hpp"

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class TilePaintMode { Paint = 0, Erase = 1, BucketFill = 2 };

class RuntimeTilemapPainter : public Component {
public:
    struct CellSnapshot {
        Cell Position;
        TileRef Before;
        TileRef After;
    };
    // Each cell at most once.
    using UndoStep = std::vector<CellSnapshot>;

    // A zero-size fill box lays no base fill.
    RuntimeTilemapPainter(SceneObject& object, Tilemap* targetTilemap, CellBounds defaultFillBounds = {},
                          int maxUndoSteps = 50);

    Tilemap* TargetTilemap() const { return _targetTilemap.Get(); }
    const RuntimeTileDatabase* Database() const;
    const RuntimeTileRef& SelectedTile() const { return _selectedTile; }
    TilePaintMode PaintMode() const { return _paintMode; }
    bool IsPainting() const { return _isPainting; }
    bool CanUndo() const { return !_undoStack.empty(); }
    bool CanRedo() const { return !_redoStack.empty(); }
    std::size_t UndoCount() const { return _undoStack.size(); }

    // Picking a tile outside the fill mode switches to painting.
    void SelectTile(RuntimeTileRef asset);
    // Built-in tiles only.
    void SelectTileById(std::string_view tileAssetId);
    void DeselectTile();
    void SetPaintMode(TilePaintMode mode);
    void TogglePaintMode();

    // A press, a drag and a release: one undo step for the cells the stroke changed. Each point of the drag carries
    // the brush on from the one before along a straight line, so that however far apart the pointer's samples lie,
    // the stroke leaves no gaps.
    void BeginPaint(Vec2 worldPosition);
    void ContinuePaint(Vec2 worldPosition);
    // The pointer left the map: its next point starts afresh rather than joining the place it left by a line.
    void LiftBrush() { _lastBrushPoint.reset(); }
    void EndPaint();
    void CommitCurrentStroke();

    void PaintAtWorldPosition(Vec2 worldPosition);
    void PaintAtCellPosition(Cell cell);
    void SetTile(Cell cell, const RuntimeTileRef& asset);
    void SetTileById(Cell cell, std::string_view tileAssetId);
    void EraseTile(Cell cell);
    // One undo step of its own, also inside a stroke. Bounded by the painted cells.
    void BucketFillAtWorldPosition(Vec2 worldPosition);

    void Undo();
    void Redo();
    void ClearUndoHistory();

    // Neither is an undo step, and both keep the histories.
    void ClearAll();
    void FillWithEraseTile();
    // Empties the histories. No record, or one without cells, lays the base fill.
    void ApplyData(const RuntimeTilemapData* data);
    void ApplyDataFromJson(std::string_view json);
    // A new record, with a new id and no label; nothing when the painter is not ready.
    std::optional<RuntimeTilemapData> CaptureCurrentState() const;
    std::string ExportToJson() const;

    Cell WorldToCell(Vec2 worldPosition) const;
    Vec2 CellToWorld(Cell cell) const;
    void LogTilemapInfo() const;

    Event<Cell, const RuntimeTileRef&> OnTilePainted;
    Event<Cell> OnTileErased;
    Event<const RuntimeTileRef&> OnSelectedTileChanged;
    Event<TilePaintMode> OnPaintModeChanged;

private:
    bool IsReady() const;
    TileRef EraseEngineTile() const;
    void ExecuteBrushAtCell(Cell cell);
    void BucketFillAtCell(Cell start);
    void RecordCell(Cell cell, const TileRef& newTile);
    void PushToUndoStack(UndoStep step);
    void DropOpenStroke();

    Handle<Tilemap> _targetTilemap;
    int _maxUndoSteps;
    CellBounds _defaultFillBounds;
    RuntimeTileRef _selectedTile;
    TilePaintMode _paintMode = TilePaintMode::Paint;
    bool _isPainting = false;
    // The newest at the back; a deque so that the oldest leaves cheaply at the limit.
    std::deque<UndoStep> _undoStack;
    std::vector<UndoStep> _redoStack;
    std::optional<UndoStep> _currentStroke;
    // Where the open stroke's brush was last applied.
    std::optional<Vec2> _lastBrushPoint;
    // Where each cell of the open stroke sits in it.
    std::map<Cell, std::size_t> _currentStrokeCells;
};

} // namespace velmora
