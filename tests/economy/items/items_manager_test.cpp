/*
 * Checks how items are spawned, counted, priced, locked and discounted, and that the catalogue
 * data is sound. The Items fixture swaps the catalogue for two test items and keeps a diary of the
 * manager's three events, which makes their order visible. The Catalogue tests launch the whole
 * game and hold the loaded definitions against the floor, the difficulty and the prestige locks.
 * The ItemData tests only parse text and need no game.
 */
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/assets/assets.hpp"
#include "engine/strings/localized_entry.hpp"
#include "floor/ground/tile_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Both ids lie outside the 1 to 9 of the real catalogue.
constexpr int kWidget = 42;
constexpr int kBroken = 43;

// Sets only what spawning and counting need; prices, texts and traits keep their defaults.
ItemDefinition Item(int id, std::string templateAddress, int maxStackSize) {
    ItemDefinition item;
    item.DatabaseID = id;
    item.TemplateReference = std::move(templateAddress);
    item.MaxStackSize = maxStackSize;
    return item;
}

// A catalogue of two test items: one that can be made, one whose template nobody registered.
class Items : public GameTest {
protected:
    // The template makes its object under whatever parent it is handed, which lets a test see
    // where the manager puts it. Test.Nowhere stays unregistered on purpose, so spawning that item
    // has to fail at the template and not at the definition.
    Items() {
        Assets::Current().RegisterTemplate(
            "Test.Widget", [](SceneObject& parent) -> SceneObject& { return parent.AddChild("Widget"); });
        ItemsManager::Instance().SetDefinitions({Item(kWidget, "Test.Widget", 3), Item(kBroken, "Test.Nowhere", 3)});
    }

    // Spawned, stack and data events in the order they came, with the count as it was when spawned was heard.
    void Listen() {
        ItemsManager& items = ItemsManager::Instance();
        // The count is read inside the handler. Reading it after the spawn would always show the
        // new number and hide whether the event came before or after the counting.
        _subscriptions.push_back(items.OnItemSpawned.Subscribe([this, &items](SceneObject& object, int id) {
            Diary.push_back(
                fmt::format("spawned {} {} at {}", object.Name(), id, items.GetCurrentStackSizeForItem(id)));
        }));
        _subscriptions.push_back(items.OnItemStackSizeChanged.Subscribe(
            [this](int id, int count) { Diary.push_back(fmt::format("stack {} {}", id, count)); }));
        _subscriptions.push_back(items.OnItemsDataChanged.Subscribe([this] { Diary.push_back("data"); }));
    }

    std::vector<std::string> Diary;

private:
    // Declared after Diary and so destroyed first, while the handlers still have a diary to write
    // to.
    std::vector<Subscription> _subscriptions;
};

TEST_F(Items, EachSpawnedObjectIsAnnouncedBeforeItIsCountedAndRestoringStopsAtTheCap) {
    ItemsManager& items = ItemsManager::Instance();
    Listen();
    // Two objects are handled one after the other, each with its spawned, stack and data event,
    // and not as one batch. That is why the second spawned event already sees a count of 1.
    const std::vector<Handle<SceneObject>> spawned = items.SpawnItemByID(kWidget, 2);
    ASSERT_EQ(spawned.size(), 2u);
    for (const Handle<SceneObject>& object : spawned) {
        ASSERT_TRUE(object);
        // Spawned objects hang under the manager's own scene object.
        EXPECT_EQ(object->Parent(), &items.Object());
    }
    EXPECT_THAT(Diary, ElementsAre("spawned Widget 42 at 0", "stack 42 1", "data", "spawned Widget 42 at 1",
                                   "stack 42 2", "data"));

    Diary.clear();
    // An amount of 0 or below spawns nothing and raises no event, not even the data event.
    EXPECT_TRUE(items.SpawnItemByID(kWidget, 0).empty());
    EXPECT_TRUE(items.SpawnItemByID(kWidget, -3).empty());
    EXPECT_THAT(Diary, testing::IsEmpty());

    // The stack holds 2 of at most 3, so of the 5 asked for only 1 is made. The second call finds
    // the stack full and returns an empty list.
    EXPECT_EQ(items.RestoreItems(kWidget, 5).size(), 1u);
    EXPECT_TRUE(items.RestoreItems(kWidget, 5).empty());
    EXPECT_EQ(items.GetCurrentStackSizeForItem(kWidget), 3);
}

