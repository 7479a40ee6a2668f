/*
 * Checks the save files of the whole game against a table of every entity it saves. The table
 * serves three ways: to judge what the game writes, to build broken files for each group, and to
 * make sure that each group has words for the notice about unreadable files. The tests start and
 * quit the real game around files placed in the local folder, then compare the folder, the kept
 * copies and the dialog with what was put there.
 */
#include "app/game_scene_processor.hpp"
#include "core/dialogs/modal_window.hpp"
#include "core/save/save_fixture.hpp"
#include "core/save/unreadable_save_notice.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/strings/string_tables.hpp"
#include "engine/ui/controls.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;
using GameSaves = SaveTest;

// Says where a payload lies: in the file named by Group, under the StableId with ":0" added, then
// under PayloadKey. The wallet is in Currency.json as {"CurrencyManager:0":{"CurrencyCore":...}}.
// Several rows may share a group, and so a file.
struct SavedEntity {
    std::string_view Group;
    std::string_view StableId;
    std::string_view PayloadKey;
};

// Every entity that the game saves; the files are read by players' copies of every earlier version.
constexpr SavedEntity kSavedEntities[] = {
    {"VideoSettings", "VideoSettings", "CoreVideoSettings"},
    {"Settings", "SoundManagerData", "SoundPreferences"},
    {"Settings", "Localization", "LocalizationCoreData"},
    {"Settings", "GraphicsManager", "GraphicsCore"},
    {"TileSystem", "TileManager", "TilePreferences"},
    {"RTMData", "RTM", "RTM"},
    {"CGroup", "Coins", "Core"},
    {"Currency", "CurrencyManager", "CurrencyCore"},
    {"MachinesData", "SlotMachinesManager", "MachinesCore"},
    {"StatsManager", "StatsManager", "StatsCore"},
    {"Difficulty", "GameDifficultyManager", "CoreDifficultyData"},
    {"UpgradeProgress", "UpgradesManager", "Core"},
    {"HelperData", "RoombaManager", "RoombaHelpers"},
    {"HelperData", "HelperManager", "Core"},
    {"Controller", "CursorBehavior", "ControllerData"},
    {"MkData", "MuckoMachineManager", "MkData"},
    {"UpgradeProgress", "PoopShopManager", "PoopShop"},
    {"PrestigeData", "PrestigeManager", "Core"},
    {"Achievements", "AchievementsManager", "AchievementsManager"},
    {"Tutorial", "TutorialManager", "TutorialCore"},
    {"StoryManager", "StoryManager", "StoryCore"},
    {"CommunityVote", "CommunityVoteManager", "VoteData"},
};

// All three parts must match in the same row. In the group Settings, "Localization:0" with
// "SoundPreferences" is refused, though each of them occurs there.
bool IsDescribed(std::string_view group, std::string_view entry, std::string_view payloadKey) {
    return std::ranges::any_of(kSavedEntities, [&](const SavedEntity& entity) {
        return entity.Group == group && std::string(entity.StableId) + ":0" == entry && entity.PayloadKey == payloadKey;
    });
}

TEST_F(GameSaves, TheGameWritesOnlyTheDescribedFilesAndEntries) {
    Launch();
    Quit();
    const std::vector<std::string> files = LocalFiles();
    // Without this check an empty folder would pass the loop below with nothing examined.
    EXPECT_FALSE(files.empty());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(file.ends_with(".json"));
        // Takes off the five characters of ".json", which the assertion above has made sure are
        // there.
        const std::string group = file.substr(0, file.size() - 5);
        const std::string text = Text(group);
        // Saves are written compactly, on one line and without tabs.
        EXPECT_EQ(text.find_first_of("\r\n\t"), text.npos);
        for (const auto& [entry, payloads] : DataNode::Parse(text).Members())
            for (const auto& [payloadKey, payload] : payloads.Members())
                EXPECT_TRUE(IsDescribed(group, entry, payloadKey)) << entry << " " << payloadKey;
    }
}

