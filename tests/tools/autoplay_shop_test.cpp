#include "playtest/autoplay_shop.hpp"

#include "app/build_info.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "playtest/autoplay_prompts.hpp"
#include "playtest/autoplay_report.hpp"
#include "playtest/autoplay_screen.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace velmora::playtest::autoplay {
namespace {

using testing::HasSubstr;
using testing::Not;

// The Cursor group comes last in the upgrades window, which opens with every group folded: its header stands at the
// foot of a list that scrolls no further, and the group must be unfolded before its row shows.
TEST(AutoplayShop, UnfoldsTheLastGroupOfTheUpgradesAndBuysFromIt) {
    constexpr int kHoverToCollect = 901;
    Screen screen(Options{});
    screen.Game().CopySave(SourceFolder() / "tests/saves/shop");
    std::ostringstream timeline;
    Report report(timeline);
    Prompts prompts(GameDifficultyType::Normal, screen, report);
    ShopNavigator shop(screen, report);
    const auto level = [] { return UpgradesManager::Instance().GetLevelByDatabaseId(kHoverToCollect); };

    bool onFloor = false;
    for (int turn = 0; turn < 150 && !(onFloor && level() > 0); ++turn) {
        screen.Look();
        if (prompts.Answer())
            continue;
        if (screen.StateName() != "GameMainState") {
            screen.Game().Step(15);
            continue;
        }
        if (!onFloor)
            report.NotePurchases(); // what the save holds
        onFloor = true;
        const std::vector<Offer> offers = Offers();
        const auto offer = std::ranges::find(offers, kHoverToCollect, &Offer::Id);
        ASSERT_NE(offer, offers.end());
        ASSERT_EQ(offer->Group, UpgradeGroupType::Cursor);
        if (!shop.Buy(*offer))
            screen.Pause();
    }
    EXPECT_EQ(level(), 1);
    EXPECT_THAT(timeline.str(), HasSubstr("buy upgrade 901 1"));
    EXPECT_THAT(timeline.str(), Not(HasSubstr("cannot find")));
}

} // namespace
} // namespace velmora::playtest::autoplay
