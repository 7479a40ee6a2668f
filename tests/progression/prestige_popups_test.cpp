/*
 * Plays the reboot popups through a launched game and checks what the player would see and pay.
 * The fixture launches the game and hangs a popup on the scene root; the tests then press, hover
 * or release its node presenters and let time pass with Run(). Results are read back from the
 * popup and from the RebootManager and CurrencyManager singletons, which the game shares with the
 * tests. The last test needs no popup: it feeds points to a line handler on a bare canvas and
 * measures the segments.
 */
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "progression/reboot/popups/prestige_popups.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// The shipped tree: 1 (1 RAM) opens 2 (2 RAM) and 11 (2 RAM).
class PrestigePopupsTest : public GameTest {
protected:
    PrestigePopupsTest() { Launch(); }

    // Initialize() comes before Open(), and the component stays on its scene object: the caller
    // gets a reference and owns nothing.
    template <class T>
    static T& MakePopup() {
        T& popup = Scene::Current().Root().AddChild("TestPopup").Add<T>();
        popup.Initialize();
        popup.Open();
        return popup;
    }
    static RebootManager& Reboot() { return RebootManager::Instance(); }
    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Ram() { return Wallet().GetCurrencyAmount(CoinType::RAM); }
    // Sets the balance instead of adding to it, by passing the difference. With 4 RAM in the
    // wallet, GiveRam(0) adds -4.
    static void GiveRam(Money amount) { Wallet().AddCurrency(CoinType::RAM, amount - Ram()); }

    // The handlers capture this, so a Feedback has to stay where it was built while its
    // subscriptions can fire; a copy would leave them counting in the old object.
    struct Feedback {
        int started = 0;
        int cancelled = 0;
        int bought = 0;
        int poor = 0;
        std::vector<Subscription> heard;

        explicit Feedback(SkillNodeView& view) {
            heard.push_back(view.OnPurchaseHoldStarted.Subscribe([this] { ++started; }));
            heard.push_back(view.OnPurchaseHoldCancelled.Subscribe([this] { ++cancelled; }));
            heard.push_back(view.OnPurchaseCompleted.Subscribe([this] { ++bought; }));
            heard.push_back(view.OnNotEnoughCurrencyInteraction.Subscribe([this] { ++poor; }));
        }
    };
};

TEST_F(PrestigePopupsTest, ANodeIsBoughtOnlyByAHoldThatRunsItsCourse) {
    GiveRam(5);
    PrestigePopup& popup = MakePopup<PrestigePopup>();
    SkillNodePresenter& node = *popup.FindNode(1);
    ASSERT_EQ(node.Data().Status, SkillNodeStatus::Locked);
    Feedback feedback(node.View());

    // Let go half way: cancelled, nothing bought, the ring empty again.
    node.OnPointerDown();
    // Half a second is short of a full hold, while the 1.1 seconds used below are enough for one.
    Run(0.5f);
    EXPECT_GT(node.Data().FillAmount, 0.3f);
    node.OnPointerUp();
    EXPECT_EQ(feedback.cancelled, 1);
    EXPECT_EQ(node.Data().FillAmount, 0.f);
    EXPECT_EQ(Ram(), 5);

    // Held to the end: bought, and the release after it cancels nothing.
    node.OnPointerDown();
    Run(1.1f);
    node.OnPointerUp();
    EXPECT_EQ(feedback.bought, 1);
    // Still the one cancel from the first release, since the counters run on through the whole
    // test.
    EXPECT_EQ(feedback.cancelled, 1);
    EXPECT_EQ(Ram(), 4);
    EXPECT_TRUE(Reboot().IsSkillUnlocked(1));
    EXPECT_EQ(node.Data().Status, SkillNodeStatus::Unlocked);
    // Buying 1 moves 2 to Locked, which means open for purchase but not bought yet.
    EXPECT_EQ(popup.FindNode(2)->Data().Status, SkillNodeStatus::Locked);
    // The brackets pin the whole number: ">4<" does not match 14 or 40.
    EXPECT_THAT(popup.RamText(), testing::HasSubstr(">4<"));

    // RAM spent elsewhere during a hold: the hold ends and buys nothing.
    SkillNodePresenter& next = *popup.FindNode(2);
    Feedback nextFeedback(next.View());
    next.OnPointerDown();
    Run(0.5f);
    // The two runs add up to 1.2 seconds, longer than the hold that bought node 1, so it is the
    // missing RAM and not the time that stops this purchase.
    GiveRam(0);
    Run(0.7f);
    EXPECT_EQ(nextFeedback.bought, 0);
    EXPECT_FALSE(Reboot().IsSkillUnlocked(2));
    EXPECT_EQ(Ram(), 0);
    // And without the RAM it does not start.
    next.OnPointerDown();
    // The count also covers the hold that was broken off above, so one event in all is allowed.
    EXPECT_EQ(nextFeedback.poor, 1);
    EXPECT_FALSE(popup.IsHolding());
}

