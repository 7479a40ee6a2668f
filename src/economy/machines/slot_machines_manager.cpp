/*
 * Keeps the list of machines standing on the floor in step with the item spawner, the save and the
 * reboots. LoadMachines only asks MachineEconomy for machines; each one comes back through
 * OnItemSpawned, which places and lists it, and its kind's new count through OnUpdateData, which
 * writes it to the saved data. Restore, reboot and full reset all go through that same path. The
 * list holds handles that can go empty when a machine dies, so loops test a handle before using
 * it. Counts live twice: as handles in _spawnedMachines and as numbers in _currentData.
 */
#include "economy/machines/slot_machines_manager.hpp"

#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/vlog.hpp"
#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/machine_economy.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/render/camera.hpp"
#include "floor/ground/tile_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Where a script aims at a machine, from its foot: the middle of the cabinet's face.
constexpr Vec2 kPressPoint{0.f, 1.4f};

// An id the catalogue doesn't know still gets a readable name, its own number: 42 becomes "42".
std::string KindName(int machineId) {
    const SlotMachineConfig* config = MachineCatalog::Current().Find(machineId);
    return config ? config->Kind : std::to_string(machineId);
}

} // namespace

// _defaultData is a reference into the catalogue, not a copy, while _currentData starts out blank
// until a restore or a reset fills it.
SlotMachinesManager::SlotMachinesManager(SceneObject& object)
    : ManagerSingleton(object), _machineParent(object.AddChild("Machines")),
      _defaultData(MachineCatalog::Current().DefaultMachines), _currentData() {
    Provided<IJackpotAnnouncer>::Provide(*this);
    Keep(PressTargets::Current().OnCollect.Subscribe(
        [this](std::vector<PressTarget>& targets) { CollectPressTargets(targets); }));
}

Task<> SlotMachinesManager::Initialize() {
    // Before the restore, which spawns.
    ItemsManager& items = ItemsManager::Instance();
    Listen(items.OnItemSpawned, [this](SceneObject& object, int itemId) { OnItemSpawned(object, itemId); });
    Listen(items.OnItemStackSizeChanged, [this](int itemId, int stackSize) { OnUpdateData(itemId, stackSize); });
    // Machines that stand when a frenzy starts or ends glow with it; new ones read it as they are made.
    Listen(RngManager::Instance().OnJackpotFrenzyStatusChanged, [this](bool active) {
        for (const Handle<SlotMachine>& machine : _spawnedMachines)
            if (machine)
                machine->SetFrenzyBoosterActive(active);
    });
    co_await Service<LocalDataService>().InsertEntity(*this);
    // Reached only once the save service has taken this entity in, so reboots and resets aren't
    // registered for before that.
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
}

// A disposed machine can still be listed, so a live handle alone is not enough to count it.
int SlotMachinesManager::GetMachineCountByID(int machineId) const {
    return static_cast<int>(std::ranges::count_if(_spawnedMachines, [machineId](const Handle<SlotMachine>& machine) {
        return machine && !machine->IsDisposed() && machine->GetMachineBaseID() == machineId;
    }));
}

// Ids come out in the order in which the first machine of each kind arrived, not sorted by number.
std::vector<int> SlotMachinesManager::GetUniqueMachineIDs() const {
    std::vector<int> ids;
    for (const Handle<SlotMachine>& machine : _spawnedMachines)
        if (machine && std::ranges::find(ids, machine->GetMachineBaseID()) == ids.end())
            ids.push_back(machine->GetMachineBaseID());
    return ids;
}

SlotMachine* SlotMachinesManager::GetMachineByPos(Cell cell) const {
    for (const Handle<SlotMachine>& machine : _spawnedMachines)
        if (machine && machine->TilePos() == cell)
            return machine.Get();
    return nullptr;
}

// Reads the saved counts rather than the handles. For two ids without a catalogue entry it gives
// "ID: 8 - Count: 2, ID: 9 - Count: 1".
std::string SlotMachinesManager::GetMachineDictStr() const {
    std::string text;
    for (const auto& [id, count] : _currentData.MachineStacks)
        text += fmt::format("{}ID: {} - Count: {}", text.empty() ? "" : ", ", KindName(id), count);
    return text;
}

