/*
 * Drives the full data reset from the warning dialog to the return to the menu. Resettable
 * entities note their reset in a shared diary and carry a payload, so a test can check both the
 * order of the resets and what reached the disk. The fixture answers the dialog through its
 * buttons and then runs the game until the loading panel is gone. The tests cover a confirmed
 * reset, one entity that throws, and a cancelled warning.
 */
#include "characters/cursor/cursor_behavior.hpp"
#include "core/dialogs/modal_window.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/save_fixture.hpp"
#include "core/startup/loading_panel_processor.hpp"
#include "core/states/game_states.hpp"
#include "engine/ui/controls.hpp"
#include "menus/main_menu/main_menu_popup.hpp"

namespace velmora {
namespace {

// A saved manager whose reset writes its name into a diary and puts its payload back to the start.
class Resettable : public Keeper, public IResettableEntity {
public:
    // The Keeper base is built before the members, so it receives the name while it is still
    // whole, and only then is the name moved into _name. The group becomes "Reset" plus the name:
    // "Wallet" is saved in local/ResetWallet.json.
    Resettable(std::string name, int priority, std::vector<std::string>& diary)
        : Keeper("Reset" + name, name, "Core", R"({"fresh":true})"), _name(std::move(name)), _priority(priority),
          _diary(diary) {}

    void ResetEntity() override {
        _diary.push_back(_name);
        // The name is in the diary before the throw, so a failed attempt still shows there, while
        // the payload stays as it was.
        if (Throws)
            throw std::runtime_error("the floor is stuck");
        Payload = DefaultPayload;
    }
    int GetResetPriority() const override { return _priority; }

    bool Throws = false;

private:
    std::string _name;
    int _priority;
    std::vector<std::string>& _diary;
};

class DataResetTest : public GameTest {
protected:
    // Gives the first open window in the scene, or null when none is open. Closed windows can
    // still be in the tree, which is why being found is not enough.
    static ModalWindow* OpenWindow() {
        for (ModalWindow* window : Scene::Current().Root().GetAllInChildren<ModalWindow>())
            if (window->IsOpen())
                return window;
        return nullptr;
    }

    // Confirms in the dialog, as the player does.
    static void ConfirmReset() {
        // The warning must be open before the next line, which uses the window without checking
        // for null.
        DataResetManager::Instance().ShowWarning();
        OpenWindow()->ConfirmButton().Submit();
    }

    // Runs the game until the reset manager has no loading panel, for ten seconds at most, and
    // tells whether that happened.
    bool CurtainLifts() {
        return RunUntil([] { return !DataResetManager::Instance().LoadingPanel(); }, 10.f);
    }
};

TEST_F(DataResetTest, ResetsByPriorityThenByRegistrationSavesAndReturnsToTheMenuBehindTheCurtain) {
    Launch();
    std::vector<std::string> diary;
    Resettable machines("Machines", -50, diary);
    Resettable floor("Floor", 0, diary);
    Resettable wallet("Wallet", -150, diary);
    Resettable stats("Stats", 0, diary);
    Resettable items("Items", -100, diary);
    DataResetManager& reset = DataResetManager::Instance();
    LocalDataService& store = Service<LocalDataService>();
    // The order of this list differs from the expected one, so priorities have to do the sorting.
    // The payload is set after the insert has finished, so the played state is what the save below
    // writes.
    for (Resettable* entity : {&machines, &floor, &wallet, &stats, &items}) {
        Await(store.InsertEntity(*entity));
        entity->Payload = R"({"played":true})";
        reset.Register(*entity);
    }
    // A repeated registration must not give a second reset: the diary below holds "Wallet" once.
    reset.Register(wallet);
    ASSERT_TRUE(Await(store.SaveAll()));
    // Proves that the played state was on disk, so that finding the fresh one later can only come
    // from the reset being saved.
    ASSERT_THAT(Data.Read("local/ResetWallet.json"), testing::HasSubstr(R"("played":true)"));
    ASSERT_TRUE(dynamic_cast<MainMenuPopup*>(PopupManager::Instance().GetActivePopup()));

    ConfirmReset();
    // All in the frame of the confirmation.
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<DataResetState>());
    EXPECT_FALSE(PopupManager::Instance().GetActivePopup()) << "the menu stayed open over the reset";
    // Lower priorities go first: -150, -100, -50, then the two at 0, where Floor was registered
    // before Stats.
    EXPECT_THAT(diary, testing::ElementsAre("Wallet", "Items", "Machines", "Floor", "Stats"));
    EXPECT_TRUE(reset.LoadingPanel());

