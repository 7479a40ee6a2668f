/*
 * Checks the HUD's trophy card by unlocking achievements and reading the card back from the
 * canvas. Each test begins on the floor at 1280x720 with two trophies known, and time is run in
 * terms of the card's own slide and hold constants, so a change of pace needs no change here. The
 * card shows one trophy at a time and queues the rest. Its shown ID goes empty once the last has
 * left, and the looping tests wait for that before they unlock the next.
 */
#include "core/localization/localization_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/window.hpp"
#include "engine/ui/build.hpp"
#include "hud/info_tab/info_tab.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "hud/trophy_notice/trophy_notice.hpp"
#include "progression/achievements/achievements_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

class TrophyNoticeTest : public GameTest {
protected:
    // The gold trophy starts as a copy of the first, so the two differ in ID, name and icon and
    // agree in every other field. The tests can then tell by those three which card is up.
    TrophyNoticeTest() {
        Window::Current().Resize({1280, 720});
        LaunchOnTheFloor();
        AchievementContentData poke;
        poke.AchievementID = "Poke";
        poke.AchievementName = "Achievement.FirstPoke.Name";
        poke.AchievedIcon = "achievements/jackpot";
        AchievementContentData gold = poke;
        gold.AchievementID = "Gold";
        gold.AchievementName = "Achievement.PocketMoney.Name";
        gold.AchievedIcon = "achievements/gold";
        AchievementsManager::Instance().SetAchievements({poke, gold});
    }

    // Looks the notice up afresh on every call, so no test holds a stale reference after a change
    // to the HUD. It throws instead of using an ASSERT, as an ASSERT cannot leave a function that
    // returns a value, and both a missing notice and a second one count as errors.
    static TrophyNotice& Notice() {
        std::vector<TrophyNotice*> found = HudManager::Instance().Object().GetAllInChildren<TrophyNotice>();
        if (found.size() != 1)
            throw std::runtime_error("Expected one trophy notice in the HUD");
        return *found.front();
    }
    // Canvas y grows downward, so a card parked above the screen has its lower edge at 0 or less.
    // One spanning -80 to 0 is off, one spanning -40 to 40 counts as on if its alpha is above a
    // half. A test that wants the card at rest must run the slide first.
    static bool CardOnScreen() {
        const TrophyNotice& notice = Notice();
        if (!notice.Object().IsActiveInHierarchy())
            return false;
        const Rect bounds = ui::Box::Of(notice.Object()).CanvasBounds();
        return bounds.max.y > 0.f && ui::Box::Of(notice.Object()).Alpha() > 0.5f;
    }
    // A trophy of its own that unlocks now, named by the string key, as each unlocks only once.
    static void UnlockNamed(std::string id, std::string nameKey) {
        // Copies the first known trophy as a pattern, so the list must not be empty when this is
        // called.
        AchievementContentData trophy = AchievementsManager::Instance().GetAchievements().front();
        trophy.AchievementID = std::move(id);
        trophy.AchievementName = std::move(nameKey);
        std::vector<AchievementContentData> all = AchievementsManager::Instance().GetAchievements();
        all.push_back(trophy);
        // The longer list goes in before the unlock, so the manager already knows the ID it is
        // asked to unlock. The local trophy was copied into the list, so its ID is still good
        // after the list is moved away.
        AchievementsManager::Instance().SetAchievements(std::move(all));
        AchievementsManager::Instance().UnlockAchievement(trophy.AchievementID);
    }
};

TEST_F(TrophyNoticeTest, EachUnlockSlidesInWithItsNameAndIconThenTheNextFollows) {
    EXPECT_FALSE(CardOnScreen());
    AchievementsManager& manager = AchievementsManager::Instance();
    manager.UnlockAchievement("Poke");
    // No frame runs between the unlocks, so the first takes the card at once and the second has to
    // queue.
    manager.UnlockAchievement("Gold");
    // Unlocking again is no new unlock, and brings no third card.
    manager.UnlockAchievement("Poke");
    EXPECT_EQ(Notice().ShownAchievementID(), "Poke");
    EXPECT_EQ(Notice().QueuedCount(), 1u);
    // The extra 0.1 s carries the card past the end of its slide, so the bounds below are those of
    // its resting place.
    Run(TrophyNotice::kSlideSeconds + 0.1f);
    EXPECT_TRUE(CardOnScreen());
    EXPECT_EQ(Notice().NameText().Text(), "Personal Space Invader");
    EXPECT_EQ(Notice().Icon().Art.Address(), "achievements/jackpot");
    const Rect rest = ui::Box::Of(Notice().Object()).CanvasBounds();
    const Vec2 canvas = Ui::Current().CanvasSize();
    EXPECT_NEAR(rest.Center().x, canvas.x / 2.f, 1.f);
    EXPECT_GE(rest.min.y, 0.f);
    // At rest the whole card stays in the top third: on a canvas 720 high its lower edge would be
    // above 240.
    EXPECT_LT(rest.max.y, canvas.y / 3.f);

    // It holds, then gives way to the second.
    Run(TrophyNotice::kHoldSeconds - 0.5f);
    // One slide and the hold less 0.4 s have run by now, so the first card must still be up.
    EXPECT_EQ(Notice().ShownAchievementID(), "Poke");
    ASSERT_TRUE(RunUntil([] { return Notice().ShownAchievementID() == "Gold"; }, 2.f));
    Run(TrophyNotice::kSlideSeconds + 0.1f);
    EXPECT_TRUE(CardOnScreen());
    EXPECT_EQ(Notice().NameText().Text(), "Pocket Money");
    EXPECT_EQ(Notice().Icon().Art.Address(), "achievements/gold");

    // An empty ID means that nothing is shown and nothing followed, which also proves that the
    // repeated unlock queued no third card.
    ASSERT_TRUE(RunUntil([] { return Notice().ShownAchievementID().empty(); }, TrophyNotice::kHoldSeconds + 2.f));
    EXPECT_FALSE(CardOnScreen());
}

