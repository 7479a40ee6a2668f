/*
 * Changes the cells of one tilemap by brush, flood fill or saved data and keeps the history for
 * undo and redo. A stroke runs from BeginPaint through ContinuePaint to EndPaint: points become
 * cells, ExecuteBrushAtCell acts on them by mode, and RecordCell notes the old and new tile before
 * the map is written. The stroke becomes one undo step at its end, while a single edit outside a
 * stroke becomes a step at once. A bucket fill builds and stores its own step. ClearAll,
 * FillWithEraseTile and ApplyData write to the map without recording.
 */
#include "floor/workshop/runtime_tilemap_painter.hpp"

#include "engine/base/log.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

constexpr std::string_view kNoTileSelected =
    "[RuntimeTilemapPainter] No tile selected — pick a tile from the palette first.";

// Sides only, no diagonals: in a 2 by 2 block where just (0, 0) and (1, 1) hold the clicked tile,
// a fill from (0, 0) changes that one cell.
constexpr Cell kNeighbours[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

std::string CellText(Cell cell) {
    return fmt::format("({}, {}, {})", cell.x, cell.y, cell.z);
}

} // namespace

RuntimeTilemapPainter::RuntimeTilemapPainter(SceneObject& object, Tilemap* targetTilemap, CellBounds defaultFillBounds,
                                             int maxUndoSteps)
    : Component(object), _targetTilemap(targetTilemap), _maxUndoSteps(maxUndoSteps),
      _defaultFillBounds(defaultFillBounds) {}

const RuntimeTileDatabase* RuntimeTilemapPainter::Database() const {
    const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    return tiles ? tiles->Database() : nullptr;
}

bool RuntimeTilemapPainter::IsReady() const {
    if (!_targetTilemap) {
        Log::Error("[RuntimeTilemapPainter] Target Tilemap is not assigned.");
        return false;
    }
    if (!Database()) {
        Log::Error("[RuntimeTilemapPainter] RuntimeTileDatabase is not assigned.");
        return false;
    }
    return true;
}

// Gives null when there is no manager or no erase tile. EraseTile then writes null to the cell,
// and FillWithEraseTile does nothing.
TileRef RuntimeTilemapPainter::EraseEngineTile() const {
    const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance();
    const RuntimeTileRef& erase = tiles ? tiles->EraseFillTile() : nullptr;
    return erase ? erase->Tile : nullptr;
}

void RuntimeTilemapPainter::SelectTile(RuntimeTileRef asset) {
    _selectedTile = std::move(asset);
    // Choosing a tile leaves bucket fill on but turns erasing into painting. The tile is stored
    // first, so listeners to the mode event already see the new one; a null tile leaves the mode
    // alone.
    if (_selectedTile && _paintMode != TilePaintMode::BucketFill) {
        _paintMode = TilePaintMode::Paint;
        OnPaintModeChanged(_paintMode);
    }
    OnSelectedTileChanged(_selectedTile);
}

void RuntimeTilemapPainter::SelectTileById(std::string_view tileAssetId) {
    const RuntimeTileDatabase* database = Database();
    SelectTile(database ? database->GetById(tileAssetId) : nullptr);
}

void RuntimeTilemapPainter::DeselectTile() {
    _selectedTile = nullptr;
    OnSelectedTileChanged(_selectedTile);
}

void RuntimeTilemapPainter::SetPaintMode(TilePaintMode mode) {
    _paintMode = mode;
    OnPaintModeChanged(_paintMode);
}

void RuntimeTilemapPainter::TogglePaintMode() {
    switch (_paintMode) {
    case TilePaintMode::Paint:
        SetPaintMode(TilePaintMode::Erase);
        break;
    case TilePaintMode::Erase:
        SetPaintMode(TilePaintMode::BucketFill);
        break;
    default:
        SetPaintMode(TilePaintMode::Paint);
        break;
    }
}

void RuntimeTilemapPainter::BeginPaint(Vec2 worldPosition) {
    if (!IsReady())
        return;
    _isPainting = true;
    _currentStroke.emplace();
    _currentStrokeCells.clear();
    // Inside an open stroke RecordCell does not clear the redo steps, so it is done here, once for
    // the stroke.
    _redoStack.clear();
    _lastBrushPoint = worldPosition;
    ExecuteBrushAtCell(WorldToCell(worldPosition));
}

