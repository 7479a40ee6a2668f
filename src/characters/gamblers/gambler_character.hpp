// One gambler on the casino floor: it walks the floor's grid, plays machines, tires, sleeps, poops and is poked awake.
#pragma once

#include "characters/gamblers/gambler_config.hpp"
#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "core/sorting/dynamic_sorting.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Animator;
class BehaviourTree;
class Coin;
class GamblerAutoCoinCollector;
class GamblerBody;
class PathAgent;
class SlotMachine;
struct BaseUpgradeData;
struct GamblerSkinData;

enum class GamblerState { Idle = 0, Traversing = 1, Spinning = 2, Sleeping = 3, Pooping = 4 };

// The values are item ids.
enum class GamblerType { DefaultGambler = 4, WhaleGambler = 8 };

struct SpeedBoostEntry {
    float RemainingDuration = 0.f;
    // The boost's share of the base speed: 2 adds twice the base speed.
    float Multiplier = 0.f;
};

// The tree decides; the character owns the states' entry and exit actions, the timers, the boosts and the body.
class GamblerCharacter : public Component, public IInteractable, public IVelmDisposable, public IDynamicSorting {
public:
    GamblerCharacter(SceneObject& object, const GamblerConfig& config, PathAgent& agent);
    ~GamblerCharacter() override;

    // Loads the body (the fixed skin, or `bodyId`), draws the timers and starts the tree.
    Task<> InitializeAsync(int id, std::string bodyId);
    // Stops everything and destroys the object a moment later; a second call does nothing.
    void Dispose() override;

    int ID() const { return _id; }
    const std::optional<std::string>& BodyID() const { return _bodyId; }
    GamblerState CurrentState() const { return _currentState; }
    PathAgent& Agent() const { return *_pathAgent; }
    // Null once the machine is gone or disposed.
    SlotMachine* TargetMachine() const;
    float CurrentEnergy() const { return _currentEnergy; }
    float TimeLeftToNextPoop() const { return _timeLeftToNextPoop; }
    int CurrentSpinCount() const { return _currentSpinCount; }
    const std::vector<SpeedBoostEntry>& ActiveSpeedBoosts() const { return _activeSpeedBoosts; }
    bool IsInitialized() const { return _isInitialized; }
    bool IsDisposed() const { return _isDisposed; }
    // Special characters are left out of the manager's bookkeeping and of others' machine choice.
    virtual bool IsSpecialCharacter() const { return false; }
    // Neither this nor whales nor special characters are bound by the machine unlock upgrades.
    virtual bool IgnoresMachineLocks() const { return false; }
    const GamblerConfig& Config() const { return _config; }
    GamblerBody* Body() const;
    // The tree it borrowed from the manager, or null.
    BehaviourTree* Tree() const { return _tree.get(); }
    float MovementSpeed() const { return GetMovementSpeed(); }
    // Where it lies: its own place while it sleeps, and the spot it has claimed while, out of energy, it goes there.
    std::optional<Vec2> RestSpot() const;
    void ClaimRestSpot(Vec2 spot) { _restSpot = spot; }

    // Entry actions still see the old state.
    void SetState(GamblerState state);
    void SetTargetMachine(SlotMachine* machine);
    virtual void SpinCurrentMachine();
    void ClearSpinCount() { _currentSpinCount = 0; }
    void OverridePoopTimer(float time) { _timeLeftToNextPoop = std::max(0.f, time); }
    void GiveTempBoost(float duration, float speedBoostAmount);
    // True adds the manager's wake-up boost; either way the speed is refreshed.
    void SetMovementBoostActiveness(bool state);
    // The poop shop's speed boost, for its whole duration, when the multiplier is above 1.
    void SetSpeedBoosterActive(float currentSpeedBoostMultiplier);

    void SetAnimBool(std::string_view paramName, bool value);
    void SetAnimFloat(std::string_view paramName, float value);
    void ResetAnimKey(std::string_view paramName);
    void TriggerAnimKey(std::string_view paramName);
    Animator* GetAnimator() const;

    Task<> ChangeSkin(std::string skinId);
    // The tree hears "PlayerInteraction".
    void OnPoked();
    void PauseBehavior();
    // After a reboot: no spins counted, no boosts, no target, and the tree from the start.
    void ResumeBehavior();

    void OnClicked() override;
    bool IsInteractable() const override { return _currentState == GamblerState::Sleeping; }
    bool CursorShouldChange() const override { return true; }

    void UpdateSortingOrder(int sortingOrder) override;
    Vec2 GetPosition() const override;

    // Presentation hooks.
    Event<> OnSpawn;
    Event<> OnSleep;
    Event<> OnWakeUp;
    Event<> OnClickedByPlayer;
    Event<> OnSpinAction;
    Event<> OnPoop;
    Event<> OnSpeedBoostActivated;
    Event<> OnSpeedBoostDeactivated;

    // The wake-up trigger's template; none leaves socializing without effect.
    std::string SpeedBoostTriggererTemplate = "Gambler.SpeedBoostTrigger";

protected:
    virtual void DoSleep();
    virtual void DoPoop();
    virtual void CheckForPossibleUpgrade(const BaseUpgradeData* data, int level);
    virtual float GetMovementSpeed() const;
    virtual float GetFullEnergy() const;
    virtual Vec2 GetPoopSpawnPosition() const;
    virtual int GetTotalPoopCount() const { return 1; }

    // Base speed times one plus the sum of the boosts and `extra`, when that sum is above 0.
    float BoostedSpeed(float extra) const;
    float DrawEnergy() const;
    const GamblerSkinData* SpecialSkin() const;

    const GamblerConfig& _config;
    int _currentSpinCount = 0;

private:
    void Update() override;
    void OnDestroy() override;

    // Creates the body of the skin; false when it could not, which leaves the previous body.
    Task<> SetBodyAsync(const GamblerSkinData* skin);
    void ReleaseBody();
    void WakeUpActions();
    void FanOut(std::vector<Handle<Coin>>& dropped) const;
    void RefreshSpeed();
    bool AddBoost(float duration, float multiplier);
    void UpdateWalkAnimation(float dt);
    void StartTree();
    void StopTree();
    void TickTree();
    void DrawPoopTimer();

    Handle<PathAgent> _pathAgent;
    Handle<SlotMachine> _target;
    GamblerState _currentState = GamblerState::Idle;
    std::unique_ptr<BehaviourTree> _tree;
    std::vector<SpeedBoostEntry> _activeSpeedBoosts;
    Handle<GamblerBody> _body;
    std::optional<std::string> _bodyId;
    std::optional<Vec2> _restSpot;
    Handle<GamblerAutoCoinCollector> _autoCoinCollector;
    Subscription _upgradeSubscription;
    int _id = -1;
    int _bodyLoadVersion = 0;
    int _pendingSkinChanges = 0;
    Vec2 _direction{0.f, -1.f};
    Vec2 _walkFacing{0.f, -1.f};
    Vec2 _lastPosition;
    float _currentEnergy = 0.f;
    float _timeLeftToNextPoop = 0.f;
    bool _isInitialized = false;
    bool _isDisposed = false;
    bool _treeRunning = false;
    bool _ticking = false;
    bool _sorted = false;
};

} // namespace velmora
