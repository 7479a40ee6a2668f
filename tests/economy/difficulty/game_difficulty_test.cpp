/*
 * Checks the difficulty mode from three sides: who is told of a change, how the mode is saved and
 * restored, and what multipliers each mode stands for. Listener objects write into one shared
 * diary, so a single comparison covers both who was called and in what order. The last test goes
 * through the full reset by way of its dialog and also looks at ItemsManager, because the reset
 * has to return both managers to the state of a new game.
 */
#include "core/dialogs/modal_window.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "engine/ui/controls.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using enum GameDifficultyType;

// Writes what it hears into a diary that several listeners share.
class Listener : public Owner, public IGameDifficultyListener {
public:
    // The diary is held by reference, so it has to be declared before the listeners and outlive
    // them.
    Listener(std::string name, std::vector<std::string>& diary) : _name(std::move(name)), _diary(diary) {}

    void OnDifficultyChanged(GameDifficultyType newDifficulty) override {
        _diary.push_back(_name + " " + std::string(EnumName(newDifficulty)));
    }

private:
    std::string _name;
    std::vector<std::string>& _diary;
};

using Difficulty = GameTest;

TEST_F(Difficulty, AChangeIsToldOnceToEachListenerInOrderAndSurvivesARestart) {
    Launch();
    GameDifficultyManager& difficulty = GameDifficultyManager::Instance();
    EXPECT_EQ(difficulty.CurrentDifficulty(), Normal);
    EXPECT_TRUE(difficulty.IsFirstTimePlaying());

    std::vector<std::string> diary;
    Listener first("first", diary);
    Listener second("second", diary);
    // Held by pointer so that it can be destroyed while still registered. It never unregisters,
    // and the changes below must pass it over without a call.
    auto gone = std::make_unique<Listener>("gone", diary);
    difficulty.RegisterListener(first);
    difficulty.RegisterListener(*gone);
    difficulty.RegisterListener(second);
    // A second registration of the same listener adds no second call and does not move it behind
    // the others.
    difficulty.RegisterListener(first);
    gone.reset();

    // Normal is already the mode, so setting it again is no change and nobody is told.
    difficulty.SetDifficulty(Normal);
    EXPECT_THAT(diary, testing::IsEmpty());
    difficulty.SetDifficulty(ClickAddicted);
    // Unregistering between the two changes leaves second with the first change only, which is why
    // the diary ends with first alone.
    difficulty.UnregisterListener(second);
    difficulty.SetDifficulty(DopamineAddicted);
    EXPECT_THAT(diary, ElementsAre("first ClickAddicted", "second ClickAddicted", "first DopamineAddicted"));

    difficulty.SetGameModePreferenceSetForFirstTime(true);
    EXPECT_FALSE(difficulty.IsFirstTimePlaying());
    // The file is not expected to be there at once, so the game runs until it holds the new mode.
    // DopamineAddicted is stored as 0 and ClickAddicted as 2.
    ASSERT_TRUE(RunUntil(
        [this] { return Data.Read("local/Difficulty.json").find("\"GameDifficulty\":0") != std::string::npos; }));
    EXPECT_THAT(Data.Read("local/Difficulty.json"), HasSubstr("\"IsPreferenceSet\":true"));

    Launch();
    EXPECT_EQ(GameDifficultyManager::Instance().CurrentDifficulty(), DopamineAddicted);
    EXPECT_FALSE(GameDifficultyManager::Instance().IsFirstTimePlaying());
}

TEST_F(Difficulty, ARestoreTellsNoOneAndAnUnreadablePayloadStartsFromTheDefault) {
    const LogCapture log;
    GameDifficultyManager& difficulty = GameDifficultyManager::Instance();
    std::vector<std::string> diary;
    Listener listener("listener", diary);
    difficulty.RegisterListener(listener);

    difficulty.RestoreStateFromJson(R"({"GameDifficulty":2,"IsPreferenceSet":true})");
    EXPECT_EQ(difficulty.CurrentDifficulty(), ClickAddicted);
    EXPECT_FALSE(difficulty.IsFirstTimePlaying());
    EXPECT_EQ(difficulty.CapturePayload(), R"({"GameDifficulty":2,"IsPreferenceSet":true})");

    for (const std::string_view payload : {"", "  ", "null", "{\"GameDifficulty\":", "[1,2]"}) {
        // Each round first restores a mode other than Normal with the preference set. Otherwise
        // Normal could just be left over from the round before and the test would prove nothing
        // about the bad payload.
        difficulty.RestoreStateFromJson(R"({"GameDifficulty":0,"IsPreferenceSet":true})");
        // Both null and [1,2] are well-formed JSON but no object, and they are treated like the
        // cut-off text: the mode and the preference both go back to the default.
        difficulty.RestoreStateFromJson(payload);
        EXPECT_EQ(difficulty.CurrentDifficulty(), Normal) << payload;
        EXPECT_TRUE(difficulty.IsFirstTimePlaying()) << payload;
    }
    // Eleven restores have gone by, several of them with a different mode, and the registered
    // listener heard none.
    EXPECT_THAT(diary, testing::IsEmpty());
}

