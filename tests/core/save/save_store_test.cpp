#include "core/reset/resettable_entity.hpp"
#include "core/save/save_fixture.hpp"
#include "engine/engine.hpp"
#include "engine/tasks/worker.hpp"

#include <bit>
#include <random>
#include <thread>

namespace velmora {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using SaveStore = SaveTest;

// A Keeper that a progress reset reaches, unlike a plain one. Clearing the payload leaves empty
// text, which a group file holds as null.
class ResettableKeeper : public Keeper, public IResettableEntity {
public:
    using Keeper::Keeper;
    void ResetEntity() override { Payload.clear(); }
};

// A payload that is JSON is embedded as a value and loses its spaces, one that is not JSON becomes
// a string, and an empty one becomes null. Reading turns these back: the string arrives without
// quotes and null arrives as empty text.
TEST_F(SaveStore, WritesOneCompactObjectPerGroupInRegistrationOrder) {
    Keeper sound("Settings", "SoundManagerData", "SoundPreferences", R"({"Master": 0.5,"Muted":[ "Sfx" ]})");
    Keeper language("Settings", "Localization", "LocalizationCoreData", R"({"LocaleCode":"de"})");
    Keeper graphics("Settings", "GraphicsManager", "GraphicsCore");
    Keeper video("VideoSettings", "VideoSettings", "CoreVideoSettings", "not JSON");
    // No file exists yet, so registering restores each with empty text, and that is what moves the
    // default payload into Payload.
    for (Keeper* keeper : {&sound, &language, &graphics, &video})
        Register(*keeper);
    Store().AllowSaving();
    ASSERT_TRUE(Save());

    EXPECT_THAT(LocalFiles(), ElementsAre("Settings.json", "VideoSettings.json"));
    EXPECT_EQ(Text("Settings"), R"({"SoundManagerData:0":{"SoundPreferences":{"Master":0.5,"Muted":["Sfx"]}},)"
                                R"("Localization:0":{"LocalizationCoreData":{"LocaleCode":"de"}},)"
                                R"("GraphicsManager:0":{"GraphicsCore":null}})");
    EXPECT_EQ(Text("VideoSettings"), R"({"VideoSettings:0":{"CoreVideoSettings":"not JSON"}})");

    LaunchEmpty();
    for (Keeper* keeper : {&sound, &language, &graphics, &video}) {
        // Drops the empty restore of the first registration, so that the list holds just what the
        // relaunched store hands over.
        keeper->Restores.clear();
        Register(*keeper);
    }
    EXPECT_THAT(sound.Restores, ElementsAre(R"({"Master":0.5,"Muted":["Sfx"]})"));
    EXPECT_THAT(language.Restores, ElementsAre(R"({"LocaleCode":"de"})"));
    EXPECT_THAT(graphics.Restores, ElementsAre(""));
    EXPECT_THAT(video.Restores, ElementsAre("not JSON"));
}

// The values sit where a detour through double would show: 2^53 + 1 is 9007199254740993, which a
// double rounds to 9007199254740992. The expected text also pins the map shapes: integer keys give
// an array of key and value pairs in insertion order, 7 before -3, while string keys give an
// object.
TEST_F(SaveStore, KeepsSixtyFourBitNumbersExact) {
    Wallet wallet;
    Register(wallet);
    wallet.Data = {.Gold = INT64_MAX,
                   .Lifetime = UINT64_MAX,
                   .Rate = 0.1,
                   .Scale = 3.4028235e38f,
                   .PerMachine = {{7, (std::int64_t{1} << 53) + 1}, {-3, INT64_MIN}},
                   .Flags = {{"midas", true}}};
    Store().AllowSaving();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Text("Currency"), R"({"CurrencyManager:0":{"CurrencyCore":{"Gold":9223372036854775807,)"
                                R"("Lifetime":18446744073709551615,"Rate":0.1,"Scale":3.4028235e+38,)"
                                R"("PerMachine":[{"key":7,"value":9007199254740993},)"
                                R"({"key":-3,"value":-9223372036854775808}],"Flags":{"midas":true}}}})");