TEST_F(Items, WhatCannotBeMadeIsLoggedOnceForAMissingDefinitionAndSpawnsNothing) {
    const LogCapture log;
    ItemsManager& items = ItemsManager::Instance();
    Listen();
    // The missing definition is asked for twice but logged once, so a caller that repeats the
    // request does not fill the log.
    EXPECT_TRUE(items.SpawnItemByID(99, 1).empty());
    EXPECT_TRUE(items.SpawnItemByID(99, 1).empty());
    EXPECT_EQ(log.Count("ItemsManager: ItemDefinition not found for itemID: 99"), 1);

    EXPECT_TRUE(items.SpawnItemByID(kBroken, 2).empty());
    // One error is from item 99 and one from item 43. Asking for two of the broken item adds a
    // single error, and as nothing was made, no event is raised and no count moves.
    ASSERT_EQ(log.Errors.size(), 2u);
    EXPECT_THAT(log.Errors.back(), HasSubstr("ItemsManager: "));
    EXPECT_THAT(log.Errors.back(), HasSubstr("43"));
    EXPECT_THAT(Diary, testing::IsEmpty());
    EXPECT_EQ(items.GetCurrentStackSizeForItem(kBroken), 0);
}

TEST_F(Items, CountsAreUnboundedAboveAndStopAtZeroBelowTellingEveryChange) {
    ItemsManager& items = ItemsManager::Instance();
    Listen();
    // The maximum of 3 does not bind here: 10 is stored as it is, then 10 - 4 = 6, and taking 50
    // from 6 stops at 0. Only spawning through RestoreItems is checked against the maximum.
    items.IncrementStackSizeForItem(kWidget, 10);
    items.DecrementStackSizeForItem(kWidget, 4);
    items.DecrementStackSizeForItem(kWidget, 50);
    // Item 7 has no definition in this fixture and can be counted all the same.
    items.UpdateStackSizeForItem(7, 2);
    EXPECT_THAT(Diary,
                ElementsAre("stack 42 10", "data", "stack 42 6", "data", "stack 42 0", "data", "stack 7 2", "data"));
    EXPECT_EQ(items.GetCurrentStackSizeForItem(kWidget), 0);
    EXPECT_EQ(items.GetMaxStackSizeForItem(kWidget), 3);
    // An unknown id reads as 0 or as a null definition, so callers need to test the pointer but
    // not the numbers.
    EXPECT_EQ(items.GetMaxStackSizeForItem(99), 0);
    EXPECT_EQ(items.GetDiscountPercentageForItem(99), 0);
    EXPECT_EQ(items.GetItemDefinitionByID(99), nullptr);
}

using Catalogue = GameTest;

TEST_F(Catalogue, HoldsTheNineItemsAndItsMachinesFitTheFloorsMachineCells) {
    Launch();
    const ItemsManager& items = ItemsManager::Instance();
    std::vector<int> ids;
    std::set<std::string> templates;
    std::set<int> sortIndices;
    for (const ItemDefinition& item : items.ItemDefinitions()) {
        SCOPED_TRACE(item.DatabaseID);
        ids.push_back(item.DatabaseID);
        templates.insert(item.TemplateReference);
        sortIndices.insert(item.SortIndex);
        EXPECT_FALSE(item.Icon.empty());
        // The localized name must differ from the key it was looked up by.
        EXPECT_NE(Localize(item.ItemName), std::string(item.ItemName));
        EXPECT_FALSE(item.DescriptionsWhenUnlocked.empty());
        // Whatever can be locked says why.
        if (item.HasTrait<ItemDependencyItemTrait>() || item.HasTrait<PrestigeBasedUnlockableItemTrait>()) {
            EXPECT_FALSE(item.DescriptionsWhenLocked.empty());
        }
    }
    std::ranges::sort(ids);
    // Sorted first, since the order of the definitions in the catalogue is not what is tested.
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    // Nine distinct entries in each set mean that no two items share a template or a sort index.
    EXPECT_EQ(templates.size(), 9u);
    EXPECT_EQ(sortIndices.size(), 9u);

    // Adds up the maximum stacks of all machine items; item 4 is left out, as it is among the
    // unlocked-from-start items and not one of the machine kinds. A player who buys every machine
    // must still find a spawn place for each.
    int machineCap = 0;
    for (const int machine : {1, 2, 3, 5, 6, 7})
        machineCap += items.GetMaxStackSizeForItem(machine);
    EXPECT_LE(machineCap, static_cast<int>(TileManager::Instance().SpawnTable().size()));
}

