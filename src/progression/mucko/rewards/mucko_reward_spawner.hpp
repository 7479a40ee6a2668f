// The props that fall in front of the Mucko machine while a win is shown: chips, poop, RAM and tickets. They only
// show the prize; nothing here credits the player.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/base/owner.hpp"
#include "engine/data/record.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class DataNode;
class RandomGenerator;
struct MuckoPayoutTrait;

namespace ui {
class Box;
class Image;
} // namespace ui

enum class MuckoMachineRewardType { Chips = 0, RAM = 1, Poop = 2, Ticket = 3 };

// What one payout trait drops: how many props of which kind, each with its animation trigger, and whether they all
// fall at one place or spread over the range.
struct MuckoRewardDrop {
    MuckoMachineRewardType Kind = MuckoMachineRewardType::Chips;
    std::vector<std::string> Triggers;
    bool Spread = false;
};

// What a free machine prize drops: a ticket of its own, apart from the cosmetic ones.
inline constexpr std::string_view kMachinePrizeTrigger = "Machine";

// Nothing for a payout that drops no props (a Cosmetic currency payout).
std::optional<MuckoRewardDrop> RewardDropFor(const MuckoPayoutTrait& trait);
// Whether some prize drops a prop of this kind with this trigger; art keyed by any other would never show.
bool CanCarryTrigger(MuckoMachineRewardType kind, std::string_view trigger);
// 25s, then 10s, then 1s; one "Cosmetic1" when there is nothing.
std::vector<std::string> TicketTriggers(int tickets);
// One chip for each unit of each decimal digit, triggered by its place ("Lvl1" units, "Lvl2" tens...).
std::vector<std::string> ChipTriggers(std::int64_t gold);
// One position in each of count equal bands of the range, shuffled.
std::vector<float> BandPositions(int count, float minX, float maxX, RandomGenerator& random);

// How one kind of prop looks and moves; distances are canvas pixels, times seconds of game time.
struct MuckoRewardPropLook {
    std::vector<std::string> Art;
    // Art for a trigger, such as a chip's "Lvl3" or a booster's "SpinAll"; else one of Art.
    OrderedMap<std::string, std::string> TriggerArt;
    float Size = 96.f;
    float YOffset = -420.f;
    float PhysicsActivationDelay = 0.5f;
    float DownwardMovementDistance = 900.f;
    float TweenDuration = 0.7f;
    std::string SpawnSound;
    std::string BottomSound;
    VELMORA_RECORD(Art, TriggerArt, Size, YOffset, PhysicsActivationDelay, DownwardMovementDistance, TweenDuration,
                   SpawnSound, BottomSound)
};

struct MuckoRewardsLook {
    float MinX = -6.f;
    float MaxX = 0.5f;
    float DefaultTimeGapBetweenSpawns = 0.02f;
    OrderedMap<std::string, float> TimeGapOverrides;
    // By kind: "Chips", "RAM", "Poop", "Ticket".
    OrderedMap<std::string, MuckoRewardPropLook> Props;
    VELMORA_RECORD(MinX, MaxX, DefaultTimeGapBetweenSpawns, TimeGapOverrides, Props)

    void Validate(const DataNode& node) const;
    // data/mucko/rewards.json.
    static const MuckoRewardsLook& Current();
};

// One falling prop. It pops in, hangs a moment, drops and removes itself.
class MuckoMachineRewardDropping : public Component {
public:
    MuckoMachineRewardDropping(SceneObject& object, MuckoMachineRewardType type, const MuckoRewardPropLook& look);

    MuckoMachineRewardType RewardType() const { return _rewardType; }
    float YOffset() const { return _look.YOffset; }
    // The trigger it was given; empty for none.
    const std::string& Trigger() const { return _trigger; }

    void Activate();
    void TriggerAnimKey(const std::string& key);
    void Dispose();

    Event<MuckoMachineRewardDropping&> OnReachedBottom;
    Event<MuckoMachineRewardDropping&> OnRewardDestroyed;

private:
    Task<> Fall();

    MuckoMachineRewardType _rewardType;
    MuckoRewardPropLook _look;
    std::string _trigger;
    Handle<ui::Image> _image;
    Tween _spin;
    Tween _pop;
    Job _fall;
    bool _disposed = false;
};

class MuckoMachineRewardSpawner : public Component {
public:
    // Props are made under the spawn point, which is a UI box.
    MuckoMachineRewardSpawner(SceneObject& object, ui::Box& spawnPoint, const MuckoRewardsLook& look);

    // Drops the props of one payout trait, one gap apart. Dropping the task stops further props; those already
    // falling finish.
    Task<> HandleRewardSpawns(MuckoPayoutTrait trait);
    // Removes every prop at once.
    void SkipRewardSpawns();
    float GetTimeGapForRewardType(MuckoMachineRewardType type) const;
    std::size_t ActiveCount() const { return _activeDroppings.size(); }
    const std::vector<Handle<MuckoMachineRewardDropping>>& ActiveDroppings() const { return _activeDroppings; }

    Event<> OnChipReachedBottom;
    Event<> OnRAMReachedBottom;
    Event<> OnPoopReachedBottom;
    Event<> OnTicketReachedBottom;
    // Every prop as it appears, for a script to count.
    Event<MuckoMachineRewardDropping&> OnSpawned;

private:
    MuckoMachineRewardDropping& Spawn(MuckoMachineRewardType type, float x, const std::string& trigger);
    void Remove(MuckoMachineRewardDropping& prop);

    Handle<ui::Box> _spawnPoint;
    const MuckoRewardsLook& _look;
    std::vector<Handle<MuckoMachineRewardDropping>> _activeDroppings;
    int _spawnedCount = 0;
};

std::string_view RewardTypeName(MuckoMachineRewardType type);

} // namespace velmora