    const WalletRecord saved = wallet.Data;
    LaunchEmpty();
    // A new Wallet holds none of these values, so equality can come only from the file.
    Wallet restored;
    Register(restored);
    EXPECT_EQ(restored.Data, saved);
}

TEST(SavedNumbers, FloatsAndDoublesReadBackBitForBitThroughAGroupFile) {
    struct Samples {
        std::vector<float> Floats;
        std::vector<double> Doubles;
        VELMORA_RECORD(Floats, Doubles)
    };
    // The fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    Samples samples;
    // Random bit patterns reach subnormal and huge numbers that evenly spread values would miss.
    // Infinities and NaN are left out because JSON cannot write them. That drops about one float
    // in 256 and one double in 2048, so the loop makes some 25,100 passes and the two lists differ
    // slightly in length.
    while (samples.Floats.size() < 25'000) {
        const auto bits = static_cast<std::uint32_t>(random());
        if (const float number = std::bit_cast<float>(bits); std::isfinite(number))
            samples.Floats.push_back(number);
        if (const double number = std::bit_cast<double>(random()); std::isfinite(number))
            samples.Doubles.push_back(number);
    }
    Keeper keeper("StatsManager", "StatsManager", "StatsCore");
    keeper.Payload = VelmJsonUtility::SerializeToJson(samples);
    GroupFile file;
    file.Capture(keeper);
    // The samples go the whole way: record to payload text, into a group file, out as text, parsed
    // again, and back into a record.
    const Samples read = DataNode::Parse(GroupFile::Parse(file.Text()).PayloadOf(keeper)).As<Samples>();
    ASSERT_EQ(read.Floats.size(), samples.Floats.size());
    // Bits are compared rather than values, since == takes 0 and -0 for equal.
    for (std::size_t index = 0; index < samples.Floats.size(); ++index)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(read.Floats[index]), std::bit_cast<std::uint32_t>(samples.Floats[index]))
            << samples.Floats[index];
    for (std::size_t index = 0; index < samples.Doubles.size(); ++index)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read.Doubles[index]),
                  std::bit_cast<std::uint64_t>(samples.Doubles[index]))
            << samples.Doubles[index];
}

// The flag turns rounding on: 1.234 becomes 123.4 hundredths, then 123, then 1.23. On a tie the
// even neighbour wins, so 12.5 goes down to 12 and gives 0.12.
TEST(SavedNumbers, PositionsKeepTwoDecimalsWithHalvesToEven) {
    const SerializableVector3 rounded({1.234f, 0.125f}, true);
    EXPECT_EQ(rounded.X, 1.23f);
    EXPECT_EQ(rounded.Y, 0.12f);
    // 1.005 times 100 is exactly 100.5 in single precision.
    const SerializableVector3 halves({0.375f, 1.005f}, true);
    // Here the even neighbour lies above: 37.5 goes up to 38. The next one, 100.5, goes down to
    // 100 and gives 1.
    EXPECT_EQ(halves.X, 0.38f);
    EXPECT_EQ(halves.Y, 1.f);
    const SerializableVector3 kept({1.234f, 0.125f}, false);
    EXPECT_EQ(kept.X, 1.234f);
    EXPECT_EQ(kept.Y, 0.125f);
}

// In the old shape the value is the payload itself, with no payload key around it. A missing
// DatabaseID and the text "0" both count as 0, so the first and last elements name the same entity
// and the later one wins: 0.25, not 1. The null element is passed over without counting as damage.
TEST_F(SaveStore, ReadsTheLegacyArrayAndWritesTheCurrentShape) {
    WriteGroup("Settings", R"([{"key":{"StableID":"SoundManagerData"},"value":{"Master":1}},null,)"
                           R"({"key":{"StableID":"Localization","DatabaseID":0},"value":"de"},)"
                           R"({"key":{"StableID":"SoundManagerData","DatabaseID":"0"},"value":{"Master":0.25}}])");
    Keeper sound("Settings", "SoundManagerData", "SoundPreferences");
    Keeper language("Settings", "Localization", "LocalizationCoreData");
    Register(sound);
    Register(language);
    EXPECT_THAT(sound.Restores, ElementsAre(R"({"Master":0.25})"));
    EXPECT_THAT(language.Restores, ElementsAre("de"));

    Store().AllowSaving();
    ASSERT_TRUE(Save());
    EXPECT_EQ(Text("Settings"), R"({"SoundManagerData:0":{"SoundPreferences":{"Master":0.25}},)"
                                R"("Localization:0":{"LocalizationCoreData":"de"}})");
    // Every element was read, so there is nothing to keep.
    EXPECT_THAT(LocalFiles(), ElementsAre("Settings.json"));
}