TEST_F(Catalogue, EveryPriceRisesWithTheCountAndTheDifficultyScalesIt) {
    Launch();
    ItemsManager& items = ItemsManager::Instance();
    for (const ItemDefinition& item : items.ItemDefinitions()) {
        SCOPED_TRACE(item.DatabaseID);
        Money previous = 0;
        // Levels are counts already owned, so the last price ever asked is the one at MaxStackSize
        // - 1. A price may stay level from one step to the next, but never fall.
        for (int level = 0; level < item.MaxStackSize; ++level) {
            const Money price = item.GetPriceForLevel(level);
            EXPECT_GT(price, 0) << level;
            EXPECT_GE(price, previous) << level;
            previous = price;
        }
        // The last price may pass MaxPrice, but by no more than 4.
        EXPECT_LE(previous, item.MaxPrice + 4);
    }

    int changes = 0;
    const Subscription heard = items.OnItemsDataChanged.Subscribe([&changes] { ++changes; });
    const ItemDefinition& bell = *items.GetItemDefinitionByID(2);
    // Taken before the mode changes, because the definition answers with the price of the current
    // mode.
    const Money normal = bell.GetPriceForLevel(3);
    GameDifficultyManager::Instance().SetDifficulty(GameDifficultyType::ClickAddicted);
    // The change of mode reaches listeners of the items as exactly one data event, so shown prices
    // can be refreshed.
    EXPECT_EQ(changes, 1);
    const float multiplier = GameDifficultyManager::Instance().GetCurrentDifficultyGroupData().ItemPriceMultiplier;
    // The product is made in float and its fraction cut off: a price of 15 at 1.5 would give 22,
    // not 23. The test repeats the same casts to land on the same number.
    EXPECT_EQ(bell.GetPriceForLevel(3), static_cast<Money>(static_cast<float>(normal) * multiplier));
    EXPECT_GT(bell.GetPriceForLevel(3), normal);
}

TEST_F(Catalogue, LocksFollowTheFloorAndThePrestigeAndDiscountsAreAlwaysNews) {
    Launch();
    // The new game's Cherry machine leaves, so that the floor starts empty.
    SlotMachinesManager::Instance().SpawnedMachines().front()->Dispose();
    ItemsManager& items = ItemsManager::Instance();
    EXPECT_TRUE(items.IsInitialized());
    // The dragon and the whale wait for prestige; the bell waits for a cherry machine on the floor.
    for (const int id : {7, 8}) {
        // Locked and visible are separate answers. Items waiting for prestige are hidden as well,
        // while the bell, which lacks only a machine on the floor, is shown as locked.
        EXPECT_TRUE(items.IsItemLocked(id)) << id;
        EXPECT_FALSE(items.IsItemVisible(id)) << id;
    }
    EXPECT_TRUE(items.IsItemLocked(2));
    EXPECT_TRUE(items.IsItemVisible(2));
    EXPECT_FALSE(items.IsItemLocked(1));
    EXPECT_FALSE(items.IsItemLocked(4));

    int changes = 0;
    const Subscription heard = items.OnItemsDataChanged.Subscribe([&changes] { ++changes; });
    // Raising the count is enough to satisfy the dependency; no machine has to be spawned for it.
    items.IncrementStackSizeForItem(1, 1);
    EXPECT_FALSE(items.IsItemLocked(2));

    changes = 0;
    items.UnlockItemByID(8);
    items.UnlockItemByID(8);
    items.UnlockItemByID(4);
    // Only the first unlock of item 8 is news. Repeating it changes nothing, and item 4 was not
    // locked to begin with.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(items.IsItemVisible(8));
    EXPECT_FALSE(items.IsItemLocked(8));
    // Unlocked by prestige, but no dice machine stands on the floor yet.
    items.UnlockItemByID(7);
    EXPECT_TRUE(items.IsItemVisible(7));
    EXPECT_TRUE(items.IsItemLocked(7));

    changes = 0;
    items.SetItemDiscount(1, 40);
    items.SetItemDiscount(1, 40);
    // A discount is announced each time it is set, even when the value stays at 40, unlike the
    // unlocks above.
    EXPECT_EQ(changes, 2);
    // Level 1, because the count of item 1 was raised to 1 earlier and the current price follows
    // the count.
    const Money full = items.GetItemDefinitionByID(1)->GetPriceForLevel(1);
    EXPECT_EQ(items.GetCurrentPriceForItem(1), DiscountedPrice(full, 40));
    EXPECT_LT(items.GetCurrentPriceForItem(1), full);
    // A full discount brings the price to 0, with no minimum left over.
    items.SetItemDiscount(1, 100);
    EXPECT_EQ(items.GetCurrentPriceForItem(1), 0);
}

