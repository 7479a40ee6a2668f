/*
 * Builds the scene objects of the casino floor from the layout, the design catalog and the tile
 * palette. BuildCasinoRoom puts up walls, props, bars, ropes and garlands: what lies flat or hangs
 * on the wall becomes a decal with a fixed order, and what stands gets a FloorProp, whose order
 * the sorting manager sets. BuildCasinoGround and BuildCustomFloor fill a tilemap instead.
 * RegisterFloorTemplates ties these builders to addresses and must run before the catalog is
 * loaded as checked data.
 */
#include "floor/ground/casino_room.hpp"

#include "core/sorting/sorting_order_manager.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"

namespace velmora {
namespace {

// Back to front within the decals: the wall, its corners and side walls over it, the garlands strung along it and the
// signs hung over those.
constexpr int kWallOrder = 0;
constexpr int kWallTrimOrder = 1;
constexpr int kWallGarlandOrder = 2;
constexpr int kWallSignOrder = 3;

// In front of a bar counter, a little to the floor's side of its front line.
constexpr float kStoolSetBack = 0.45f;
// A rope's hooks sit this far above a post's foot; the rope sorts just in front of its posts.
constexpr float kRopeHookHeight = 0.85f;
constexpr float kRopeSortNudge = 0.02f;

// The order ranks a decal only against others on the FloorDecals layer, which is why the wall
// constants can start at 0.
SpriteRenderer& AddDecal(SceneObject& parent, std::string name, Sprite sprite, Vec2 at, Vec2 pivot, int order) {
    SpriteRenderer& renderer = AddSprite(parent, std::move(name), std::move(sprite), at, order, pivot);
    renderer.Layer = SortingLayer::FloorDecals;
    return renderer;
}

// The order of 0 is a placeholder until the sorting manager calls UpdateSortingOrder. Without a
// pivot of its own, the piece stands on its listed foot pixel, so `at` is the point where it
// touches the floor. The foot offset is for pieces whose position is not on the floor, such as a
// rope on its hooks.
FloorProp& AddStanding(SceneObject& parent, const GroundLayout& layout, const Sprite& sprite, Vec2 at,
                       bool flipX = false, Vec2 footOffset = {}, std::optional<Vec2> pivot = {}) {
    std::string name(sprite.Address());
    SpriteRenderer& renderer = AddSprite(parent, name, sprite, at, 0, pivot.value_or(layout.PivotOf(sprite)));
    renderer.FlipX = flipX;
    return renderer.Object().Add<FloorProp>(renderer, footOffset);
}

void BuildWalls(SceneObject& room, const GroundLayout& layout) {
    SceneObject& walls = room.AddChild("Walls");
    const Rect floor = layout.FloorRect();
    const auto columns = static_cast<std::size_t>(layout.FloorSize.x);
    for (std::size_t column = 0; column < columns; ++column) {
        const float x = floor.min.x + static_cast<float>(column);
        // The pieces repeat along the wall: with three of them, column 4 takes piece 1. Validate
        // keeps the list from being empty.
        const Sprite piece(layout.BackWall[column % layout.BackWall.size()]);
        // The pivot at the bottom left makes the wall rise from the floor's upper edge. The
        // skirting has its pivot at the top left and hangs down from the same line, as the front
        // edge does from the floor's lower one.
        AddDecal(walls, "BackWall", piece, {x, floor.max.y}, {0.f, 0.f}, kWallOrder);
        AddDecal(walls, "Skirting", "walls/skirting", {x, floor.max.y}, {0.f, 1.f}, kWallOrder);
        AddDecal(walls, "FrontEdge", "walls/front_edge", {x, floor.min.y}, {0.f, 1.f}, kWallOrder);
    }
    // Each side piece's x 30 (left) or 14 (right) of 44 lies on the floor's edge.
    constexpr Vec2 kLeftFoot{30.f / 44.f, 0.f};
    constexpr Vec2 kRightFoot{14.f / 44.f, 0.f};
    for (int row = 0; row < layout.FloorSize.y; ++row) {
        const float y = floor.min.y + static_cast<float>(row);
        AddDecal(walls, "SideLeft", "walls/side_left", {floor.min.x, y}, kLeftFoot, kWallTrimOrder);
        AddDecal(walls, "SideRight", "walls/side_right", {floor.max.x, y}, kRightFoot, kWallTrimOrder);
    }
    AddDecal(walls, "CornerLeft", "walls/corner_left", {floor.min.x, floor.max.y}, kLeftFoot, kWallTrimOrder);
    AddDecal(walls, "CornerRight", "walls/corner_right", {floor.max.x, floor.max.y}, kRightFoot, kWallTrimOrder);
    // The pivots at the top right here and the top left for the other corner put both pieces
    // outside the floor, each touching it at one point.
    AddDecal(walls, "FrontCornerLeft", "walls/front_corner_left", {floor.min.x, floor.min.y}, {1.f, 1.f},
             kWallTrimOrder);
    AddDecal(walls, "FrontCornerRight", "walls/front_corner_right", {floor.max.x, floor.min.y}, {0.f, 1.f},
             kWallTrimOrder);
}

// Sets the pieces side by side, with x as the running left edge, then spreads the stools between
// the centres of the first and last straight pieces. This needs counter pieces whose listed foot
// is at their left side; another foot would shift a piece against its computed centre.
void BuildBar(SceneObject& props, const GroundLayout& layout, const BarPlacement& bar) {
    SceneObject& counter = props.AddChild("Bar");
    float x = bar.At.x;
    std::vector<float> counterCentres;
    for (const SpriteRef& address : bar.Pieces) {
        const Sprite piece(address);
        AddStanding(counter, layout, piece, {x, bar.At.y});
        const float width = piece.WorldSize().x;
        // The ends round the counter off; stools stand only along its straight run.
        if (!address.ends_with("_left") && !address.ends_with("_right"))
            counterCentres.push_back(x + width / 2.f);
        x += width;
    }
    // A counter made of ends alone has no straight run, and front() and back() must not be called
    // on an empty list.
    if (bar.Stools <= 0 || counterCentres.empty())
        return;
    const float left = counterCentres.front(), right = counterCentres.back();
    for (int stool = 0; stool < bar.Stools; ++stool) {
        // Three stools between centres 2 and 6 get the shares 0, 0.5 and 1, and so stand at 2, 4
        // and 6. A single stool goes to the middle, which also avoids dividing zero by zero.
        const float share = bar.Stools == 1 ? 0.5f : static_cast<float>(stool) / static_cast<float>(bar.Stools - 1);
        AddStanding(counter, layout, "props/stool", {left + (right - left) * share, bar.At.y - kStoolSetBack});
    }
}

// Posts stand one unit apart, and each rope is placed by its left clasp on the hook of the post to
// its left.
void BuildRope(SceneObject& props, const GroundLayout& layout, const RopeLine& line) {
    SceneObject& rope = props.AddChild("Stanchions");
    for (int post = 0; post < line.Posts; ++post)
        AddStanding(rope, layout, "props/stanchion_post", line.At + Vec2{static_cast<float>(post), 0.f});
    // The rope's clasps at (5, 10) and (105, 10) of 110 by 50 rest on two neighbouring hooks.
    constexpr Vec2 kClasp{5.f / 110.f, 1.f - 10.f / 50.f};
    // One rope fewer than posts: four posts carry three ropes, and a single post carries none.
    for (int post = 0; post + 1 < line.Posts; ++post) {
        const Vec2 hook = line.At + Vec2{static_cast<float>(post), kRopeHookHeight};
        // The offset undoes the hook's height and goes 0.02 further down: 0.85 - 0.85 - 0.02 puts
        // the sorting point just below the posts' feet. Sorted by its hook, the rope would count
        // as standing further back than its posts.
        AddStanding(rope, layout, "props/stanchion_rope", hook, false, {0.5f, -kRopeHookHeight - kRopeSortNudge},
                    kClasp);
    }
}

void BuildGarland(SceneObject& props, const GroundLayout& layout, const GarlandLine& line) {
    SceneObject& garland = props.AddChild("Garland");
    const Sprite piece(line.Piece);
    // The same listed foot that places a standing piece serves as the hook here, so At is where
    // the first piece hangs and the others follow at one sprite width each.
    const Vec2 hook = layout.PivotOf(piece);
    const float width = piece.WorldSize().x;
    for (int index = 0; index < line.Pieces; ++index)
        AddDecal(garland, "Swag", piece, line.At + Vec2{width * static_cast<float>(index), 0.f}, hook,
                 kWallGarlandOrder);
}

} // namespace

// Joins the dynamic sorting for as long as the prop lives; OnDestroy must take it out again, as
// the manager is handed a plain pointer.
void FloorProp::OnCreate() {
    SortingOrderManager::Instance().TryToAddDynamicSorting(this);
}

void FloorProp::OnDestroy() {
    // The manager may be gone already when a scene is torn down, so this asks for an existing one
    // and does nothing without it.
    if (SortingOrderManager* sorting = SortingOrderManager::TryInstance())
        sorting->TryToRemoveDynamicSorting(this);
}

void FloorProp::UpdateSortingOrder(int sortingOrder) {
    if (_renderer)
        _renderer->Order = sortingOrder;
}

// The strip is as wide as the sprite and runs from 0.15 below the foot to 0.6 above it, or to the
// sprite's top if that is lower. A foot at 2 under a sprite reaching 5 gives 1.85 to 2.6; a low
// one reaching 2.3 ends there. Without a renderer the width is zero.
Rect FloorProp::Footprint() const {
    const Rect bounds = _renderer ? _renderer->Bounds() : Rect{Position(), Position()};
    const float foot = GetPosition().y;
    // Things seen from above at three quarters cover a strip of floor a little deeper than their base.
    return {{bounds.min.x, foot - 0.15f}, {bounds.max.x, std::min(bounds.max.y, foot + 0.6f)}};
}

SceneObject& BuildCasinoRoom(SceneObject& parent) {
    return BuildCasinoRoom(parent, LoadData<GroundLayout>("floor/layout"));
}

// Takes the layout as an argument, so a room can be built from one that is not the data file's.
SceneObject& BuildCasinoRoom(SceneObject& parent, const GroundLayout& layout) {
    SceneObject& room = parent.AddChild("CasinoRoom");
    BuildWalls(room, layout);
    SceneObject& props = room.AddChild("Props");
    for (const PropPlacement& prop : layout.Props) {
        const Sprite sprite(prop.Sprite);
        switch (prop.Kind) {
        case PropPlacementKind::Standing:
            AddStanding(props, layout, sprite, prop.At, prop.FlipX);
            break;
        case PropPlacementKind::Flat:
            // Flat pieces and wall signs are placed by their centre and ignore the listed foot,
            // unlike standing ones.
            AddDecal(props, std::string(sprite.Address()), sprite, prop.At, kPivotCenter, kWallOrder).FlipX =
                prop.FlipX;
            break;
        case PropPlacementKind::OnWall:
            AddDecal(props, std::string(sprite.Address()), sprite, prop.At, kPivotCenter, kWallSignOrder).FlipX =
                prop.FlipX;
            break;
        }
    }
    for (const BarPlacement& bar : layout.Bars)
        BuildBar(props, layout, bar);
    for (const RopeLine& line : layout.Ropes)
        BuildRope(props, layout, line);
    for (const GarlandLine& line : layout.Garlands)
        BuildGarland(props, layout, line);
    return room;
}

namespace {

// An unknown name gives a null tile and no error, and the callers pass that on to the tilemap.
TileRef PaletteTile(const FloorTilePalette& palette, std::string_view name) {
    const RuntimeTileRef tile = palette.Database.GetByName(name);
    return tile ? tile->Tile : nullptr;
}

} // namespace

// Finds the design by the template it names, not by its Id, then paints it on layer 0 and the
// runners on layer 1 of one tilemap.
SceneObject& BuildCasinoGround(SceneObject& parent, std::string_view templateAddress) {
    const auto& catalog = LoadData<CasinoGroundCatalog>("floor/grounds");
    const auto& palette = LoadData<FloorTilePalette>("floor/tiles");
    const auto& layout = LoadData<GroundLayout>("floor/layout");
    const auto design = std::ranges::find(catalog.Grounds, templateAddress, [](const CasinoGroundData& ground) {
        return std::string_view(ground.CasinoGroundTemplate);
    });
    // Thrown before a child is added, so an unknown address leaves the parent unchanged.
    if (design == catalog.Grounds.end())
        throw std::runtime_error(fmt::format("No floor design is built by '{}'", templateAddress));

    SceneObject& floor = parent.AddChild(std::string(templateAddress));
    Tilemap& map = floor.Add<Tilemap>();
    // Both layers are gathered into one list, so the tilemap is filled in a single call.
    std::vector<std::pair<Cell, TileRef>> cells;
    for (const auto& [cell, name] : LayDesign(design->Look, layout.FloorCells()))
        cells.emplace_back(cell, PaletteTile(palette, name));
    for (const auto& [cell, name] : LayRunners(layout.Runners, 1))
        cells.emplace_back(cell, PaletteTile(palette, name));
    map.SetTiles(cells);
    map.Tint = layout.FloorTint;
    floor.Add<TileMapController>(&map);
    return floor;
}

// Covers the same cells as an authored design, but with one tile throughout and with no border or
// runners.
SceneObject& BuildCustomFloor(SceneObject& parent) {
    const auto& palette = LoadData<FloorTilePalette>("floor/tiles");
    const auto& layout = LoadData<GroundLayout>("floor/layout");
    const CellBounds bounds = layout.FloorCells();
    SceneObject& floor = parent.AddChild(std::string(TileManager::kCustomFloorAddress));
    Tilemap& map = floor.Add<Tilemap>();
    // Cells that the player has not painted show the erase tile, as a freshly erased cell would.
    const TileRef base = PaletteTile(palette, palette.EraseTile);
    std::vector<std::pair<Cell, TileRef>> cells;
    // Max is exclusive, so the default floor from -18 with a width of 36 runs through column 17.
    for (int x = bounds.Min.x; x < bounds.Max().x; ++x)
        for (int y = bounds.Min.y; y < bounds.Max().y; ++y)
            cells.emplace_back(Cell{x, y, 0}, base);
    map.SetTiles(cells);
    map.Tint = layout.FloorTint;
    floor.Add<TileMapController>(&map);
    return floor;
}

void RegisterFloorTemplates(Assets& assets) {
    // BuildCasinoRoom has two overloads, so a lambda picks the one that loads the layout itself.
    // BuildCustomFloor has only one and can be passed by name.
    assets.RegisterTemplate("CasinoRoom", [](SceneObject& parent) -> SceneObject& { return BuildCasinoRoom(parent); });
    assets.RegisterTemplate(std::string(TileManager::kCustomFloorAddress), BuildCustomFloor);
    // Read raw: the catalog names these templates, so it can only be checked once they are registered. A test's own
    // assets folder may hold no floor at all.
    if (!std::filesystem::exists(assets.PathOf("data/floor/grounds.json")))
        return;
    for (const DataNode& ground : assets.ReadJson("data/floor/grounds.json")["Grounds"].Items()) {
        const auto address = ground.Get<std::string>("CasinoGroundTemplate");
        // The address is captured by copy, because the builder runs later, when this loop's
        // variables no longer exist.
        assets.RegisterTemplate(
            address, [address](SceneObject& parent) -> SceneObject& { return BuildCasinoGround(parent, address); });
    }
}

} // namespace velmora
