/*
 * Follows custom tiles from PNG files and a JSON manifest on disk up to the floors painted with
 * them. The fixture writes images and entries into the CustomTiles folder under the test's data
 * path, a CustomTileLoader reads them, and the assertions look at tile names, captured log lines
 * and the files that remain. Later tests go through the RuntimeTilemapManager singleton, which has
 * to be initialized before it registers or deletes tiles, and then through a launch, a quit and a
 * second launch. The files have to be in place before LoadAll() or Initialize() runs, as the tiles
 * are expected right after it.
 */
#include "engine/assets/assets.hpp"
#include "engine/render/image.hpp"
#include "floor/custom_tiles/custom_tile_loader.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;

class CustomTiles : public GameTest {
protected:
    std::filesystem::path Folder() const { return Data.Path() / "CustomTiles"; }

    // Creates missing parent folders first, so a test can name a file in a subfolder that does not
    // exist yet.
    void WritePng(const std::filesystem::path& path, Vec2Int size) const {
        std::filesystem::create_directories(path.parent_path());
        SavePng(Image(size, 200), path);
    }

    // Save() is given no path: the manifest goes to its own fixed place, the same one that a bare
    // CustomTileManifest::Load() reads.
    void WriteManifest(std::vector<CustomTileEntry> entries) const { CustomTileManifest{std::move(entries)}.Save(); }

    // Keeps the order of the given tiles, so an ElementsAre on the result checks load order as
    // well as which tiles loaded.
    static std::vector<std::string> Names(const std::vector<RuntimeTileRef>& tiles) {
        std::vector<std::string> names;
        for (const RuntimeTileRef& tile : tiles)
            names.push_back(tile->DisplayName);
        return names;
    }
};

TEST_F(CustomTiles, AFileNameWithAPathInItIsSkippedAndNothingOutsideTheFolderIsReadOrDeleted) {
    // Files beside and above the folder that a crafted manifest might aim at.
    WritePng(Data.Path() / "outside.png", {8, 8});
    WritePng(Data.Path() / "sub" / "b.png", {8, 8});
    WritePng(Folder() / "sub" / "b.png", {8, 8});
    WritePng(Folder() / "good.png", {8, 8});
    // Covers a climb to the parent, an absolute path, a subfolder, the two dot names, a backslash
    // and a drive prefix. The last two are path syntax on Windows alone, but have to be refused
    // wherever the test runs.
    const std::string bad[] = {
        "../outside.png", (Data.Path() / "outside.png").string(), "sub/b.png", "..", ".", "sub\\b.png", "",
        "C:outside.png"};
    std::vector<CustomTileEntry> entries;
    // The index goes into the id, giving "bad-0" to "bad-7", so that the deletion loop further
    // down can rebuild the same ids.
    for (std::size_t index = 0; index < std::size(bad); ++index)
        entries.push_back({"bad-" + std::to_string(index), "Bad " + std::to_string(index), bad[index]});
    entries.push_back({"good", "Good", "good.png"});
    WriteManifest(entries);

    // Created before the load, so that the warnings from LoadAll() fall within its lifetime.
    const LogCapture log;
    CustomTileLoader loader;
    loader.LoadAll();
    EXPECT_THAT(Names(loader.GetAll()), ElementsAre("Good"));
    EXPECT_EQ(log.Count("is not a plain file name"), static_cast<int>(std::size(bad)));
    EXPECT_TRUE(log.Errors.empty());

    // Deleting by one of those entries drops the entry but leaves the file it named alone.
    for (std::size_t index = 0; index < std::size(bad); ++index)
        loader.Delete(RuntimeTileAsset{.Id = "bad-" + std::to_string(index), .DisplayName = "Bad"});
    EXPECT_TRUE(std::filesystem::exists(Data.Path() / "outside.png"));
    EXPECT_TRUE(std::filesystem::exists(Data.Path() / "sub" / "b.png"));
    EXPECT_TRUE(std::filesystem::exists(Folder() / "sub" / "b.png"));
    // The folder itself is at stake too: "." names it, and ".." names the data folder above it.
    EXPECT_TRUE(std::filesystem::exists(Folder()));
    // Just "good" is left. The eight bad entries are gone from the saved manifest even though none
    // of them ever became a tile.
    ASSERT_EQ(CustomTileManifest::Load().Entries.size(), 1u);

    // The counterpart for a plain file name: here the PNG, the manifest entry and the loaded tile
    // all have to go.
    loader.Delete(*loader.FindById("good"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "good.png"));
    EXPECT_TRUE(CustomTileManifest::Load().Entries.empty());
    EXPECT_EQ(loader.FindById("good"), nullptr);
    EXPECT_TRUE(loader.GetAll().empty());
}

