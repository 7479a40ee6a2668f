/*
 * Tests the help popup's links above the main menu. Start writes the two addresses to a data file
 * before the launch, and the tests then press controls by id and read the opened address from the
 * log.
 */
#include "core/popups/popup_manager.hpp"
#include "engine/ui/controls.hpp"
#include "menus/help_us/help_us_popup.hpp"
#include "menus/main_menu/main_menu_popup.hpp"
#include "support/screen_test.hpp"

namespace velmora {
namespace {

class HelpUsPopupTest : public ScreenTest {
protected:
    // The file and the folder option must be in place before Launch. The doubled braces are how
    // fmt writes a literal brace.
    void Start(std::string_view feedback, std::string_view chat) {
        _assets.Write("data/menus/links.json",
                      fmt::format(R"({{"FeedbackFormUrl": "{}", "CommunityChatUrl": "{}"}})", feedback, chat));
        Options.Core.AssetsFolder = _assets.Path();
        Launch();
        ASSERT_TRUE(RunUntil([] { return dynamic_cast<MainMenuPopup*>(PopupManager::Instance().GetActivePopup()); }));
    }

    // True only while this popup is the active one; under another popup it would count as closed.
    static bool IsOpen() { return dynamic_cast<HelpUsPopup*>(PopupManager::Instance().GetActivePopup()); }

private:
    AssetsOverlay _assets;
};

TEST_F(HelpUsPopupTest, EachLinkOpensInTheBrowserAndThePopupStays) {
    Start("https://example.org/feedback", "https://example.org/invite");
    ASSERT_TRUE(PopupManager::Instance().PushPopup<HelpUsPopup>(true));
    Step(2);
    // Captures to the end of the test, so the count of 2 below is one press in the popup and one
    // in the title menu.
    const LogCapture log;
    Press("help.feedback");
    EXPECT_TRUE(log.Contains("https://example.org/feedback"));
    EXPECT_TRUE(IsOpen());
    Press("help.community");
    EXPECT_TRUE(log.Contains("https://example.org/invite"));
    EXPECT_TRUE(IsOpen());
    Press("help.close");
    Run(0.5f);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(dynamic_cast<MainMenuPopup*>(PopupManager::Instance().GetActivePopup())) << "the menu below comes back";

    // The same invite from the title's own button.
    Press("menu.community");
    EXPECT_EQ(log.Count("https://example.org/invite"), 2);
}

TEST_F(HelpUsPopupTest, ALinkThatIsNotAWebAddressHasNoButton) {
    // One address is empty and the other has a file scheme. The community address also serves the
    // title menu, so its button is absent in both places.
    Start("", "file:///etc/passwd");
    EXPECT_FALSE(Find("menu.community"));
    ASSERT_TRUE(PopupManager::Instance().PushPopup<HelpUsPopup>(true));
    Step(2);
    EXPECT_FALSE(Find("help.feedback"));
    EXPECT_FALSE(Find("help.community"));
    Press("help.close");
    Run(0.5f);
    EXPECT_FALSE(IsOpen());
}

} // namespace
} // namespace velmora
