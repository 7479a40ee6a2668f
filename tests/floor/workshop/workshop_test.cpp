/*
 * Tests the workshop from the hub's floor buttons through the editor to what is stored and shown
 * afterwards. The fixture launches the game with one custom floor that holds a single carpet cell,
 * and most tests open that floor, change it and then close the editor, leave the workshop or
 * restart the game. They then read the floor's record, the save file or a freshly loaded map to
 * see that cells, names and selection survived. The hub and the editor arrive some time after they
 * are asked for, so the helpers wait for them before anything is touched.
 */
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/engine.hpp"
#include "engine/render/image.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/widgets.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "floor/workshop/tilemap_editor_panel.hpp"
#include "floor/workshop/workshop_hub_panel.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// The one cell the floor starts with; tests look for it again to see that saving did not lose what
// was there before.
constexpr Cell kPainted{-3, 2, 0};

class Workshop : public GameTest {
protected:
    Workshop() {
        Launch();
        RuntimeTilemapManager& tiles = Tiles();
        tiles.InsertNewGroundEntry();
        tiles.GetCustomTilemaps()[0].SetTile(kPainted, TileNamed("carpet_base")->Id);
        EnterWorkshop();
    }

    // Has to be called again after each new Launch, since the hub found before belongs to the
    // earlier run. It sets the handle that Button and OpenEditor go through.
    void EnterWorkshop() {
        StateManager::Instance().ChangeState<WorkshopState>();
        if (!RunUntil([] { return Find<WorkshopHubPanel>() != nullptr; }, 5.f))
            throw std::runtime_error("The workshop hub never arrived");
        hub = *Find<WorkshopHubPanel>();
    }

    template <class T>
    static T* Find() {
        return Scene::Current().Root().GetInChildren<T>();
    }
    // Counts the editors in the scene itself, not through the hub's handle, so a second one or one
    // left behind is seen as well.
    static int EditorCount() {
        return static_cast<int>(Scene::Current().Root().GetAllInChildren<TilemapEditorPanel>().size());
    }
    static RuntimeTilemapManager& Tiles() { return RuntimeTilemapManager::Instance(); }
    static RuntimeTileRef TileNamed(std::string_view name) { return Tiles().Database()->GetByName(name); }
    // Refers to the manager's live record, so each call sees the latest state. There has to be at
    // least one custom floor, so it can't be used once the floor is deleted.
    static const RuntimeTilemapData& Floor() { return Tiles().GetCustomTilemaps()[0]; }

    CasinoGroundButtonPresenter& Button(std::size_t index) const { return *hub->Buttons().at(index); }

    // Opens the first floor's editor and waits until its map holds the floor.
    TilemapEditorPanel& OpenEditor() {
        hub->OnTryEditMap(Button(0));
        if (!RunUntil([this] { return hub->EditorPanel() && hub->EditorPanel()->IsMapLoaded(); }, 5.f))
            throw std::runtime_error("The editor never loaded its map");
        return *hub->EditorPanel();
    }

    Handle<WorkshopHubPanel> hub;
};

TEST_F(Workshop, ClosingTheEditorBeforeItsMapHasLoadedKeepsTheSavedCells) {
    hub->OnTryEditMap(Button(0));
    // Waits for the panel alone, not for its map, unlike OpenEditor. The next check makes sure the
    // test really closes in that gap.
    ASSERT_TRUE(RunUntil([this] { return hub->EditorPanel() != nullptr; }, 5.f));
    ASSERT_FALSE(hub->EditorPanel()->IsMapLoaded());
    hub->EditorPanel()->ClosePanel();
    EXPECT_FALSE(hub->EditorPanel());
    // The editor's map was still without the floor's cells, and writing it back would have wiped
    // the saved one.
    ASSERT_EQ(Floor().Cells.size(), 1u);
    EXPECT_EQ(Floor().GetTileId(kPainted), TileNamed("carpet_base")->Id);

    // Once loaded, closing writes the whole map back, the new cell with the old.
    TilemapEditorPanel& editor = OpenEditor();
    editor.Painter().SetTile({4, 4, 0}, TileNamed("felt_base"));
    editor.ClosePanel();
    EXPECT_EQ(Floor().Cells.size(), 2u);
    EXPECT_EQ(Floor().GetTileId(kPainted), TileNamed("carpet_base")->Id);
    EXPECT_EQ(Floor().GetTileId({4, 4, 0}), TileNamed("felt_base")->Id);
}