TEST_F(CustomTiles, BrokenMissingAndHugeImagesAreSkippedWithAWarningAndTheRestLoad) {
    WritePng(Folder() / "a.png", {128, 128});
    Data.Write("CustomTiles/empty.png", "");
    Data.Write("CustomTiles/text.png", "not an image at all");
    // One pixel over the limit on one side is enough to be refused, however small the other side
    // is.
    WritePng(Folder() / "huge.png", {CustomTileLoader::kMaxImageSide + 1, 4});
    WritePng(Folder() / "b.png", {50, 20});
    // Three entries name b.png. The one that repeats the id "a" and the one without an id are
    // dropped, and this must not keep the last one, "b", from loading the same file.
    WriteManifest({{"a", "A", "a.png"},
                   {"missing", "Missing", "missing.png"},
                   {"empty", "Empty", "empty.png"},
                   {"text", "Text", "text.png"},
                   {"huge", "Huge", "huge.png"},
                   {"a", "Second A", "b.png"},
                   {"", "No id", "b.png"},
                   {"b", "B", "b.png"}});
    const LogCapture log;
    CustomTileLoader loader;
    loader.LoadAll();
    EXPECT_THAT(Names(loader.GetAll()), ElementsAre("A", "B"));
    EXPECT_EQ(log.Count("[CustomTileLoader] PNG not found for 'Missing' at: "), 1);
    // The three are the empty file, the text file and the oversized image. The absent file has its
    // own message, counted above.
    EXPECT_EQ(log.Count("[CustomTileLoader] Failed to decode PNG for '"), 3);
    EXPECT_TRUE(log.Errors.empty());

    // A hundred pixels to a world unit, as every sprite of the game.
    const RuntimeTileRef a = loader.FindById("a");
    // 128 pixels / 100 = 1.28 units on each side.
    EXPECT_EQ(a->GetSprite().WorldSize(), (Vec2{1.28f, 1.28f}));
    EXPECT_EQ(loader.FindByTileBase(a->Tile), a);
    // The lookup goes by the tile object itself, so a newly made Tile that belongs to no entry
    // yields null.
    EXPECT_EQ(loader.FindByTileBase(std::make_shared<Tile>()), nullptr);
}

TEST_F(CustomTiles, AMalformedEntryIsSkippedByItselfNamedInAWarningAndKeptThroughARewrite) {
    for (const char* name : {"a.png", "b.png", "c.png"})
        WritePng(Folder() / name, {4, 4});
    // The faults sit at different depths: an id that is a number, an entry that is no object at
    // all, and a display name that is a list.
    const std::string bad[] = {R"({"Id":42,"DisplayName":"Number","FileName":"b.png"})", R"("just text")",
                               R"({"Id":"d","DisplayName":["list"],"FileName":"b.png"})"};
    // Written as raw text because WriteManifest() can produce only well-formed entries. In the
    // format string {{ and }} stand for literal braces, while each single {} takes one bad entry,
    // which puts them at indices 0, 2 and 4.
    Data.Write("CustomTiles/manifest.json",
               fmt::format(R"({{"Entries":[{},{{"Id":"a","DisplayName":"A","FileName":"a.png"}},{},)"
                           R"({{"Id":"c","DisplayName":"C","FileName":"c.png","Extra":1}},{}]}})",
                           bad[0], bad[1], bad[2]));
    const LogCapture log;
    CustomTileLoader loader;
    loader.LoadAll();
    // "C" loads in spite of its unknown field "Extra"; a surplus field does not make an entry
    // unreadable.
    EXPECT_THAT(Names(loader.GetAll()), ElementsAre("A", "C"));
    EXPECT_TRUE(log.Errors.empty());
    // The warning names the field at fault where there is one. For the bare string it stops at the
    // entry, Entries[2].
    const std::pair<std::string_view, std::string_view> warned[] = {
        {bad[0], "Entries[0].Id"}, {bad[1], "Entries[2]"}, {bad[2], "Entries[4].DisplayName"}};
    for (const auto& [entry, place] : warned)
        EXPECT_EQ(log.Count(fmt::format(
                      "[CustomTileLoader] Skipping a manifest entry that cannot be read, {}: {}: ", entry, place)),
                  1)
            << entry;

    // Deleting a tile rewrites the manifest without it, but with the entries it could not read.
    loader.Delete(*loader.FindById("a"));
    const CustomTileManifest rewritten = CustomTileManifest::Load();
    ASSERT_EQ(rewritten.Entries.size(), 1u);
    EXPECT_EQ(rewritten.Entries[0].Id, "c");
    // Compared as text and in file order, so the compact spelling in the array above has to match
    // the form in which the loader keeps these entries.
    EXPECT_THAT(rewritten.UnreadableEntries, ElementsAre(bad[0], bad[1], bad[2]));
    EXPECT_TRUE(log.Errors.empty());
}

