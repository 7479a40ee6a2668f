// The pit boss: walks the floor from spot to spot, and the machines inside his aura hit jackpots more often. A click
// parks him where he stands until his tree sends him on.
#pragma once

#include "characters/special/special_character.hpp"
#include "characters/special/special_character_motion.hpp"
#include "core/framework/contracts.hpp"
#include "core/framework/interactable.hpp"
#include "core/sorting/dynamic_sorting.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Animator;
class BehaviourTreeRunner;
class Detector;
class GamblerBody;
class PathAgent;
class SlotMachine;

enum class PitBossState { Idle = 0, Walking = 1 };

// data/special_pit_boss.json.
struct PitBossSettings {
    float WalkSpeed = 1.4f;
    float MovementThreshold = 0.03f;
    float AuraRadius = 3.f;
    float AuraCheckInterval = 0.25f;
    float JackpotChanceIncrease = 2.f;
    float ClickRadius = 0.7f;
    Vec2 ClickOffset{0.f, 0.9f};
    Vec2 PositionOffset;
    float DisposeDelay = 0.2f;
    std::string Tree = "special_pit_boss";
    VELMORA_RECORD(WalkSpeed, MovementThreshold, AuraRadius, AuraCheckInterval, JackpotChanceIncrease, ClickRadius,
                   ClickOffset, PositionOffset, DisposeDelay, Tree)

    void Validate(const DataNode& node) const;
};

// Adds to the Jackpot chance of each machine while it stays inside the detector's reach. Once disposed it neither
// adds nor takes away: the machines still inside keep the boost until they are reset themselves.
class PitBossAuraEffectController : public Component, public IVelmDisposable {
public:
    PitBossAuraEffectController(SceneObject& object, Detector& detector, float jackpotChanceIncrease);

    void Dispose() override { _isActive = false; }
    bool IsActive() const { return _isActive; }
    float JackpotChanceIncrease() const { return _jackpotChanceIncrease; }
    bool IsBoosting(const SlotMachine& machine) const;
    std::vector<SlotMachine*> AuraEffectedMachines() const;
    Detector& AuraDetector() const { return _detector; }

private:
    void OnEntered(SceneObject& object);
    void OnLeft(SceneObject& object);

    Detector& _detector;
    std::vector<Handle<SlotMachine>> _machines;
    float _jackpotChanceIncrease;
    bool _isActive = true;
};

class PitBossCharacter : public Component,
                         public ISpecialCharacter,
                         public IVelmDisposable,
                         public IInteractable,
                         public IDynamicSorting {
public:
    PitBossCharacter(SceneObject& object, const PitBossSettings& settings);

    void Initialize(const SpecialCharacterConfigData& config) override;
    int GetCharacterId() const override { return _configData.CharacterId; }
    void Dispose() override;
    bool IsDisposed() const { return _isDisposed; }

    void OnClicked() override;
    bool IsInteractable() const override { return _isInteractable; }
    bool CursorShouldChange() const override { return _isInteractable; }

    void UpdateSortingOrder(int sortingOrder) override;
    Vec2 GetPosition() const override { return Position() + _settings.PositionOffset; }

    void SetState(PitBossState state);
    PitBossState State() const { return _state; }
    // Null until a floor graph exists to walk on.
    PathAgent* GetPathAgent() const;
    BehaviourTreeRunner* TreeRunner() const { return _treeRunner; }
    PitBossAuraEffectController* Aura() const { return _auraEffectController; }
    Animator* GetAnimator() const;
    const SpecialCharacterMotion& Motion() const { return _motion; }

    // For the tree: each does nothing without an animator.
    void SetTrigger(std::string_view name) const;
    void SetFloat(std::string_view name, float value) const;

    void Update() override;

    Event<> OnSpawned;
    Event<> OnClick;
    Event<> OnIdleStart;
    Event<> OnIdleEnd;

private:
    void PlaceOnFloor();

    const PitBossSettings& _settings;
    GamblerBody* _body = nullptr;
    BehaviourTreeRunner* _treeRunner = nullptr;
    PitBossAuraEffectController* _auraEffectController = nullptr;
    Handle<PathAgent> _pathAgent;
    SpecialCharacterConfigData _configData;
    SpecialCharacterMotion _motion;
    Vec2 _lastPosition;
    bool _isInteractable = true;
    bool _isDisposed = false;
    PitBossState _state = PitBossState::Idle;
};

// The "Special.PitBoss" template.
SceneObject& BuildPitBoss(SceneObject& parent);
// The tasks his tree is made of.
void RegisterPitBossTasks();

} // namespace velmora
