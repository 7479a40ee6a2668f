/*
 * Reads, checks and writes the machine counts of a floor and checks the list of machine kinds
 * behind them. Read takes ids and counts as they come; whether they make sense is decided later,
 * by Validate for the default floor in the data and by BoundSavedStacks for a saved one. Both look
 * kinds up through Find, so an unlisted kind fails the data but merely drops out of a save.
 */
#include "economy/machines/machine_catalog.hpp"

#include <algorithm>
#include <charconv>

namespace velmora {

void SlotMachinesManagerData::Read(const DataNode& node) {
    MachineStacks.clear();
    node.Require(node.IsObject(), "is not an object");
    const auto stacks = node.Find("MachineStacks");
    if (!stacks || stacks->IsNull())
        return;
    stacks->Require(stacks->IsObject(), "is not an object of machine ids");
    for (const auto& [key, count] : stacks->Members()) {
        int id = 0;
        // The whole key has to be used up: "12a" stops at the a and fails, as do an empty key and
        // a number too large for int, while "-3" passes here.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (error != std::errc() || end != key.data() + key.size())
            stacks->Fail("has the machine id '" + key + "', which is not a whole number");
        MachineStacks[id] = count.As<int>();
    }
}

void SlotMachinesManagerData::Write(JsonWriter& writer) const {
    writer.BeginObject();
    writer.Key("MachineStacks");
    writer.BeginObject();
    for (const auto& [id, count] : MachineStacks)
        writer.Member(std::to_string(id), count);
    writer.EndObject();
    writer.EndObject();
}

void MachineCatalog::Validate(const DataNode& node) const {
    constexpr int kKinds[] = {1, 2, 3, 5, 6, 7};
    std::vector<int> seen;
    for (const SlotMachineConfig& machine : Machines) {
        node.Require(std::ranges::find(kKinds, machine.Id) != std::end(kKinds),
                     "lists machine Id " + std::to_string(machine.Id) + ", which is no machine kind");
        node.Require(std::ranges::find(seen, machine.Id) == seen.end(),
                     "lists machine Id " + std::to_string(machine.Id) + " twice");
        seen.push_back(machine.Id);
        node.Require(!machine.Kind.empty() && !machine.Template.empty(),
                     "needs a Kind and a Template for each machine");
        node.Require(machine.SpinDuration >= 0.f, "needs a SpinDuration of 0 or more");
        node.Require(machine.Reel.size() >= 8, "needs 8 or more symbols on each Reel");
        // Positions are counted, not different symbols, so one plain symbol listed three times is
        // enough. A reel of 8 with 2 jackpot, 2 mega and 1 poop symbols has 3 plain ones left and
        // passes.
        const auto plain = std::ranges::count_if(machine.Reel, [&](const SpriteRef& symbol) {
            return symbol != machine.JackpotSymbol && symbol != MegaSymbol && symbol != PoopSymbol;
        });
        node.Require(plain >= 3, "needs 3 or more symbols on each Reel besides the jackpot, mega and poop ones");
        node.Require(machine.Spray.SpawnDelay.x >= 0.f && machine.Spray.SpawnDelay.x <= machine.Spray.SpawnDelay.y,
                     "needs a Spray.SpawnDelay from low to high, not below 0");
    }
    node.Require(!DefaultMachines.MachineStacks.empty(), "needs DefaultMachines for a new floor");
    for (const auto& [id, count] : DefaultMachines.MachineStacks) {
        node.Require(Find(id) != nullptr,
                     "starts a floor with machine " + std::to_string(id) + ", which is not listed");
        node.Require(count >= 0, "starts a floor with a count below 0");
    }
}

// The pointer leads into Machines, so it holds only as long as that vector is left unchanged; null
// means an unlisted id.
const SlotMachineConfig* MachineCatalog::Find(int machineId) const {
    const auto found = std::ranges::find(Machines, machineId, &SlotMachineConfig::Id);
    return found == Machines.end() ? nullptr : &*found;
}

OrderedMap<int, int> BoundSavedStacks(const OrderedMap<int, int>& stacks, const MachineCatalog& catalog,
                                      const std::function<int(int machineId)>& limit, int cellCount) {
    std::vector<std::pair<int, int>> wanted;
    for (const auto& [id, count] : stacks)
        if (count > 0 && catalog.Find(id))
            wanted.emplace_back(id, count);
    std::ranges::sort(wanted);
    OrderedMap<int, int> bounded;
    int room = std::max(cellCount, 0);
    // With 6 cells, a limit of 4 for each kind and saved counts {2: 5, 1: 3}, kind 1 keeps 3 and
    // kind 2 gets min(5, 4, 3) = 3.
    for (const auto& [id, count] : wanted) {
        const int kept = std::min({count, limit(id), room});
        if (room <= 0)
            break;
        // A kind whose limit is 0 takes no room, and the kinds after it may still fit.
        if (kept <= 0)
            continue;
        bounded[id] = kept;
        room -= kept;
    }
    return bounded;
}

} // namespace velmora