TEST_F(PrestigePopupsTest, ContinueRebootsAndLeavesForTheFloor) {
    StateManager::Instance().ChangeState<RebootState>();
    PrestigePopup& popup = MakePopup<PrestigePopup>();
    int reboots = 0;
    const Subscription heard = Reboot().OnRebootTriggered.Subscribe([&] { ++reboots; });
    popup.OnContinue();
    EXPECT_EQ(reboots, 1);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
}

TEST_F(PrestigePopupsTest, ThePreviewShowsStatusesAndPricesOnly) {
    GiveRam(9);
    // Bought through the manager before the popup exists, so the popup has to take its statuses
    // from the progress already made.
    Reboot().UnlockPrestigeSkill(1);
    SkillTreePreviewPopup& popup = MakePopup<SkillTreePreviewPopup>();
    EXPECT_EQ(popup.FindNode(1)->Data().Status, SkillNodeStatus::Unlocked);
    EXPECT_EQ(popup.FindNode(2)->Data().Status, SkillNodeStatus::Locked);
    EXPECT_EQ(popup.FindNode(3)->Data().Status, SkillNodeStatus::Unknown);
    // A lambda and not a stored list, because the descriptions change with every hover and must be
    // read afresh.
    const auto keys = [&] {
        std::vector<std::string> found;
        for (const DescriptionFieldData& field : popup.Descriptions().Data().Descriptions)
            found.push_back(field.FieldKey);
        return found;
    };
    // The side frame stands only while it has something to tell.
    const SceneObject& frame = *popup.Descriptions().View().Object().Parent();
    EXPECT_FALSE(frame.IsActiveSelf());
    SkillNodePresenter& locked = *popup.FindNode(2);
    locked.OnHovered();
    EXPECT_THAT(keys(), testing::ElementsAre("2_PriceInfo"));
    EXPECT_TRUE(frame.IsActiveSelf());
    locked.OnHoverEnded();
    EXPECT_TRUE(keys().empty());
    EXPECT_FALSE(frame.IsActiveSelf());
    popup.FindNode(1)->OnHovered();
    popup.FindNode(3)->OnHovered();
    EXPECT_TRUE(keys().empty());
    // Holding a node of the preview buys nothing.
    locked.OnPointerDown();
    // Longer than the 1.1 seconds that complete a purchase in the other popup.
    Run(1.2f);
    EXPECT_FALSE(Reboot().IsSkillUnlocked(2));
}

TEST_F(PrestigePopupsTest, AChainOfLinesHasOneSegmentForEachGap) {
    ui::Canvas& canvas = ui::Canvas::Create("Lines");
    std::vector<Handle<ui::Box>> points;
    for (int index = 0; index < 4; ++index) {
        ui::Box& point = ui::AddBox(canvas, fmt::format("Point{}", index));
        point.Place(ui::kTopLeft, {100.f + 200.f * static_cast<float>(index), 100.f + 100.f * index}, {20.f, 20.f});
        points.emplace_back(point);
    }
    SkillMultiPointLineHandler& line = canvas.Object().AddChild("Line").Add<SkillMultiPointLineHandler>();
    // Stretched over the canvas, so that segment offsets can be compared with the points' own
    // coordinates.
    line.GetBox().Stretch();
    line.Template = [](SceneObject& parent) -> SceneObject& { return ui::AddBox(parent, "Segment").Object(); };
    line.Thickness = 6.f;

    // One point has no gap to bridge; the four points below give three segments.
    line.Nodes = {points[0]};
    line.Refresh();
    EXPECT_TRUE(line.ActiveSegments().empty());

    line.Nodes = points;
    line.Refresh();
    ASSERT_EQ(line.ActiveSegments().size(), 3u);
    const ui::Box& first = *line.ActiveSegments()[0];
    EXPECT_EQ(first.Object().Name(), "Segment_0");
    // Between the first two centres (110, 110) and (310, 210): centred, as long as the gap, turned along it.
    EXPECT_NEAR(first.PositionOffset().x, 210.f, 0.01f);
    EXPECT_NEAR(first.PositionOffset().y, 160.f, 0.01f);
    EXPECT_NEAR(first.Size().x, std::sqrt(200.f * 200.f + 100.f * 100.f), 0.01f);
    EXPECT_EQ(first.Size().y, 6.f);
    // The angle has the opposite sign to the slope: 100 over 200 is 26.57 degrees, expected as
    // -26.57.
    EXPECT_NEAR(first.Object().LocalRotation(), -std::atan2(100.f, 200.f) * 180.f / 3.14159265f, 0.01f);

    // Copied before the refresh, because a handle turns false once its object is gone.
    const std::vector<Handle<ui::Box>> before = line.ActiveSegments();
    line.Nodes = {points[0], points[1]};
    line.Refresh();
    Step();
    EXPECT_EQ(line.ActiveSegments().size(), 1u);
    // The first segment is kept and used again, not built anew; the two surplus ones are
    // destroyed.
    EXPECT_TRUE(before[0]);
    EXPECT_FALSE(before[1]);
    EXPECT_FALSE(before[2]);
}

} // namespace
} // namespace velmora
