// The six machine kinds as data: how each spins, sprays, looks and sounds, and what a new floor starts with.
#pragma once

#include "economy/coins/coins_manager.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/data_node.hpp"
#include "engine/data/json_writer.hpp"
#include "engine/math/color.hpp"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

struct SlotMachinesManagerData {
    // Machine id to count. Unlike other maps it is saved as an object: {"1": 2}.
    OrderedMap<int, int> MachineStacks;

    void Read(const DataNode& node);
    void Write(JsonWriter& writer) const;
    bool operator==(const SlotMachinesManagerData&) const = default;
};

struct SlotMachineConfig {
    int Id = 0;
    // Names the art folder and the sounds: "cherry" gives machines/cherry/cabinet and machine.cherry.spin.
    std::string Kind;
    std::string Template;
    // Seconds between the start of a spin and its outcome draw.
    float SpinDuration = 1.f;
    CoinSprayData Spray;
    // The symbols on each reel, in strip order.
    std::vector<SpriteRef> Reel;
    // Three of these make the kind's jackpot.
    SpriteRef JackpotSymbol;
    Color Accent;
    VELMORA_RECORD(Id, Kind, Template, SpinDuration, Spray, Reel, JackpotSymbol, Accent)
};

// data/economy/machines.json.
struct MachineCatalog {
    SlotMachinesManagerData DefaultMachines;
    std::vector<SlotMachineConfig> Machines;
    // The symbols that the draws other than a kind's jackpot land on.
    SpriteRef MegaSymbol;
    SpriteRef PoopSymbol;
    VELMORA_RECORD(DefaultMachines, Machines, MegaSymbol, PoopSymbol)

    void Validate(const DataNode& node) const;
    const SlotMachineConfig* Find(int machineId) const;

    static const MachineCatalog& Current() { return LoadData<MachineCatalog>("economy/machines"); }
};

// What of a saved count the floor can take: kinds not in the catalogue and counts of 0 or below go, each kind keeps
// at most its limit, and all kinds together no more than there are cells, the lower ids first. In ascending id order.
OrderedMap<int, int> BoundSavedStacks(const OrderedMap<int, int>& stacks, const MachineCatalog& catalog,
                                      const std::function<int(int machineId)>& limit, int cellCount);

} // namespace velmora
