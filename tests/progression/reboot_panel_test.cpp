/*
 * Tests the reboot panel in a launched game: buying, refusing, previewing, the layout of the board
 * and the timing of the dark transition. The panel is reached through RebootManager and opened
 * either by entering RebootState, where nodes can be bought, or by OpenRebootPanel(true), which
 * shows a preview. A purchase takes two steps, a click that selects a node and then
 * TryToUnlockCurrent(), and its effects are read from the wallet, the manager and the nodes. The
 * layout tests compare rectangles, so they refresh the layout before measuring. One test calls the
 * link routing directly with plain coordinates and needs no game.
 */
#include "core/dialogs/modal_window.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/pan_zoom_view.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "progression/reboot/panel/reboot_panel.hpp"
#include "progression/reboot/panel/skill_link_route.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;

// The shipped tree: 1 (1 RAM) opens 2 (1 RAM) and 11 (1 RAM); 2 opens 3 (2 RAM); 8 costs 9 RAM.
class RebootPanelTest : public GameTest {
protected:
    RebootPanelTest() { Launch(); }

    static RebootManager& Reboot() { return RebootManager::Instance(); }
    // Dereferences the manager's panel unchecked, so it can be used only while that panel exists;
    // Launch() in the constructor comes first for this reason.
    static RebootPanelController& Panel() { return *Reboot().Panel(); }
    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Ram() { return Wallet().GetCurrencyAmount(CoinType::RAM); }
    // Brings the balance to the given amount by adding the difference, which is negative when the
    // wallet holds more.
    static void GiveRam(Money amount) { Wallet().AddCurrency(CoinType::RAM, amount - Ram()); }
    // The id has to be in the tree, because the result of FindNode() is dereferenced without a
    // check.
    static RebootNode& Node(int id) { return *Panel().FindNode(id); }
    // Keeps the order of the description list, which the tests compare from top to bottom.
    static std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const DescriptionFieldData& field : Panel().Descriptions().Data().Descriptions)
            keys.push_back(field.FieldKey);
        return keys;
    }
    static void Buy(int id) {
        Panel().OnNodeClickDown(Node(id));
        Panel().TryToUnlockCurrent();
    }
};

TEST_F(RebootPanelTest, EveryNodeOfTheTreeHasABadgeAndAnIconThatExists) {
    const auto& tree = Reboot().GetAllPrestigeSkills();
    // Equal counts alone would let a badge carry a wrong id, so the loop also looks up each id of
    // the tree.
    ASSERT_EQ(Panel().Nodes().size(), tree.size());
    for (const PrestigeSkillNodeData& node : tree) {
        EXPECT_NE(Panel().FindNode(node.SkillID), nullptr) << node.SkillID;
        EXPECT_FALSE(node.SkillIcon.empty()) << node.SkillID;
    }
}

