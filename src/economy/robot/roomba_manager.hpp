// The robot cleaners on the floor: adopts each one the item spawner makes, saves how many there are and brings that
// many back, and clears them all on a reboot.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "economy/robot/roomba_character.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct RoombaManagerData {
    int RoombaCount = 0;
    VELMORA_RECORD(RoombaCount)
};

class RoombaManager : public ManagerSingleton<RoombaManager>,
                      public IAsyncInitializable,
                      public IRebootListener,
                      public IResettableEntity,
                      public IDataEntity {
public:
    static constexpr int kRoombaId = 9;

    explicit RoombaManager(SceneObject& object);

    Task<> Initialize() override;

    // In adoption order.
    const std::vector<Handle<RoombaCharacter>>& RoombaCharacters() const { return _roombaCharacters; }
    // Robots read from the save that the floor has yet to receive.
    int PendingRestoreCount() const { return _pendingRestore; }
    bool IsRestoring() const { return _restoring.IsRunning(); }

    void OnItemSpawned(SceneObject& object, int itemId);

    VelmEntityData GetEntityData() const override { return {"RoombaManager"}; }
    std::string GetDataGroup() const override { return "HelperData"; }
    std::string GetPayloadKey() const override { return "RoombaHelpers"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    void OnEnteredReboot() override;
    void ResetEntity() override;
    int GetResetPriority() const override { return 0; }

private:
    Task<> RestoreRobots();
    void DisposeAll();

    std::vector<Handle<RoombaCharacter>> _roombaCharacters;
    RoombaManagerData _roombaManagerData;
    int _pendingRestore = 0;
    Job _restoring;
};

} // namespace velmora