// Paints a stroke that is never ended, takes the focus away and checks the save file on disk. Then
// it restarts from a copy of that file to prove that the focus loss alone was enough.
TEST_F(Workshop, WhatIsPaintedIsInEverySaveWithTheEditorOpenAndComesBackAfterAKill) {
    TilemapEditorPanel& editor = OpenEditor();
    RuntimeTilemapPainter& painter = editor.Painter();
    const RuntimeTileRef felt = TileNamed("felt_base");
    painter.SelectTile(felt);
    painter.BeginPaint(painter.CellToWorld({4, 4, 0}));
    // Cell (5, 4) lies between the two samples and is painted by the line, so three cells are
    // expected in the save.
    painter.ContinuePaint(painter.CellToWorld({6, 4, 0}));
    // The stroke is still held when the game goes to the background.
    Engine::Current().SetFocused(false);
    // Reads the file anew on each call and looks the cell up by its coordinates. A cell with no
    // record gives a text that matches no tile's id, so the comparison fails and names the cell.
    const auto savedTile = [this](Cell cell) -> std::string {
        const DataNode floors = DataNode::Parse(Data.Read("local/RTMData.json"))["RTM:0"]["RTM"]["CustomTilemaps"];
        for (const DataNode& saved : floors.Items().at(0)["Cells"].Items())
            if (saved.Get<int>("X") == cell.x && saved.Get<int>("Y") == cell.y)
                return saved.Get<std::string>("TileAssetId");
        return "";
    };
    for (const Cell cell : {Cell{4, 4, 0}, Cell{5, 4, 0}, Cell{6, 4, 0}})
        EXPECT_EQ(savedTile(cell), felt->Id) << cell.x;
    EXPECT_EQ(savedTile(kPainted), TileNamed("carpet_base")->Id);

    // Killed there: the next start finds only what the focus loss wrote, and not what quitting would write.
    const std::filesystem::path kept = Data.Path() / "kept";
    // Copied before Quit, which may write the floor once more and would hide a save that was
    // missing.
    std::filesystem::copy(Data.Path() / "local", kept);
    Quit();
    // The folder has to go first, as a rename onto a folder that has files in it fails.
    std::filesystem::remove_all(Data.Path() / "local");
    std::filesystem::rename(kept, Data.Path() / "local");
    Launch();
    EnterWorkshop();
    const Tilemap& map = *OpenEditor().Painter().TargetTilemap();
    for (const Cell cell : {Cell{4, 4, 0}, Cell{5, 4, 0}, Cell{6, 4, 0}})
        EXPECT_EQ(map.GetTile(cell), TileNamed("felt_base")->Tile) << cell.x;
    EXPECT_EQ(map.GetTile(kPainted), TileNamed("carpet_base")->Tile);
}

// Follows one unreadable manifest entry through three stages: its cells show nothing, they keep
// their record through an edit and a close, and they show the tile again once the entry is mended.
TEST_F(Workshop, ACellWhoseTileIsMissingKeepsItsRecordUntilItsTileIsBack) {
    std::filesystem::create_directories(Data.Path() / "CustomTiles");
    SavePng(Image({8, 8}, 200), Data.Path() / "CustomTiles" / "mine.png");
    SavePng(Image({8, 8}, 90), Data.Path() / "CustomTiles" / "lost.png");
    // The second entry's file name is a number, which makes it unreadable; the entries around it still load.
    const std::string manifest = R"({"Entries":[{"Id":"mine","DisplayName":"Mine","FileName":"mine.png"},)"
                                 R"({"Id":"lost","DisplayName":"Lost","FileName":7},)"
                                 R"({"Id":"felt","DisplayName":"Felt","FileName":"mine.png"}]})";
    Data.Write("CustomTiles/manifest.json", manifest);
    // A copy is changed and handed back as a whole. Two cells get the missing tile, so that one
    // can be painted over and the other left alone.
    RuntimeTilemapData floor = Floor();
    floor.SetTile({1, 1, 0}, std::string("mine"));
    floor.SetTile({2, 2, 0}, std::string("lost"));
    floor.SetTile({3, 3, 0}, std::string("lost"));
    Tiles().UpdateTilemapData(floor);
    {
        const LogCapture log;
        // Launched a second time, because the fixture's own launch came before the manifest was
        // written.
        Launch();
        // The text ends partway through the entry, so this matches the start of the message and
        // not the whole of it.
        EXPECT_EQ(log.Count(R"([CustomTileLoader] Skipping a manifest entry that cannot be read, {"Id":"lost",)"), 1);
        EXPECT_TRUE(log.Errors.empty());
    }
    ASSERT_NE(Tiles().FindTileById("mine"), nullptr);
    EXPECT_EQ(Tiles().FindTileById("lost"), nullptr);
    EXPECT_NE(Tiles().FindTileById("felt"), nullptr);

    // Painted over, a missing cell takes the new tile; untouched, it keeps its old one through the close.
    EnterWorkshop();
    TilemapEditorPanel& editor = OpenEditor();
    // The missing tile leaves the cell empty on the map, so closing can't get its id from there;
    // it has to come from the old record.
    EXPECT_EQ(editor.Painter().TargetTilemap()->GetTile({2, 2, 0}), nullptr);
    editor.Painter().SetTile({3, 3, 0}, TileNamed("felt_base"));
    editor.ClosePanel();
    EXPECT_EQ(Floor().GetTileId({1, 1, 0}), "mine");
    EXPECT_EQ(Floor().GetTileId({2, 2, 0}), "lost");
    EXPECT_EQ(Floor().GetTileId({3, 3, 0}), TileNamed("felt_base")->Id);
    EXPECT_EQ(Floor().GetTileId(kPainted), TileNamed("carpet_base")->Id);
    // The carpet cell, "mine", the kept "lost" and the one painted over with felt.
    EXPECT_EQ(Floor().Cells.size(), 4u);

    // Mended by hand, the entry brings the cell back.
    std::string mended = manifest;
    // The searched text is 12 characters long and fits the second entry alone, because the other
    // file names begin with a quote.
    mended.replace(mended.find("\"FileName\":7"), 12, R"("FileName":"lost.png")");
    Data.Write("CustomTiles/manifest.json", mended);
    Launch();
    EnterWorkshop();
    const RuntimeTileRef lost = Tiles().FindTileById("lost");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(OpenEditor().Painter().TargetTilemap()->GetTile({2, 2, 0}), lost->Tile);
}