TEST_F(RebootPanelTest, ABuyChargesRamAndOpensTheNodesThatWaitedForIt) {
    StateManager::Instance().ChangeState<RebootState>();
    GiveRam(3);
    // The RAM arrives after the panel has opened, so the nodes are refreshed by hand before their
    // affordability is read.
    Panel().RefreshNodes();
    EXPECT_EQ(Node(1).NodeStatus(), RebootNodeStatus::Locked);
    EXPECT_EQ(Node(2).NodeStatus(), RebootNodeStatus::Unknown);
    // Affordability goes by price alone, whatever the status.
    EXPECT_TRUE(Node(2).IsAffordable());
    EXPECT_FALSE(Node(8).IsAffordable());

    // The click selects the node and fills the side panel; the RAM is spent later, by
    // TryToUnlockCurrent().
    Panel().OnNodeClickDown(Node(1));
    EXPECT_TRUE(Panel().IsUnlockButtonShown());
    EXPECT_TRUE(Panel().IsSidePanelShown());
    EXPECT_TRUE(Node(1).IsSelected());
    // From the top: the price, then the node's own text.
    EXPECT_THAT(Keys(), testing::ElementsAre("1_PriceInfo", "Skill"));
    int unlocked = 0;
    const Subscription heard = Panel().OnSkillUnlocked.Subscribe([&] { ++unlocked; });
    Panel().TryToUnlockCurrent();
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(Ram(), 2);
    EXPECT_TRUE(Reboot().IsSkillUnlocked(1));
    EXPECT_EQ(Node(1).NodeStatus(), RebootNodeStatus::Unlocked);
    // Nodes 2 and 11 waited for 1 and now turn from Unknown to Locked. No RefreshNodes() is called
    // here, so the purchase has to update them itself.
    EXPECT_EQ(Node(2).NodeStatus(), RebootNodeStatus::Locked);
    EXPECT_EQ(Node(11).NodeStatus(), RebootNodeStatus::Locked);
    EXPECT_FALSE(Panel().IsUnlockButtonShown());
    // With the bracket on both sides, ">2<" cannot match 12 or 20.
    EXPECT_THAT(Panel().RamText(), HasSubstr(">2<"));
    // A second press on a bought node buys nothing.
    Panel().TryToUnlockCurrent();
    EXPECT_EQ(Ram(), 2);
}

TEST_F(RebootPanelTest, ARefusedBuyChargesNothing) {
    StateManager::Instance().ChangeState<RebootState>();
    struct Case {
        const char* what;
        Money ram;
        bool preview;
        int node;
    };
    // Each case has one obstacle. The preview has RAM enough and an open node; node 3 costs 2 of
    // the 5 RAM but waits for node 2.
    for (const Case& test : {Case{"too little RAM", 0, false, 1}, Case{"a preview", 5, true, 1},
                             Case{"a node not open yet", 5, false, 3}}) {
        // Clears the progress of the case before, so that the list of unlocked skills can be
        // expected to be empty.
        Reboot().ResetEntity();
        GiveRam(test.ram);
        Panel().ActivatePanel(test.preview);
        int refused = 0;
        const Subscription heard = Panel().OnNotEnoughCurrency.Subscribe([&] { ++refused; });
        Panel().OnNodeClickDown(Node(test.node));
        // The button depends on the preview and on the node's status, not on the balance: with 0
        // RAM it still shows for node 1, and the shortage is reported when it is pressed.
        EXPECT_EQ(Panel().IsUnlockButtonShown(), !test.preview && test.node == 1) << test.what;
        Panel().TryToUnlockCurrent();
        EXPECT_EQ(Ram(), test.ram) << test.what;
        EXPECT_TRUE(Reboot().GetUnlockedPrestigeSkillIDs().empty()) << test.what;
        // A refusal is announced only for want of RAM; the preview and the closed node turn the
        // press down silently.
        EXPECT_EQ(refused, test.ram == 0 ? 1 : 0) << test.what;
        Panel().DeactivatePanel();
    }
}

TEST_F(RebootPanelTest, TheSidePanelTellsWhatANodeIsByItsStatus) {
    GiveRam(5);
    Reboot().OpenRebootPanel(true);
    Panel().OnNodeClickDown(Node(3));
    // An unknown node gives away neither its price nor its text, and its icon is replaced as well.
    EXPECT_THAT(Keys(), testing::ElementsAre("UnknownNode"));
    EXPECT_EQ(Panel().NodeIcon().View().ShownIcon(), "prestige/node_unknown");
    // In a preview a locked node also says where it can be bought.
    Panel().OnNodeClickDown(Node(1));
    EXPECT_THAT(Keys(), testing::ElementsAre("1_PriceInfo", "Skill", "RebootPreviewInfo"));
    EXPECT_EQ(Panel().NodeIcon().View().ShownIcon(), Reboot().GetSkillData(1)->SkillIcon);
    // A node far to the right slides out from under the side panel, which is 600 wide.
    ui::PanZoomView& board = Panel().Board();
    const Vec2 far = Node(62).GetBox().PositionOffset();
    const float width = board.GetBox().ArrangedSize().x;
    // Puts the node 250 from the right edge. The view's middle is at width / 2, so the centre must
    // lie width / 2 - 250 to the left of the node, divided by the zoom to turn view units into
    // board units. With a width of 1920 and zoom 1 the centre is 710 left of the node, which then
    // shows at 960 + 710 = 1670, beyond the panel's edge at 1320.
    board.CenterOn(far - Vec2{(width / 2.f - 250.f) / board.Zoom(), 0.f});
    // Guards the setup: if the board had not moved that far, the check after the click would pass
    // without any sliding.
    ASSERT_GT(board.ContentToView(far).x, width - 600.f);
    Panel().OnNodeClickDown(Node(62));
    // The slide takes time, so the position is read after a second and not right after the click.
    Run(1.f);
    EXPECT_LT(board.ContentToView(far).x, width - 600.f);

    Panel().CloseSidePanel();
    EXPECT_TRUE(Keys().empty());
    EXPECT_FALSE(Panel().IsSidePanelShown());
    EXPECT_EQ(Panel().CurrentNode(), nullptr);
}