void RuntimeTilemapPainter::ContinuePaint(Vec2 worldPosition) {
    if (!_isPainting || !_targetTilemap)
        return;
    const std::optional<Vec2> from = std::exchange(_lastBrushPoint, worldPosition);
    if (!from) {
        ExecuteBrushAtCell(WorldToCell(worldPosition));
        return;
    }
    // The line's first cell had the brush when the pointer was there.
    const std::vector<Cell> line = _targetTilemap->CellsAlong(*from, worldPosition);
    for (std::size_t index = 1; index < line.size(); ++index)
        ExecuteBrushAtCell(line[index]);
}

void RuntimeTilemapPainter::EndPaint() {
    _isPainting = false;
    _lastBrushPoint.reset();
    CommitCurrentStroke();
}

void RuntimeTilemapPainter::CommitCurrentStroke() {
    if (!_currentStroke)
        return;
    UndoStep stroke = std::move(*_currentStroke);
    DropOpenStroke();
    if (!stroke.empty())
        PushToUndoStack(std::move(stroke));
}

void RuntimeTilemapPainter::DropOpenStroke() {
    // The two go together: the cell map holds indexes into the stroke, which mean nothing once the
    // stroke is gone.
    _currentStroke.reset();
    _currentStrokeCells.clear();
}

void RuntimeTilemapPainter::ExecuteBrushAtCell(Cell cell) {
    switch (_paintMode) {
    case TilePaintMode::Erase:
        EraseTile(cell);
        return;
    case TilePaintMode::BucketFill:
        BucketFillAtCell(cell);
        return;
    case TilePaintMode::Paint:
        if (!_selectedTile || !_selectedTile->Tile) {
            Log::Warning(kNoTileSelected);
            return;
        }
        SetTile(cell, _selectedTile);
        return;
    }
}

void RuntimeTilemapPainter::PaintAtWorldPosition(Vec2 worldPosition) {
    if (IsReady())
        ExecuteBrushAtCell(WorldToCell(worldPosition));
}

void RuntimeTilemapPainter::PaintAtCellPosition(Cell cell) {
    if (IsReady())
        ExecuteBrushAtCell(cell);
}

void RuntimeTilemapPainter::SetTile(Cell cell, const RuntimeTileRef& asset) {
    if (!IsReady() || !asset || !asset->Tile)
        return;
    // Must come before the write, because RecordCell reads the old tile from the map.
    RecordCell(cell, asset->Tile);
    _targetTilemap->SetTile(cell, asset->Tile);
    OnTilePainted(cell, asset);
}

void RuntimeTilemapPainter::SetTileById(Cell cell, std::string_view tileAssetId) {
    if (const RuntimeTilemapManager* tiles = RuntimeTilemapManager::TryInstance())
        if (const RuntimeTileRef asset = tiles->FindTileById(tileAssetId))
            SetTile(cell, asset);
}

void RuntimeTilemapPainter::EraseTile(Cell cell) {
    if (!IsReady())
        return;
    const TileRef erase = EraseEngineTile();
    RecordCell(cell, erase);
    _targetTilemap->SetTile(cell, erase);
    OnTileErased(cell);
}

void RuntimeTilemapPainter::RecordCell(Cell cell, const TileRef& newTile) {
    const TileRef current = _targetTilemap->GetTile(cell);
    if (!_currentStroke) {
        // Outside a stroke a real change is a step of its own and ends what could be redone;
        // writing the tile that is already there leaves both stacks as they are.
        if (current == newTile)
            return;
        _redoStack.clear();
        PushToUndoStack({{cell, current, newTile}});
        return;
    }
    // A cell met again in the same stroke keeps the tile it had before the stroke, and redoes to its latest.
    if (const auto found = _currentStrokeCells.find(cell); found != _currentStrokeCells.end()) {
        (*_currentStroke)[found->second].After = newTile;
        return;
    }
    if (current == newTile)
        return;
    // The size before the push is the index the new entry is about to get, so these two lines must
    // keep their order.
    _currentStrokeCells.emplace(cell, _currentStroke->size());
    _currentStroke->push_back({cell, current, newTile});
}

void RuntimeTilemapPainter::PushToUndoStack(UndoStep step) {
    // Makes room before the push: with a limit of 3 and 3 steps stored, the oldest goes and the
    // count ends at 3 again. A limit of zero or less means no limit.
    if (_maxUndoSteps > 0)
        while (std::ssize(_undoStack) >= _maxUndoSteps)
            _undoStack.pop_front();
    _undoStack.push_back(std::move(step));
}

