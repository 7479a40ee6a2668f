/*
 * Drives the workshop's two custom tile windows, the list of the player's tiles and the new-tile
 * window, through the real editor and its buttons. A test first writes pictures and a manifest
 * into the data folder, then opens the editor, which launches the game over those files, and then
 * presses buttons by name and checks the windows, palette, painter, floor and manifest together.
 * The two windows share one editor, so the tests also check that painting stops while a window is
 * open and comes back once it is closed.
 */
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/render/image.hpp"
#include "floor/custom_tiles/custom_tile_loader.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/tilemap_editor_panel.hpp"
#include "floor/workshop/workshop_hub_panel.hpp"
#include "support/larger_text.hpp"
#include "support/screen_test.hpp"

namespace velmora {
namespace {

// The cell that OpenEditor paints with a custom tile, so that a deletion has something to clear
// from a floor.
constexpr Cell kPainted{2, 1, 0};

// The editor over one floor, with the player's own tiles "Tile 0" ... in the data folder.
class CustomTileWindows : public ScreenTest {
protected:
    // Call this before OpenEditor, whose Launch reads the folder. Names may be anything, while ids
    // and file names come from the index: the third name gets "id-2" and "tile_2.png". The
    // pictures differ in shade, from 40 upwards; even 128 tiles end at 167, inside a byte.
    void WriteTiles(const std::vector<std::string>& names) const {
        const std::filesystem::path folder = Data.Path() / "CustomTiles";
        std::filesystem::create_directories(folder);
        CustomTileManifest manifest;
        for (std::size_t index = 0; index < names.size(); ++index) {
            const std::string file = fmt::format("tile_{}.png", index);
            SavePng(Image({4, 4}, static_cast<std::uint8_t>(40 + index)), folder / file);
            manifest.Entries.push_back({fmt::format("id-{}", index), names[index], file});
        }
        manifest.Save();
    }
    void WriteTiles(int count) const {
        std::vector<std::string> names;
        for (int index = 0; index < count; ++index)
            names.push_back(fmt::format("Tile {}", index));
        WriteTiles(names);
    }

    // Launches the game, adds one custom floor and waits for the hub and then for the editor's
    // map. The last custom tile is painted at kPainted, so with three tiles it is "id-2"; with
    // none, the floor stays as it was made. The floor has to be ready before the workshop state is
    // entered, because the hub's first button is what opens it.
    TilemapEditorPanel& OpenEditor(bool offered) {
        Launch();
        Tiles().OfferCustomTileFeature(offered);
        Tiles().InsertNewGroundEntry();
        if (!Tiles().GetCustomTiles().empty())
            Tiles().GetCustomTilemaps()[0].SetTile(kPainted, Tiles().GetCustomTiles().back()->Id);
        StateManager::Instance().ChangeState<WorkshopState>();
        // Looked up afresh at each call, since the hub is not there at once after the change of
        // state.
        const auto hub = [] { return Scene::Current().Root().GetInChildren<WorkshopHubPanel>(); };
        // A timeout throws because the ASSERT macros need a function that returns void, and this
        // one returns a reference.
        if (!RunUntil([&hub] { return hub() && !hub()->Buttons().empty(); }, 5.f))
            throw std::runtime_error("The workshop hub never arrived");
        hub()->OnTryEditMap(*hub()->Buttons().front());
        if (!RunUntil([&hub] { return hub()->EditorPanel() && hub()->EditorPanel()->IsMapLoaded(); }, 5.f))
            throw std::runtime_error("The editor never loaded its map");
        return *hub()->EditorPanel();
    }

    static RuntimeTilemapManager& Tiles() { return RuntimeTilemapManager::Instance(); }

    // The rows that a player can see and press, by their delete buttons.
    static int Rows() {
        // Counts up from row 0 to the first delete button that can't be found, so it relies on the
        // rows being numbered without gaps, also after a deletion.
        int rows = 0;
        while (Find(fmt::format("workshop.mytiles.{}.delete", rows)))
            ++rows;
        return rows;
    }