// The balances are what a player watches as a trophy comes in, and an open window is being read: the card keeps off
// them on every screen shape, a long Greek name as well as a short one.
TEST_F(TrophyNoticeTest, TheCardRestsClearOfTheCountersAndOfAnOpenWindow) {
    LocalizationManager::Instance().SetLocale("el");
    // Finds the first box of that name in the HUD, or null, which the caller asserts on, so a
    // renamed counter fails the test by name and is not passed over.
    const auto box = [](std::string_view name) -> const ui::Box* {
        for (const ui::Box* found : HudManager::Instance().Object().GetAllInChildren<ui::Box>())
            if (found->Object().Name() == name)
                return found;
        return nullptr;
    };
    struct Open {
        const char* Name;
        std::function<void()> Open;
        // A function, not a stored pointer, so the window is looked up after it has been opened.
        // Null means that the case has no window to keep clear of.
        std::function<const ui::Box*()> Window;
    };
    const Open windows[] = {
        {"nothing", [] {}, [] { return static_cast<const ui::Box*>(nullptr); }},
        {"the ledger", [] { HudManager::Instance().InfoTab().TryToOpen(); },
         [] { return &ui::Box::Of(HudManager::Instance().InfoTab().View().Object()); }},
        {"the shop", [] { HudManager::Instance().SideHub().OpenPanel(); },
         [] { return &ui::Box::Of(HudManager::Instance().SideHub().View().Object()); }},
    };
    // Numbers the trophies Case1 to Case18, from three screens, three windows and two names, since
    // an ID that was unlocked before would bring no card.
    int cases = 0;
    for (const Vec2Int size : {Vec2Int{1280, 720}, Vec2Int{2400, 1080}, Vec2Int{1024, 768}})
        for (const Open& window : windows)
            for (const char* name : {"Achievement.FirstPoke.Name", "Achievement.HighRoller.Name"}) {
                SCOPED_TRACE(fmt::format("{}x{} with {} open, {}", size.x, size.y, window.Name, name));
                Window::Current().Resize(size);
                window.Open();
                // Gives the resize and the opening window half a second before the card comes in
                // and is measured.
                Run(0.5f);
                UnlockNamed(fmt::format("Case{}", ++cases), name);
                Run(TrophyNotice::kSlideSeconds + 0.1f);
                ASSERT_TRUE(CardOnScreen());
                const Rect card = ui::Box::Of(Notice().Object()).CanvasBounds();
                for (const char* counter : {"GoldCounter", "PoopCounter", "RamCounter", "RamCapacityField"}) {
                    const ui::Box* shown = box(counter);
                    ASSERT_NE(shown, nullptr) << counter;
                    EXPECT_FALSE(card.Overlaps(shown->CanvasBounds())) << counter;
                }
                if (const ui::Box* open = window.Window()) {
                    EXPECT_FALSE(card.Overlaps(open->CanvasBounds()));
                }
                EXPECT_GE(card.min.x, 0.f);
                EXPECT_LE(card.max.x, Ui::Current().CanvasSize().x);
                // The text as laid out may be at most as wide as the box arranged for it, with
                // half a unit of slack for rounding.
                EXPECT_LE(Notice().NameText().LaidSize().x, Notice().NameText().GetBox().ArrangedSize().x + 0.5f);
                // Without this wait the next unlock would queue behind the present card, and the
                // next case would measure the wrong one.
                ASSERT_TRUE(
                    RunUntil([] { return Notice().ShownAchievementID().empty(); }, TrophyNotice::kHoldSeconds + 2.f));
                // Both are closed whichever the case opened, so the next case starts from a HUD
                // with neither open.
                HudManager::Instance().InfoTab().TryToClose();
                HudManager::Instance().SideHub().ClosePanel();
            }
}

