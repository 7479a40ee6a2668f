/*
 * Checks when AutoSaveManager saves and what it reports. The fixture registers one entity and puts
 * the manager in a scene; the tests then change state, let time run and count the log lines that
 * announce a save. Saving has to be allowed on the store first, and the time counted has to reach
 * a minute.
 */
#include "core/save/auto_save_manager.hpp"
#include "core/save/save_fixture.hpp"
#include "core/states/game_states.hpp"
#include "engine/assets/assets.hpp"
#include "engine/scene/scene.hpp"

namespace velmora {
namespace {

using testing::Contains;
using testing::HasSubstr;

class AutoSaveTest : public SaveTest {
protected:
    AutoSaveTest() {
        Register(coins);
        Scene::Create("AutoSave").Add<AutoSaveManager>();
        // The workshop's screen plays no part in saving, and would bring the popups with it.
        Assets::Current().RegisterTemplate(std::string(WorkshopState::kPanelAddress),
                                           [](SceneObject& parent) -> SceneObject& { return parent.AddChild("Hub"); });
    }

    template <class State>
    void Enter() {
        StateManager::Instance().ChangeState<State>();
    }
    // Whether the log says that it saved, in that time.
    int AutoSavesDuring(float seconds) {
        // The capture starts with the call, so saves from earlier steps are not counted.
        const LogCapture log;
        Run(seconds);
        return log.Count("Auto-saved game data.");
    }

    Keeper coins{"CGroup", "Coins", "Core", "1"};
};

TEST_F(AutoSaveTest, SaysItSavedOnlyWhenItDid) {
    Enter<GameMainState>();
    EXPECT_EQ(AutoSavesDuring(61.f), 0) << "saving had not opened";

    Store().AllowSaving();
    coins.Payload = "2";
    {
        const LogCapture log;
        // The folder is read-only only within this block, so the next minute can save the same
        // payload, "2", with success.
        const ReadOnlyFolder readOnly(Local());
        Run(60.f);
        EXPECT_EQ(log.Count("Auto-saved game data."), 0);
        EXPECT_THAT(log.Errors, Contains(HasSubstr("Error saving data:\n ")));
    }
    EXPECT_EQ(AutoSavesDuring(60.f), 1);
    EXPECT_EQ(Text("CGroup"), R"({"Coins:0":{"Core":2}})");
}

TEST_F(AutoSaveTest, CountsOnlyTimeOnTheFloorAndAtTheMuckoMachine) {
    Store().AllowSaving();
    Enter<GameMainState>();
    // These 40 seconds are kept while the menu is open. At the machine 19.9 more make 59.9, still
    // too few, and the next 0.2 make 60.1, which saves once.
    EXPECT_EQ(AutoSavesDuring(40.f), 0);
    Enter<MenuState>();
    EXPECT_EQ(AutoSavesDuring(600.f), 0);
    Enter<MuckoMachineState>();
    EXPECT_EQ(AutoSavesDuring(19.9f), 0);
    EXPECT_EQ(AutoSavesDuring(0.2f), 1);
    Enter<WorkshopState>();
    EXPECT_EQ(AutoSavesDuring(120.f), 0);
    Enter<GameMainState>();
    // With the time scale at 0 no time is counted, even in a state that otherwise counts.
    Time::SetScale(0.f);
    EXPECT_EQ(AutoSavesDuring(120.f), 0);
    Time::SetScale(1.f);
    EXPECT_EQ(AutoSavesDuring(60.f), 1);
}

} // namespace
} // namespace velmora