    // Stops at nine tenths of the delay, when the menu must not have come back yet.
    Run(DataResetManager::kMenuDelaySeconds * 0.9f);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<DataResetState>());
    ASSERT_TRUE(CurtainLifts());
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<MenuState>());
    EXPECT_TRUE(dynamic_cast<MainMenuPopup*>(PopupManager::Instance().GetActivePopup()));
    for (const Resettable* entity : {&machines, &floor, &wallet, &stats, &items})
        EXPECT_THAT(Data.Read("local/" + entity->Group + ".json"), testing::HasSubstr(R"("fresh":true)"))
            << entity->Group;
    // The game's input stays off on the menu, even though the reset is over.
    EXPECT_FALSE(InputManager::Instance().IsEnabled());
}

TEST_F(DataResetTest, AManagerThatCannotResetIsLoggedAndTheOthersStillAre) {
    LogCapture log;
    std::vector<std::string> diary;
    Resettable wallet("Wallet", -150, diary);
    Resettable stuck("Floor", 0, diary);
    Resettable stats("Stats", 0, diary);
    // The failing entity stands between two sound ones, so Stats in the diary shows that the walk
    // went on past the exception.
    stuck.Throws = true;
    for (Resettable* entity : {&wallet, &stuck, &stats})
        DataResetManager::Instance().Register(*entity);
    CursorBehavior::Instance().Initialize();

    ConfirmReset();
    EXPECT_THAT(diary, testing::ElementsAre("Wallet", "Floor", "Stats"));
    EXPECT_EQ(log.Count("failed to reset: the floor is stuck"), 1);
    EXPECT_EQ(log.Errors.size(), 1u);
    ASSERT_TRUE(CurtainLifts());
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<MenuState>());
}

TEST_F(DataResetTest, CancellingChangesNothingAndGivesInputAndHoverBack) {
    CursorBehavior::Instance().Initialize();
    HoverPresenter& hover = *CursorBehavior::Instance().GetHoverPresenter();
    std::vector<std::string> diary;
    Resettable wallet("Wallet", -150, diary);
    DataResetManager::Instance().Register(wallet);
    InputManager& input = InputManager::Instance();
    // Both starting values are tried, because a cancel that simply switched input on would pass
    // with true alone.
    for (const bool inputBefore : {false, true}) {
        input.SetGameInputEnabled(inputBefore);
        hover.SetActiveness(true);
        // Read before the warning opens, since the warning turns hovering off and the old value is
        // what must return.
        const bool hoveringBefore = CursorBehavior::Instance().IsHoveringActive();
        bool cancelled = false;
        DataResetManager::Instance().ShowWarning({}, [&cancelled] { cancelled = true; });
        EXPECT_FALSE(input.IsEnabled());
        EXPECT_FALSE(hover.IsActive());
        OpenWindow()->CancelButton().Submit();
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(input.IsEnabled(), inputBefore);
        EXPECT_EQ(hover.IsActive(), hoveringBefore);
    }
    // Gives a reset that was wrongly scheduled time to show itself before the diary and the scene
    // are checked.
    Run(2.f);
    EXPECT_THAT(diary, testing::IsEmpty());
    EXPECT_FALSE(Scene::Current().Root().GetInChildren<LoadingPanelProcessor>());
}

} // namespace
} // namespace velmora
