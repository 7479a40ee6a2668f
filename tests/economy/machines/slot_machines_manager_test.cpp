/*
 * Runs the slot machine registry through launches, saves, reboots and resets, then compares the
 * standing machines, their cells and the saved counts. Registry and floor are shared instances, so
 * a machine that comes or goes must show up in both. Saves are read during Launch, so a test that
 * needs one writes it first, and what one session leaves behind is inspected after Quit. The first
 * fixture holds a fake economy that logs the calls it gets; the last test works with the real item
 * manager.
 */
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "fake_machine_economy.hpp"
#include "floor/ground/tile_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// These numbers are also the keys in the save, and the expected payload strings spell them out as
// literals, so both must change together.
constexpr int kCherry = 1;
constexpr int kBell = 2;
constexpr int kDragon = 7;

class MachineRegistry : public GameTest {
protected:
    static SlotMachinesManager& Registry() { return SlotMachinesManager::Instance(); }
    static TileManager& Floor() { return TileManager::Instance(); }

    // The order is the registry's own, oldest machine first, so ElementsAre on the result also
    // checks the order of arrival.
    static std::vector<int> Ids() {
        std::vector<int> ids;
        for (const Handle<SlotMachine>& machine : Registry().SpawnedMachines())
            ids.push_back(machine->GetMachineBaseID());
        return ids;
    }
    // Same order as Ids, so comparing two of these lists checks each machine's cell and not just
    // the set of cells in use.
    static std::vector<Cell> Cells() {
        std::vector<Cell> cells;
        for (const Handle<SlotMachine>& machine : Registry().SpawnedMachines())
            cells.push_back(machine->TilePos());
        return cells;
    }
    static std::string Payload() { return Registry().CapturePayload(); }

    // Takes the counts as a raw JSON object, which lets a test write values that the game itself
    // would not save. The doubled braces are fmt's escape for single ones.
    void WriteSave(std::string_view stacks) {
        Data.Write("local/MachinesData.json",
                   fmt::format(R"({{"SlotMachinesManager:0":{{"MachinesCore":{{"MachineStacks":{}}}}}}})", stacks));
    }

    FakeMachineEconomy Economy;
};

TEST_F(MachineRegistry, ANewFloorGetsOneCherryOnTheMiddleCellAndSavesItsCountAsAnObject) {
    Launch();
    ASSERT_THAT(Ids(), ElementsAre(kCherry));
    const SlotMachine& cherry = *Registry().SpawnedMachines().front();
    // The free cell nearest the middle of all spawn cells.
    Vec2 middle;
    // Dividing each position by the number of cells before adding it makes the sum their mean.
    for (const auto& [cell, occupied] : Floor().SpawnTable())
        middle += Floor().GetWorldPos(cell) / static_cast<float>(Floor().SpawnTable().size());
    // No cell may lie closer to the middle than the cherry's; the small margin absorbs float
    // rounding and lets equally distant cells pass.
    for (const auto& [cell, occupied] : Floor().SpawnTable())
        EXPECT_GE(Distance(Floor().GetWorldPos(cell), middle) + 1e-4f,
                  Distance(Floor().GetWorldPos(cherry.TilePos()), middle));
    EXPECT_EQ(cherry.Position(), Floor().GetWorldPos(cherry.TilePos()));
    EXPECT_FALSE(Floor().IsMachineSpawnTileAvailable(cherry.TilePos()));

    Quit();
    const DataNode file = DataNode::Parse(Data.Read("local/MachinesData.json"));
    EXPECT_EQ(file["SlotMachinesManager:0"]["MachinesCore"].Dump(), R"({"MachineStacks":{"1":1}})");
}

TEST_F(MachineRegistry, SavedCountsComeBackOnTheirSavedCells) {
    Launch();
    int updates = 0;
    const Subscription updated = Registry().OnMachinesUpdated.Subscribe([&updates] { ++updates; });
    // Bell is listed first, yet the cherries arrive first, because the counts are taken in key
    // order. The three new machines give three updates and join the cherry that the new floor
    // already had.
    Registry().LoadMachines({{kBell, 1}, {kCherry, 2}});
    EXPECT_EQ(updates, 3);
    EXPECT_THAT(Ids(), ElementsAre(kCherry, kCherry, kCherry, kBell));
    const std::vector<Cell> cells = Cells();
    Quit();

    Launch();
    EXPECT_THAT(Ids(), ElementsAre(kCherry, kCherry, kCherry, kBell));
    EXPECT_EQ(Cells(), cells);
    // The counts are the same as before the restart: spawning the saved machines does not add to
    // the numbers they came from.
    EXPECT_EQ(Payload(), R"({"MachineStacks":{"1":3,"2":1}})");
}

