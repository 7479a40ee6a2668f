/*
 * Runs the HUD manager inside a launched game and checks its state, lock, style, pop-ups and
 * resets from outside. Requests go in through the singleton, and the answers are read back from
 * its getters, from subscribed events and from components below its scene object. What depends on
 * the frame loop is given time with Run or Step before it is checked. The HUD starts disabled, so
 * tests that need it visible ask for Normal first.
 */
#include "core/reset/data_reset_manager.hpp"
#include "engine/platform/window.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "hud/counters/passive_income.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/root/hud_listeners.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

class HudManagerTest : public GameTest {
protected:
    HudManagerTest() { Launch(); }

    static HudManager& Hud() { return HudManager::Instance(); }
};

TEST_F(HudManagerTest, StartUpLeavesTheHudDisabledAndUnlocked) {
    EXPECT_TRUE(Hud().IsInitialized());
    EXPECT_EQ(Hud().CurrentState(), HudState::Disable);
    EXPECT_FALSE(Hud().IsLocked());
}

// One table for the state, the lock and what the listeners hear.
TEST_F(HudManagerTest, StateRequestsFollowTheLockAndRaiseOnlyOnAChange) {
    std::vector<HudState> raised;
    Subscription heard = Hud().OnHudStateChanged.Subscribe([&raised](HudState state) { raised.push_back(state); });
    HudStateListener& listener = Hud().Object().AddChild("Listener").Add<HudStateListener>();
    int enabled = 0;
    int disabled = 0;
    Subscription onEnabled = listener.OnHudEnabled.Subscribe([&enabled] { ++enabled; });
    Subscription onDisabled = listener.OnHudDisabled.Subscribe([&disabled] { ++disabled; });

    struct Step {
        // Empty keeps the lock as an earlier step left it: the lock set in the third step still
        // holds in the fourth.
        std::optional<bool> lock;
        HudState request;
        HudState expected;
        bool raises;
        // Running totals since the start of the table, while raises concerns this step alone.
        int enabled;
        int disabled;
    };
    const Step steps[] = {
        {{}, HudState::Normal, HudState::Normal, true, 1, 0},
        // The state already in force.
        {{}, HudState::Normal, HudState::Normal, false, 1, 0},
        {true, HudState::Disable, HudState::Normal, false, 1, 0},
        {{}, HudState::None, HudState::Normal, false, 1, 0},
        // The refused request is taken once unlocked.
        {false, HudState::Disable, HudState::Disable, true, 1, 1},
        // None raises, but no listener relays it.
        {{}, HudState::None, HudState::None, true, 1, 1},
        {{}, HudState::Normal, HudState::Normal, true, 2, 1},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        if (step.lock)
            Hud().SetLockMechanism(*step.lock);
        raised.clear();
        Hud().ChangeHudState(step.request);
        EXPECT_EQ(Hud().CurrentState(), step.expected);
        EXPECT_EQ(raised.size(), step.raises ? 1u : 0u);
        EXPECT_EQ(enabled, step.enabled);
        EXPECT_EQ(disabled, step.disabled);
    }
}

TEST_F(HudManagerTest, EveryStyleRequestNotifiesAndHandlersIgnoreStylesWithoutAReaction) {
    MachineHudStyleHandler& handler = Hud().Object().AddChild("Styled").Add<MachineHudStyleHandler>();
    int midas = 0;
    handler.On(HudStyle::MidasTouch, [&midas] { ++midas; });
    int heard = 0;
    Subscription styles = Hud().OnHudStyleChanged.Subscribe([&heard](HudStyle) { ++heard; });

    // The repeated MidasTouch counts again for both listeners, which brings the handler to 2.
    // Default has no reaction registered, so it only raises the event count to 3.
    Hud().ChangeHudStyle(HudStyle::MidasTouch);
    Hud().ChangeHudStyle(HudStyle::MidasTouch);
    Hud().ChangeHudStyle(HudStyle::Default);
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(midas, 2);
    EXPECT_EQ(Hud().CurrentStyle(), HudStyle::Default);
}

TEST_F(HudManagerTest, TheHudShowsOnlyWhileNormal) {
    const ui::Button* open = Hud().HudButton("hub.open");
    ASSERT_NE(open, nullptr);
    // The button is checked through the hierarchy, so an inactive parent counts as hidden too.
    // Half a second lets the state reach it.
    Run(0.5f);
    EXPECT_FALSE(open->Object().IsActiveInHierarchy());
    Hud().ChangeHudState(HudState::Normal);
    Run(0.5f);
    EXPECT_TRUE(open->Object().IsActiveInHierarchy());
    Hud().ChangeHudState(HudState::Disable);
    Run(0.5f);
    EXPECT_FALSE(open->Object().IsActiveInHierarchy());
}

