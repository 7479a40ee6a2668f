// Saved values that pick from one of the game's tables, each naming nothing in it, loaded from a save file into a
// whole game: each falls back to a choice the table has, with a warning, and the rest of its record is kept.
#include "characters/body/gambler_skin_data.hpp"
#include "characters/gamblers/gambler_character.hpp"
#include "characters/gamblers/gambler_manager.hpp"
#include "core/save/save_fixture.hpp"
#include "core/sound/sound_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/strings/string_tables.hpp"
#include "floor/ground/tile_manager.hpp"
#include "floor/tilemaps/runtime_tilemap_manager.hpp"
#include "hud/story/story_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"

namespace velmora {
namespace {

using SavedChoices = SaveTest;

// One broken save and what should come of it: group names the file and text is its whole content.
// The check runs inside the launched game.
struct BadChoice {
    std::string_view name;
    std::string_view group;
    // Owns its text, unlike the views beside it, because the skin case builds its JSON with
    // fmt::format and a view of that would dangle.
    std::string text;
    // Part of the expected log line. The space after a number keeps 9 from also matching 99.
    std::string_view warning;
    std::function<void()> check;
};

// True when exactly one gambler has spawned and its skin is in the wardrobe. An empty handle or a
// gambler without a body ID fails at once.
bool WearsASkinOfTheWardrobe() {
    const GamblerManager& gamblers = GamblerManager::Instance();
    int dressed = 0;
    for (const Handle<GamblerCharacter>& gambler : gamblers.SpawnedGamblers()) {
        if (!gambler || !gambler->BodyID())
            return false;
        const auto& wardrobe = gamblers.GamblerSkins();
        if (std::ranges::find(wardrobe, *gambler->BodyID(), &GamblerSkinData::SkinID) == wardrobe.end())
            return false;
        ++dressed;
    }
    // The count matters, because with no gamblers the loop would find nothing wrong. The skin case
    // saves a single stack with value 1, hence one.
    return dressed == 1;
}

TEST_F(SavedChoices, AChoiceThatTheTableLacksFallsBackWithAWarning) {
    const BadChoice cases[] = {
        {"a bet past the bet table", "MkData",
         R"({"MuckoMachineManager:0":{"MkData":{"SelectedBetType":9,"IsMachineUnlocked":true}}})",
         "The saved Mucko machine bet 9 ",
         [] {
             // Bet 9 falls back to the first option, while the unlocked flag from the same record
             // survives. The price shows that the fallback can really be looked up.
             MuckoMachineManager& machine = MuckoMachineManager::Instance();
             EXPECT_EQ(machine.CurrentData().SelectedBetType, MuckoMachineBetType::BetOption_1);
             EXPECT_TRUE(machine.CurrentData().IsMachineUnlocked);
             EXPECT_GT(machine.GetSpinPrice(), 0);
         }},
        {"a bet below it", "MkData", R"({"MuckoMachineManager:0":{"MkData":{"SelectedBetType":-1}}})",
         "The saved Mucko machine bet -1 ",
         [] {
             // The same fallback from the other side, where a check of the upper bound alone would
             // let -1 through.
             EXPECT_EQ(MuckoMachineManager::Instance().CurrentData().SelectedBetType, MuckoMachineBetType::BetOption_1);
         }},
        {"a difficulty", "Difficulty",
         R"({"GameDifficultyManager:0":{"CoreDifficultyData":{"GameDifficulty":7,"IsPreferenceSet":true}}})",
         "The saved difficulty 7 ",
         [] {
             const GameDifficultyManager& difficulty = GameDifficultyManager::Instance();
             EXPECT_EQ(difficulty.CurrentDifficulty(), GameDifficultyType::Normal);
             // Comes from IsPreferenceSet, which must outlive the bad difficulty beside it.
             EXPECT_FALSE(difficulty.IsFirstTimePlaying());
         }},
        {"a floor", "TileSystem", R"({"TileManager:0":{"TilePreferences":{"ActiveTileMap":"NoSuchFloor"}}})",
         R"(The saved floor "NoSuchFloor" )",
         [] {
             // Does not name the floor that is chosen, just requires that the table knows it, so
             // the default can change without breaking the test.
             const TileManager& tiles = TileManager::Instance();
             // Stops this check before the empty ID is dereferenced below.
             ASSERT_TRUE(tiles.GetActiveMapID());
             EXPECT_NE(tiles.GetMapReferenceById(*tiles.GetActiveMapID()), nullptr);
         }},
        {"a HUD style", "RTMData", R"({"RTM:0":{"RTM":{"CustomTilemaps":[],"ActiveSelectedStyle":7}}})",
         "The saved HUD style 7 ",
         [] { EXPECT_EQ(RuntimeTilemapManager::Instance().GetHudStyle(), HudStyle::Default); }},
        {"a gambler's skin", "HelperData",
         fmt::format(R"({{"HelperManager:0":{{"Core":{{"GamblerStacks":[{{"key":4,"value":1}}],)"
                     R"("Skins":[{{"key":4,"value":["NoSuchSkin"]}}],"UnlockedGamblerSkins":["{}"]}}}}}})",
                     GamblerSkins().StartingSkins.at(0)),
         R"(The saved gambler skin "NoSuchSkin" )", [] { EXPECT_TRUE(WearsASkinOfTheWardrobe()); }},
        {"a song", "Settings",
         R"({"SoundManagerData:0":{"SoundPreferences":{"ActiveMusicIndex":99,"ShuffleOn":false}}})",
         "The saved song 99 ",
         [] { EXPECT_EQ(SoundManager::Instance().CurrentSoundPreferences().ActiveMusicIndex, 0); }},
        {"a language", "Settings", R"({"Localization:0":{"LocalizationCoreData":{"LocaleCode":"xx-XX"}}})",
         "Locale not found: xx-XX", [] { EXPECT_EQ(StringTables::Current().Locale(), StringTables::kDefaultLocale); }},
        {"a story page", "StoryManager",
         R"({"StoryManager:0":{"StoryCore":{"StoryPanelStatus":[{"key":99,"value":true},{"key":1,"value":true}]}}})",
         "The saved story page 99 ",
         [] {
             // Page 99 is dropped rather than replaced, and page 1 from the same map stays, so one
             // entry is left.
             const auto& pages = StoryManager::Instance().ProgressData().StoryPanelStatus;
             ASSERT_EQ(pages.size(), 1u);
             EXPECT_EQ(pages.begin()->first, StoryPanelType::StoryPanel_1);
         }},
    };
    for (const BadChoice& bad : cases) {
        SCOPED_TRACE(bad.name);
        // Quitting can flush the previous case's state, so it comes before the folder is emptied
        // and the next file written.
        Quit();
        std::filesystem::remove_all(Local());
        WriteGroup(bad.group, bad.text);
        // Capturing starts before the launch, since the saved values are loaded, and warned about,
        // while the game starts.
        const LogCapture log;
        Launch();
        // A gambler dresses in the frames after it arrives.
        Run(1.f);
        bad.check();
        // Exactly one, so a warning that is repeated fails just like one that is missing.
        EXPECT_EQ(log.Count(bad.warning), 1);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(log.Errors.empty()) << log.Errors.front();
        // Only the one value was wrong: the file was read, and there is nothing to keep aside.
        EXPECT_FALSE(std::filesystem::exists(Local() / (std::string(bad.group) + ".json.corrupt")));
    }
}

} // namespace
} // namespace velmora