// Sound registers in the last wave of start-up, long after saving has opened.
TEST_F(SaveStore, CarriesOverTheEntriesOfEntitiesThatHaveNotRegistered) {
    WriteGroup("Settings", R"({"SoundManagerData:0":{"SoundPreferences":{"Master":0.25}},)"
                           R"("Localization:0":{"LocalizationCoreData":"de"}})");
    // Only one of the two entities in the file registers, so the save has to write the other's
    // entry without an entity to capture it from.
    Keeper language("Settings", "Localization", "LocalizationCoreData");
    Register(language);
    Store().AllowSaving();
    language.Payload = R"("fr")";
    ASSERT_TRUE(Save());
    // Registered entities come first and carried entries after them, which is why the two have
    // swapped places.
    EXPECT_EQ(Text("Settings"), R"({"Localization:0":{"LocalizationCoreData":"fr"},)"
                                R"("SoundManagerData:0":{"SoundPreferences":{"Master":0.25}}})");

    // Held in an optional so that it can be destroyed halfway through the test.
    auto sound = std::make_optional<Keeper>("Settings", "SoundManagerData", "SoundPreferences");
    Register(*sound);
    // The file has been rewritten since it was first read, and the late entity still gets its own
    // record.
    EXPECT_THAT(sound->Restores, ElementsAre(R"({"Master":0.25})"));
    sound->Payload = R"({"Master":1})";
    ASSERT_TRUE(Save());
    EXPECT_EQ(Text("Settings"), R"({"Localization:0":{"LocalizationCoreData":"fr"},)"
                                R"("SoundManagerData:0":{"SoundPreferences":{"Master":1}}})");

    // One that is gone keeps what it last saved, not what was read at the start.
    sound.reset();
    language.Payload = R"("it")";
    ASSERT_TRUE(Save());
    EXPECT_EQ(Text("Settings"), R"({"Localization:0":{"LocalizationCoreData":"it"},)"
                                R"("SoundManagerData:0":{"SoundPreferences":{"Master":1}}})");
}

TEST_F(SaveStore, AThrowingRestoreFallsBackAloneAndTheFileIsKeptAsItWasRead) {
    // The spaces and line breaks matter: the store writes compact text, so a copy that still has
    // them must be the text as it was read.
    const std::string original = "{\"RoombaManager:0\": {\"RoombaHelpers\": {\"Count\": 2}},\n"
                                 " \"HelperManager:0\": {\"Core\": {\"Gamblers\": 3}},\n"
                                 " \"WhaleManager:0\": {\"Core\": {\"Whales\": 1}}}";
    WriteGroup("HelperData", original);
    Keeper roombas("HelperData", "RoombaManager", "RoombaHelpers");
    Keeper gamblers("HelperData", "HelperManager", "Core");
    gamblers.RefusesPayloads = true;
    Keeper whales("HelperData", "WhaleManager", "Core");
    Register(roombas);
    Store().AllowSaving();
    roombas.Payload = R"({"Count":4})";
    // Replaces the file on disk before the bad record is discovered, so the copy checked at the
    // end cannot be taken from the disk by then.
    ASSERT_TRUE(Save());
    {
        const LogCapture log;
        Register(gamblers);
        EXPECT_THAT(log.Errors, ElementsAre(HasSubstr(R"(Keeper: cannot use {"Gamblers":3})")));
    }
    // The refused payload comes first, then empty text as the fallback to the default. A restore
    // must therefore accept empty text even when it throws on everything else.
    EXPECT_THAT(gamblers.Restores, ElementsAre(R"({"Gamblers":3})", ""));
    Step();
    // Registers after the failure, and still finds its own record.
    Register(whales);
    EXPECT_THAT(whales.Restores, ElementsAre(R"({"Whales":1})"));

    ASSERT_TRUE(Save());
    // The fallen-back entity has an empty default and so saves null, while its neighbours keep
    // their records.
    EXPECT_EQ(Text("HelperData"), R"({"RoombaManager:0":{"RoombaHelpers":{"Count":4}},)"
                                  R"("HelperManager:0":{"Core":null},"WhaleManager:0":{"Core":{"Whales":1}}})");
    EXPECT_EQ(Data.Read("local/HelperData.json.corrupt"), original);
}