TEST_F(MachineRegistry, ASaveOfZeroSpawnsNoneOfThatKind) {
    // Three cherries are expected, not four: a floor restored from a save gets no extra starting
    // cherry.
    WriteSave(R"({"1":3,"6":0})");
    Launch();
    EXPECT_THAT(Ids(), ElementsAre(kCherry, kCherry, kCherry));
}

// A damaged save once spawned whatever it claimed, one machine at a time, and start-up never ended.
TEST_F(MachineRegistry, ADamagedSaveSpawnsNoMoreThanTheCatalogueAndTheFloorHold) {
    // Kinds 1, 2, 3, 5 and 6 are cut to their limits and the 3 dragons stay, giving 10 + 8 + 7 + 6
    // + 5 + 3 = 39. Unknown kind 99 and the negative count never reach the economy.
    WriteSave(R"({"1":5000,"2":10,"3":10,"5":10,"6":10,"7":3,"99":4,"4":-3})");
    Launch();
    // The item catalogue holds 10 Cherry, 8 Bell, 7 Diamond, 6 Clover, 5 Dice and 4 Dragon machines.
    EXPECT_THAT(Economy.Calls,
                ElementsAre("spawn 1 10", "spawn 2 8", "spawn 3 7", "spawn 5 6", "spawn 6 5", "spawn 7 3"));
    EXPECT_EQ(Registry().SpawnedMachines().size(), 39u);
    EXPECT_EQ(Floor().GetAvailableSpawnTiles().size(), Floor().SpawnTable().size() - 39);
}

