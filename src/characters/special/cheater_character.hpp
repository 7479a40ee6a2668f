// The cheater: sneaks about the floor for a while, pocketing every Gold coin in his reach. Caught by a press, he drops
// a reward and hands the loot back; left alone, he gets away with it.
#pragma once

#include "characters/special/special_character.hpp"
#include "characters/special/special_character_motion.hpp"
#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/sorting/dynamic_sorting.hpp"
#include "core/utility/money.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <string>
#include <string_view>

namespace velmora {

class Animator;
class BehaviourTreeRunner;
class Detector;
class GamblerBody;
class PathAgent;

// data/special_cheater.json.
struct CheaterSettings {
    float WalkSpeed = 2.f;
    float MovementThreshold = 0.03f;
    float StealRadius = 0.9f;
    float StealCheckInterval = 0.1f;
    // Particle presets where a coin vanishes into his pocket, and where he vanishes himself.
    std::string StealEffect = "puff";
    std::string EscapeEffect = "puff";
    float SpreadOffsetMultiplier = 1.2f;
    float RewardSpawnDelay = 0.8f;
    float MinWanderSeconds = 35.f;
    float MaxWanderSeconds = 55.f;
    float DisposeDelay = 0.3f;
    float ClickRadius = 0.75f;
    Vec2 ClickOffset{0.f, 0.9f};
    Vec2 PositionOffset;
    std::string Tree = "special_cheater";
    VELMORA_RECORD(WalkSpeed, MovementThreshold, StealRadius, StealCheckInterval, StealEffect, EscapeEffect,
                   SpreadOffsetMultiplier, RewardSpawnDelay, MinWanderSeconds, MaxWanderSeconds, DisposeDelay,
                   ClickRadius, ClickOffset, PositionOffset, Tree)

    void Validate(const DataNode& node) const;
};

// Takes each Gold coin that comes into the detector's reach off the floor, uncredited, and keeps its value.
class CheaterAutoCoinCollector : public Component {
public:
    CheaterAutoCoinCollector(SceneObject& object, Detector& detector);

    // Shows his reach, the body's "Aura", while he steals.
    void SetCollecting(bool collecting);
    bool IsCollecting() const { return _isCollecting; }
    Money CollectedCoinAmount() const { return _collectedCoinAmount; }
    Detector& CoinDetector() const { return _coinDetector; }

    // Where a coin was taken, and its value.
    Event<Vec2, Money> OnStole;

private:
    void TrySteal(SceneObject& object);

    Detector& _coinDetector;
    Money _collectedCoinAmount = 0;
    bool _isCollecting = false;
};

class CheaterCharacter : public Component,
                         public ISpecialCharacter,
                         public IVelmDisposable,
                         public IInteractable,
                         public IDynamicSorting,
                         public IRebootListener {
public:
    CheaterCharacter(SceneObject& object, const CheaterSettings& settings);

    void Initialize(const SpecialCharacterConfigData& config) override;
    int GetCharacterId() const override { return _configData.CharacterId; }
    void Dispose() override;
    bool IsDisposed() const { return _isDisposed; }

    // The reward comes after a delay; a second click, or one while he escapes, is ignored.
    void OnClicked() override;
    bool IsInteractable() const override { return _isInteractable; }
    bool CursorShouldChange() const override { return true; }

    void UpdateSortingOrder(int sortingOrder) override;
    Vec2 GetPosition() const override { return Position() + _settings.PositionOffset; }

    void OnEnteredReboot() override { Dispose(); }

    // His time is up: he leaves with the loot.
    void StartToDisappear();

    float WonderSeconds() const { return _wonderSeconds; }
    // Null until a floor graph exists to walk on.
    PathAgent* GetPathAgent() const { return _pathAgent.Get(); }
    CheaterAutoCoinCollector* AutoCoinCollector() const { return _autoCoinCollector; }
    BehaviourTreeRunner* TreeRunner() const { return _treeRunner; }
    Animator* GetAnimator() const;
    const SpecialCharacterMotion& Motion() const { return _motion; }

    // For the tree: each does nothing without an animator.
    void SetTrigger(std::string_view name) const;
    void SetFloat(std::string_view name, float value) const;

    void Update() override;

    Event<> OnSpawned;
    Event<> OnCaught;
    Event<> OnEscaped;

private:
    Task<> BeCaught();
    void SpawnRewards();
    void PlaceOnFloor();
    void ScheduleDestruction();

    const CheaterSettings& _settings;
    GamblerBody* _body = nullptr;
    BehaviourTreeRunner* _treeRunner = nullptr;
    CheaterAutoCoinCollector* _autoCoinCollector = nullptr;
    Handle<PathAgent> _pathAgent;
    SpecialCharacterConfigData _configData;
    SpecialCharacterMotion _motion;
    Vec2 _lastPosition;
    float _wonderSeconds = 0.f;
    bool _isInteractable = false;
    bool _isDisposed = false;
    bool _isDestroyScheduled = false;
};

// The "Special.Cheater" template.
SceneObject& BuildCheater(SceneObject& parent);
// The tasks his tree is made of.
void RegisterCheaterTasks();

} // namespace velmora