// The board pans under everything on it: a zoom button over the board hides whatever node is panned there.
TEST_F(RebootPanelTest, NoNodeCanLieUnderTheZoomButtons) {
    Reboot().OpenRebootPanel(true);
    // Bounds are valid only for the last layout, so it is brought up to date before they are read.
    Ui::Current().RefreshLayout();
    const Rect board = Panel().Board().GetBox().CanvasBounds();
    // An empty rectangle overlaps nothing, and the checks below would then pass without proving
    // anything.
    ASSERT_FALSE(board.IsEmpty());
    for (const char* id : {"reboot.zoom.in", "reboot.zoom.out"}) {
        const ui::Control* button = nullptr;
        for (ui::Control* control : Scene::Current().Root().GetAllInChildren<ui::Control>())
            if (control->Id() == id)
                button = control;
        ASSERT_TRUE(button) << id;
        EXPECT_FALSE(board.Overlaps(button->GetBox().CanvasBounds())) << id;
    }
}

// A price hangs below its badge, where the next row's badges stand close: it must reach none of them, even while the
// pointer makes its own badge grow.
TEST_F(RebootPanelTest, APriceStaysClearOfTheOtherBadgesEvenUnderThePointer) {
    Reboot().OpenRebootPanel(true);
    // Locked is the status with a price to show, so all the plates are tested whatever has been
    // bought.
    for (const Handle<RebootNode>& node : Panel().Nodes())
        node->SetStatus(RebootNodeStatus::Locked);
    Ui::Current().RefreshLayout();
    for (const Handle<RebootNode>& node : Panel().Nodes()) {
        const SceneObject* plate = node->Object().Find("Price");
        ASSERT_NE(plate, nullptr) << node->NodeId();
        node->PointerEnter();
        // Gives the badge time to grow, so that the price is measured at its hovered size and
        // place.
        Run(0.2f);
        const Rect price = ui::Box::Of(*plate).CanvasBounds();
        for (const Handle<RebootNode>& other : Panel().Nodes()) {
            // A price belongs to its own badge, so that pair is left out.
            if (other.Get() != node.Get()) {
                EXPECT_FALSE(price.Overlaps(other->GetBox().CanvasBounds()))
                    << "the price of node " << node->NodeId() << " reaches node " << other->NodeId();
            }
        }
        // The badge gets time to shrink again, or the next node would be measured beside one that
        // is still enlarged.
        node->PointerLeave();
        Run(0.2f);
    }
}

