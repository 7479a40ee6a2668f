// The machines that stand on the floor: it places them, saves their counts and culls them on a reboot.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/machines/slot_machine.hpp"

namespace velmora {

struct SlotMachinesManagerData {
    // Machine id to count. Unlike other maps it is saved as an object: {"1": 2}.
    OrderedMap<int, int> MachineStacks;

    void Read(const DataNode& node);
    void Write(JsonWriter& writer) const;
};

class SlotMachinesManager : public ManagerSingleton<SlotMachinesManager>,
                            public IRebootListener,
                            public IAsyncInitializable,
                            public IDataEntity,
                            public IResettableEntity {
public:
    explicit SlotMachinesManager(SceneObject& object);

    Task<> Initialize() override;

    // In the order in which they arrived.
    const std::vector<Handle<SlotMachine>>& SpawnedMachines() const { return _spawnedMachines; }
    int GetMachineCountByID(int machineId) const;
    std::vector<int> GetUniqueMachineIDs() const;
    SlotMachine* GetMachineByPos(Cell cell) const;
    std::string GetMachineDictStr() const;

    // Over the kinds that stand on the floor.
    Money GetCurrentMachineResourceTotal() const;
    Money GetMaxVipTokenCapacity() const;
    std::string GetMachineIconByID(int machineId) const;
    std::string GetStoreIconByID(int machineId) const;

    void SetMachineKeepOnPrestige(int machineId, float fraction) { _machineKeepPercentages[machineId] = fraction; }
    void SetSkipSpinAnimationChance(int machineId, float chance) { _spinAnimationSkipChance[machineId] = chance; }
    float GetSkipSpinAnimationChance(int machineId) const { return _spinAnimationSkipChance.ValueOr(machineId); }

    void TriggerJackpotHit(int machineId);
    void TriggerMegaJackpotHit(int machineId);
    void LoadMachines(OrderedMap<int, int> stacks);

    VelmEntityData GetEntityData() const override { return {"SlotMachinesManager"}; }
    std::string GetDataGroup() const override { return "MachinesData"; }
    std::string GetPayloadKey() const override { return "MachinesCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void OnEnteredReboot() override { _machineParent.SetActive(false); }
    void OnRebootReset() override;
    void ResetEntity() override;
    int GetResetPriority() const override { return -50; }

    Event<> OnMachinesUpdated;
    Event<int> OnJackpotHit;
    Event<int> OnMegaJackpotHit;

private:
    void OnItemSpawned(SceneObject& object, int itemId);
    void OnUpdateData(int itemId, int stackSize);
    void RemoveOldest(int machineId, int count);
    void CollectPressTargets();

    SceneObject& _machineParent;
    const SlotMachinesManagerData& _defaultData;
    SlotMachinesManagerData _currentData;
    std::vector<Handle<SlotMachine>> _spawnedMachines;
    OrderedMap<int, float> _machineKeepPercentages;
    OrderedMap<int, float> _spinAnimationSkipChance;
};

} // namespace velmora