TEST_F(Difficulty, DopamineIsGenerousAndQuickAndClickAddictedStingyAndSlow) {
    const GameDifficultyManager& difficulty = GameDifficultyManager::Instance();
    const GameDifficultyGroupData dopamine = difficulty.GetGameDifficultyGroupData(DopamineAddicted);
    const GameDifficultyGroupData normal = difficulty.GetGameDifficultyGroupData(Normal);
    const GameDifficultyGroupData click = difficulty.GetGameDifficultyGroupData(ClickAddicted);
    // Normal equals a group built from defaults alone, so the other two modes can be read as
    // departures from it.
    EXPECT_EQ(normal, GameDifficultyGroupData{});
    EXPECT_EQ(difficulty.GetCurrentDifficultyGroupData(), normal);

    // Payouts may be equal between two modes, but prices, gambler energy and spin time must differ
    // strictly. Energy is compared the other way round from prices, as more of it is the easier
    // side.
    const auto easier = [](const GameDifficultyGroupData& easy, const GameDifficultyGroupData& hard) {
        return easy.NormalPayoutMultiplier >= hard.NormalPayoutMultiplier &&
               easy.JackpotPayoutMultiplier >= hard.JackpotPayoutMultiplier &&
               easy.PoopPayoutMultiplier >= hard.PoopPayoutMultiplier &&
               easy.ItemPriceMultiplier < hard.ItemPriceMultiplier &&
               easy.UpgradePriceMultiplier < hard.UpgradePriceMultiplier &&
               easy.RebootPriceMultiplier < hard.RebootPriceMultiplier &&
               easy.GamblerEnergyMultiplier > hard.GamblerEnergyMultiplier &&
               easy.ReelSpinDurationMultiplier < hard.ReelSpinDurationMultiplier;
    };
    EXPECT_TRUE(easier(dopamine, normal));
    EXPECT_TRUE(easier(normal, click));
    // The helper lets payouts tie, so at least the normal payout of the easiest mode is checked to
    // be really higher.
    EXPECT_GT(dopamine.NormalPayoutMultiplier, normal.NormalPayoutMultiplier);
}

TEST_F(Difficulty, AModeWithoutAGroupPlaysAtOneAndSaysSoEachTime) {
    const LogCapture log;
    const GameDifficultyManager& difficulty = GameDifficultyManager::Instance();
    // A value outside the named modes, as a cast can produce. The lookup answers with the default
    // group and not with an error, and logs once per call, so two calls give two entries.
    const auto unknown = static_cast<GameDifficultyType>(7);
    EXPECT_EQ(difficulty.GetGameDifficultyGroupData(unknown), GameDifficultyGroupData{});
    EXPECT_EQ(difficulty.GetGameDifficultyGroupData(unknown), GameDifficultyGroupData{});
    EXPECT_EQ(log.Count("GameDifficultyGroupData for difficulty"), 2);
}

TEST(DifficultyData, AMultiplierOfZeroOrBelowIsNamed) {
    for (const std::string_view text : {R"({"ItemPriceMultiplier": 0})", R"({"ItemPriceMultiplier": -1.5})"}) {
        try {
            DataNode::Parse(text, "data/economy/difficulty.json", DataDialect::Content).As<GameDifficultyGroupData>();
            ADD_FAILURE() << text;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr("ItemPriceMultiplier")) << text;
        }
    }
    // Values below 1 are allowed as long as they are above 0: 0.5 halves and 3 triples.
    EXPECT_NO_THROW(
        DataNode::Parse(R"({"ItemPriceMultiplier": 0.5, "JackpotPayoutMultiplier": 3})", "x.json", DataDialect::Content)
            .As<GameDifficultyGroupData>());
}

// The full reset, through its dialog as the player confirms it.
TEST_F(Difficulty, AFullResetAsksForTheModeAgainAndPutsTheItemsBackAsANewGameHasThem) {
    Launch();
    // Everything set from here on differs from a new game: the mode, the preference, the unlocked
    // item 8, a discount and a stack. A part that the reset forgot would therefore show in the
    // checks at the end.
    GameDifficultyManager::Instance().SetDifficulty(ClickAddicted);
    GameDifficultyManager::Instance().SetGameModePreferenceSetForFirstTime(true);
    ItemsManager& items = ItemsManager::Instance();
    items.UnlockItemByID(8);
    items.SetItemDiscount(1, 30);
    items.IncrementStackSizeForItem(4, 3);
    std::vector<std::string> diary;
    Listener listener("listener", diary);
    // Registered after the mode was set, so the diary holds only what the reset itself announces.
    GameDifficultyManager::Instance().RegisterListener(listener);

    DataResetManager::Instance().ShowWarning();
    // The scene can hold several modal windows, closed ones among them, so the open one is looked
    // for.
    ModalWindow* window = nullptr;
    for (ModalWindow* each : Scene::Current().Root().GetAllInChildren<ModalWindow>())
        if (each->IsOpen())
            window = each;
    // An ASSERT and not an EXPECT, because the next line follows the pointer.
    ASSERT_NE(window, nullptr);
    window->ConfirmButton().Submit();
    // The loading panel stands for the reset in progress; the checks wait until it is gone, and
    // the test gives up if it stays past the limit.
    ASSERT_TRUE(RunUntil([] { return !DataResetManager::Instance().LoadingPanel(); }, 10.f));

    EXPECT_TRUE(GameDifficultyManager::Instance().IsFirstTimePlaying());
    EXPECT_EQ(GameDifficultyManager::Instance().CurrentDifficulty(), Normal);
    // Unlike a restore, the reset tells the listeners, and just once, although the mode had to go
    // from ClickAddicted to Normal.
    EXPECT_THAT(diary, ElementsAre("listener Normal"));
    // Asked for again instead of using items, so that the checks do not depend on the manager
    // having outlived the reset.
    ItemsManager& after = ItemsManager::Instance();
    EXPECT_FALSE(after.IsItemVisible(8));
    EXPECT_EQ(after.GetDiscountPercentageForItem(1), 0);
    EXPECT_EQ(after.GetCurrentStackSizeForItem(4), 0);
}

} // namespace
} // namespace velmora