    // The palette's items that show, in order; the views of surplus ones are kept hidden.
    static std::vector<RuntimeTileRef> PaletteTiles(const TilemapEditorPanel& editor) {
        std::vector<RuntimeTileRef> shown;
        for (const auto& item : editor.PaletteHub().Items())
            if (item->View().IsActive())
                shown.push_back(item->Data().AssetRef);
        return shown;
    }

    // Counts over all items, the hidden ones too, so a surplus view that stayed selected would
    // also be noticed.
    static int LitPaletteItems(const TilemapEditorPanel& editor) {
        int lit = 0;
        for (const auto& item : editor.PaletteHub().Items())
            lit += item->Data().IsSelected ? 1 : 0;
        return lit;
    }

    // Painting is held while a window is open: no stroke, no tile, no mode lit.
    static void ExpectPaintingSuspended(const TilemapEditorPanel& editor) {
        EXPECT_FALSE(editor.Surface().IsActive());
        EXPECT_FALSE(editor.Painter().IsPainting());
        EXPECT_EQ(editor.Painter().SelectedTile(), nullptr);
        EXPECT_FALSE(editor.PaintButton().IsEnabled());
        EXPECT_FALSE(editor.EraseButton().IsEnabled());
        EXPECT_FALSE(editor.BucketFillButton().IsEnabled());
        EXPECT_EQ(LitPaletteItems(editor), 0);
    }

    // Painting comes back in Paint mode but without a tile: the selection dropped when the window
    // opened is not restored, and the player has to pick again.
    static void ExpectPaintingResumed(const TilemapEditorPanel& editor) {
        EXPECT_TRUE(editor.Surface().IsActive());
        EXPECT_EQ(editor.Painter().PaintMode(), TilePaintMode::Paint);
        EXPECT_TRUE(editor.PaintButton().IsEnabled());
        EXPECT_EQ(editor.Painter().SelectedTile(), nullptr);
    }

