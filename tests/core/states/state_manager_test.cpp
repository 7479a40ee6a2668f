/*
 * Checks the order and the bookkeeping of StateManager: which state is current, when Enter, Exit
 * and the announcement happen, and which states count as part of the game. States that write into
 * a shared diary make the order of calls visible, while the real game states are used for the
 * questions about types. Everything happens within the call that changes the state, so no test
 * here needs an update.
 */
#include "core/states/game_states.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using StateManagerTest = GameTest;

// Writes what happens to it into a shared diary.
class DiaryState : public IVelmState {
public:
    DiaryState(std::string name, std::vector<std::string>& diary) : _name(std::move(name)), _diary(diary) {}

    void Enter() override { _diary.push_back(_name + ".Enter"); }
    void Exit() override { _diary.push_back(_name + ".Exit"); }

private:
    std::string _name;
    std::vector<std::string>& _diary;
};

TEST_F(StateManagerTest, StartsInTheMenuWithoutAnnouncingIt) {
    StateManager& states = StateManager::Instance();
    // Before Initialize there is no current state, and the queries have to cope with that: false
    // for both questions and an empty name.
    EXPECT_FALSE(states.GetCurrentState());
    EXPECT_FALSE(states.IsCurrentState<MenuState>());
    EXPECT_FALSE(states.IsCurrentStateGameBased());
    EXPECT_EQ(states.GetCurrentStateName(), "");
    int announced = 0;
    // Subscribed before Initialize, so that an announcement of the first state would be counted.
    const Subscription listening = states.OnStateChanged.Subscribe([&announced] { ++announced; });
    states.Initialize();
    EXPECT_TRUE(states.IsCurrentState<MenuState>());
    EXPECT_EQ(states.GetCurrentStateName(), "MenuState");
    EXPECT_EQ(announced, 0);
}

TEST_F(StateManagerTest, ExitsTheOldStateThenEntersTheNewOneThenAnnouncesIt) {
    StateManager& states = StateManager::Instance();
    std::vector<std::string> diary;
    const Subscription listening = states.OnStateChanged.Subscribe([&](IVelmState& state) {
        // Compares addresses to prove that the new state is already the current one when listeners
        // hear of it; a listener may therefore ask the manager and needn't rely on the argument.
        diary.push_back(states.GetCurrentState().get() == &state ? "Announced as current" : "Announced, not current");
    });
    // There is no earlier state, so the diary starts with an Enter and has no Exit before it.
    states.ChangeState(std::make_shared<DiaryState>("First", diary));
    // Another object of the same type is a change all the same.
    states.ChangeState(std::make_shared<DiaryState>("Second", diary));
    EXPECT_THAT(diary, testing::ElementsAre("First.Enter", "Announced as current", "First.Exit", "Second.Enter",
                                            "Announced as current"));
}

TEST_F(StateManagerTest, ReentersAKeptStateObject) {
    StateManager& states = StateManager::Instance();
    std::vector<std::string> diary;
    const auto kept = std::make_shared<DiaryState>("Kept", diary);
    states.ChangeState(kept);
    states.ChangeState(std::make_shared<DiaryState>("Story", diary));
    // The manager runs Enter again on the very same object, so a state that is kept has to be able
    // to start afresh after its Exit.
    states.ChangeState(kept);
    EXPECT_THAT(diary, testing::ElementsAre("Kept.Enter", "Kept.Exit", "Story.Enter", "Story.Exit", "Kept.Enter"));
    EXPECT_EQ(states.GetCurrentState(), kept);
}

TEST_F(StateManagerTest, OnlyTheMainGameTheMuckoMachineAndTheWorkshopAreGameBased) {
    struct Case {
        std::string_view name;
        std::function<void(StateManager&)> enter;
        bool gameBased;
    };
    const Case cases[] = {
        {"Menu", [](StateManager& s) { s.ChangeState<MenuState>(); }, false},
        {"GameMain", [](StateManager& s) { s.ChangeState<GameMainState>(); }, true},
        {"Tutorial", [](StateManager& s) { s.ChangeState<TutorialState>(); }, false},
        {"Story", [](StateManager& s) { s.ChangeState<StoryState>(); }, false},
        {"MuckoMachine", [](StateManager& s) { s.ChangeState<MuckoMachineState>(); }, true},
        {"Workshop", [](StateManager& s) { s.ChangeState<WorkshopState>(); }, true},
        {"Reboot", [](StateManager& s) { s.ChangeState<RebootState>(); }, false},
        {"EndGameMachine", [](StateManager& s) { s.ChangeState<EndGameMachineState>(); }, false},
        {"GoodEnding", [](StateManager& s) { s.ChangeState<GoodEndingState>(); }, false},
        {"BadEnding", [](StateManager& s) { s.ChangeState<BadEndingState>(); }, false},
        {"Credits", [](StateManager& s) { s.ChangeState<CreditsState>(); }, false},
        {"DataReset", [](StateManager& s) { s.ChangeState<DataResetState>(); }, false},
    };
    StateManager& states = StateManager::Instance();
    for (const Case& c : cases) {
        // Each state is entered straight from the one before it, and the answer must be right at
        // once, without an update.
        c.enter(states);
        EXPECT_EQ(states.IsCurrentStateGameBased(), c.gameBased) << c.name;
    }
}

TEST_F(StateManagerTest, LeavesTheEndGameMachineOnlyFromIt) {
    StateManager& states = StateManager::Instance();
    states.ChangeState<StoryState>();
    int announced = 0;
    const Subscription listening = states.OnStateChanged.Subscribe([&announced] { ++announced; });
    // The story is current, so this does nothing: no change of state and no announcement.
    states.ExitEndGameMachine();
    EXPECT_TRUE(states.IsCurrentState<StoryState>());
    EXPECT_EQ(announced, 0);

    states.EnterEndGameMachine();
    EXPECT_TRUE(states.IsCurrentState<EndGameMachineState>());
    states.ExitEndGameMachine();
    // Leaving leads to the main game and not back to the story, from which the machine was
    // entered.
    EXPECT_TRUE(states.IsCurrentState<GameMainState>());
    // One announcement for entering the machine and one for leaving it; the ignored call above
    // added none.
    EXPECT_EQ(announced, 2);
}

} // namespace
} // namespace velmora
