/*
 * Checks how the clickable props in the scene react while the reboot panel is open and after it
 * closes. One run opens the panel, clicks the settings prop in vain, closes the panel and clicks
 * again, with a subscription counting the clicks that got through. The exit prop stays usable
 * throughout, and its click ends in the exit warning.
 */
#include "core/dialogs/exit_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/state_manager.hpp"
#include "engine/scene/scene.hpp"
#include "menus/settings/settings_popup.hpp"
#include "menus/world_buttons/world_buttons.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

class PropButtonsTest : public GameTest {
protected:
    // The type alone picks the button, so the scene has to hold exactly one of each. Inactive
    // objects are found too, as the hidden trophy case shows.
    template <class Button>
    static Button& Find() {
        auto buttons = Scene::Current().Root().GetAllInChildren<Button>();
        EXPECT_EQ(buttons.size(), 1u);
        return *buttons.front();
    }

    static bool SettingsOpen() {
        return dynamic_cast<SettingsPopup*>(PopupManager::Instance().GetActivePopup()) != nullptr;
    }
};

TEST_F(PropButtonsTest, TheSkillTreeStillsTheSettingsAndTheTrophiesButNeverTheExit) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return StateManager::Instance().GetCurrentState() != nullptr; }, 10.f));
    SettingsButton& settings = Find<SettingsButton>();
    ExitButton& exit = Find<ExitButton>();
    LeaderboardButton& trophies = Find<LeaderboardButton>();
    Step(2);
    // The desktop has no leaderboards, so the trophy case stands away.
    EXPECT_FALSE(trophies.Object().IsActiveSelf());

    int clicks = 0;
    // The subscription has to be kept in a variable for as long as the clicks are to be counted.
    const auto counting = settings._onClick.Subscribe([&clicks] { ++clicks; });
    RebootManager::Instance().OpenRebootPanel(true);
    Step(2);
    EXPECT_FALSE(settings.IsInteractable());
    EXPECT_FALSE(settings.CursorShouldChange());
    EXPECT_FALSE(trophies.IsInteractable());
    // Calls the handler directly, past the check that a cursor would make, so the button itself
    // must refuse the click.
    settings.OnClicked();
    Step(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(SettingsOpen());
    EXPECT_TRUE(exit.IsInteractable());
    RebootManager::Instance().CloseRebootPanel();
    Step(2);

    settings.OnClicked();
    Step(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(SettingsOpen());
    PopupManager::Instance().CloseActivePopup();
    Step(2);
    exit.OnClicked();
    Step(2);
    EXPECT_TRUE(ExitManager::Instance().IsShowingExitWarning());
}

} // namespace
} // namespace velmora