void RuntimeTilemapPainter::BucketFillAtWorldPosition(Vec2 worldPosition) {
    if (IsReady())
        BucketFillAtCell(WorldToCell(worldPosition));
}

// Replaces the connected area of the clicked tile, breadth first. It uses the target without a
// test, so callers must have checked it. In erase mode the area gets the erase tile, in the other
// modes the selected one.
void RuntimeTilemapPainter::BucketFillAtCell(Cell start) {
    const bool erasing = _paintMode == TilePaintMode::Erase;
    TileRef fill;
    if (erasing) {
        fill = EraseEngineTile();
    } else {
        if (!_selectedTile || !_selectedTile->Tile) {
            Log::Warning(kNoTileSelected);
            return;
        }
        fill = _selectedTile->Tile;
    }
    Tilemap& map = *_targetTilemap;
    const TileRef source = map.GetTile(start);
    // Filling with the tile already there would add an undo step without effect and throw away the
    // redo steps.
    if (source == fill)
        return;
    // The tightened bounds limit the spread; without a limit, a fill that starts on an empty cell
    // could run on without end.
    map.CompressBounds();
    const CellBounds region = map.Bounds();
    // What the open stroke changed before the fill goes first, so that undoing keeps the order things happened in.
    if (_currentStroke && !_currentStroke->empty()) {
        PushToUndoStack(std::exchange(*_currentStroke, {}));
        // The indexes referred to the step just handed over. The stroke itself stays open and
        // empty, so cells brushed later in the same drag are recorded afresh.
        _currentStrokeCells.clear();
    }

    UndoStep step;
    std::deque<Cell> queue{start};
    std::set<Cell> visited{start};
    while (!queue.empty()) {
        const Cell cell = queue.front();
        queue.pop_front();
        step.push_back({cell, map.GetTile(cell), fill});
        map.SetTile(cell, fill);
        for (const Cell& offset : kNeighbours) {
            const Cell next = cell + offset;
            // A cell is marked when first met, whether it matches or not, so it is queued at most
            // once.
            if (!region.Contains(next) || !visited.insert(next).second)
                continue;
            if (map.GetTile(next) == source)
                queue.push_back(next);
        }
    }
    _redoStack.clear();
    // The positions are copied out because the step is moved into the history before the events
    // are raised, and the events wait until the whole area is filled.
    std::vector<Cell> filled;
    filled.reserve(step.size());
    for (const CellSnapshot& snapshot : step)
        filled.push_back(snapshot.Position);
    PushToUndoStack(std::move(step));
    map.RefreshAllTiles();
    for (const Cell& cell : filled)
        erasing ? OnTileErased(cell) : OnTilePainted(cell, _selectedTile);
}

void RuntimeTilemapPainter::Undo() {
    if (_undoStack.empty() || !_targetTilemap)
        return;
    UndoStep step = std::move(_undoStack.back());
    _undoStack.pop_back();
    // Writes to the map directly, without RecordCell, so that undoing does not itself become a
    // step. The same step then moves to the redo stack, where its After tiles serve Redo.
    for (auto snapshot = step.rbegin(); snapshot != step.rend(); ++snapshot)
        _targetTilemap->SetTile(snapshot->Position, snapshot->Before);
    _redoStack.push_back(std::move(step));
}

void RuntimeTilemapPainter::Redo() {
    if (_redoStack.empty() || !_targetTilemap)
        return;
    UndoStep step = std::move(_redoStack.back());
    _redoStack.pop_back();
    for (const CellSnapshot& snapshot : step)
        _targetTilemap->SetTile(snapshot.Position, snapshot.After);
    _undoStack.push_back(std::move(step));
}

void RuntimeTilemapPainter::ClearUndoHistory() {
    _undoStack.clear();
    _redoStack.clear();
}

void RuntimeTilemapPainter::ClearAll() {
    if (!IsReady())
        return;
    DropOpenStroke();
    _targetTilemap->ClearAllTiles();
    FillWithEraseTile();
}