TEST_F(CustomTiles, EveryListedTileLoadsPastTheEditorsLimitAndRegisteringIsRefused) {
    std::vector<CustomTileEntry> entries;
    for (int index = 0; index < 200; ++index) {
        const std::string name = fmt::format("t{}.png", index);
        WritePng(Folder() / name, {2, 2});
        entries.push_back({fmt::format("id-{}", index), name, name});
    }
    WriteManifest(entries);
    CustomTileLoader loader;
    loader.LoadAll();
    EXPECT_EQ(loader.GetAll().size(), 200u);
    // The limit of 128 lies below the 200 tiles just loaded, so LoadAll() does not cut the list
    // off at it.
    EXPECT_EQ(loader.MaxCustomTiles, 128);

    std::vector<std::string> errors;
    // The callback writes to errors by reference; errors is declared first and therefore outlives
    // the subscription.
    const Subscription listening = loader.OnError.Subscribe([&errors](const std::string& m) { errors.push_back(m); });
    const LogCapture log;
    // A refusal shows in three ways: a null result, one OnError message and the same text in the
    // log. The manifest stays at its 200 entries.
    EXPECT_EQ(loader.RegisterNew(Folder() / "t0.png", "New"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Custom tile registration is not supported on this platform."));
    EXPECT_EQ(log.Count("[CustomTileLoader] " + errors[0]), 1);
    EXPECT_EQ(CustomTileManifest::Load().Entries.size(), 200u);
}

TEST_F(CustomTiles, TheManagerResolvesThePaletteFirstAndRewritesFloorsThatUsedADeletedTile) {
    WritePng(Folder() / "mine.png", {10, 10});
    const auto& palette = LoadData<FloorTilePalette>("floor/tiles");
    const RuntimeTileRef builtIn = palette.Database.Tiles.at(3);
    // One custom entry shadows a built-in id; the built-in one must win.
    WriteManifest({{"mine", "Mine", "mine.png"}, {builtIn->Id, "Impostor", "mine.png"}});

    RuntimeTilemapManager& manager = RuntimeTilemapManager::Instance();
    {
        const LogCapture log;
        EXPECT_EQ(manager.RegisterCustomTile("x.png", "X"), nullptr);
        manager.DeleteCustomTile(nullptr);
        // Counted before GetCustomTiles() is called, so the two lines come from the register and
        // the delete call. Both return without throwing, the delete even with a null tile.
        EXPECT_EQ(log.Count("called before Initialize()"), 2);
        EXPECT_TRUE(manager.GetCustomTiles().empty());
    }
    Await(manager.Initialize());
    EXPECT_EQ(manager.FindTileById(builtIn->Id), builtIn);
    EXPECT_EQ(manager.FindTileById(""), nullptr);
    const RuntimeTileRef mine = manager.FindTileById("mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(manager.FindTileByTileBase(mine->Tile), mine);
    EXPECT_EQ(manager.FindTileByTileBase(builtIn->Tile), builtIn);
    const std::vector<RuntimeTileRef> merged = manager.GetMergedTiles();
    // The palette comes first and the custom tiles follow. The two extra ones are "mine" and the
    // impostor, which is still listed although a lookup by its id finds the built-in tile.
    EXPECT_EQ(merged.size(), palette.Database.Tiles.size() + 2);
    EXPECT_EQ(merged.front(), palette.Database.Tiles.front());
    EXPECT_EQ(merged[palette.Database.Tiles.size()], mine);

    // A new floor never takes a name in use: after "#1" goes, the next is "#3", not a second "#2".
    manager.InsertNewGroundEntry();
    manager.InsertNewGroundEntry();
    manager.DeleteGroundEntry(manager.GetCustomTilemaps().front().Id);
    manager.InsertNewGroundEntry();
    std::vector<std::string> labels;
    for (const RuntimeTilemapData& floor : manager.GetCustomTilemaps())
        labels.push_back(floor.Label.value_or(""));
    EXPECT_THAT(labels, ElementsAre("#2", "#3"));

    // This is a copy, so the SetTile() calls below change nothing in the manager until
    // UpdateTilemapData() hands it back.
    RuntimeTilemapData first = manager.GetCustomTilemaps()[0];
    first.SetTile({1, 1}, "mine");
    first.SetTile({2, 1}, builtIn->Id);
    manager.UpdateTilemapData(first);
    RuntimeTilemapData second = manager.GetCustomTilemaps()[1];
    second.SetTile({5, 5}, "mine");
    manager.UpdateTilemapData(second);
    RuntimeTilemapData stranger;
    stranger.SetTile({0, 0}, "mine");
    // An update whose id the manager does not hold is dropped, not inserted: the count stays at 2
    // and the lookup gives null.
    manager.UpdateTilemapData(stranger);
    EXPECT_EQ(manager.GetCustomTilemaps().size(), 2u);
    EXPECT_EQ(manager.GetTileMapData(stranger.Id), nullptr);

    // One deletion has to reach every floor that used the tile: both floors get the erase tile in
    // its place, while the built-in cell at (2, 1) keeps its own.
    manager.DeleteCustomTile(mine);
    EXPECT_EQ(manager.FindTileById("mine"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "mine.png"));
    const std::string erase = manager.EraseFillTile()->Id;
    EXPECT_EQ(manager.GetTileMapData(first.Id)->GetTileId({1, 1}), erase);
    EXPECT_EQ(manager.GetTileMapData(first.Id)->GetTileId({2, 1}), builtIn->Id);
    EXPECT_EQ(manager.GetTileMapData(second.Id)->GetTileId({5, 5}), erase);

    // Without an erase tile the cells keep no tile at all.
    const RuntimeTileRef impostor = manager.GetCustomTiles().at(0);
    // The impostor shares its id with the built-in tile, so this cell holds an id that both answer
    // to, and deleting the impostor clears it all the same. The local copy still says "mine" at
    // (5, 5), but only (6, 6) is checked from here on.
    second.SetTile({6, 6}, impostor->Id);
    manager.UpdateTilemapData(second);
    manager.SetPalette(&palette.Database, nullptr);
    manager.DeleteCustomTile(impostor);
    // A cell without a tile differs from a cell that is not there: HasTile() still says true while
    // GetTileId() has nothing to return.
    EXPECT_TRUE(manager.GetTileMapData(second.Id)->HasTile({6, 6}));
    EXPECT_EQ(manager.GetTileMapData(second.Id)->GetTileId({6, 6}), std::nullopt);
}

TEST_F(CustomTiles, CustomFloorsAndTheHudStyleAreSavedAsNamedAndRestored) {
    Launch();
    RuntimeTilemapManager& manager = RuntimeTilemapManager::Instance();
    const std::string erase = manager.EraseFillTile()->Id;
    manager.InsertNewGroundEntry();
    RuntimeTilemapData floor = manager.GetCustomTilemaps()[0];
    floor.SetTile({-3, 2}, erase);
    manager.UpdateTilemapData(floor);
    manager.SetHudStyle(HudStyle::MidasTouch);
    Quit();

    const DataNode payload = DataNode::Parse(Data.Read("local/RTMData.json"))["RTM:0"]["RTM"];
    // The style is stored as a number, 1 for MidasTouch, so renumbering the enum would change what
    // an existing save means.
    EXPECT_EQ(payload.Get<int>("ActiveSelectedStyle"), 1);
    const DataNode saved = payload["CustomTilemaps"].Items().at(0);
    EXPECT_EQ(saved.Get<std::string>("Id"), floor.Id);
    EXPECT_EQ(saved.Get<std::string>("Label"), "#1");
    const DataNode cell = saved["Cells"].Items().at(0);
    EXPECT_EQ(cell.Get<int>("X"), -3);
    EXPECT_EQ(cell.Get<int>("Y"), 2);
    EXPECT_EQ(cell.Get<int>("Z"), 0);
    EXPECT_EQ(cell.Get<std::string>("TileAssetId"), erase);

    Launch();
    // Instance() is asked again because the manager reference above was taken in the run that
    // Quit() ended.
    EXPECT_EQ(RuntimeTilemapManager::Instance().GetHudStyle(), HudStyle::MidasTouch);
    EXPECT_EQ(RuntimeTilemapManager::Instance().GetTileMapData(floor.Id)->Cells.size(), 1u);
}

} // namespace
} // namespace velmora
