// The player's lifetime statistics, the play-time clock and the periodic upload of the Mucko scores.
#pragma once

#include "core/framework/bindable_property.hpp"
#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/base/event.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A phone port sets the all-time board's identifier that its game services assigned.
#ifndef VELMORA_MUCKO_BOARD_ANDROID_ID
#define VELMORA_MUCKO_BOARD_ANDROID_ID "MUCKO_LEADERBOARD"
#endif

namespace velmora {

class IPlatformWrapper;

// Each field is also named in the VELMORA_RECORD list at the end, so a new total needs an entry in
// both places.
struct StatsData {
    using PerCoin = BindableProperty<OrderedMap<CoinType, Money>>;
    using PerMachine = BindableProperty<OrderedMap<SlotMachineType, int>>;

    PerCoin TotalCoinsEarnedPerType;
    PerCoin TotalCoinsSpentPerType;
    PerMachine TotalSpinsPerMachineType;
    PerMachine TotalJackpotPerMachine;
    PerMachine TotalMegaJackpotPerMachine;
    PerMachine TotalGamblerSpinsPerMachine;
    BindableProperty<OrderedMap<std::string, int>> Total15XJackpotPerSymbol;
    BindableProperty<int> TotalGamblerHireCounts;
    BindableProperty<int> TotalGamblerPoopCount;
    BindableProperty<int> TotalRebootCount;
    BindableProperty<int> TotalRemodelCount;
    BindableProperty<int> TotalGamblerPokeCount;
    BindableProperty<Money> TotalMuckoMachineChipEarn;
    BindableProperty<Money> TotalMuckoMachineBetAmount;
    // Whole seconds.
    BindableProperty<float> TotalTimePlayedSeconds;
    // Survives a full data reset.
    BindableProperty<float> PermaTotalTimePlayedSeconds;
    BindableProperty<int> TotalMuckoMachineSpinCount;
    BindableProperty<int> TotalMuckoMachineWinCount;
    BindableProperty<int> CosmeticUnlockCount;
    // This sum belongs to the week named in WeeklyMuckoWeekKey, so the two have to change
    // together; a new key beside an old sum would credit last week's earnings to this week.
    BindableProperty<Money> WeeklyMuckoEarned;
    BindableProperty<std::string> WeeklyMuckoWeekKey;
    VELMORA_RECORD(TotalCoinsEarnedPerType, TotalCoinsSpentPerType, TotalSpinsPerMachineType, TotalJackpotPerMachine,
                   TotalMegaJackpotPerMachine, TotalGamblerSpinsPerMachine, Total15XJackpotPerSymbol,
                   TotalGamblerHireCounts, TotalGamblerPoopCount, TotalRebootCount, TotalRemodelCount,
                   TotalGamblerPokeCount, TotalMuckoMachineChipEarn, TotalMuckoMachineBetAmount, TotalTimePlayedSeconds,
                   PermaTotalTimePlayedSeconds, TotalMuckoMachineSpinCount, TotalMuckoMachineWinCount,
                   CosmeticUnlockCount, WeeklyMuckoEarned, WeeklyMuckoWeekKey)
};

// Every total saturates instead of wrapping round: an idle game left running for days must not go negative.
class StatsManager : public ManagerSingleton<StatsManager>,
                     public IAsyncInitializable,
                     public IDataEntity,
                     public IResettableEntity {
public:
    static constexpr std::string_view EarnedChipCountStatName = "EARNED_CHIP_COUNT";
    static constexpr std::string_view EarnedMuckoCountStatName = "MUCKO_COLLECT_COUNT";
    static constexpr std::string_view MuckoLeaderboard = "MUCKO_LEADERBOARD";
    // Same text as MuckoLeaderboard unless the build defines VELMORA_MUCKO_BOARD_ANDROID_ID before
    // this header is read. The definition has to be the same for every source file that includes
    // the header, because differing initialisers for one class constant break the one-definition
    // rule.
    static constexpr std::string_view MuckoBoardAndroidID = VELMORA_MUCKO_BOARD_ANDROID_ID;
    static constexpr std::string_view WeeklyMuckoLeaderboardPrefix = "MUCKO_WEEKLY_";
    // The statistics tab's group icons.
    static constexpr std::string_view GeneralStatsIcon = "items/stats";
    static constexpr std::string_view CherryStatsIcon = "items/cherry";
    static constexpr std::string_view BellStatsIcon = "items/bell";
    static constexpr std::string_view DiamondStatsIcon = "items/diamond";
    static constexpr std::string_view CloverStatsIcon = "items/clover";
    static constexpr std::string_view DiceStatsIcon = "items/dice";
    static constexpr std::string_view DragonStatsIcon = "items/dragon";
    static constexpr float StoreStatsInterval = 180.f;

    explicit StatsManager(SceneObject& object);

    Task<> Initialize() override;
    bool IsInitialized() const { return _isInitialized; }
    void Update() override;
    void OnDestroy() override;
    // Update's work, with the time and the platform handed in.
    void AdvanceTime(double seconds, IPlatformWrapper& wrapper);

    // The method's name hides the struct inside the class, hence the velmora:: qualifier here and
    // at _data. The reference is to the live record: a caller that wants to compare before and
    // after has to copy it first.
    const velmora::StatsData& StatsData() const { return _data; }
    Money GetTotalEarned(CoinType type) const { return _data.TotalCoinsEarnedPerType.Value().ValueOr(type); }
    Money GetTotalSpent(CoinType type) const { return _data.TotalCoinsSpentPerType.Value().ValueOr(type); }
    // Wider than the int kept per machine, to leave room for a sum: two machines at 2,000,000,000
    // spins make 4,000,000,000, which an int cannot hold.
    std::int64_t GetTotalSpins() const;

    // Also feeds the platform's statistic for the coin with this one earning, capped, not the total.
    void IncrementTotalCoinEarnedForType(CoinType type, Money amount);
    // Counts the amount whatever its sign.
    void IncrementTotalCoinSpentForType(CoinType type, Money amount);
    // Saturating matters because signed overflow is undefined in C++: a count at 2,147,483,647
    // that gets 1 more has to stay there.
    void IncrementTotalSpinsForMachineType(SlotMachineType type, int amount);
    void IncrementTotalJackpotForMachine(SlotMachineType type, int amount);
    void IncrementTotalMegaJackpotForMachineType(SlotMachineType type, int amount);
    void IncrementTotalGamblerSpinsForMachineType(SlotMachineType type, int amount);
    void IncrementTotal15XJackpotForSymbol(const std::string& symbol, int amount);
    void IncrementTotalGamblerHireCounts(int amount);
    void IncrementTotalGamblerPoopCount(int amount);
    void IncrementTotalRebootCount(int amount);
    void IncrementTotalRemodelCount(int amount);
    void IncrementTotalGamblerPokeCount(int amount);
    void IncrementCosmeticUnlockCount(int amount);
    void IncrementMuckoMachineTotalSpinCount(int amount);
    void IncrementMuckoWinCount(int amount);
    void IncrementTotalMuckoMachineChipEarn(Money amount);
    void AddMuckoBetAmount(Money amount);

    int SessionTimeSeconds() const { return FloorToInt(_playTimeAccumulator); }
    int GetTotalPlayTime() const;
    // The total is a lifetime count, so the session's share is its distance from the baseline:
    // with 12 reboots at the start and 15 now, this gives 3.
    int GetSessionRebootCount() const { return _data.TotalRebootCount.Value() - _initialRebootCountAtSessionStart; }
    // Marks a point on the play-time clock, not on the wall clock. Saved at 300 and asked again at
    // 420, GetTimeSinceLastReboot gives 120.
    void SaveRebootTime() { _lastRebootTime = _playTimeAccumulator; }
    // -1 until the first reboot since the game was started.
    double GetTimeSinceLastReboot() const { return _lastRebootTime ? _playTimeAccumulator - *_lastRebootTime : -1.; }
    // Gold earned per minute of play.
    int GetCurrentCpm() const;

    std::string GetLeaderboardID() const;
    // Empty when the platform does not know the week.
    std::string GetWeeklyMuckoLeaderboardName() const;
    // -1 when the platform does not know the time.
    std::int64_t GetSecondsUntilWeeklyReset() const;
    // Never more than all the poop ever earned, whatever an old save says.
    Money GetWeeklyMuckoEarned();
    // The default callback is an empty std::function, which throws std::bad_function_call when
    // invoked, so it has to be tested before the call.
    void UploadWeeklyMuckoScore(IPlatformWrapper& wrapper, std::function<void(bool)> onComplete = {});
    void RaiseStatsUpdated();

    VelmEntityData GetEntityData() const override { return {"StatsManager"}; }
    std::string GetDataGroup() const override { return "StatsManager"; }
    std::string GetPayloadKey() const override { return "StatsCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void ResetEntity() override;

    // Carries no data, so a listener reads the new totals through StatsData().
    Event<> StatsUpdated;

private:
    void Replace(const velmora::StatsData& data);
    void Subscribe();
    void UploadScores(IPlatformWrapper& wrapper);
    void RollOverWeek(const std::string& weekKey);
    void AddWeeklyMuckoEarned(Money amount);

    velmora::StatsData _data;
    // Declared after _data and therefore destroyed before it, since members go in reverse order:
    // the subscriptions end while the properties still exist.
    std::vector<Subscription> _statsSubscriptions;
    // A double, because a float past 524,288 seconds, about six days, moves in steps of 0.0625 and
    // would swallow a frame of 1/60 second whole.
    double _playTimeAccumulator = 0.;
    // TotalTimePlayedSeconds holds whole seconds, so the part below a second has to wait here
    // between frames. Rounded down frame by frame instead, play at 60 frames a second would add 0
    // each time.
    double _playTimeSecondsRemainder = 0.;
    double _storeStatsTimer = 0.;
    // Empty rather than 0 before the first reboot, since 0 is a real reading of the clock. It is
    // not part of StatsData, so it does not come back with the saved record.
    std::optional<double> _lastRebootTime;
    int _initialRebootCountAtSessionStart = 0;
    bool _isDirty = false;
    bool _isInitialized = false;
};

} // namespace velmora
