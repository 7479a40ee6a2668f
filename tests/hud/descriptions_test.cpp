/*
 * Checks how the stack of description cards orders, replaces and reuses its entries, where it
 * stands on the screen, and which game states empty it. The hub tests start from an empty launch
 * and give a presenter a view on a bare canvas, so that the data list can be compared with the
 * cards shown after a change. The placement test moves that same hub from one control to the next
 * and lets frames pass before it measures. The last test needs a full launch, since it works on
 * the HUD's own stack through the state manager.
 */
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/ui.hpp"
#include "hud/descriptions/description_hub.hpp"
#include "hud/root/hud_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// Title and description are text keys that are looked up for display: "Hud.Window.Items" shows as
// "Items". The default title serves the tests that care about the entry's key alone.
DescriptionFieldData Entry(std::string key, std::string title = "Hud.Shop", std::string description = {}) {
    return {std::move(key), {std::move(title), {}}, {std::move(description), {}}};
}

class DescriptionHubTest : public GameTest {
protected:
    DescriptionHubTest() {
        LaunchEmpty();
        ui::Canvas& canvas = ui::Canvas::Create("Test");
        SceneObject& node = canvas.Object().AddChild("Hub");
        // The width is fixed and the height starts at zero; the placement test makes the height
        // follow the cards with FitContent.
        node.Add<ui::Box>().SetSize({500.f, 0.f});
        _hub.emplace(node.Add<DescriptionHubView>());
    }

    DescriptionHubPresenter& Hub() { return *_hub; }

    // Reads the presenter's data, not the screen, so a test can tell a wrong list from a wrongly
    // drawn one.
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const DescriptionFieldData& entry : _hub->Data().Descriptions)
            keys.push_back(entry.FieldKey);
        return keys;
    }

    // The titles of the cards on screen, top first.
    std::vector<std::string> ShownTitles() const {
        std::vector<std::string> titles;
        // Card views outlive their entries, so the inactive ones have to be skipped here.
        for (const Handle<DescriptionFieldView>& view : _hub->View().DescriptionFieldViews())
            if (view->Object().IsActiveSelf())
                titles.push_back(view->TitleText().Text());
        return titles;
    }

private:
    // Optional because the presenter needs a view, and that view exists only once the
    // constructor's body has launched the game.
    std::optional<DescriptionHubPresenter> _hub;
};

TEST_F(DescriptionHubTest, InsertsOnTopReplacesByKeyInPlaceAndRemovesEveryEntryOfAKey) {
    // Without an index an entry goes on top, so inserting a, b, c lists c, b, a.
    Hub().InsertDescriptionAt(Entry("a", "Hud.Window.Items"));
    Hub().InsertDescriptionAt(Entry("b", "Hud.Window.Upgrades"));
    Hub().InsertDescriptionAt(Entry("c", "Hud.Window.Prestige"));
    EXPECT_THAT(Keys(), testing::ElementsAre("c", "b", "a"));
    EXPECT_THAT(ShownTitles(), testing::ElementsAre("Prestige", "Upgrades", "Items"));

    // The index is not used when the key is present: the entry keeps its place.
    Hub().InsertDescriptionAt(Entry("a", "Hud.Window.Poop"), 0);
    EXPECT_THAT(Keys(), testing::ElementsAre("c", "b", "a"));
    EXPECT_THAT(ShownTitles(), testing::ElementsAre("Prestige", "Upgrades", "Poop Shop"));

    // Empty keys are one key too.
    Hub().InsertDescriptionAt(Entry(""));
    Hub().InsertDescriptionAt(Entry("", "Hud.Maxed"));
    // The second entry with an empty key replaced the first, so the list grew by one and not by
    // two.
    EXPECT_THAT(Keys(), testing::ElementsAre("", "c", "b", "a"));
    EXPECT_EQ(ShownTitles().front(), "MAXED");

    Hub().RemoveDescriptionByKey("b");
    // A key that is not there leaves the list as it was.
    Hub().RemoveDescriptionByKey("missing");
    EXPECT_THAT(Keys(), testing::ElementsAre("", "c", "a"));
    EXPECT_THAT(ShownTitles(), testing::ElementsAre("MAXED", "Prestige", "Poop Shop"));
}

TEST_F(DescriptionHubTest, ClearingHidesTheCardsAndTheNextEntryReusesTheFirst) {
    Hub().Push({Entry("a"), Entry("b")});
    ASSERT_EQ(Hub().View().DescriptionFieldViews().size(), 2u);
    // The address is kept to show later that the very same card came back, not a new one that
    // looks alike.
    const DescriptionFieldView* first = Hub().View().DescriptionFieldViews()[0].Get();

    Hub().ClearAllDescriptions();
    EXPECT_TRUE(ShownTitles().empty());
    EXPECT_EQ(Hub().View().DescriptionFieldViews().size(), 2u);

    Hub().InsertDescriptionAt(Entry("c", {}, {}));
    EXPECT_EQ(Hub().View().DescriptionFieldViews().size(), 2u);
    // The row presenters are reused with their views: one entry after a clear still leaves two of
    // them.
    EXPECT_EQ(Hub().RowPresenterCount(), 2u);
    EXPECT_EQ(Hub().View().DescriptionFieldViews()[0].Get(), first);
    EXPECT_TRUE(first->Object().IsActiveSelf());
    // Empty keys give an empty card.
    EXPECT_EQ(first->TitleText().Text(), "");
    EXPECT_EQ(first->DescriptionText().Text(), "");
    EXPECT_FALSE(Hub().View().DescriptionFieldViews()[1]->Object().IsActiveSelf());
}