// Nodes and buttons stand on the board's picture at any shape of window, never half on its edge.
TEST_F(RebootPanelTest, TheBoardCoversTheScreenAtEveryShape) {
    // Width to height goes from 1.33 through 1.78 to 2.22, so the picture is tested against both
    // narrow and wide screens.
    for (const Vec2Int size : {Vec2Int{1024, 768}, Vec2Int{1280, 720}, Vec2Int{2400, 1080}}) {
        Options.ScreenSize = size;
        // The fixture has already launched once with its default size; a second launch brings in
        // the new one.
        Launch();
        Reboot().OpenRebootPanel(true);
        Step();
        Ui::Current().RefreshLayout();
        const ui::Image* board = nullptr;
        for (ui::Image* image : Scene::Current().Root().GetAllInChildren<ui::Image>())
            if (image->Art.Address() == "prestige/board")
                board = image;
        ASSERT_NE(board, nullptr);
        const Transform toCanvas = board->GetBox().ToCanvas();
        // The art rectangle is given in the box's own coordinates, so both corners are converted
        // before they are compared with the canvas.
        const Rect art{toCanvas.Apply(board->ArtRect().min), toCanvas.Apply(board->ArtRect().max)};
        const Vec2 screen = Ui::Current().CanvasSize();
        // The picture may reach past the screen but not fall short of it, save for half a unit of
        // rounding.
        EXPECT_LE(art.min.x, 0.5f) << size.x << "x" << size.y;
        EXPECT_LE(art.min.y, 0.5f) << size.x << "x" << size.y;
        EXPECT_GE(art.max.x, screen.x - 0.5f) << size.x << "x" << size.y;
        EXPECT_GE(art.max.y, screen.y - 0.5f) << size.x << "x" << size.y;
    }
}

TEST_F(RebootPanelTest, EveryLinkJoinsOnlyItsOwnTwoNodesAndPassesClearOfTheRest) {
    Reboot().OpenRebootPanel(true);
    Ui::Current().RefreshLayout();
    const std::vector<SkillLinks*> boards = Scene::Current().Root().GetAllInChildren<SkillLinks>();
    ASSERT_EQ(boards.size(), 1u);
    const SkillLinks& links = *boards.front();
    std::size_t expected = 0;
    // One link for each prerequisite: a node that waits for two others adds two.
    for (const PrestigeSkillNodeData& node : Reboot().GetAllPrestigeSkills())
        expected += node.PrerequisiteSkillIds.size();
    ASSERT_EQ(links.Links.size(), expected);
    for (const SkillLinks::Link& link : links.Links) {
        ASSERT_TRUE(link.From && link.To);
        const std::string which = fmt::format("the link from {} to {}", link.From->NodeId(), link.To->NodeId());
        ASSERT_GE(link.Points.size(), 2u) << which;
        // The ends are compared exactly, in the arranged coordinates in which the link stores its
        // points.
        EXPECT_EQ(link.Points.front(), link.From->GetBox().ArrangedRect().Center()) << which;
        EXPECT_EQ(link.Points.back(), link.To->GetBox().ArrangedRect().Center()) << which;
        for (const Handle<RebootNode>& node : Panel().Nodes()) {
            if (node.Get() == link.From.Get() || node.Get() == link.To.Get())
                continue;
            // The link's outline must not touch the badge, or the eye reads the two as joined.
            const Rect badge = node->GetBox().ArrangedRect();
            // The badge counts as a circle and the link as a band around its centre line. A badge
            // 100 wide and ink 10 wide would ask for 50 + 5 = 55 between the badge's centre and
            // the line.
            const float reach = badge.Width() / 2.f + SkillLinks::kInkWidth / 2.f;
            for (std::size_t index = 0; index + 1 < link.Points.size(); ++index)
                EXPECT_GE(DistanceToSegment(badge.Center(), link.Points[index], link.Points[index + 1]), reach)
                    << which << " runs over node " << node->NodeId();
        }
    }
}