TEST_F(MachineRegistry, BoundingKeepsKnownKindsWithinTheirLimitAndTheCells) {
    const MachineCatalog& catalog = MachineCatalog::Current();
    // Ten of each kind, but none of the Dice.
    const auto limit = [](int id) { return id == 6 ? 0 : 10; };
    struct Case {
        OrderedMap<int, int> Saved;
        int Cells;
        OrderedMap<int, int> Bounded;
    };
    // Kinds are served in key order from one pool of cells: with 25 cells, 10 and 10 leave 5 for
    // kind 3. Eleven cherries are cut to 10. Unknown kinds, counts of zero or less and kinds with
    // a limit of 0 are left out altogether, not kept as 0.
    const Case cases[] = {
        {{{3, 2}, {1, 1}}, 40, {{1, 1}, {3, 2}}},
        {{{1, 11}, {4, 2}, {8, 1}, {0, 1}}, 40, {{1, 10}}},
        {{{2, -1}, {5, 0}, {6, 4}, {7, 1}}, 40, {{7, 1}}},
        {{{1, 10}, {2, 10}, {3, 10}}, 25, {{1, 10}, {2, 10}, {3, 5}}},
        {{{1, 3}}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundSavedStacks(c.Saved, catalog, limit, c.Cells), c.Bounded);
}

TEST_F(MachineRegistry, ARebootKeepsTheNewestShareOfAKindAndRefillsAnEmptyFloor) {
    Launch();
    Registry().LoadMachines({{kDragon, 3}});
    // Kept as an address so that the check after the reboot proves this very machine survived,
    // rather than a fresh one of the same kind.
    const SlotMachine* newest = Registry().SpawnedMachines().back().Get();
    const Cell cherryCell = Registry().SpawnedMachines().front()->TilePos();
    // 3 × 0.34 is 1.02, which rounds down to one dragon; a share of 0.33 would give 0.99 and keep
    // none.
    Registry().SetMachineKeepOnPrestige(kDragon, 0.34f);

    // Entering the reboot only hides the machines' parent. The reset that follows removes machines
    // and shows the parent again.
    Registry().OnEnteredReboot();
    EXPECT_FALSE(Registry().MachineParent().IsActiveSelf());
    Registry().OnRebootReset();
    EXPECT_TRUE(Registry().MachineParent().IsActiveSelf());
    ASSERT_THAT(Ids(), ElementsAre(kDragon));
    EXPECT_EQ(Registry().SpawnedMachines().front().Get(), newest);
    EXPECT_TRUE(Floor().IsMachineSpawnTileAvailable(cherryCell));
    // The cherry had no keep share and is gone, but its kind stays in the record with a count of
    // 0.
    EXPECT_EQ(Payload(), R"({"MachineStacks":{"1":0,"7":1}})");

    // Without a keep share the floor empties, and a new game's machines come back.
    Registry().SetMachineKeepOnPrestige(kDragon, 0.f);
    Registry().OnRebootReset();
    EXPECT_THAT(Ids(), ElementsAre(kCherry));
    EXPECT_EQ(Payload(), R"({"MachineStacks":{"1":1,"7":0}})");

    // The share is rounded down: half of five bells keeps the two newest.
    Registry().LoadMachines({{kBell, 5}});
    // Index 0 is the starting cherry and 1 to 5 are the bells, so the two newest are at 4 and 5.
    const std::vector<const SlotMachine*> newestBells{Registry().SpawnedMachines()[4].Get(),
                                                      Registry().SpawnedMachines()[5].Get()};
    Registry().SetMachineKeepOnPrestige(kBell, 0.5f);
    Registry().OnRebootReset();
    ASSERT_THAT(Ids(), ElementsAre(kBell, kBell));
    EXPECT_EQ(Registry().SpawnedMachines()[0].Get(), newestBells[0]);
    EXPECT_EQ(Registry().SpawnedMachines()[1].Get(), newestBells[1]);
}

TEST_F(MachineRegistry, AFullResetForgetsSkillsAndStartsOver) {
    Launch();
    Registry().LoadMachines({{kBell, 2}});
    Registry().SetSkipSpinAnimationChance(kBell, 0.5f);
    // A share of 1 would carry both bells through a reboot; the full reset removes them all the
    // same.
    Registry().SetMachineKeepOnPrestige(kBell, 1.f);
    Registry().ResetEntity();
    EXPECT_THAT(Ids(), ElementsAre(kCherry));
    EXPECT_EQ(Registry().GetSkipSpinAnimationChance(kBell), 0.f);
    // The bells left while they were still listed, so their kind stays in the record at 0.
    EXPECT_EQ(Payload(), R"({"MachineStacks":{"1":1,"2":0}})");
    EXPECT_EQ(Floor().GetAvailableSpawnTiles().size(), Floor().SpawnTable().size() - 1);
}

TEST_F(MachineRegistry, AnswersForTheKindsInTheOrderTheyCameAndPublishesEachAsAPressTarget) {
    WriteSave(R"({"2":1})");
    Launch();
    Registry().LoadMachines({{kCherry, 1}, {kBell, 1}});
    EXPECT_THAT(Ids(), ElementsAre(kBell, kCherry, kBell));
    // Each kind is listed once, at the place where its first machine arrived.
    EXPECT_THAT(Registry().GetUniqueMachineIDs(), ElementsAre(kBell, kCherry));
    EXPECT_EQ(Registry().GetMachineCountByID(kBell), 2);
    // The stand-in economy's VIP store holds id × 10 of capacity id × 100.
    EXPECT_EQ(Registry().GetCurrentMachineResourceTotal(), 30);
    EXPECT_EQ(Registry().GetMaxVipTokenCapacity(), 300);
    EXPECT_EQ(Registry().GetMachineDictStr(), "ID: bell - Count: 2, ID: cherry - Count: 1");
    const SlotMachine& second = *Registry().SpawnedMachines()[1];
    EXPECT_EQ(Registry().GetMachineByPos(second.TilePos()), &second);
    EXPECT_EQ(Registry().GetMachineByPos({99, 99, 0}), nullptr);
    EXPECT_FALSE(Registry().GetMachineIconByID(kBell).empty());
    EXPECT_NE(Registry().GetMachineIconByID(kBell), Registry().GetMachineIconByID(kCherry));
    EXPECT_EQ(Registry().GetStoreIconByID(99), "");

    // Targets are numbered from 0 in registry order, so the second machine is machine.1 and, with
    // three machines, machine.3 must not exist.
    const auto target = PressTargets::Current().Find("machine.1");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Text, "cherry");
    // On the cabinet's face, above the foot.
    const Vec2 foot = Camera::Main().WorldToScreen(second.Position());
    EXPECT_NEAR(target->Point.x, foot.x, 1.f);
    // Screen y grows downwards, so a point above the foot has the smaller value.
    EXPECT_LT(target->Point.y, foot.y);
    EXPECT_FALSE(PressTargets::Current().Find("machine.3"));
}