TEST_F(SaveStore, UnreadableFilesAreKeptBesideThemBeforeDefaultsReplaceThem) {
    // Deep enough to overflow the stack of any reader that recurses.
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // The damage ranges from text cut short and binary bytes, through valid JSON of the wrong
    // shape, to fields of the wrong type. The s suffix keeps what follows the zero byte, where a
    // plain literal would end. In the array with the stray element the first entry is readable,
    // yet the wallet still gets its default and not 5.
    const std::string cases[] = {
        R"({"CurrencyManager:0":{"CurrencyCore":{"Gold":12)",
        "\x89PNG\r\n\x1a\n\0\xff garbage"s,
        R"("a string")",
        "42",
        R"([{"key":{"StableID":"CurrencyManager"},"value":{"Gold":5}},"stray"])",
        R"([{"key":"CurrencyManager","value":{"Gold":5}}])",
        R"({"CurrencyManager:0":{"CurrencyCore":{"Gold":"lots"}}})",
        R"({"CurrencyManager:0":{"CurrencyCore":{"PerMachine":{"7":1}}}})",
        R"({"CurrencyManager:0":{"CurrencyCore":{"PerMachine":[{"key":7},{"key":7}]}}})",
        R"({"CurrencyManager:0":{"CurrencyCore":)" + deep + "}}",
        deep,
    };
    for (const std::string& bytes : cases) {
        // Shortened because the deep cases are about two million bytes long.
        SCOPED_TRACE(bytes.substr(0, 60));
        // Quitting flushes, so it has to come before the folder is emptied; otherwise the last
        // case's wallet could be written into it.
        Quit();
        std::filesystem::remove_all(Local());
        WriteGroup("Currency", bytes);
        LaunchEmpty();
        Wallet wallet;
        {
            const LogCapture log;
            Register(wallet);
            EXPECT_EQ(log.Count("Currency.json.corrupt"), 1);
        }
        // A new Wallet has Gold 0, so -1 shows that the restore ran and fell back to its default
        // record.
        EXPECT_EQ(wallet.Data, WalletRecord{.Gold = -1});
        EXPECT_EQ(Data.Read("local/Currency.json.corrupt"), bytes);

        wallet.Data.Gold = 8;
        Store().AllowSaving();
        ASSERT_TRUE(Save());
        EXPECT_THAT(Text("Currency"), HasSubstr(R"({"CurrencyCore":{"Gold":8,)"));
        EXPECT_THAT(LocalFiles(), ElementsAre("Currency.json", "Currency.json.corrupt"));
    }
}

TEST_F(SaveStore, NumbersFurtherCopiesAndNeverOverwritesOne) {
    // One start-up on the given bytes: the file is replaced, the game relaunched, and registering
    // the wallet makes the store read it and keep a copy.
    const auto startOn = [this](std::string_view bytes) {
        WriteGroup("Currency", bytes);
        LaunchEmpty();
        Wallet wallet;
        const LogCapture log;
        Register(wallet);
    };
    startOn("first");
    // Saving never opened, so the same bytes are still there and already kept.
    startOn("first");
    startOn("second");
    startOn("third");
    // Four starts leave three copies, because the repeated "first" matches one already kept.
    // Numbering begins at 2.
    EXPECT_THAT(LocalFiles(), ElementsAre("Currency.json", "Currency.json.corrupt", "Currency.json.corrupt.2",
                                          "Currency.json.corrupt.3"));
    EXPECT_EQ(Data.Read("local/Currency.json.corrupt"), "first");
    EXPECT_EQ(Data.Read("local/Currency.json.corrupt.2"), "second");
    EXPECT_EQ(Data.Read("local/Currency.json.corrupt.3"), "third");
}