void RuntimeTilemapPainter::FillWithEraseTile() {
    if (!IsReady())
        return;
    const TileRef erase = EraseEngineTile();
    if (!erase)
        return;
    if (_defaultFillBounds.IsEmpty()) {
        Log::Warning("[RuntimeTilemapPainter] _defaultFillBounds has zero size — set it in the Inspector to "
                     "flood-fill on first run.");
        return;
    }
    const Cell min = _defaultFillBounds.Min;
    const Cell max = _defaultFillBounds.Max();
    std::vector<std::pair<Cell, TileRef>> cells;
    cells.reserve(static_cast<std::size_t>(_defaultFillBounds.Size.x * _defaultFillBounds.Size.y));
    // Max is exclusive and just the lowest z layer is filled: x from -2 up to 2 and y from -1 up
    // to 2 give 4 * 3 = 12 cells, the count reserved above.
    for (int z = min.z; z < min.z + 1; ++z)
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x)
                cells.emplace_back(Cell{x, y, z}, erase);
    _targetTilemap->SetTiles(cells);
    _targetTilemap->RefreshAllTiles();
}

void RuntimeTilemapPainter::ApplyData(const RuntimeTilemapData* data) {
    if (!IsReady())
        return;
    // Old steps hold tiles of the previous map, and undoing them would write those into the new
    // one.
    ClearUndoHistory();
    DropOpenStroke();
    _targetTilemap->ClearAllTiles();
    if (!data || data->Cells.empty()) {
        FillWithEraseTile();
        return;
    }
    const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    std::vector<std::pair<Cell, TileRef>> cells;
    cells.reserve(data->Cells.size());
    for (const RuntimeTileCellData& record : data->Cells) {
        const RuntimeTileRef asset = tiles.FindTileById(record.TileAssetId.value_or(""));
        if (asset && asset->Tile)
            cells.emplace_back(record.Position(), asset->Tile);
    }
    _targetTilemap->SetTiles(cells);
    _targetTilemap->RefreshAllTiles();
}

void RuntimeTilemapPainter::ApplyDataFromJson(std::string_view json) {
    const RuntimeTilemapData data = RuntimeTilemapData::FromJson(json);
    ApplyData(&data);
}

std::optional<RuntimeTilemapData> RuntimeTilemapPainter::CaptureCurrentState() const {
    if (!IsReady())
        return std::nullopt;
    Tilemap& map = *_targetTilemap;
    // The method is const, but this still tightens the bounds of the map it points to; it keeps
    // the scan below from running over empty margins.
    map.CompressBounds();
    const CellBounds bounds = map.Bounds();
    const RuntimeTilemapManager& tiles = RuntimeTilemapManager::Instance();
    // Empty cells and tiles the manager does not know get no record. A map without a known tile
    // thus gives data with no cells, which ApplyData answers with the erase fill, and not the
    // nullopt of a painter that is not ready.
    RuntimeTilemapData data;
    // Row by row from the lowest y, x rising within a row.
    for (int z = bounds.Min.z; z < bounds.Max().z; ++z)
        for (int y = bounds.Min.y; y < bounds.Max().y; ++y)
            for (int x = bounds.Min.x; x < bounds.Max().x; ++x)
                if (const TileRef tile = map.GetTile({x, y, z}))
                    if (const RuntimeTileRef asset = tiles.FindTileByTileBase(tile))
                        data.Cells.push_back({x, y, z, asset->Id});
    return data;
}

std::string RuntimeTilemapPainter::ExportToJson() const {
    const std::optional<RuntimeTilemapData> data = CaptureCurrentState();
    return data ? data->ToJson() : std::string();
}

Cell RuntimeTilemapPainter::WorldToCell(Vec2 worldPosition) const {
    return _targetTilemap ? _targetTilemap->WorldToCell(worldPosition) : Cell{};
}

Vec2 RuntimeTilemapPainter::CellToWorld(Cell cell) const {
    return _targetTilemap ? _targetTilemap->GetCellCenterWorld(cell) : Vec2{};
}

void RuntimeTilemapPainter::LogTilemapInfo() const {
    if (!_targetTilemap) {
        Log::Warning("[RuntimeTilemapPainter] Cannot log tilemap info — Target Tilemap is not assigned.");
        return;
    }
    Tilemap& map = *_targetTilemap;
    // Tightened first, so that the printed start, size and end fit the tiles in use.
    map.CompressBounds();
    const CellBounds& bounds = map.Bounds();
    const Vec2 origin = map.Object().Position();
    Log::Info(fmt::format(
        "[RuntimeTilemapPainter] Tilemap Info on '{}':\n  Start Position (cell) : {}\n  Size (cells)  "
        "        : {}\n  End Position (cell)   : {}\n  World Origin          : ({}, {})",
        map.Object().Name(), CellText(bounds.Min), CellText(bounds.Size), CellText(bounds.Max()), origin.x, origin.y));
}

} // namespace velmora
