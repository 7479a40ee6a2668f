#include "core/sorting/sorting_order_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/scene/scene.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using Sorting = GameTest;

// Keeps each order it is given instead of drawing with it. The length of Orders therefore tells
// how often the manager wrote, and its last element tells what is in force.
class Standee : public Component, public IDynamicSorting {
public:
    Standee(SceneObject& object, int priority) : Component(object), _priority(priority) {}

    int GetPriority() const override { return _priority; }
    void UpdateSortingOrder(int sortingOrder) override { Orders.push_back(sortingOrder); }
    Vec2 GetPosition() const override { return Position(); }

    std::vector<int> Orders;

private:
    int _priority;
};

// The scene object owns the Standee, so the reference is good until that object is destroyed.
// Nothing is registered here; each test does that itself, because registration already writes an
// order.
Standee& Place(Vec2 foot, int priority = 0) {
    return Scene::Create().SetLocalPosition(foot).Add<Standee>(priority);
}

// Without this state the late pass leaves the orders alone, so tests that expect a rewrite call it
// before Step.
void EnterMainGame() {
    StateManager::Instance().ChangeState<GameMainState>();
}

TEST_F(Sorting, TheOrderComesFromTheHeightInSinglePrecisionAndFromTheBand) {
    struct Case {
        float Y;
        int Priority;
        int Order;
    };
    // Lower on the screen is further in front; halves go to the even neighbour; a coin's band is below all else.
    for (const Case& test : std::vector<Case>{{1.f, 0, -100},
                                              {1.004f, 0, -100},
                                              {1.005f, 0, -100},
                                              {0.125f, 0, -12},
                                              {0.375f, 0, -38},
                                              {-0.025f, 0, 2},
                                              {0.015f, 0, -2},
                                              {-3.f, 0, 300},
                                              {0.f, 0, 0},
                                              {0.f, -100, -1'000'000},
                                              {-50.f, -100, -995'000},
                                              {3.21f, 1, 9'679}}) {
        // Registration writes at once, whatever the state.
        Standee& standee = Place({7.f, test.Y}, test.Priority);
        SortingOrderManager::Instance().TryToAddDynamicSorting(&standee);
        EXPECT_THAT(standee.Orders, ElementsAre(test.Order)) << test.Y << " in band " << test.Priority;
    }

    // The band scales with the units as well: one band is worth 100 units of height, so 1'000 at
    // 10 per unit. The height gives 0.25 * 10 = 2.5, which goes to the even 2, and the base of 7
    // is added on top.
    SortingOrderManager::Settings settings;
    settings.BaseSortingOrder = 7;
    settings.SortingOrderPerUnit = 10;
    SortingOrderManager::Instance().SetSettings(settings);
    Standee& standee = Place({0.f, 0.25f}, 1);
    SortingOrderManager::Instance().TryToAddDynamicSorting(&standee);
    EXPECT_THAT(standee.Orders, ElementsAre(7 + 1'000 - 2));
}

TEST_F(Sorting, TheLatePassCoversEveryItemInTurnsAndWritesOnlyWhatChanged) {
    SortingOrderManager& sorting = SortingOrderManager::Instance();
    std::vector<Standee*> standees;
    // More items than one frame's turn of 256, so that a full round needs two frames. Heights rise
    // by 0.1, which gives each item its own order.
    for (int index = 0; index < 300; ++index) {
        standees.push_back(&Place({0.f, static_cast<float>(index) / 10.f}));
        sorting.TryToAddDynamicSorting(standees.back());
    }
    // Returns the counts by value, as a snapshot to compare with after a later Step.
    const auto writes = [&standees] {
        std::vector<std::size_t> counts;
        for (const Standee* standee : standees)
            counts.push_back(standee->Orders.size());
        return counts;
    };
    // Counts the items with exactly this many writes. Registration has already given each of them
    // one, so 2 means a single write by the pass.
    const auto written = [&](std::size_t times) {
        return static_cast<int>(
            std::ranges::count_if(standees, [&](const Standee* s) { return s->Orders.size() == times; }));
    };

    EnterMainGame();
    Step();
    EXPECT_EQ(written(2), 300) << "the first pass rewrites everything";
    Step(3);
    EXPECT_EQ(written(2), 300) << "nothing moved, so nothing is written";

    // Every item moves, so each one visited in the next frame has to be written and the count
    // shows the size of the turn.
    for (Standee* standee : standees)
        standee->Object().SetLocalPosition(standee->Position() + Vec2{0.f, -1.f});
    Step();
    EXPECT_EQ(written(3), 256);
    // The 44 items left over are reached now. The rest of this turn meets items that already have
    // the right order; a needless write would take them to 4 and drop the count below 300.
    Step();
    EXPECT_EQ(written(3), 300);
    // Item 25 stood at 2.5 and now stands at 1.5, so its order is -(250 - 100) = -150.
    for (std::size_t index = 0; index < standees.size(); ++index)
        ASSERT_EQ(standees[index]->Orders.back(), -(static_cast<int>(index) * 10 - 100)) << index;

    // The turn goes on where the last frame stopped (item 124 by now), so it reaches the end of the list.
    standees[0]->Object().SetLocalPosition({0.f, 40.f});
    // The first and the last item change together, and a single frame must catch both: the turn
    // has to run to the end and wrap round to the start.
    standees[299]->Object().SetLocalPosition({0.f, 40.f});
    const std::vector<std::size_t> before = writes();
    Step();
    EXPECT_EQ(standees[299]->Orders.size(), before[299] + 1);
    EXPECT_EQ(standees[0]->Orders.size(), before[0] + 1);
    EXPECT_EQ(standees[0]->Orders.back(), -4'000);
}

// The second registration of the same item must neither write again nor list it twice.
TEST_F(Sorting, OnlyTheMainGameSortsAndRemovalsWaitForIt) {
    SortingOrderManager& sorting = SortingOrderManager::Instance();
    Standee& moved = Place({0.f, 1.f});
    Standee& removed = Place({0.f, 2.f});
    sorting.TryToAddDynamicSorting(&moved);
    sorting.TryToAddDynamicSorting(&removed);
    sorting.TryToAddDynamicSorting(&moved);
    EXPECT_THAT(moved.Orders, ElementsAre(-100));

    // Leaves the game in a state other than the main one, so the five frames below change nothing
    // although both items have moved.
    StateManager::Instance().Initialize();
    moved.Object().SetLocalPosition({0.f, 3.f});
    sorting.TryToRemoveDynamicSorting(&removed);
    removed.Object().SetLocalPosition({0.f, 4.f});
    Step(5);
    EXPECT_THAT(moved.Orders, ElementsAre(-100));

    // The waiting removal has to take effect before the pass writes. Otherwise the removed item,
    // now at height 4, would receive -400.
    EnterMainGame();
    Step();
    EXPECT_THAT(moved.Orders, ElementsAre(-100, -300));
    EXPECT_THAT(removed.Orders, ElementsAre(-200));

    // Being inactive stops the pass even in the main game: the move to 5 would otherwise add -500.
    SortingOrderManager::Settings off;
    off.IsActive = false;
    sorting.SetSettings(off);
    moved.Object().SetLocalPosition({0.f, 5.f});
    Step();
    EXPECT_THAT(moved.Orders, ElementsAre(-100, -300));
}

TEST_F(Sorting, AnItemBackBeforeItsRemovalTookEffectStaysAndTheDeadAreLeftAlone) {
    SortingOrderManager& sorting = SortingOrderManager::Instance();
    EnterMainGame();
    Standee& returning = Place({0.f, 1.f});
    sorting.TryToAddDynamicSorting(&returning);
    Step();
    // Adding the item again in the same frame has to cancel the waiting removal, or the move below
    // would go unnoticed and the last order would stay -100.
    sorting.TryToRemoveDynamicSorting(&returning);
    sorting.TryToAddDynamicSorting(&returning);
    Step();
    returning.Object().SetLocalPosition({0.f, -1.f});
    Step();
    EXPECT_EQ(returning.Orders.back(), 100);

    // Destroyed without unregistering: its memory is gone at the end of the frame, and the pass must not touch it.
    Standee& doomed = Place({0.f, 2.f});
    sorting.TryToAddDynamicSorting(&doomed);
    doomed.Object().Destroy();
    // Offers the item once more while its object is already marked for destruction but its memory
    // still exists. Running one frame more than the scan interval then gives the search for dead
    // entries time to come round.
    sorting.TryToAddDynamicSorting(&doomed);
    Step(SortingOrderManager::NullScanInterval + 1);
    Standee& late = Place({0.f, 0.5f});
    // A newcomer still gets its order after the dead entry: 0.5 gives -50, once, since the
    // following pass finds it unchanged.
    sorting.TryToAddDynamicSorting(&late);
    Step();
    EXPECT_THAT(late.Orders, ElementsAre(-50));
}

} // namespace
} // namespace velmora