// Adds one figure per kind, not per machine: three machines of one kind count once. The saturating
// sum stops at the limit of Money instead of wrapping round.
Money SlotMachinesManager::GetCurrentMachineResourceTotal() const {
    Money total = 0;
    for (const int id : GetUniqueMachineIDs())
        total = SaturatingAdd(total, MachineEconomy::Current().VipTokenResource(id));
    return total;
}

Money SlotMachinesManager::GetMaxVipTokenCapacity() const {
    Money total = 0;
    for (const int id : GetUniqueMachineIDs())
        total = SaturatingAdd(total, MachineEconomy::Current().VipTokenCapacity(id));
    return total;
}

std::string SlotMachinesManager::GetMachineIconByID(int machineId) const {
    const ItemDefinition* item = ItemsManager::Instance().GetItemDefinitionByID(machineId);
    return item ? std::string(item->Icon) : std::string();
}

std::string SlotMachinesManager::GetStoreIconByID(int machineId) const {
    const ItemDefinition* item = ItemsManager::Instance().GetItemDefinitionByID(machineId);
    return item ? std::string(item->StoreIcon) : std::string();
}

// The announcement is raised before MachineEconomy is told to count the hit; the mega jackpot
// keeps the same order.
void SlotMachinesManager::TriggerJackpotHit(int machineId) {
    OnJackpotHit(machineId);
    MachineEconomy::Current().CountJackpot(machineId);
}

void SlotMachinesManager::TriggerMegaJackpotHit(int machineId) {
    OnMegaJackpotHit(machineId);
    MachineEconomy::Current().CountMegaJackpot(machineId);
}

// Takes the counts by value because callers pass _currentData's own map, which OnUpdateData writes
// to as the machines arrive.
void SlotMachinesManager::LoadMachines(OrderedMap<int, int> stacks) {
    // A damaged save may claim any number; the floor holds no more than its cells.
    const TileManager* tiles = TileManager::TryInstance();
    // Without a tile manager the floor counts as having no cells.
    const int cells = tiles ? static_cast<int>(tiles->SpawnTable().size()) : 0;
    try {
        MachineEconomy& economy = MachineEconomy::Current();
        const auto limit = [&economy](int id) { return economy.MaxOnFloor(id); };
        for (const auto& [id, count] : BoundSavedStacks(stacks, MachineCatalog::Current(), limit, cells))
            economy.SpawnMachines(*this, id, count);
    } catch (const std::exception& error) {
        // A failure ends the loop but not the caller: kinds already asked for stay, the rest are
        // skipped.
        VLog::LogError(std::string("Error in LoadMachines: ") + error.what());
    }
}

// Hears of every spawned item, so objects without a SlotMachine are passed over. The count handed
// to the tile search is taken before this machine is listed: the first of a kind passes 0, the
// second 1.
void SlotMachinesManager::OnItemSpawned(SceneObject& object, int itemId) {
    SlotMachine* machine = object.Get<SlotMachine>();
    if (!machine)
        return;
    TileManager& tiles = TileManager::Instance();
    const auto type = static_cast<SlotMachineType>(itemId);
    const Cell cell = tiles.GetRandomAvailableMachineSpawnTilePos(type, GetMachineCountByID(itemId));
    object.SetParent(_machineParent);
    if (cell == TileManager::kNoCell) {
        VLog::LogError("ItemsManager: No available machine spawn tiles found.");
    } else {
        object.SetPosition(tiles.GetWorldPos(cell));
        // Marked at once, so that the next spawn's search finds this cell taken.
        tiles.SetMachineSpawnTileOccupied(type, cell, true);
    }
    // Runs without a free tile too; the machine then carries kNoCell, holds no tile and is still
    // listed and counted.
    machine->Init(itemId, cell);
    _spawnedMachines.emplace_back(*machine);
    // Raised after the listing, so listeners that read the count find the new machine in it.
    OnMachinesUpdated();
    BouncyCoinJobSystem::Instance().MarkGeometryDirty();
}

// Stack sizes arrive for other items as well, and only ids with a listed machine are saved. This
// relies on the spawn being announced before the count, or the first machine of a kind would go
// unrecorded.
void SlotMachinesManager::OnUpdateData(int itemId, int stackSize) {
    const bool listed = std::ranges::any_of(_spawnedMachines, [itemId](const Handle<SlotMachine>& machine) {
        return machine && machine->GetMachineBaseID() == itemId;
    });
    if (listed)
        _currentData.MachineStacks[itemId] = stackSize;
}

