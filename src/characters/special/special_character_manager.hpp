// Brings the special characters onto the floor: on their clocks, up to their limits once unlocked, and none after a
// reboot or a full reset until it makes new ones. It saves nothing.
#pragma once

#include "characters/special/special_character.hpp"
#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <map>
#include <memory>
#include <vector>

namespace velmora {

struct PressTarget;

class SpecialCharacterManager : public ManagerSingleton<SpecialCharacterManager>,
                                public IAsyncInitializable,
                                public IRebootListener,
                                public IResettableEntity,
                                public IVelmDisposable {
public:
    explicit SpecialCharacterManager(SceneObject& object);

    Task<> Initialize() override;
    bool IsInitialized() const { return _isInitialized; }
    void Update() override;

    // Empty when the id has no configuration, its template cannot be made, or it is at its upper limit.
    Task<Handle<SceneObject>> SpawnCharacterByID(int characterId);
    // Outside the reboot state an unlocked upper-limited character comes at once.
    void UnlockCharacter(int characterId);
    bool IsCharacterLocked(int characterId) const;

    // Every special character's Initialize counts itself here, and its Dispose takes itself off.
    void IncrementCharacterCount(int characterId);
    void DecrementCharacterCount(int characterId);
    int GetActiveCount(int characterId) const;
    int GetPendingCount(int characterId) const;

    void SetCharacterConfigs(std::vector<SpecialCharacterConfigData> configs);
    const std::vector<SpecialCharacterConfigData>& CharacterConfigs() const { return _specialCharacterConfigs; }
    const SpecialCharacterConfigData* GetConfig(int characterId) const;
    SceneObject& CharactersParent() const { return _charactersParent; }
    // Whole seconds of game-based time since start-up, the last reboot or the last reset.
    int TotalSeconds() const { return _totalSeconds; }
    // The special characters on the floor now.
    int LiveCharacterCount() const;

    // Releases the cached templates.
    void Dispose() override;

    void OnEnteredReboot() override;
    void OnRebootReset() override;
    void ResetEntity() override;
    int GetResetPriority() const override { return -100; }

private:
    struct TemplateLoad;

    void RebuildLockedList();
    Task<> RunRandomPass();
    // Each upper-limited, unlocked character up to its limit.
    Task<> CheckForCharactersToSpawn();
    Task<> SpawnAvailableCharacters();
    Task<Handle<SceneObject>> SpawnCharacter(int characterId);
    Task<TemplateBuilder> GetOrLoadTemplateByCharacterID(int characterId);
    Task<> LoadTemplate(int characterId, std::shared_ptr<TemplateLoad> load);
    void DisposeCharacters();
    // "pitboss.0", "cheater.0": each character by its template's name, for scripts.
    void CollectPressTargets(std::vector<PressTarget>& targets) const;

    std::vector<SpecialCharacterConfigData> _specialCharacterConfigs;
    SceneObject& _charactersParent;
    std::map<int, TemplateBuilder> _templateCache;
    std::map<int, std::shared_ptr<TemplateLoad>> _templateLoadTasks;
    std::vector<int> _lockedCharacterIDs;
    std::map<int, int> _nextCheckTimes;
    std::map<int, int> _activeCharacters;
    std::map<int, int> _pendingSpawns;
    int _totalSeconds = 0;
    float _timer = 0.f;
    bool _isInitialized = false;
};

} // namespace velmora