TEST(ItemData, ANewDefinitionHasTheItemDefaultsAndABadOneIsNamed) {
    const ItemDefinition item;
    EXPECT_EQ(item.BasePrice, 0);
    EXPECT_EQ(item.MaxPrice, 100);
    EXPECT_EQ(item.MaxStackSize, 70);
    // With a base price of 0 even level 12 costs nothing, although MaxPrice is 100 by default.
    EXPECT_EQ(item.GetPriceForLevel(12), 0);

    // Each text breaks one rule: a stack must hold at least one, prices may not be negative, the
    // maximum may not lie below the base, traits must be known by name, and the id is required. A
    // base of 50 over a maximum of 10 is reported against MaxPrice.
    const struct {
        std::string_view text;
        std::string_view field;
    } cases[] = {
        {R"({"DatabaseID": 1, "MaxStackSize": 0})", "MaxStackSize"},
        {R"({"DatabaseID": 1, "BasePrice": -5})", "BasePrice"},
        {R"({"DatabaseID": 1, "BasePrice": 50, "MaxPrice": 10})", "MaxPrice"},
        {R"({"DatabaseID": 1, "Traits": {"GoldenTrait": {}}})", "GoldenTrait"},
        {R"({"MaxStackSize": 4})", "DatabaseID"},
    };
    for (const auto& test : cases) {
        try {
            DataNode::Parse(test.text, "data/economy/items.json", DataDialect::Content).As<ItemDefinition>();
            ADD_FAILURE() << test.text;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(test.field)) << test.text;
        }
    }
}

// These mistakes show only when the items are seen together, so the whole catalogue is parsed and
// not a single definition.
TEST(ItemData, ACatalogueNamesARepeatedIdAndADependencyOnAnItemItLacks) {
    // The path in the message counts from 0, so ItemDefinitions[1] is the second item, whose
    // dependency on 5 has no match among the ids 1 and 2.
    const struct {
        std::string_view text;
        std::string_view field;
    } cases[] = {
        {R"({"ItemDefinitions": [{"DatabaseID": 1}, {"DatabaseID": 1}]})", "repeats a DatabaseID"},
        {R"({"ItemDefinitions": [{"DatabaseID": 1}, {"DatabaseID": 2,
             "Traits": {"ItemDependencyItemTrait": {"DependentItemID": 5}}}]})",
         "ItemDefinitions[1].Traits.ItemDependencyItemTrait.DependentItemID"},
    };
    for (const auto& test : cases) {
        try {
            DataNode::Parse(test.text, "data/economy/items.json", DataDialect::Content).As<ItemCatalog>();
            ADD_FAILURE() << test.text;
        } catch (const DataError& error) {
            EXPECT_THAT(error.what(), HasSubstr(test.field)) << test.text;
        }
    }
}

} // namespace
} // namespace velmora