// The same rule as for the painter's lifted brush, but through the surface, where leaving the
// floor is what lifts it.
TEST_F(Workshop, ADragThatLeavesTheFloorDrawsNoLineToWhereItComesBack) {
    TilemapEditorPanel& editor = OpenEditor();
    RuntimeTilemapPainter& painter = editor.Painter();
    TilemapPaintSurface& surface = editor.Surface();
    const RuntimeTileRef felt = TileNamed("felt_base");
    painter.SelectTile(felt);
    surface.OnHovering(painter.CellToWorld({-4, 0, 0}));
    surface.OnClickStarted();
    surface.OnHovering(painter.CellToWorld({-2, 0, 0}));
    // The button is still held, so the stroke goes on after the return and all five cells form one
    // step.
    surface.OnHoverExit();
    surface.OnHovering(painter.CellToWorld({2, 0, 0}));
    surface.OnHovering(painter.CellToWorld({3, 0, 0}));
    surface.OnClickReleased();
    std::vector<int> painted;
    for (const auto& [cell, tile] : painter.TargetTilemap()->Tiles())
        if (tile == felt->Tile)
            painted.push_back(cell.x);
    // The line fills -3 between the first two points, while -1, 0 and 1 stay free because the
    // pointer was off the floor in between.
    EXPECT_THAT(painted, testing::ElementsAre(-4, -3, -2, 2, 3));
    EXPECT_EQ(painter.UndoCount(), 1u);
}

TEST_F(Workshop, TheModeButtonsFollowThePaintersMode) {
    TilemapEditorPanel& editor = OpenEditor();
    // Pressed through the button and read from the painter, then the other way round below: the
    // tile changes the painter's mode and the buttons have to follow.
    editor.EraseButton().View().ButtonRef().OnClick();
    EXPECT_EQ(editor.Painter().PaintMode(), TilePaintMode::Erase);
    EXPECT_TRUE(editor.EraseButton().IsEnabled());
    EXPECT_FALSE(editor.PaintButton().IsEnabled());

    // Picking a tile while erasing goes back to painting, and the buttons say so.
    editor.PaletteHub().Items().at(3)->View().ButtonRef()->OnClick();
    EXPECT_EQ(editor.Painter().PaintMode(), TilePaintMode::Paint);
    EXPECT_EQ(editor.Painter().SelectedTile(), editor.PaletteHub().SelectedTile());
    EXPECT_TRUE(editor.PaintButton().IsEnabled());
    EXPECT_FALSE(editor.EraseButton().IsEnabled());
    EXPECT_FALSE(editor.BucketFillButton().IsEnabled());
}