TEST_F(HudManagerTest, EachPassiveIncomePaymentGetsAPopUpThatGoesByItself) {
    Hud().ShowPassiveIncome({.Amount = 500});
    Hud().ShowPassiveIncome({.Amount = 20, .Icon = "icons/Gold_Icon"});
    EXPECT_EQ(Hud().PassiveIncomePopUpCount(), 2u);
    const std::vector<PassiveIncomeView*> views = Hud().Object().GetAllInChildren<PassiveIncomeView>();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->Text().Text(), "+ 500");
    EXPECT_FALSE(views[0]->HasIcon());
    EXPECT_TRUE(views[1]->HasIcon());
    // No call dismisses the pop-ups; three seconds of frames must bring the count from 2 to 0.
    Run(3.f);
    EXPECT_EQ(Hud().PassiveIncomePopUpCount(), 0u);
}

// The pop-up tells what the gold counter gains: on every screen shape it rises to rest just under the counter, and at
// no moment lies over the digits it adds to.
TEST_F(HudManagerTest, APassiveIncomePopUpRisesToRestUnderTheGoldCounterNeverOverIt) {
    Hud().ChangeHudState(HudState::Normal);
    const ui::Box* gold = nullptr;
    for (const ui::Box* box : Hud().Object().GetAllInChildren<ui::Box>())
        if (box->Object().Name() == "GoldCounter")
            gold = box;
    ASSERT_NE(gold, nullptr);
    // Three shapes: 16:9, 4:3 and 20:9. The frame loop below ends only when the pop-up is gone, so
    // each size starts with none and finds exactly one view.
    for (const Vec2Int size : {Vec2Int{1280, 720}, Vec2Int{1024, 768}, Vec2Int{2400, 1080}}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        Window::Current().Resize(size);
        Run(0.5f);
        Hud().ShowPassiveIncome({.Amount = 0, .Icon = "icons/Gold_Icon"});
        const std::vector<PassiveIncomeView*> views = Hud().Object().GetAllInChildren<PassiveIncomeView>();
        ASSERT_EQ(views.size(), 1u);
        // The pop-up ends by itself while the loop watches it, so it is held by a handle that is
        // tested before each read.
        const Handle<SceneObject> popUp(views.front()->Object());
        Rect last;
        int frames = 0;
        for (; popUp && popUp->IsAlive(); ++frames) {
            // Refreshed before either rectangle is read, so that both belong to the same frame.
            Ui::Current().RefreshLayout();
            const Rect counter = gold->CanvasBounds();
            last = ui::Box::Of(*popUp).CanvasBounds();
            // A pop-up without width would make the overlap check below meaningless.
            ASSERT_GT(last.Width(), 0.f);
            ASSERT_FALSE(last.Overlaps(counter)) << "at frame " << frames;
            Step();
        }
        // More than 30 frames must have been watched, so a pop-up that vanished at once cannot
        // pass. The variable last still holds its final bounds, and the gap from the counter's
        // lower edge to its upper edge must be under 40.
        EXPECT_GT(frames, 30);
        EXPECT_LT(last.min.y - gold->CanvasBounds().max.y, 40.f) << "it rests by the counter";
    }
}

// Both resets bring the hub back to its items window; the full reset also empties the description stack.
TEST_F(HudManagerTest, RebootAndFullResetReturnTheSideHubToItems) {
    struct Case {
        std::string_view name;
        std::function<void()> reset;
        bool clearsDescriptions;
    };
    // The reboot case goes through the reboot manager's listeners, so it also checks that the HUD
    // is among them; the full reset calls the HUD directly.
    const Case cases[] = {
        {"reboot", [] { RebootManager::Instance().ResetListeners(); }, false},
        {"full reset", [] { Hud().ResetEntity(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud().SideHub().SetOpenWindow(WindowType::Upgrades, true);
        Hud().Descriptions().InsertDescriptionAt({"tip", {"Hud.Shop", {}}, {}});
        c.reset();
        EXPECT_EQ(Hud().SideHub().CurrentOpenWindow(), WindowType::Items);
        EXPECT_EQ(Hud().Descriptions().Data().Descriptions.empty(), c.clearsDescriptions);
        // The reboot leaves its tip in the stack, so the stack is emptied before the next case.
        Hud().Descriptions().ClearAllDescriptions();
    }
}

TEST_F(HudManagerTest, RegistersForTheFullDataReset) {
    Hud().SideHub().SetOpenWindow(WindowType::Upgrades, true);
    // Nothing here calls the HUD itself: the return to Items must come through the data reset
    // manager, three frames after the confirmation.
    DataResetManager::Instance().ShowWarning();
    DataResetManager::Instance().OnConfirmReset();
    Step(3);
    EXPECT_EQ(Hud().SideHub().CurrentOpenWindow(), WindowType::Items);
}

} // namespace
} // namespace velmora
