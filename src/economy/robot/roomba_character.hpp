// A robot cleaner on the floor: drives where its tree sends it, faces the way it drives and sweeps up poop coins.
#pragma once

#include "core/sorting/dynamic_sorting.hpp"
#include "economy/robot/robot_config.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <vector>

namespace velmora {

class Coin;
class PathAgent;
class SortingGroup;

class RoombaCharacter : public Component, public IDynamicSorting {
public:
    RoombaCharacter(SceneObject& object, PathAgent& agent, const RobotConfig& config);

    // Called once its manager has adopted it: places it on a free spot of the floor and takes on a running boost.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }
    // Every call is announced, even without a change.
    void SetSpeedBoosterActive(bool isActive);
    bool IsSpeedBoosted() const { return _isSpeedBoosted; }

    void UpdateSortingOrder(int sortingOrder) override;
    Vec2 GetPosition() const override { return Position(); }

    // Where the robot drives; empty once that coin is gone.
    Coin* TargetPoop() const;
    void SetTargetPoop(Coin* coin);
    PathAgent& Agent() const;
    // (±1, 0) or (0, ±1); a robot that stands faces the player.
    Vec2 Direction() const { return _direction; }
    void TriggerMoving() { OnMoving(); }
    void TriggerStopped() { OnStopped(); }

    void Dispose();

    // Its motor runs as long as it stands on the floor, heard only on the bare main floor and from where it drives.
    bool IsHumPlaying() const;
    Voice HumVoice() const { return _hum; }
    bool IsHumAudible() const { return _isHumAudible; }
    // -1 at the floor's left edge, 1 at its right.
    float HumPan() const;

    void Update() override;
    void OnDestroy() override;

    Event<> OnSpawned;
    Event<> OnMoving;
    Event<> OnStopped;
    Event<bool> OnSpeedBoostChanged;

private:
    void Face(Vec2 velocity);
    void UpdateHum();

    const RobotConfig& _config;
    Handle<PathAgent> _agent;
    Handle<Coin> _targetPoop;
    Handle<SceneObject> _visor;
    std::vector<Handle<SceneObject>> _brushes;
    Vec2 _direction{0.f, 1.f};
    Vec2 _lastPosition;
    float _brushAngle = 0.f;
    bool _isSpeedBoosted = false;
    bool _isInitialized = false;
    bool _sorted = false;
    Voice _hum;
    bool _isHumAudible = false;
};

// Sweeps up every poop coin that its detector finds, whether or not the robot was heading for it.
class MuckoCollectorArea : public Component {
public:
    MuckoCollectorArea(SceneObject& object, const RobotConfig& config);

    int CollectedCount() const { return _collected; }

    void Update() override;

    Event<> OnCollectPoop;

private:
    void Examine(SceneObject& found);

    const RobotConfig& _config;
    Handle<SceneObject> _smear;
    // The smear stays where the coin lay while the robot drives on.
    Vec2 _smearAt;
    float _smearAge = -1.f;
    int _collected = 0;
};

} // namespace velmora