// A card stack stands beside its control on the roomier side, or above one in a row low on the screen, always
// inside the screen, and goes home when it empties.
TEST_F(DescriptionHubTest, TheCardsStandBesideTheControlTheyDescribeAndStayOnScreen) {
    ui::Box& hubBox = ui::Box::Of(Hub().View().Object()).FitContent(false, true);
    // Read before ShowBeside moves the hub, as the place it has to return to.
    const Vec2 home = hubBox.PositionOffset();
    const Vec2 canvas = Ui::Current().CanvasSize();
    enum class Side { Left, Right, Above };
    struct Case {
        std::string_view name;
        Vec2 corner;
        // The direction in which the control's group lays out its children. It decides between
        // beside and above: at the bottom, a Column sends the cards to the left and a Row sends
        // them up.
        ui::Layout::Kind neighbours;
        Side side;
    };
    const Case cases[] = {
        {"a row of the side hub", ui::kRight, ui::Layout::Kind::Column, Side::Left},
        {"a low row of the side hub", ui::kBottomRight, ui::Layout::Kind::Column, Side::Left},
        {"a button at the top left", ui::kTopLeft, ui::Layout::Kind::Row, Side::Right},
        {"a skill at the bottom left", ui::kBottomLeft, ui::Layout::Kind::Row, Side::Above},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Added to the hub's own canvas, so that the bounds of cards and control are measured in
        // the same space.
        ui::Box& group = ui::AddBox(*hubBox.GetCanvas(), "Group");
        group.Place(c.corner, {}, {240.f, 120.f});
        group.Object().Add<ui::Layout>(c.neighbours);
        ui::Box& control = ui::AddBox(group, "Control").SetSize({240.f, 120.f});
        Hub().Push({Entry("a", "Hud.Window.Items", "Hud.Shop"), Entry("b", "Hud.Window.Upgrades")});
        Hub().ShowBeside(control.Object());
        Step(3);
        const Rect cards = hubBox.CanvasBounds();
        const Rect at = control.CanvasBounds();
        // A stack without height could pass the checks below without showing anything.
        ASSERT_GT(cards.Size().y, 0.f);
        EXPECT_FALSE(cards.Overlaps(at)) << "the cards cover what they describe";
        switch (c.side) {
        case Side::Left:
            EXPECT_LE(cards.max.x, at.min.x);
            // Level with the control, or lifted just enough to stay above the screen's bottom edge.
            EXPECT_FLOAT_EQ(cards.min.y, std::min(at.min.y, canvas.y - 20.f - cards.Size().y));
            break;
        case Side::Right:
            EXPECT_GE(cards.min.x, at.max.x);
            EXPECT_FLOAT_EQ(cards.min.y, 20.f) << "pushed down off the screen's top edge";
            break;
        case Side::Above:
            EXPECT_LE(cards.max.y, at.min.y);
            break;
        }
        EXPECT_GE(cards.min.x, 0.f);
        EXPECT_LE(cards.max.x, canvas.x);

        Hub().ClearAllDescriptions();
        Step(2);
        EXPECT_EQ(hubBox.PositionOffset(), home);
        // Removed before the next case, so that one control at a time stands on the canvas.
        group.Object().Destroy();
        Step();
    }
}

class HudDescriptionsTest : public GameTest {
protected:
    HudDescriptionsTest() { Launch(); }
};

TEST_F(HudDescriptionsTest, StatesThatCoverTheFloorEmptyTheHudsStack) {
    const std::vector<std::pair<std::string_view, std::function<void()>>> cases = {
        {"story", [] { StateManager::Instance().ChangeState<StoryState>(); }},
        {"credits", [] { StateManager::Instance().ChangeState<CreditsState>(); }},
        {"bad ending", [] { StateManager::Instance().ChangeState<BadEndingState>(); }},
    };
    for (const auto& [name, enter] : cases) {
        SCOPED_TRACE(name);
        // Inserted again for each case, because the state entered before has already emptied the
        // stack.
        HudManager::Instance().Descriptions().InsertDescriptionAt(Entry("tip"));
        enter();
        Step();
        EXPECT_TRUE(HudManager::Instance().Descriptions().Data().Descriptions.empty());
    }
}

} // namespace
} // namespace velmora