TEST_F(SaveStore, AFileThatCannotBeCopiedIsNotOverwritten) {
    // Bigger than the file size limit, while the text that would replace it is smaller.
    const std::string bytes = "corrupt" + std::string(4000, '!');
    // The 4007 bytes cannot be copied under a limit of 1000, but a fresh Currency.json would fit.
    // The old file therefore survives only if the store itself declines to write.
    WriteGroup("Currency", bytes);
    LaunchEmpty();
    Wallet wallet;
    // Saving is open, so the failures below cannot come from a store that is still closed.
    Store().AllowSaving();
    {
        const LogCapture log;
        const FileSizeLimit fullDisk(1000);
        Register(wallet);
        EXPECT_FALSE(Save());
        EXPECT_FALSE(Store().SaveAllImmediate());
        EXPECT_THAT(log.Errors, testing::Contains(HasSubstr("Currency.json can be neither read nor copied")));
        EXPECT_THAT(log.Errors, testing::Contains(HasSubstr("Error saving data:\n ")));
    }
    EXPECT_EQ(Text("Currency"), bytes);
    // The failed attempt must not leave a partial copy behind either.
    EXPECT_THAT(LocalFiles(), ElementsAre("Currency.json"));

    // Once there is room, the copy comes first.
    {
        // The limit ended with the scope above, and the same running store tries again without a
        // relaunch.
        const LogCapture log;
        ASSERT_TRUE(Save());
    }
    EXPECT_EQ(Data.Read("local/Currency.json.corrupt"), bytes);
    EXPECT_THAT(Text("Currency"), HasSubstr(R"("Gold":-1)"));
}

TEST_F(SaveStore, WritesOnlyChangedGroupsUntilAResetRewritesTheResettableOnes) {
    ResettableKeeper coins("CGroup", "Coins", "Core", "1");
    Keeper tutorial("Tutorial", "TutorialManager", "TutorialCore", "2");
    Register(coins);
    Register(tutorial);
    Store().AllowSaving();
    ASSERT_TRUE(Save());
    // A write puts a new file in place, so an unchanged inode shows that the group was skipped,
    // which its text alone could not.
    const ino_t coinsFile = Inode("CGroup");
    const ino_t tutorialFile = Inode("Tutorial");
    ASSERT_TRUE(Save());
    Store().SaveAllImmediate();
    EXPECT_EQ(Inode("CGroup"), coinsFile);
    EXPECT_EQ(Inode("Tutorial"), tutorialFile);

    // Of the two entities only coins is an IResettableEntity, so the tutorial's file has to stay
    // the same one.
    Store().ResetProgress();
    ASSERT_TRUE(Save());
    EXPECT_NE(Inode("CGroup"), coinsFile);
    EXPECT_EQ(Inode("Tutorial"), tutorialFile);
}

TEST_F(SaveStore, NothingIsWrittenBeforeSavingOpens) {
    Keeper coins("CGroup", "Coins", "Core", "1");
    Register(coins);
    EXPECT_FALSE(Save());
    EXPECT_FALSE(Store().SaveAllImmediate());
    // Losing focus, pausing and ending the game flush once saving is open; here they must leave
    // the folder empty.
    Engine::Current().SetFocused(false);
    Engine::Current().SetPaused(true);
    LaunchEmpty();
    EXPECT_THAT(LocalFiles(), ElementsAre());
}

