// Owns every coin on the floor: breaks payouts into coins, sprays, caps, pools and saves them.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "economy/coins/coin.hpp"
#include "economy/frame_budget.hpp"

#include <deque>
#include <map>

namespace velmora {

class CoinCollectFeedback;

struct CoinManagerData {
    // Coin kind id to the places where coins of that kind lie.
    OrderedMap<int, std::vector<SerializableVector3>> SpawnedCoins;
    VELMORA_RECORD(SpawnedCoins)
};

// How coins leave a machine. Each Vec2 is a range to draw from.
struct CoinSprayData {
    Vec2 SpawnDelay{0.01f, 0.05f};
    float Spread = 0.5f;
    Vec2 Force{5.f, 5.f};
    // Degrees away from straight down.
    Vec2 Angle{-45.f, 45.f};
    VELMORA_RECORD(SpawnDelay, Spread, Force, Angle)
};

struct CoinTextLayout {
    float CharWidth = 2.f;
    float CharHeight = 2.8f;
    float CharSpacing = 0.4f;
    // The chance that a dot becomes a coin.
    float Density = 1.f;
    bool RandomizeCoinTypes = false;
};

// No value is lost on the way: a coin that cannot be put on the floor is credited at once.
class CoinsManager : public ManagerSingleton<CoinsManager>,
                     public IAsyncInitializable,
                     public IDataEntity,
                     public IRebootListener,
                     public IResettableEntity {
public:
    explicit CoinsManager(SceneObject& object);

    Task<> Initialize() override;
    bool IsRestoringCoins() const { return _restoring.IsRunning(); }
    void Update() override;

    const CoinAssetData* GetCoinAssetByID(int kindId) const;
    // Greedy, largest denomination first.
    std::vector<CoinRun> GetCoinAssetsToSpawnByAmount(CoinType type, Money amount) const;
    // 0 for the smallest denomination; -1 when the value is none.
    int GetLevelOfCoin(CoinType type, Money value) const;

    // These leave the coins lying still, and return those that reached the floor.
    std::vector<Handle<Coin>> SpawnCoinsByAmount(CoinType type, Money amount, Vec2 position);
    Handle<Coin> SpawnCoinByRef(const CoinAssetData& kind, Vec2 position);
    Handle<Coin> SpawnCoinByID(int kindId, Vec2 position);
    std::vector<Handle<Coin>> SpawnCoinsAsText(std::string_view text, CoinType type, Vec2 origin,
                                               const CoinTextLayout& layout = {});
    // Throws the coins out one after another. Those still to come are saved with the rest.
    void SprayCoins(CoinType type, Money amount, Vec2 origin, const CoinSprayData& spray);

    int CoinCount() const { return _coinCount; }
    std::vector<Handle<Coin>> GetActiveCoins() const;
    std::vector<Handle<Coin>> GetActiveCoins(CoinType filter) const;
    std::vector<Handle<Coin>> GetCoinsSortedByValueDescending() const;
    Handle<Coin> GetHighestAvailableCoin() const;

    void IncrementCoinCollectCount(CoinType type);
    // The bonus for the next collect of this type.
    Money GetCollectionMultiplier(CoinType type) const;
    // Applies to the one collect that follows exactly `collectCount` others since the last reboot.
    void SetCollectionMultiplier(CoinType type, int collectCount, Money multiplier);
    // A floating "+ amount". Null when labels are switched off or all of the type's are in use.
    CoinCollectFeedback* SpawnCollectFeedback(CoinType type, Money amount, Vec2 position);

    VelmEntityData GetEntityData() const override { return {"Coins"}; }
    std::string GetDataGroup() const override { return "CGroup"; }
    std::string GetPayloadKey() const override { return "Core"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void OnEnteredReboot() override;
    void OnRebootReset() override { ClearFloor(); }
    void ResetEntity() override;

private:
    friend Coin;

    struct Settings;
    struct Spray {
        std::vector<CoinRun> Runs;
        Vec2 Origin;
        CoinSprayData Data;
        float Pause = 0.f;
    };

    bool IsOverCap(const CoinAssetData& kind) const;
    std::vector<CoinRun> TakeSpawnableRuns(CoinType type, Money amount, Vec2 position);
    Handle<Coin> SpawnFromRun(CoinRun& run, Vec2 position);
    Coin* TakeFromPool(const CoinAssetData& kind);
    void Recycle(Coin& coin);
    void CreditDirectly(const CoinRun& run, Vec2 position);
    void AdvanceSpray(Spray& spray);
    Task<> RestoreCoins(CoinManagerData saved);
    void ClearFloor();

    const Settings& _settings;
    SceneObject& _coinParent;
    // Highest value first.
    OrderedMap<CoinType, std::vector<const CoinAssetData*>> _denominations;
    std::vector<Handle<Coin>> _spawnedCoins;
    int _coinCount = 0;
    // By template. The longest idle goes out first, so that nobody sees a coin come straight back.
    std::map<std::string, std::deque<Coin*>> _idleCoins;
    std::deque<Spray> _sprays;
    Job _restoring;

    OrderedMap<CoinType, std::int64_t> _collectCounts;
    std::int64_t _totalCollectCount = 0;
    OrderedMap<std::pair<CoinType, std::int64_t>, Money> _collectionMultipliers;
    OrderedMap<CoinType, std::vector<CoinCollectFeedback*>> _labels;
    FrameBudget _collectEffects;
};

} // namespace velmora
