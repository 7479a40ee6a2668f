// The machines that stand on the floor: it places them, saves their counts and culls them on a reboot.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/framework/services_above.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/slot_machine.hpp"

namespace velmora {

struct PressTarget;

class SlotMachinesManager : public ManagerSingleton<SlotMachinesManager>,
                            public IRebootListener,
                            public IAsyncInitializable,
                            public IDataEntity,
                            public IResettableEntity,
                            public IJackpotAnnouncer {
public:
    explicit SlotMachinesManager(SceneObject& object);

    // Restores the counts, which starts spawning the machines without waiting for them.
    Task<> Initialize() override;

    // In the order in which they arrived.
    const std::vector<Handle<SlotMachine>>& SpawnedMachines() const { return _spawnedMachines; }
    // Machines of that id still standing.
    int GetMachineCountByID(int machineId) const;
    std::vector<int> GetUniqueMachineIDs() const;
    SlotMachine* GetMachineByPos(Cell cell) const;
    std::string GetMachineDictStr() const;
    int SavedCount(int machineId) const { return _currentData.MachineStacks.ValueOr(machineId); }
    const SlotMachinesManagerData& CurrentData() const { return _currentData; }

    // Over the kinds that stand on the floor.
    Money GetCurrentMachineResourceTotal() const;
    Money GetMaxVipTokenCapacity() const;
    // The item catalogue's pictures of the kind; empty for an unknown id.
    std::string GetMachineIconByID(int machineId) const;
    std::string GetStoreIconByID(int machineId) const;

    void SetMachineKeepOnPrestige(int machineId, float fraction) { _machineKeepPercentages[machineId] = fraction; }
    float GetMachineKeepOnPrestige(int machineId) const { return _machineKeepPercentages.ValueOr(machineId); }
    void SetSkipSpinAnimationChance(int machineId, float chance) { _spinAnimationSkipChance[machineId] = chance; }
    float GetSkipSpinAnimationChance(int machineId) const { return _spinAnimationSkipChance.ValueOr(machineId); }

    void TriggerJackpotHit(int machineId);
    void TriggerMegaJackpotHit(int machineId);
    // Spawns what the floor can hold of the counts (BoundSavedStacks), lowest id first.
    void LoadMachines(OrderedMap<int, int> stacks);

    // The item spawner's two announcements: a new object of that item, then the item's new count.
    void OnItemSpawned(SceneObject& object, int itemId);
    void OnUpdateData(int itemId, int stackSize);
    SceneObject& MachineParent() const { return _machineParent; }

    VelmEntityData GetEntityData() const override { return {"SlotMachinesManager"}; }
    std::string GetDataGroup() const override { return "MachinesData"; }
    std::string GetPayloadKey() const override { return "MachinesCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void OnEnteredReboot() override { _machineParent.SetActive(false); }
    void OnRebootReset() override;
    void ResetEntity() override;
    int GetResetPriority() const override { return -50; }

    // Raised whenever the floor's count may have changed: a spawn, a reboot, a full reset.
    Event<> OnMachinesUpdated;

private:
    void CollectPressTargets(std::vector<PressTarget>& targets) const;

    SceneObject& _machineParent;
    const SlotMachinesManagerData& _defaultData;
    SlotMachinesManagerData _currentData;
    std::vector<Handle<SlotMachine>> _spawnedMachines;
    OrderedMap<int, float> _machineKeepPercentages;
    OrderedMap<int, float> _spinAnimationSkipChance;
};

} // namespace velmora