TEST_F(MachineRegistry, AMachineWithNoFreeCellIsStillAdoptedWhereItStands) {
    Launch();
    for (const Cell& cell : Floor().GetAvailableSpawnTiles())
        Floor().SetMachineSpawnTileOccupied(SlotMachineType::Dice, cell, true);
    LogCapture log;
    SceneObject& bell = Instantiate("Machine.Bell");
    bell.SetPosition({50.f, 50.f});
    // Called directly, so the bell is adopted without the economy having spawned it. With no cell
    // to give, the registry logs the problem, records kNoCell and leaves the position alone.
    Registry().OnItemSpawned(bell, kBell);
    EXPECT_TRUE(log.Contains("ItemsManager: No available machine spawn tiles found."));
    EXPECT_THAT(Ids(), ElementsAre(kCherry, kBell));
    EXPECT_EQ(Registry().SpawnedMachines().back()->TilePos(), TileManager::kNoCell);
    EXPECT_EQ(bell.Position(), (Vec2{50.f, 50.f}));
    // Whatever is not a machine is someone else's to adopt.
    Registry().OnItemSpawned(Scene::Current().Root().AddChild("Gambler"), 4);
    EXPECT_EQ(Registry().SpawnedMachines().size(), 2u);
}

TEST_F(MachineRegistry, JackpotsAreAnnouncedThenCounted) {
    Launch();
    std::vector<std::string> heard;
    const Subscription jackpots =
        Registry().OnJackpotHit.Subscribe([&heard](int id) { heard.push_back(fmt::format("jackpot {}", id)); });
    const Subscription megas =
        Registry().OnMegaJackpotHit.Subscribe([&heard](int id) { heard.push_back(fmt::format("mega {}", id)); });
    // Drops the spawn calls logged during Launch, so that only the two jackpots are compared
    // below.
    Economy.Calls.clear();
    Registry().TriggerJackpotHit(kBell);
    Registry().TriggerMegaJackpotHit(kDragon);
    EXPECT_THAT(heard, ElementsAre("jackpot 2", "mega 7"));
    EXPECT_THAT(Economy.Calls, ElementsAre("jackpot 2", "mega 7"));
}

// With the floor's own economy: the item manager spawns, counts and takes back.
using MachineRegistryWithItems = GameTest;

TEST_F(MachineRegistryWithItems, TheItemManagersCountsAreTheSavedCounts) {
    Launch();
    SlotMachinesManager& registry = SlotMachinesManager::Instance();
    ItemsManager& items = ItemsManager::Instance();
    ASSERT_EQ(registry.SpawnedMachines().size(), 1u);
    EXPECT_EQ(items.GetCurrentStackSizeForItem(kCherry), 1);
    items.SpawnItemByID(kBell, 2);
    EXPECT_EQ(registry.GetMachineCountByID(kBell), 2);
    EXPECT_EQ(registry.CapturePayload(), R"({"MachineStacks":{"1":1,"2":2}})");

    // The cell is read before Dispose, since the machine must not be asked for it afterwards. That
    // one call has to lower the item count, lower the saved count and free the cell.
    const Cell cell = registry.SpawnedMachines()[1]->TilePos();
    registry.SpawnedMachines()[1]->Dispose();
    EXPECT_EQ(items.GetCurrentStackSizeForItem(kBell), 1);
    EXPECT_EQ(registry.CapturePayload(), R"({"MachineStacks":{"1":1,"2":1}})");
    EXPECT_TRUE(TileManager::Instance().IsMachineSpawnTileAvailable(cell));
}

} // namespace
} // namespace velmora