TEST_F(GameSaves, BrokenFilesNeverStopStartUp) {
    using Entities = std::vector<SavedEntity>;
    // Builds a file with the same payload for each entity of a group. A comma goes in front of
    // every entry but the first, when the text is still the lone brace. The payload is inserted as
    // it is, so it may itself be broken JSON.
    const auto eachEntry = [](const Entities& entities, std::string_view payload) {
        std::string text = "{";
        for (const SavedEntity& entity : entities)
            text += fmt::format(R"({}"{}:0":{{"{}":{}}})", text.size() > 1 ? "," : "", entity.StableId,
                                entity.PayloadKey, payload);
        return text + "}";
    };
    // Each shape breaks a different stage, from parsing to reading the payload's type. The
    // truncated one is cut at 30 characters, which for VideoSettings leaves
    // {"VideoSettings:0":{"CoreVideo. A shorter file such as RTMData is not cut, but is broken all
    // the same, because the string in its payload is not closed. The binary one gives its length
    // because it starts with a zero byte, where a plain C string would end.
    const std::pair<const char*, std::function<std::string(const Entities&)>> shapes[] = {
        {"empty", [](const Entities&) { return ""; }},
        {"truncated", [&](const Entities& entities) { return eachEntry(entities, R"({"Va)").substr(0, 30); }},
        {"wrongly typed", [&](const Entities& entities) { return eachEntry(entities, "[true,{}]"); }},
        {"not an object", [](const Entities&) { return R"("Velmora")"; }},
        {"deeply nested", [](const Entities&) { return std::string(200000, '[') + std::string(200000, ']'); }},
        {"deeply nested payload",
         [&](const Entities& entities) {
             // The outer entries are sound here, so the depth is met inside a payload and not at
             // the top of the file.
             return eachEntry(entities, std::string(1'000'000, '[') + std::string(1'000'000, ']'));
         }},
        {"binary", [](const Entities&) { return std::string("\0\xff\xfe{\"\x80", 7); }},
    };
    // Gathers the rows by file, since entities of one group must be written together: Settings
    // holds three.
    std::map<std::string, Entities> groups;
    for (const SavedEntity& entity : kSavedEntities)
        groups[std::string(entity.Group)].push_back(entity);

    for (const auto& [name, shape] : shapes) {
        SCOPED_TRACE(name);
        // The game is ended before its folder is cleared, so that a save on quitting cannot put
        // files of the last shape among the new ones.
        Quit();
        std::filesystem::remove_all(Local());
        std::map<std::string, std::string> written;
        for (const auto& [group, entities] : groups)
            WriteGroup(group, written[group] = shape(entities));
        {
            const LogCapture log;
            Launch();
            EXPECT_EQ(GameSceneProcessor::CurrentStatus(), GameSceneProcessor::Status::Ready);
            Quit();
        }
        // A file that the game replaced holds whole JSON, and its old bytes are kept unless there were none.
        for (const auto& [group, text] : written) {
            // A file left exactly as it was needs no kept copy, so only changed ones are examined.
            const std::string now = Text(group);
            if (now == text)
                continue;
            SCOPED_TRACE(group);
            EXPECT_TRUE(DataNode::Parse(now).IsObject());
            // The empty shape holds nothing worth keeping, so no copy is asked for.
            if (!IsBlank(text)) {
                EXPECT_EQ(Data.Read("local/" + group + ".json.corrupt"), text);
            }
        }
    }
}

// Without being told, a player would see a wallet at 0 and take it for a game that lost their chips.
TEST_F(GameSaves, AnUnreadableFileIsToldOnceOnTheFloorWithItsPartOfTheCasinoAndWhereItIsKept) {
    // A group added to the table without a text of its own for the notice fails here.
    for (const SavedEntity& entity : kSavedEntities)
        EXPECT_TRUE(StringTables::Current().Contains(std::string(UnreadableSaveNotice::kPartKeyPrefix) +
                                                     std::string(entity.Group)))
            << entity.Group;

    // Two kinds of damage: JSON that breaks off in the middle, and bytes that were not JSON at
    // all. Both must end up in the same dialog.
    WriteGroup("Currency", "{\"CurrencyManager:0\":{\"CurrencyCore\":{\"CoinData\":[{\"key\":0,");
    WriteGroup("MkData", "\x89PNG garbage");
    const LogCapture log;
    LaunchOnTheFloor();
    ModalWindow* dialog = UnreadableSaveNotice::Instance().Dialog();
    ASSERT_NE(dialog, nullptr);
    // Only labels that are active count, so a text hidden in the dialog cannot satisfy the checks.
    std::string shown;
    for (const ui::Label* label : dialog->Object().GetAllInChildren<ui::Label>())
        if (label->IsActiveAndEnabled())
            shown += label->Text() + "\n";
    // The folder may break after each separator.
    for (std::size_t at; (at = shown.find("\u200b")) != shown.npos;)
        shown.erase(at, 3);
    // The zero-width spaces, three bytes each in UTF-8, are out of the text by now; with them the
    // path would not match.
    EXPECT_THAT(shown, HasSubstr(Local().string()));
    for (const std::string_view part : {"Currency", "MkData"})
        EXPECT_THAT(shown, HasSubstr(Localize(std::string(UnreadableSaveNotice::kPartKeyPrefix) + std::string(part))))
            << part;
    EXPECT_THAT(shown, HasSubstr("(Currency.json.corrupt)"));
    EXPECT_THAT(shown, HasSubstr("(MkData.json.corrupt)"));
    // The first 20 characters, up to the quote that closes the entry's name, are enough to know
    // the old file by.
    EXPECT_EQ(Data.Read("local/Currency.json.corrupt").substr(0, 20), R"({"CurrencyManager:0")");
    // A notice has one answer.
    EXPECT_FALSE(dialog->CancelButton().Object().IsActiveInHierarchy());
    EXPECT_TRUE(log.Errors.empty());

    dialog->Confirm();
    Run(1.f);
    // Leaves the floor and comes back, since arriving there is what could open the notice again.
    StateManager::Instance().ChangeState<MenuState>();
    EnterFloor();
    Run(0.5f);
    EXPECT_EQ(UnreadableSaveNotice::Instance().Dialog(), nullptr) << "told a second time";

    // Past a few, the rest are counted, so that the dialog stays on a small screen.
    std::vector<UnreadableSaveFile> many;
    // One entry for each of the 22 rows, so a group with several rows appears several times in the
    // list.
    for (const SavedEntity& entity : kSavedEntities)
        many.push_back({std::string(entity.Group), Local() / (std::string(entity.Group) + ".json.corrupt")});
    const std::string message = UnreadableSaveNotice::Message(many);
    EXPECT_THAT(message, HasSubstr("(Settings.json.corrupt)"));
    EXPECT_THAT(message, testing::Not(HasSubstr("(TileSystem.json.corrupt)")));
    // The line with the count takes one of the places, so one part fewer than the limit is named.
    // The rest, 22 less that number, must be the count shown.
    const std::size_t named = UnreadableSaveNotice::kMostPartsNamed - 1;
    EXPECT_THAT(message, HasSubstr(Entry("Dialog.Unreadable.More").With("count", many.size() - named).Text()));

    // The files were saved whole on quitting: nothing is unreadable, and nothing is told.
    LaunchOnTheFloor();
    EXPECT_EQ(UnreadableSaveNotice::Instance().Dialog(), nullptr);
}

} // namespace
} // namespace velmora