std::string SlotMachinesManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_currentData);
}

void SlotMachinesManager::RestoreStateFromJson(std::string_view json) {
    // The data is replaced before the spawning starts, since the arriving machines write their
    // counts into it.
    _currentData = VelmJsonUtility::DeserializeFromJson<SlotMachinesManagerData>(json, _defaultData);
    LoadMachines(_currentData.MachineStacks);
}

// Culls each kind down to its kept share, then either restarts the survivors or, if none are left,
// spawns the default set.
void SlotMachinesManager::OnRebootReset() {
    std::vector<int> ids = GetUniqueMachineIDs();
    for (const int id : ids) {
        std::vector<SlotMachine*> group;
        // Raw pointers are gathered first because the cull below erases from _spawnedMachines.
        for (const Handle<SlotMachine>& machine : _spawnedMachines)
            if (machine && machine->GetMachineBaseID() == id)
                group.push_back(machine.Get());
        const auto count = static_cast<int>(group.size());
        // Rounds down: a fraction of 0.5 keeps 2 of 5 machines, and none of 1.
        const int keep = static_cast<int>(std::floor(_machineKeepPercentages.ValueOr(id) * static_cast<float>(count)));
        // The group is in order of arrival, so the oldest go and the newest stay.
        for (int i = 0; i < count - keep; ++i) {
            SlotMachine* machine = group[static_cast<std::size_t>(i)];
            std::erase_if(_spawnedMachines, [machine](const Handle<SlotMachine>& listed) { return listed == machine; });
            machine->Dispose();
            // Recounted after the removal; a kind that is wiped out stays in the data with 0.
            _currentData.MachineStacks[id] = GetMachineCountByID(id);
        }
    }
    // Empty handles would make the list look occupied, and the loop below uses each handle
    // untested.
    std::erase_if(_spawnedMachines, [](const Handle<SlotMachine>& machine) { return !machine; });
    if (_spawnedMachines.empty()) {
        LoadMachines(_defaultData.MachineStacks);
    } else {
        for (const Handle<SlotMachine>& machine : _spawnedMachines)
            machine->ResetBehavior();
    }
    // Undoes OnEnteredReboot, which hid the machines by switching off their parent.
    _machineParent.SetActive(true);
    // Machines left without a spawn: what reads the count (the skills' prices) must hear of it too.
    OnMachinesUpdated();
}

void SlotMachinesManager::ResetEntity() {
    _currentData = _defaultData;
    // Walks a copy, so the loop holds even if a disposal changes the list.
    for (const Handle<SlotMachine>& machine : std::vector(_spawnedMachines))
        if (machine)
            machine->Dispose();
    _machineKeepPercentages.clear();
    _spinAnimationSkipChance.clear();
    _spawnedMachines.clear();
    // Must follow the clearing, which would otherwise drop the handles of newly spawned machines.
    LoadMachines(_defaultData.MachineStacks);
    OnMachinesUpdated();
}

void SlotMachinesManager::CollectPressTargets(std::vector<PressTarget>& targets) const {
    const Camera& camera = Camera::Main();
    const Rect screen{{0.f, 0.f}, camera.ScreenSize()};
    // Only the main game passes a press on to a machine.
    const StateManager* states = StateManager::TryInstance();
    // Without a state manager no machine is pressable, though each is still reported.
    const bool playing = states && states->IsCurrentState<GameMainState>();
    int index = 0;
    for (const Handle<SlotMachine>& machine : _spawnedMachines) {
        if (!machine)
            continue;
        const Vec2 point = camera.WorldToScreen(machine->Position() + kPressPoint);
        const bool pressable = playing && machine->Object().IsActiveInHierarchy() && screen.Contains(point);
        // The number is a place among the live machines, not a lasting id: once the first is gone,
        // "machine.1" becomes "machine.0".
        targets.push_back({.Id = fmt::format("machine.{}", index++),
                           .Point = point,
                           .Text = KindName(machine->GetMachineBaseID()),
                           .Pressable = pressable,
                           .InWorld = true});
    }
}

} // namespace velmora