    static std::string AmountText(const TilemapEditorPanel& editor) {
        return editor.ManageTilesWindow().View().AmountText().Text();
    }
    static Color AmountColor(const TilemapEditorPanel& editor) {
        return editor.ManageTilesWindow().View().AmountText().Style().Fill;
    }
};

TEST_F(CustomTileWindows, NeitherButtonShowsWhereMakingTilesIsNotOffered) {
    WriteTiles(2);
    TilemapEditorPanel& editor = OpenEditor(false);
    EXPECT_FALSE(Find("workshop.editor.mytiles"));
    EXPECT_FALSE(Find("workshop.editor.newtile"));
    // The palette still lists the player's tiles, which were loaded all the same.
    EXPECT_EQ(PaletteTiles(editor).size(), Tiles().Database()->Tiles.size() + 2);
}

TEST_F(CustomTileWindows, TheListShowsEachTileWithItsDeleteButtonAndItsCountAndDeletingTakesItFromTheFloors) {
    WriteTiles(3);
    TilemapEditorPanel& editor = OpenEditor(true);
    ASSERT_TRUE(Find("workshop.editor.newtile"));
    // A copy of the list, so that the deleted tile can still be looked for in the palette after
    // the manager has let it go.
    const std::vector<RuntimeTileRef> tiles = Tiles().GetCustomTiles();
    ASSERT_EQ(tiles.size(), 3u);

    // A tile picked and a stroke under way when the window opens.
    editor.PaletteHub().Items().at(2)->View().ButtonRef()->OnClick();
    ASSERT_NE(editor.Painter().SelectedTile(), nullptr);
    // The hover comes first because the click carries no position; the stroke starts at the point
    // last hovered.
    editor.Surface().OnHovering(editor.Painter().CellToWorld({0, 0, 0}));
    editor.Surface().OnClickStarted();
    ASSERT_TRUE(editor.Painter().IsPainting());
    Press("workshop.editor.mytiles");
    ASSERT_TRUE(editor.ManageTilesWindow().View().IsActive());
    ExpectPaintingSuspended(editor);
    // Opening the window ended the stroke and kept it: the cell painted so far is one step that
    // can be undone.
    EXPECT_EQ(editor.Painter().UndoCount(), 1u);

    EXPECT_EQ(Rows(), 3);
    // Rows follow the manager's order, which is what lets the test delete tiles[2] by pressing the
    // button of row 2.
    for (std::size_t index = 0; index < tiles.size(); ++index)
        EXPECT_EQ(editor.ManageTilesWindow().TileEntries().at(index)->View().PreviewImage().Art,
                  tiles[index]->GetSprite());
    EXPECT_EQ(AmountText(editor), "3 / 128");
    EXPECT_EQ(AmountColor(editor), Color::White());
    EXPECT_TRUE(Find("workshop.mytiles.create"));
    EXPECT_FALSE(editor.ManageTilesWindow().View().ShowsEmptyNote());

    // The last tile is painted on the floor: deleting it takes its file, its entry and its cells.
    Press("workshop.mytiles.2.delete");
    EXPECT_FALSE(std::filesystem::exists(Data.Path() / "CustomTiles" / "tile_2.png"));
    EXPECT_EQ(CustomTileManifest::Load().Entries.size(), 2u);
    // The cell is not left empty or holding a dead id; it takes the tile that erasing would put
    // there.
    EXPECT_EQ(Tiles().GetCustomTilemaps()[0].GetTileId(kPainted), Tiles().EraseFillTile()->Id);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(AmountText(editor), "2 / 128");

    Press("workshop.mytiles.close");
    EXPECT_FALSE(editor.ManageTilesWindow().View().IsActive());
    EXPECT_FALSE(Find("workshop.mytiles.close"));
    ExpectPaintingResumed(editor);
    // The deleted tile has left the palette.
    const std::vector<RuntimeTileRef> palette = PaletteTiles(editor);
    EXPECT_EQ(palette.size(), Tiles().Database()->Tiles.size() + 2);
    EXPECT_EQ(std::ranges::count(palette, tiles[2]), 0);
    // The player's tiles come after the built-in ones, so with the third gone the second is last.
    EXPECT_EQ(palette.back(), tiles[1]);

    Press("workshop.editor.mytiles");
    // The rows are numbered anew after each deletion, so pressing row 0 twice removes both
    // remaining tiles.
    Press("workshop.mytiles.0.delete");
    Press("workshop.mytiles.0.delete");
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(AmountText(editor), "0 / 128");
    EXPECT_TRUE(editor.ManageTilesWindow().View().ShowsEmptyNote());
    EXPECT_TRUE(CustomTileManifest::Load().Entries.empty());
}

// Starts at exactly 128 tiles, the most the list allows, then deletes one to get below the limit
// and walks through the new-tile window without ever having a file to make a tile from.
TEST_F(CustomTileWindows, AtTheLimitTheListOpensInPlaceOfTheNewTileWindowAndANewTileNeedsAPicture) {
    WriteTiles(128);
    TilemapEditorPanel& editor = OpenEditor(true);
    Press("workshop.editor.newtile");
    EXPECT_FALSE(editor.CreateTileWindow().View().IsActive());
    ASSERT_TRUE(editor.ManageTilesWindow().View().IsActive());
    EXPECT_EQ(AmountText(editor), "128 / 128");
    EXPECT_EQ(AmountColor(editor), (Color{1.f, 0.f, 0.f, 1.f}));
    // At the limit the list withholds its own create button as well, so neither way leads to a new
    // tile until one is deleted.
    EXPECT_FALSE(Find("workshop.mytiles.create"));

    Press("workshop.mytiles.0.delete");
    EXPECT_EQ(AmountText(editor), "127 / 128");
    EXPECT_EQ(AmountColor(editor), Color::White());
    Press("workshop.mytiles.create");
    EXPECT_FALSE(editor.ManageTilesWindow().View().IsActive());
    ASSERT_TRUE(editor.CreateTileWindow().View().IsActive());
    // One window has replaced the other, and painting has to stay held across the change, not
    // resume when the first one closes.
    ExpectPaintingSuspended(editor);

    // Nothing to make a tile of yet: the button is off and the blank template shows.
    const CreateTileWindowView& window = editor.CreateTileWindow().View();
    EXPECT_FALSE(Find("workshop.newtile.create"));
    EXPECT_FALSE(window.PreviewImage().IsEnabled());
    {
        // The capture lives only in this block, so it holds what these two presses log. Both are
        // expected to log a plain message and no error.
        const LogCapture log;
        Press("workshop.newtile.select");
        Press("workshop.newtile.download");
        EXPECT_EQ(log.Count("[CreateTileWindowPresenter] PNG file selection is not supported on this platform."), 1);
        EXPECT_EQ(log.Count("[CreateTileWindowPresenter] PNG template download is not supported on this platform."), 1);
        EXPECT_TRUE(log.Errors.empty());
    }

    // A chosen picture shows and lights the button; without a file behind it, making the tile is refused.
    const Sprite picture = Tiles().GetCustomTiles().front()->GetSprite();
    // Hands over a sprite directly, as the file picker would after a choice, but with no file
    // path. That splits the two conditions: the sprite is enough to light the button, and the
    // missing file is enough to refuse the tile.
    editor.CreateTileWindow().ShowSelectedPng(picture);
    EXPECT_TRUE(window.PreviewImage().IsEnabled());
    EXPECT_EQ(window.PreviewImage().Art, picture);
    {
        const LogCapture log;
        Press("workshop.newtile.create");
        EXPECT_EQ(log.Count("[CreateTileWindowPresenter] No PNG selected — pick a file first."), 1);
    }
    EXPECT_TRUE(window.IsActive());
    // The refusal leaves the count where the one deletion put it, 128 - 1 = 127.
    EXPECT_EQ(Tiles().GetCustomTiles().size(), 127u);

    Press("workshop.newtile.close");
    EXPECT_FALSE(window.IsActive());
    ExpectPaintingResumed(editor);

    // Opened again, it has forgotten the picture.
    Press("workshop.editor.newtile");
    EXPECT_FALSE(window.PreviewImage().IsEnabled());
    EXPECT_FALSE(Find("workshop.newtile.create"));
}

// No tiles are written, so the list opens with its empty note, which is text that has to grow and
// fit too.
TEST_F(CustomTileWindows, TheirReadingTextGrowsWithTheLargerTextOptionAndFitsInEveryLanguage) {
    TilemapEditorPanel& editor = OpenEditor(true);
    Press("workshop.editor.mytiles");
    Step(30);
    ExpectLargerTextGrowsAndFits(editor.ManageTilesWindow().View().Object(), "the empty tile list");
    Press("workshop.mytiles.create");
    Step(30);
    ExpectLargerTextGrowsAndFits(editor.CreateTileWindow().View().Object(), "the new-tile window");
}

TEST_F(CustomTileWindows, ALongTileNameStaysInsideItsCard) {
    // A short name, a long one with spaces to break at, and a long run of one character with no
    // spaces, where wrapping by words can't help.
    WriteTiles({"Lucky", "Grandma's chequered dance floor from the old riverboat casino on the bay",
                "星星星星星星星星星星星星星星星星星星星星星星星星星星星星星星"});
    OpenEditor(true);
    Press("workshop.editor.mytiles");
    Step(30);
    ASSERT_EQ(Rows(), 3);
    // Brings the layout up to date before the overflow is read, so that the boxes are measured
    // with the names in them.
    Ui::Current().RefreshLayout();
    // Goes over the labels of the whole interface, not just the cards, and reports each overflow
    // without stopping at the first.
    for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
        ADD_FAILURE() << "'" << overflow.Text << "' runs past its box";
}

} // namespace
} // namespace velmora