TEST_F(SaveStore, LosingFocusPausingAndQuittingFlushAtOnce) {
    Keeper coins("CGroup", "Coins", "Core", "1");
    Register(coins);
    Store().AllowSaving();
    // Raises the payload by one before each action, 1 to 2 to 3 to 4, so there is something new to
    // write. The file is read right after the action with no frame stepped, so the write must
    // finish inside the call.
    const auto flushes = [&](auto&& action) {
        coins.Payload = std::to_string(std::stoi(coins.Payload) + 1);
        action();
        return Text("CGroup") == R"({"Coins:0":{"Core":)" + coins.Payload + "}}";
    };
    EXPECT_TRUE(flushes([] { Engine::Current().SetFocused(false); }));
    EXPECT_TRUE(flushes([] { Engine::Current().SetPaused(true); }));
    EXPECT_TRUE(flushes([this] { Quit(); }));
}

// In lockstep and with the disk running free.
class SaveOrder : public SaveTest, public testing::WithParamInterface<bool> {
protected:
    SaveOrder() {
        // Set ahead of LaunchEmpty, so that the game under test starts in the mode of the
        // parameter.
        Options.Core.Lockstep = GetParam();
        LaunchEmpty();
    }
};

TEST_P(SaveOrder, ASaveAskedForDuringAnotherRunsOnceItEnds) {
    Keeper coins("CGroup", "Coins", "Core", "1");
    Register(coins);
    Store().AllowSaving();
    Task<bool> first = Store().SaveAll();
    ASSERT_FALSE(first.IsDone());
    // The second save is asked for at 2 but runs only after the first ends, by which time the
    // payload is 3. It must capture the state when it starts, not when it was requested.
    coins.Payload = "2";
    Task<bool> second = Store().SaveAll();
    coins.Payload = "3";
    // Dropped, and yet its state reaches the disk.
    Store().SaveAll().Cancel();
    EXPECT_TRUE(Finish(std::move(second)));
    // Only the second task was waited for, so this shows that the two ran in order.
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(Text("CGroup"), R"({"Coins:0":{"Core":3}})");
}

TEST_P(SaveOrder, AnOlderWriteNeverLandsAfterANewerFlush) {
    Keeper coins("CGroup", "Coins", "Core", "1");
    Register(coins);
    Store().AllowSaving();
    // Holds the disk, so that the asynchronous write is still queued when the flush comes.
    Task<> busyDisk = Engine::Current().Disk().Run([] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    Task<bool> older = Store().SaveAll();
    coins.Payload = "2";
    // Writes 2 while the older save is still waiting behind the busy disk. If that save then wrote
    // its own text, the file would fall back to 1; its task must still end in success.
    EXPECT_TRUE(Store().SaveAllImmediate());
    EXPECT_TRUE(Finish(std::move(older)));
    EXPECT_EQ(Text("CGroup"), R"({"Coins:0":{"Core":2}})");
    // The cache knows what landed: nothing changed since, so nothing is written.
    const ino_t written = Inode("CGroup");
    ASSERT_TRUE(Save());
    EXPECT_EQ(Inode("CGroup"), written);
}

INSTANTIATE_TEST_SUITE_P(Disk, SaveOrder, testing::Bool(),
                         [](const auto& info) { return info.param ? "Lockstep" : "Free"; });

TEST_F(SaveStore, InLockstepASaveTakesTheSameFramesHoweverSlowTheDisk) {
    Keeper coins("CGroup", "Coins", "Core", "1");
    Register(coins);
    Store().AllowSaving();
    // Counts the frames a save takes while the disk is held up for the given time. The payload
    // grows on each call, 11 and then 111, because an unchanged group would not be written at all.
    const auto framesToSave = [&](std::chrono::milliseconds diskDelay) {
        coins.Payload += "1";
        Task<> busyDisk = Engine::Current().Disk().Run([diskDelay] { std::this_thread::sleep_for(diskDelay); });
        Task<bool> save = Store().SaveAll();
        int frames = 0;
        for (; !save.IsDone(); ++frames)
            Step();
        return frames;
    };
    const int quick = framesToSave(std::chrono::milliseconds(0));
    // Without this, two saves that took no frames would also count as equal.
    EXPECT_GT(quick, 0);
    EXPECT_EQ(framesToSave(std::chrono::milliseconds(50)), quick);
}

} // namespace
} // namespace velmora