// The longest names, in the languages that give them, beside the open shop: the name shrinks rather than push the card
// over the shop's tabs, and still fits its box.
TEST_F(TrophyNoticeTest, ALongNameShrinksToKeepTheCardOffAnOpenShop) {
    struct LongName {
        const char* Locale;
        const char* Key;
    };
    const LongName names[] = {{"el", "Achievement.HighRoller.Name"},
                              {"de", "Achievement.TheTruth.Name"},
                              {"sv", "Achievement.ChipOffTheOldBlock.Name"}};
    int cases = 0;
    for (const Vec2Int size : {Vec2Int{1280, 720}, Vec2Int{2400, 1080}, Vec2Int{1024, 768}})
        for (const LongName& name : names) {
            SCOPED_TRACE(fmt::format("{} in {} at {}x{}", name.Key, name.Locale, size.x, size.y));
            LocalizationManager::Instance().SetLocale(name.Locale);
            Window::Current().Resize(size);
            HudManager::Instance().SideHub().OpenPanel();
            Run(0.5f);
            UnlockNamed(fmt::format("Long{}", ++cases), name.Key);
            Run(TrophyNotice::kSlideSeconds + 0.1f);
            ASSERT_TRUE(CardOnScreen());
            const Rect card = ui::Box::Of(Notice().Object()).CanvasBounds();
            const Rect shop = ui::Box::Of(HudManager::Instance().SideHub().View().Object()).CanvasBounds();
            // Stricter than not overlapping: the card must end to the left of the shop, wherever
            // the two lie vertically.
            EXPECT_LT(card.max.x, shop.min.x);
            EXPECT_GE(card.min.x, 0.f);
            // Goes through the overflowing labels of the whole canvas, not just the card's, and
            // reports each by its text.
            for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
                ADD_FAILURE() << "'" << overflow.Text << "' runs past its box";
            ASSERT_TRUE(
                RunUntil([] { return Notice().ShownAchievementID().empty(); }, TrophyNotice::kHoldSeconds + 2.f));
            HudManager::Instance().SideHub().ClosePanel();
        }
}

TEST_F(TrophyNoticeTest, APressOnAControlUnderTheCardStillLands) {
    AchievementsManager::Instance().UnlockAchievement("Poke");
    Run(TrophyNotice::kSlideSeconds + 0.1f);
    ASSERT_TRUE(CardOnScreen());
    const Rect card = ui::Box::Of(Notice().Object()).CanvasBounds();
    // A button among the HUD's own controls, right under the card.
    ui::Box* bar = nullptr;
    // The name is tested first, so the parent is asked for only on a box called Bar.
    for (ui::Box* box : HudManager::Instance().Object().GetAllInChildren<ui::Box>())
        if (box->Object().Name() == "Bar" && box->Object().Parent()->Name() == "Hud")
            bar = box;
    ASSERT_NE(bar, nullptr);
    ui::Button& button = ui::AddButton(*bar, "test.under", "");
    // Fitting to content is switched off so that the empty button keeps the size given here,
    // exactly the card's own rectangle.
    button.GetBox().FitContent(false, false).Place(ui::kTopLeft, card.min, card.Size());
    int clicks = 0;
    Subscription counted = button.OnClick.Subscribe([&clicks] { ++clicks; });
    // One frame lays the new button out before the hit test looks for it.
    Step();

    const Vec2 point = Ui::Current().CanvasToScreen(card.Center());
    // The card is drawn over this point, yet the hit must go through it to the button.
    EXPECT_EQ(Ui::Current().HitTest(point).Control, &button);
    Input::Current().Push(MouseMoveEvent{point});
    Input::Current().Push(MouseButtonEvent{MouseButton::Left, true});
    // Press and release go in separate frames, as a real click would, and the two together must
    // count as one click.
    Step();
    Input::Current().Push(MouseButtonEvent{MouseButton::Left, false});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(CardOnScreen());
}

TEST_F(TrophyNoticeTest, WaitsWhileTheHudIsHidden) {
    HudManager::Instance().ChangeHudState(HudState::Disable);
    Run(1.f);
    AchievementsManager::Instance().UnlockAchievement("Poke");
    // Long enough for a whole showing, in, hold and out. Had the card played while hidden, the
    // trophy would be spent before the HUD came back, and the checks below would fail.
    Run(TrophyNotice::kSlideSeconds * 2.f + TrophyNotice::kHoldSeconds + 1.f);
    EXPECT_FALSE(CardOnScreen());
    HudManager::Instance().ChangeHudState(HudState::Normal);
    Run(TrophyNotice::kSlideSeconds + 0.5f);
    EXPECT_EQ(Notice().ShownAchievementID(), "Poke");
    EXPECT_TRUE(CardOnScreen());
}

} // namespace
} // namespace velmora
