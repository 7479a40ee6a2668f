/*
 * Keeps the list of robots on the floor in step with the item system, the save data and reboots. A
 * robot enters the list through the spawn event, and the save holds a count, not the robots
 * themselves. A loaded count waits in _pendingRestore until startup is over and is then handed to
 * ItemsManager. Reboot and reset both empty the list and that count.
 */
#include "economy/robot/roomba_manager.hpp"

#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/startup/scene_startup.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/robot/roomba_tasks.hpp"
#include "engine/behaviour/behaviour_tree.hpp"

namespace velmora {

RoombaManager::RoombaManager(SceneObject& object) : ManagerSingleton(object) {
    RegisterRoombaTasks(BehaviourRegistry::Global());
}

Task<> RoombaManager::Initialize() {
    // Listening starts before the save service gets this entity, so robots that a load brings back
    // find their listener in place.
    Listen(ItemsManager::Instance().OnItemSpawned,
           [this](SceneObject& object, int itemId) { OnItemSpawned(object, itemId); });
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
    co_await Service<LocalDataService>().InsertEntity(*this);
}

void RoombaManager::OnItemSpawned(SceneObject& object, int /*itemId*/) {
    RoombaCharacter* robot = object.Get<RoombaCharacter>();
    if (!robot)
        return;
    _roombaCharacters.emplace_back(*robot);
    robot->Initialize();
}

std::string RoombaManager::CapturePayload() {
    // Dead handles go first, or destroyed robots would be saved too: 2 living, 1 dead and 3
    // pending give 5.
    std::erase_if(_roombaCharacters, [](const Handle<RoombaCharacter>& robot) { return !robot; });
    // Robots still to come back from the last load are the player's too.
    _roombaManagerData.RoombaCount = static_cast<int>(_roombaCharacters.size()) + _pendingRestore;
    return VelmJsonUtility::SerializeToJson(_roombaManagerData);
}

void RoombaManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _roombaManagerData = VelmJsonUtility::DeserializeFromJson<RoombaManagerData>(jsonPayload);
    // A damaged count is held to what the catalogue lets the floor have.
    const int cap = std::max(ItemsManager::Instance().GetMaxStackSizeForItem(kRoombaId), 0);
    _pendingRestore = std::clamp(_roombaManagerData.RoombaCount, 0, cap);
    _restoring = Start(RestoreRobots());
}

Task<> RoombaManager::RestoreRobots() {
    // The robots come back onto a whole floor, with its walk graph, its machines and the poop shop's boost in place.
    co_await WaitUntil([] { return SceneStartup::CurrentStatus() != SceneStartup::Status::Starting; });
    // Zeroed before the spawning, so that a save does not count a robot both as pending and as
    // adopted. A reboot or reset during the wait leaves 0 here, and nothing comes back.
    const int count = std::exchange(_pendingRestore, 0);
    if (count > 0)
        (void)ItemsManager::Instance().RestoreItems(kRoombaId, count);
}

void RoombaManager::OnEnteredReboot() {
    for (const Handle<RoombaCharacter>& robot : _roombaCharacters)
        if (robot) {
            robot->Dispose();
            // Each living robot also gives back its place in the item stack, which DisposeAll
            // leaves untouched.
            ItemsManager::Instance().DecrementStackSizeForItem(kRoombaId, 1);
        }
    _roombaCharacters.clear();
    _pendingRestore = 0;
}

void RoombaManager::ResetEntity() {
    DisposeAll();
}

void RoombaManager::DisposeAll() {
    for (const Handle<RoombaCharacter>& robot : _roombaCharacters)
        if (robot)
            robot->Dispose();
    _roombaCharacters.clear();
    _pendingRestore = 0;
}

} // namespace velmora