TEST(SkillLinkRoutes, AWayBlockedByABadgeGoesRoundItOnTheSideWhereNoOtherLinkIsCrossed) {
    // A column of three with a link from top to bottom, and the middle one's own link going off to the left.
    const std::vector<Vec2> badges{{0.f, 0.f}, {0.f, 300.f}, {0.f, 600.f}, {-180.f, 300.f}};
    // The straight way of the first link runs through (0, 300), the middle badge's centre. The
    // second link covers x from -180 to 0 at that height, so a way round on the left would have to
    // cross it.
    const std::vector<SkillLinkEnds> links{{badges[0], badges[2]}, {badges[1], badges[3]}};
    constexpr float kClearance = 80.f;
    const std::vector<std::vector<Vec2>> routes = RouteSkillLinks(badges, links, kClearance);
    ASSERT_EQ(routes.size(), 2u);

    const std::vector<Vec2>& round = routes[0];
    // More than two points means at least one bend; a straight link has just its ends.
    ASSERT_GT(round.size(), 2u);
    EXPECT_EQ(round.front(), badges[0]);
    EXPECT_EQ(round.back(), badges[2]);
    for (std::size_t index = 0; index + 1 < round.size(); ++index) {
        EXPECT_GE(DistanceToSegment(badges[1], round[index], round[index + 1]), kClearance);
        EXPECT_GE(DistanceToSegment(badges[3], round[index], round[index + 1]), kClearance);
    }
    // Staying at x 0 or above keeps the whole way on the right, away from the second link.
    for (const Vec2 point : round)
        EXPECT_GE(point.x, 0.f) << "crosses the middle badge's link";
    // Nothing stands in the other's way: it stays straight.
    EXPECT_EQ(routes[1], (std::vector<Vec2>{badges[1], badges[3]}));
}

TEST_F(RebootPanelTest, APreviewOpensItsLessonOnceAndBackBringsTheHudBack) {
    Reboot().OpenRebootPanel(true);
    EXPECT_TRUE(Panel().IsPanelOpen());
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Disable);
    // The lesson need not start in the same call that opens the panel, so it gets up to two
    // seconds.
    EXPECT_TRUE(RunUntil([] { return StateManager::Instance().IsCurrentState<TutorialState>(); }, 2.f));
    Panel().OnClosePreviewClick();
    EXPECT_FALSE(Reboot().IsPanelActive());
    // The lock is checked apart from the state, since the HUD has to be released as well as shown
    // again.
    EXPECT_FALSE(HudManager::Instance().IsLocked());
    EXPECT_EQ(HudManager::Instance().CurrentState(), HudState::Normal);
}

TEST_F(RebootPanelTest, TheScreenGoesDarkForTwoSecondsAndLiftsHalfASecondLater) {
    StateManager::Instance().ChangeState<RebootState>();
    RebootTransitionPanel* transition = Reboot().Transition();
    ASSERT_NE(transition, nullptr);
    // The transition object is destroyed later in the test. A raw pointer would then dangle, while
    // the handle turns false and can still be asked.
    const Handle<RebootTransitionPanel> entering(*transition);
    int completed = 0;
    const Subscription heard = Panel().OnTransitionComplete.Subscribe([&] { ++completed; });
    EXPECT_TRUE(Panel().IsPanelOpen());
    // 1.9 and 2.1 seconds close in on the two-second mark from both sides.
    Run(1.9f);
    EXPECT_EQ(completed, 0);
    Run(0.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(entering);
    // 2.6 seconds in all, just past the 2.5 at which the dark screen is taken away.
    Run(0.5f);
    EXPECT_FALSE(entering);

    // Continue with nothing left to buy: the panel goes, and the reboot is carried out once the screen is dark.
    GiveRam(0);
    int reboots = 0;
    const Subscription rebooted = Reboot().OnRebootTriggered.Subscribe([&] { ++reboots; });
    Panel().OnContinueClick();
    // The panel closes at the click, but the state stays RebootState until the second transition
    // has gone dark.
    EXPECT_FALSE(Panel().IsPanelOpen());
    Run(1.9f);
    EXPECT_EQ(reboots, 0);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<RebootState>());
    Run(0.2f);
    EXPECT_EQ(reboots, 1);
    EXPECT_TRUE(StateManager::Instance().IsCurrentState<GameMainState>());
}

} // namespace
} // namespace velmora
