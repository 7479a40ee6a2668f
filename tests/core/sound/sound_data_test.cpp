/*
 * Checks the shipped sound data against itself: each clip named by an audio event or the playlist
 * must exist, have a length and have a source, and each sound named elsewhere in the data must be
 * a known event. A last test puts faulty files over the assets and expects the load to fail with a
 * message that names the problem.
 */
#include "core/sound/sound_fixture.hpp"
#include "engine/assets/assets.hpp"

#include <fstream>

namespace velmora {
namespace {
namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Effects are rendered from the "[name]" recipes of the .sounds files beside them, songs from a score of their name.
bool HasSource(const fs::path& clip) {
    if (fs::exists(fs::path(clip).replace_extension(".abc")) || fs::exists(fs::path(clip).replace_extension(".mid")))
        return true;
    // For effects/coin_poop.ogg the line looked for is "[coin_poop]". The whole line must match,
    // so a space after the bracket would hide the recipe. Only the clip's own folder is searched,
    // not the folders below it.
    const std::string section = "[" + clip.stem().string() + "]";
    for (const fs::directory_entry& entry : fs::directory_iterator(clip.parent_path())) {
        if (entry.path().extension() != ".sounds")
            continue;
        std::ifstream recipes(entry.path());
        for (std::string line; std::getline(recipes, line);)
            if (line == section)
                return true;
    }
    return false;
}

using SoundData = GameTest;

TEST_F(SoundData, EveryClipThatDataNamesIsAnOggFileWithItsSource) {
    std::vector<std::string> clips;
    for (const auto& [name, event] : AudioEvents::Current().All()) {
        EXPECT_FALSE(event.Clips.empty()) << name;
        clips.insert(clips.end(), event.Clips.begin(), event.Clips.end());
    }
    for (const Song& song : LoadData<MusicPlaylist>("playlist").Songs)
        clips.push_back(song.Clip);
    // Guards the loop below, which would pass without checking anything if the lists came back
    // empty.
    ASSERT_GT(clips.size(), 50u);
    for (const std::string& clip : clips) {
        const fs::path file = Assets::Current().PathOf("audio/" + clip + ".ogg");
        // Stops the test at a missing file, since the checks below need it to be there.
        ASSERT_TRUE(fs::is_regular_file(file)) << clip;
        EXPECT_GT(Mixer::Current().GetClip(clip).Seconds, 0.f) << clip;
        EXPECT_TRUE(HasSource(file)) << clip;
    }
}

// Data names a sound by a member that ends in "Sound", or in a "Sounds" table.
void CollectSoundNames(const DataNode& node, bool isSoundTable, std::vector<std::string>& names) {
    // Walks the tree depth first. {"OpenSound": "a"} yields "a" through the ending of its key, and
    // {"Sounds": {"Open": "b"}} yields "b" through the table. A bare string inside an array has no
    // key and is not collected.
    if (node.IsObject()) {
        for (const auto& [key, member] : node.Members()) {
            if (member.IsString() && (isSoundTable || key.ends_with("Sound")))
                names.push_back(member.As<std::string>());
            // The flag reaches one level down: an object nested inside a "Sounds" table is judged
            // by its own keys again.
            CollectSoundNames(member, key == "Sounds", names);
        }
    } else if (node.IsArray()) {
        for (const DataNode& item : node.Items())
            CollectSoundNames(item, false, names);
    }
}

TEST_F(SoundData, EverySoundThatDataNamesIsAnEffect) {
    // A list of paths still to visit, relative to the assets folder. A directory is replaced by
    // its entries, so the walk needs no recursion and ends when the list is empty.
    std::vector<std::string> files{"data"};
    std::map<std::string, std::vector<std::string>> missing;
    int named = 0;
    while (!files.empty()) {
        const std::string file = std::move(files.back());
        files.pop_back();
        if (fs::is_directory(Assets::Current().PathOf(file))) {
            std::ranges::copy(Assets::Current().List(file), std::back_inserter(files));
            continue;
        }
        // The files under data/sounds/ are left out of the search for names, as is anything that
        // is not JSON.
        if (!file.ends_with(".json") || file.starts_with("data/sounds/"))
            continue;
        std::vector<std::string> names;
        CollectSoundNames(Assets::Current().ReadJson(file), false, names);
        named += static_cast<int>(names.size());
        // An empty name is accepted as it stands. Unknown names are gathered per file, so one run
        // shows all of them.
        for (const std::string& name : names)
            if (!name.empty() && !AudioEvents::Current().Find(name))
                missing[file].push_back(name);
    }
    EXPECT_GT(named, 10);
    EXPECT_THAT(missing, testing::IsEmpty());
}

// Each row replaces or adds one file and holds the load that must trip over it. The coin.gold row
// names a clip that exists, so its only fault is an event name that another file already uses.
TEST(SoundDataFaults, AClipThatIsNotThereFailsTheLoadAndIsNamed) {
    struct Case {
        const char* File;
        const char* Text;
        std::function<void()> Load;
        const char* Message;
    };
    const Case cases[] = {
        {"data/sounds/extra.json", R"({"coin.lost": {"Clips": ["effects/coin_lost"]}})", [] { AudioEvents events; },
         "there is no clip 'effects/coin_lost'"},
        {"data/sounds/extra.json", R"({"coin.gold": {"Clips": ["effects/coin_poop"]}})", [] { AudioEvents events; },
         "another file has this name too"},
        {"data/playlist.json", R"({"Songs": [{"Name": "Lost", "Clip": "music/lost"}]})",
         [] { LoadData<MusicPlaylist>("playlist"); }, "there is no such clip"},
        {"data/playlist.json", R"({"Songs": []})", [] { LoadData<MusicPlaylist>("playlist"); }, "needs a song"},
    };
    for (const Case& fault : cases) {
        // The order matters: the overlay is filled before the engine is given its path, and the
        // engine, declared last, is destroyed before the two folders it uses.
        AssetsOverlay assets;
        assets.Write(fault.File, fault.Text);
        TempFolder data;
        Engine engine({.DataFolder = data.Path(), .AssetsFolder = assets.Path()});
        EXPECT_THAT(fault.Load, ThrowsMessage<DataError>(HasSubstr(fault.Message))) << fault.Text;
    }
}

} // namespace
} // namespace velmora