// The cases build on each other and must stay in this order, since a blank name keeps what the
// case before stored. Three spaces keep the first name "#1", outer spaces are trimmed, a listed
// word becomes as many stars as it has letters, and the last blank keeps the masked name.
TEST_F(Workshop, ClosingKeepsTheOldNameForABlankOneAndMasksListedWords) {
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {{"   ", "#1"}, {"  Velvet Room ", "Velvet Room"}, {"Shit Palace", "**** Palace"}, {"", "**** Palace"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        TilemapEditorPanel& editor = OpenEditor();
        editor.NameField()->SetText(test.typed, true);
        editor.ClosePanel();
        EXPECT_EQ(Floor().Label, test.stored);
        EXPECT_EQ(Button(0).View().NameLabel().Text(), test.stored);
    }
}

TEST_F(Workshop, AFloorsNameIsDrawnAsTypedAndNotAsMarkup) {
    Tiles().GetCustomTilemaps()[0].Label = "<color=pink>Ruby</color>";
    // The label was changed behind the hub's back, so the hub is opened again to bring it to the
    // button.
    hub->Open();
    const ui::Label& name = Button(0).View().NameLabel();
    Step(2);
    // Drawn as typed, the name has 24 glyphs; read as markup, it would have just the 4 of "Ruby".
    EXPECT_EQ(name.GlyphCount(), static_cast<int>(std::string_view("<color=pink>Ruby</color>").size()));
}

TEST_F(Workshop, OneEditRequestAtATimeAndNoneOutlivesTheWorkshop) {
    hub->OnTryEditMap(Button(0));
    // Asked for again before the first editor has arrived, which must not lead to two.
    hub->OnTryEditMap(Button(0));
    Step(10);
    EXPECT_EQ(EditorCount(), 1);
    hub->EditorPanel()->ClosePanel();
    // The hub lets go of the editor at once, but the count looks at the scene, so the removal gets
    // two steps to take effect.
    Step(2);
    EXPECT_EQ(EditorCount(), 0);

    // Leaving while the editor is on its way.
    hub->OnTryEditMap(Button(0));
    StateManager::Instance().ChangeState<GameMainState>();
    // As many steps as were enough for an editor to arrive above, so a request that outlived the
    // workshop would show here.
    Step(10);
    EXPECT_EQ(EditorCount(), 0);
}

TEST_F(Workshop, LeavingWithTheEditorOpenShowsTheEditedFloor) {
    // Makes the custom floor the one shown in the casino, so that the main state has to display
    // the edited cells.
    hub->OnSelectMap(Button(0));
    TilemapEditorPanel& editor = OpenEditor();
    const RuntimeTileRef felt = TileNamed("felt_base");
    editor.Painter().SetTile(kPainted, felt);
    StateManager::Instance().ChangeState<GameMainState>();
    ASSERT_TRUE(RunUntil(
        [] {
            const TileMapController* shown = TileManager::Instance().ActiveTileMapController();
            return shown && shown->GetTilemap() && !shown->GetTilemap()->Tiles().empty();
        },
        5.f));
    EXPECT_EQ(TileManager::Instance().ActiveTileMapController()->GetTilemap()->GetTile(kPainted), felt->Tile);
    // ClosePanel is not called here; leaving the state has to store the open editor's map by
    // itself.
    EXPECT_EQ(Floor().GetTileId(kPainted), felt->Id);
}

TEST_F(Workshop, TheHudSwitchFlipsTheMachinesStyleBothWays) {
    ui::Toggle& toggle = hub->HudSwitch().ButtonRef();
    EXPECT_FALSE(toggle.IsOn());
    // Raises the change without setting the toggle, so IsOn turns true only if the handler brings
    // the switch in line with the new style.
    toggle.OnChanged(true);
    EXPECT_EQ(Tiles().GetHudStyle(), HudStyle::MidasTouch);
    EXPECT_TRUE(toggle.IsOn());
    toggle.OnChanged(false);
    EXPECT_EQ(Tiles().GetHudStyle(), HudStyle::Default);
    EXPECT_FALSE(toggle.IsOn());
}

// Deletes the floor that is in use while the list of unlocked designs is empty, so there is no
// owned design to turn to.
TEST_F(Workshop, DeletingTheShownFloorWithNoDesignUnlockedFallsBackToTheFirstDesign) {
    TileManager& floors = TileManager::Instance();
    // The doubled braces come out of the formatting as single ones, and the floor's id fills the
    // remaining pair.
    floors.RestoreStateFromJson(fmt::format(R"({{"ActiveTileMap":"{}","UnlockedTileMaps":[]}})", Floor().Id));
    hub->Open();
    ASSERT_TRUE(Button(0).Data().IsSelected);
    const LogCapture log;
    hub->OnTryDeleteMap(Button(0));
    // The replacement floor arrives later, so its controller is waited for before the active id is
    // read.
    ASSERT_TRUE(RunUntil([&floors] { return floors.ActiveTileMapController() != nullptr; }, 5.f));
    EXPECT_EQ(floors.GetActiveMapID(), floors.GetAllCasinoGroundData().front().Id);
    EXPECT_TRUE(Tiles().GetCustomTilemaps().empty());
    EXPECT_TRUE(log.Errors.empty());
}

} // namespace
} // namespace velmora
