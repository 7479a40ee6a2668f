/*
 * Counts what the player earns, spends, spins and plays, and passes the scores on to the platform.
 * Increments go through AddTo, which sets an observable property; its observer marks the data
 * dirty and raises StatsUpdated. Update adds the play time and, while a game state is running,
 * uploads dirty data at intervals. The weekly score belongs to a stored week key and starts again
 * at zero when that key changes. Observers hang on the properties of _data, so whoever replaces
 * the data has to subscribe again, as Replace does.
 */
#include "economy/stats/stats_manager.hpp"

#include "core/platform/leaderboard_week_key.hpp"
#include "core/platform/platform_service.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/state_manager.hpp"
#include "engine/time.hpp"

namespace velmora {
namespace {

// Totals stop at the limit of their type instead of wrapping round. An int total of 2147483640
// plus 10 is summed as Money and then held at 2147483647. Money has no wider type to go through
// here, so it uses its own saturating addition.
template <class T>
T SaturatingSum(T total, T amount) {
    if constexpr (std::is_same_v<T, Money>)
        return SaturatingAdd(total, amount);
    else
        return SaturatingCast<T>(static_cast<Money>(total) + amount);
}

// Assigns a changed copy, so that the property's observers hear every increment.
template <class Map, class Key, class Amount>
void AddTo(BindableProperty<Map>& property, const Key& key, Amount amount) {
    Map map = property.Value();
    // A key met for the first time starts from zero.
    auto& entry = map[key];
    entry = SaturatingSum(entry, static_cast<typename Map::mapped_type>(amount));
    property.SetValue(std::move(map));
}

template <class T>
void AddTo(BindableProperty<T>& property, T amount) {
    property.SetValue(SaturatingSum(property.Value(), amount));
}

IPlatformWrapper& Wrapper() {
    return Service<PlatformService>().Wrapper();
}

} // namespace

// Observed from the start, so that nothing counted before the restore goes unheard.
StatsManager::StatsManager(SceneObject& object) : ManagerSingleton(object) {
    Subscribe();
}

Task<> StatsManager::Initialize() {
    // Subscribe drops the earlier observers first, so this second call does not make each change
    // heard twice.
    Subscribe();
    _isDirty = true;
    StatsUpdated();
    co_await Service<LocalDataService>().InsertEntity(*this);
    // Read after the wait, so that a restore made during it is already in the count that this
    // session starts from.
    _initialRebootCountAtSessionStart = _data.TotalRebootCount.Value();
    DataResetManager::Instance().Register(*this);
    _isInitialized = true;
}

void StatsManager::Update() {
    AdvanceTime(Time::Delta(), Wrapper());
}

void StatsManager::OnDestroy() {
    ManagerSingleton::OnDestroy();
    // The observers hold this and must not outlive the manager.
    _statsSubscriptions.clear();
}

void StatsManager::AdvanceTime(double seconds, IPlatformWrapper& wrapper) {
    _playTimeAccumulator += seconds;
    _playTimeSecondsRemainder += seconds;
    if (_playTimeSecondsRemainder >= 1.) {
        const double whole = std::floor(_playTimeSecondsRemainder);
        _playTimeSecondsRemainder -= whole;
        _data.PermaTotalTimePlayedSeconds.SetValue(_data.PermaTotalTimePlayedSeconds.Value() +
                                                   static_cast<float>(whole));
        _data.TotalTimePlayedSeconds.SetValue(_data.TotalTimePlayedSeconds.Value() + static_cast<float>(whole));
    }
    const StateManager* states = StateManager::TryInstance();
    // Outside a game state the play time above still counts, but the upload timer stands still.
    if (!states || !states->IsCurrentStateGameBased())
        return;
    _storeStatsTimer += seconds;
    // The timer is not reset while the data is clean, so once the interval has passed, the first
    // change is uploaded on the next call.
    if (_storeStatsTimer < StoreStatsInterval || !_isDirty)
        return;
    _storeStatsTimer = 0.;
    // Cleared before the upload, so that a change made during it is kept for the next round.
    _isDirty = false;
    UploadScores(wrapper);
}

void StatsManager::UploadScores(IPlatformWrapper& wrapper) {
    wrapper.StoreStats();
    wrapper.UploadLeaderboardScore(GetLeaderboardID(), ClampToPlatformInt(GetTotalEarned(CoinType::Poop)));
    UploadWeeklyMuckoScore(wrapper);
}

std::int64_t StatsManager::GetTotalSpins() const {
    std::int64_t total = 0;
    for (const auto& [type, spins] : _data.TotalSpinsPerMachineType.Value())
        total += spins;
    return total;
}

void StatsManager::IncrementTotalCoinEarnedForType(CoinType type, Money amount) {
    AddTo(_data.TotalCoinsEarnedPerType, type, amount);
    // The platform's statistic is handed each earning on its own, capped, not the running total.
    if (type == CoinType::Poop) {
        Wrapper().SetStat(std::string(EarnedMuckoCountStatName), ClampToPlatformInt(amount));
        // The weekly count follows the all-time total, which must already hold the amount because
        // it caps the weekly score.
        AddWeeklyMuckoEarned(amount);
    } else if (type == CoinType::Gold) {
        Wrapper().SetStat(std::string(EarnedChipCountStatName), ClampToPlatformInt(amount));
    }
}

void StatsManager::IncrementTotalCoinSpentForType(CoinType type, Money amount) {
    // Spending may arrive with either sign: -50 and 50 both add 50.
    AddTo(_data.TotalCoinsSpentPerType, type, SaturatingAbs(amount));
}

void StatsManager::IncrementTotalSpinsForMachineType(SlotMachineType type, int amount) {
    AddTo(_data.TotalSpinsPerMachineType, type, amount);
}

void StatsManager::IncrementTotalJackpotForMachine(SlotMachineType type, int amount) {
    AddTo(_data.TotalJackpotPerMachine, type, amount);
}

void StatsManager::IncrementTotalMegaJackpotForMachineType(SlotMachineType type, int amount) {
    AddTo(_data.TotalMegaJackpotPerMachine, type, amount);
}

void StatsManager::IncrementTotalGamblerSpinsForMachineType(SlotMachineType type, int amount) {
    AddTo(_data.TotalGamblerSpinsPerMachine, type, amount);
}

void StatsManager::IncrementTotal15XJackpotForSymbol(const std::string& symbol, int amount) {
    AddTo(_data.Total15XJackpotPerSymbol, symbol, amount);
}

void StatsManager::IncrementTotalGamblerHireCounts(int amount) {
    AddTo(_data.TotalGamblerHireCounts, amount);
}

void StatsManager::IncrementTotalGamblerPoopCount(int amount) {
    AddTo(_data.TotalGamblerPoopCount, amount);
}

void StatsManager::IncrementTotalRebootCount(int amount) {
    AddTo(_data.TotalRebootCount, amount);
}

void StatsManager::IncrementTotalRemodelCount(int amount) {
    AddTo(_data.TotalRemodelCount, amount);
}

void StatsManager::IncrementTotalGamblerPokeCount(int amount) {
    AddTo(_data.TotalGamblerPokeCount, amount);
}

void StatsManager::IncrementCosmeticUnlockCount(int amount) {
    AddTo(_data.CosmeticUnlockCount, amount);
}

void StatsManager::IncrementMuckoMachineTotalSpinCount(int amount) {
    AddTo(_data.TotalMuckoMachineSpinCount, amount);
}

void StatsManager::IncrementMuckoWinCount(int amount) {
    AddTo(_data.TotalMuckoMachineWinCount, amount);
}

void StatsManager::IncrementTotalMuckoMachineChipEarn(Money amount) {
    AddTo(_data.TotalMuckoMachineChipEarn, amount);
}

void StatsManager::AddMuckoBetAmount(Money amount) {
    AddTo(_data.TotalMuckoMachineBetAmount, amount);
}

int StatsManager::GetTotalPlayTime() const {
    // A reset sets one clock to zero and keeps the other. A minute after a reset at 5000 s they
    // read 60 and 5060, and the larger is the player's whole time.
    return FloorToInt(std::max(_data.TotalTimePlayedSeconds.Value(), _data.PermaTotalTimePlayedSeconds.Value()));
}

// Gold earned per minute since the last reset, with no time played counted as one minute to avoid
// dividing by zero. Halves go to the even number: 5 gold in 120 s is 2.5 and gives 2.
int StatsManager::GetCurrentCpm() const {
    const double seconds = _data.TotalTimePlayedSeconds.Value();
    const double minutes = seconds > 0. ? seconds / 60. : 1.;
    return SaturatingCast<int>(RoundHalfToEven(static_cast<double>(GetTotalEarned(CoinType::Gold)) / minutes));
}

std::string StatsManager::GetLeaderboardID() const {
#ifdef __ANDROID__
    return std::string(MuckoBoardAndroidID);
#else
    return std::string(MuckoLeaderboard);
#endif
}

std::string StatsManager::GetWeeklyMuckoLeaderboardName() const {
    const std::string key = Wrapper().GetCurrentLeaderboardWeekKey();
    // Without a week key the name is empty rather than a bare prefix, which would name no week's
    // board.
    return key.empty() ? std::string() : std::string(WeeklyMuckoLeaderboardPrefix) + key;
}

std::int64_t StatsManager::GetSecondsUntilWeeklyReset() const {
    const std::int64_t now = Wrapper().GetTrustedUnixTime();
    // A negative time means that none is available and comes out as -1, distinct from a wait of 0.
    return now < 0 ? -1 : LeaderboardWeekKey::SecondsUntilWeekEnd(now);
}

// Reading can change the data: a new week is begun first, so last week's score is not shown as
// this week's. With no week key the stored score stands. The result is capped by the all-time
// total, so a weekly 500 against a total of 300 gives 300.
Money StatsManager::GetWeeklyMuckoEarned() {
    RollOverWeek(Wrapper().GetCurrentLeaderboardWeekKey());
    return std::min(_data.WeeklyMuckoEarned.Value(), GetTotalEarned(CoinType::Poop));
}

void StatsManager::UploadWeeklyMuckoScore(IPlatformWrapper& wrapper, std::function<void(bool)> onComplete) {
    const std::string key = wrapper.GetCurrentLeaderboardWeekKey();
    // Nothing is uploaded without a week, but a waiting caller still gets its answer, at once.
    if (key.empty()) {
        if (onComplete)
            onComplete(false);
        return;
    }
    // Must come before the score is read, or last week's score would be sent to the new week's
    // board.
    RollOverWeek(key);
    const Money score = std::min(_data.WeeklyMuckoEarned.Value(), GetTotalEarned(CoinType::Poop));
    wrapper.UploadLeaderboardScore(std::string(WeeklyMuckoLeaderboardPrefix) + key, ClampToPlatformInt(score),
                                   std::move(onComplete));
}

// Any key other than the stored one begins a new week, an earlier one included. An empty key is
// ignored, so that a platform that cannot tell the week does not wipe the score.
void StatsManager::RollOverWeek(const std::string& weekKey) {
    if (weekKey.empty() || weekKey == _data.WeeklyMuckoWeekKey.Value())
        return;
    _data.WeeklyMuckoWeekKey.SetValue(weekKey);
    _data.WeeklyMuckoEarned.SetValue(0);
}

void StatsManager::AddWeeklyMuckoEarned(Money amount) {
    if (amount <= 0)
        return;
    // Rolled over before adding; the other way round, the first earning of a new week would go to
    // the old one and be wiped with it. With no week key, the amount counts for the stored week.
    RollOverWeek(Wrapper().GetCurrentLeaderboardWeekKey());
    AddTo(_data.WeeklyMuckoEarned, amount);
}

void StatsManager::RaiseStatsUpdated() {
    // Marked before the event, so listeners already see the data as dirty.
    _isDirty = true;
    StatsUpdated();
}

// Each property is listed by hand, so a new statistic that is missing here neither raises
// StatsUpdated nor causes an upload. The permanent play time and the two weekly values are not
// observed; they change alongside properties that are, or while a score is read or sent.
void StatsManager::Subscribe() {
    _statsSubscriptions.clear();
    const auto observe = [this](const auto& property) {
        _statsSubscriptions.push_back(property.Subscribe([this] { RaiseStatsUpdated(); }));
    };
    velmora::StatsData& data = _data;
    observe(data.TotalCoinsEarnedPerType);
    observe(data.TotalCoinsSpentPerType);
    observe(data.TotalSpinsPerMachineType);
    observe(data.TotalJackpotPerMachine);
    observe(data.TotalMegaJackpotPerMachine);
    observe(data.TotalGamblerSpinsPerMachine);
    observe(data.Total15XJackpotPerSymbol);
    observe(data.TotalMuckoMachineChipEarn);
    observe(data.TotalMuckoMachineSpinCount);
    observe(data.TotalMuckoMachineWinCount);
    observe(data.CosmeticUnlockCount);
    observe(data.TotalMuckoMachineBetAmount);
    observe(data.TotalGamblerPokeCount);
    observe(data.TotalRemodelCount);
    observe(data.TotalRebootCount);
    observe(data.TotalGamblerHireCounts);
    observe(data.TotalGamblerPoopCount);
    observe(data.TotalTimePlayedSeconds);
}

// The old observers go first, so that taking the new values is not heard as a change of each.
void StatsManager::Replace(const velmora::StatsData& data) {
    _statsSubscriptions.clear();
    _data = data;
    Subscribe();
    // One announcement stands for the whole exchange and also marks the new data for upload.
    RaiseStatsUpdated();
}

std::string StatsManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_data);
}

void StatsManager::RestoreStateFromJson(std::string_view json) {
    Replace(VelmJsonUtility::DeserializeFromJson<velmora::StatsData>(json));
}

void StatsManager::ResetEntity() {
    velmora::StatsData fresh;
    // The play time so far is the one value carried over, and it is read before Replace overwrites
    // it. With clocks at 120 and 500, the fresh data starts at 0 and 500.
    fresh.PermaTotalTimePlayedSeconds.SetValue(static_cast<float>(GetTotalPlayTime()));
    Replace(fresh);
}

} // namespace velmora
