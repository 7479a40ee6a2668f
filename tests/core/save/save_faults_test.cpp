#include "core/save/save_fixture.hpp"
#include "engine/base/files.hpp"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using SaveFaults = SaveTest;

struct Stamp {
    std::uint64_t Serial = 0;
    std::string Fill;
    VELMORA_RECORD(Serial, Fill)
};

// Long enough that a kill often lands inside a write; the filler follows from the serial, so a torn file shows.
std::string StampFor(std::uint64_t serial) {
    return ToJson(Stamp{serial, std::string(8000 + serial % 977, static_cast<char>('a' + serial % 26))});
}

// The serial of a whole file, or nothing.
std::optional<std::uint64_t> SerialOf(const std::string& text, const Keeper& keeper) {
    try {
        const auto stamp = DataNode::Parse(text)[keeper.StableId + ":0"][keeper.PayloadKey].As<Stamp>();
        if (ToJson(stamp) == StampFor(stamp.Serial))
            return stamp.Serial;
    } catch (const DataError&) {
    }
    return std::nullopt;
}

int CountTemporaryFiles(const std::filesystem::path& folder) {
    return static_cast<int>(std::ranges::count_if(std::filesystem::directory_iterator(folder), [](const auto& entry) {
        return entry.path().extension() == ".tmp";
    }));
}

TEST_F(SaveFaults, AKillAtAnyMomentLeavesEveryFileWholeOldOrNew) {
    constexpr int kKills = 200;
    Keeper coins("CGroup", "Coins", "Core", StampFor(0));
    Keeper stats("StatsManager", "StatsManager", "StatsCore", StampFor(0));
    Register(coins);
    Register(stats);
    Store().AllowSaving();
    // The kills fall within a few saves' time, however fast this build and this disk save.
    const auto before = std::chrono::steady_clock::now();
    for (std::uint64_t serial = 1; serial <= 3; ++serial) {
        coins.Payload = stats.Payload = StampFor(serial);
        ASSERT_TRUE(Store().SaveAllImmediate());
    }
    const auto oneSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before) / 3;

    std::mt19937 random(20261229);
    std::uniform_int_distribution<std::int64_t> delayMicroseconds(0,
                                                                  std::min<std::int64_t>(4 * oneSave.count(), 50'000));
    std::map<std::string, std::uint64_t> lastSerial;
    int killsAfterASave = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The delay counts from here, so that a slow fork does not leave the kills before the first save.
            (void)!write(started[1], "!", 1);
            for (std::uint64_t serial = kill * std::uint64_t{1'000'000};; ++serial) {
                coins.Payload = stats.Payload = StampFor(serial);
                Store().SaveAllImmediate();
            }
        }
        char signal = 0;
        ASSERT_EQ(read(started[0], &signal, 1), 1);
        close(started[0]);
        close(started[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        bool advanced = false;
        for (const Keeper* keeper : {&coins, &stats}) {
            const std::optional<std::uint64_t> serial = SerialOf(Text(keeper->Group), *keeper);
            ASSERT_TRUE(serial) << keeper->Group << " is torn after kill " << kill;
            ASSERT_GE(*serial, lastSerial[keeper->Group]) << keeper->Group << " went back after kill " << kill;
            advanced |= *serial > lastSerial[keeper->Group];
            lastSerial[keeper->Group] = *serial;
        }
        killsAfterASave += advanced;
    }
    // Shows that the kills fell both inside writes and between them.
    const int killsInsideAWrite = CountTemporaryFiles(Local());
    EXPECT_GT(killsInsideAWrite, kKills / 10);
    EXPECT_GT(killsAfterASave, kKills / 10);
    RecordProperty("KillsInsideAWrite", killsInsideAWrite);
    RecordProperty("KillsAfterASave", killsAfterASave);

    // The next start sweeps the torn temporary files away and restores the last whole state. A file that the
    // store did not write stays, whatever its name.
    Data.Write("CustomTiles/tile.png.0123.tmp", "torn");
    LaunchEmpty();
    for (Keeper* keeper : {&coins, &stats}) {
        keeper->Restores.clear();
        Register(*keeper);
        EXPECT_THAT(keeper->Restores, ElementsAre(StampFor(lastSerial[keeper->Group])));
    }
    EXPECT_EQ(CountTemporaryFiles(Local()), 0);
    EXPECT_EQ(Data.Read("CustomTiles/tile.png.0123.tmp"), "torn");
}

// The data folder may be one that the player named, full of their own files.
TEST_F(SaveFaults, AStartRemovesOnlyTheTemporaryFilesOfTheGamesOwnWrites) {
    const std::string hex = "0123456789abcdef0123456789abcdef";
    const std::string ours[] = {
        "local/Currency.json." + hex + ".tmp",
        "local/MkData.json." + NewGuid() + ".tmp",
        "CustomTiles/manifest.json." + hex + ".tmp",
        "preferences.json." + hex + ".tmp",
    };
    const std::string theirs[] = {
        "notes.tmp",
        "local/notes.tmp",
        "local/Currency.json.tmp",
        "local/Currency.json." + std::string("0123456789ABCDEF0123456789ABCDEF") + ".tmp",
        "local/Currency.json." + hex.substr(1) + ".tmp",
        "local/Currency.json." + hex + "0.tmp",
        "local/Currency.json." + hex + ".TMP",
        "local/Currency.json." + hex + ".tmp.bak",
        "local/Currency.json-" + hex + ".tmp",
        "local/Currency.txt." + hex + ".tmp",
        "local/.json." + hex + ".tmp",
        "local/old/Currency.json." + hex + ".tmp",
        "Currency.json." + hex + ".tmp",
        "Documents/Currency.json." + hex + ".tmp",
        "CustomTiles/tile.png." + hex + ".tmp",
        "CustomTiles/old/manifest.json." + hex + ".tmp",
        "Photos/preferences.json." + hex + ".tmp",
        // A folder named like a temporary file, and what is in it.
        "local/StatsManager.json." + hex + ".tmp/inside.txt",
    };
    for (const std::string& path : ours)
        Data.Write(path, "torn");
    for (const std::string& path : theirs)
        Data.Write(path, "mine");
    // A link named like one is not the game's either, nor is what it points at.
    const std::filesystem::path link = Local() / ("Tutorial.json." + hex + ".tmp");
    std::filesystem::create_symlink(Data.Path() / "notes.tmp", link);

    Launch();
    for (const std::string& path : ours)
        EXPECT_FALSE(std::filesystem::exists(Data.Path() / path)) << path;
    for (const std::string& path : theirs)
        EXPECT_EQ(Data.Read(path), "mine") << path;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// Files that the game writes beside the saves, where the player keeps files of the same names.
TEST_F(SaveFaults, AFileOfTheGamesNameThatItCannotTakeForItsOwnIsNeverWrittenOver) {
    const std::string preferences = R"({"theme":"dark","recent":[1,2]})";
    const std::string timings = "Times of my morning runs\n";
    Data.Write("preferences.json", preferences);
    Data.Write("InitTimings.txt", timings);
    {
        const LogCapture log;
        Launch();
        Quit();
        EXPECT_EQ(log.Count("could not be read and is left as it is"), 1);
        EXPECT_EQ(log.Count("is not a timing report of the game"), 2);
    }
    EXPECT_EQ(Data.Read("preferences.json"), preferences);
    EXPECT_EQ(Data.Read("InitTimings.txt"), timings);
}

TEST_F(SaveFaults, AFullOrReadOnlyDiskLogsAnErrorAndKeepsTheOldFiles) {
    struct Case {
        const char* disk;
        std::function<std::shared_ptr<void>(const std::filesystem::path&)> make;
    };
    const Case disks[] = {
        {"read-only", [](const auto& folder) { return std::make_shared<ReadOnlyFolder>(folder); }},
        {"full", [](const auto&) { return std::make_shared<FileSizeLimit>(64); }},
    };
    Wallet wallet;
    Register(wallet);
    Store().AllowSaving();
    ASSERT_TRUE(Save());
    for (const Case& disk : disks)
        for (const bool flush : {false, true}) {
            SCOPED_TRACE(std::string(disk.disk) + (flush ? ", flush" : ", save"));
            const std::string before = Text("Currency");
            ++wallet.Data.Gold;
            {
                const LogCapture log;
                const auto condition = disk.make(Local());
                EXPECT_FALSE(flush ? Store().SaveAllImmediate() : Save());
                EXPECT_THAT(log.Errors, Contains(HasSubstr("Error saving data:\n ")));
            }
            EXPECT_EQ(Text("Currency"), before);
            EXPECT_THAT(LocalFiles(), ElementsAre("Currency.json"));

            // The failed text was not taken for what the file holds, so the next save writes it.
            ASSERT_TRUE(Save());
            EXPECT_THAT(Text("Currency"), HasSubstr(fmt::format(R"("Gold":{},)", wallet.Data.Gold)));
        }
}

} // namespace
} // namespace velmora
