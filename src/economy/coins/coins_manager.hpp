// Owns every coin on the floor: breaks payouts into coins, sprays, caps, pools and saves them.
#pragma once

#include "core/camera/open_view.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coin_collect_feedback.hpp"
#include "economy/frame_budget.hpp"
#include "engine/assets/assets.hpp"

#include <deque>
#include <map>

namespace velmora {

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

// data/economy/coins.json
struct CoinsSettings {
    std::vector<CoinAssetData> Kinds;
    // 0 or less: no cap.
    int MaxCoinsOnScreen = 500;
    // RAM coins lie on the floor past the cap, but not without end: past this many more they are credited too.
    int MaxRamCoinsOverCap = 250;
    int CollectFeedbackPoolSizePerType = 8;
    std::string CollectEffect = "sparkle";
    // Glints as a machine throws a coin out.
    std::string SpawnEffect = "coin_glint";
    CoinLabelSettings Label;
    VELMORA_RECORD(Kinds, MaxCoinsOnScreen, MaxRamCoinsOverCap, CollectFeedbackPoolSizePerType, CollectEffect,
                   SpawnEffect, Label)
    void Validate(const DataNode& node) const;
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

    // Replaces the kinds and the cap; for tests and tools, before Initialize.
    void SetCoinAssets(std::vector<CoinAssetData> kinds);
    void SetMaxCoinsOnScreen(int cap) { _settings.MaxCoinsOnScreen = cap; }
    const CoinsSettings& Settings() const { return _settings; }

    const CoinAssetData* GetCoinAssetByID(int kindId) const;
    // Greedy, largest denomination first. A remainder below the smallest coin is dropped.
    std::vector<CoinRun> GetCoinAssetsToSpawnByAmount(CoinType type, Money amount) const;
    // 0 for the smallest denomination; -1 when the value is none.
    int GetLevelOfCoin(CoinType type, Money value) const;
    // Null while the kind's template is not loaded, or failed to load.
    const TemplateBuilder* GetCachedTemplate(int kindId) const;

    // These leave the coins lying still, and return those that reached the floor; the rest is credited.
    std::vector<Handle<Coin>> SpawnCoinsByAmount(CoinType type, Money amount, Vec2 position);
    Handle<Coin> SpawnCoinByRef(const CoinAssetData& kind, Vec2 position);
    Handle<Coin> SpawnCoinByID(int kindId, Vec2 position);
    // Lays coins out in a 5 x 7 dot font, centred on the origin; the dots that meet the cap are credited instead.
    std::vector<Handle<Coin>> SpawnCoinsAsText(std::string_view text, CoinType type, Vec2 origin,
                                               const CoinTextLayout& layout = {});
    // Throws the coins out one after another. Those still to come are saved with the rest.
    void SprayCoins(CoinType type, Money amount, Vec2 origin, const CoinSprayData& spray);

    // On the floor or still to come from a spray.
    int CoinCount() const { return _coinCount; }
    std::vector<Handle<Coin>> GetActiveCoins() const;
    std::vector<Handle<Coin>> GetActiveCoins(CoinType filter) const;
    std::vector<Handle<Coin>> GetCoinsSortedByValueDescending() const;
    Handle<Coin> GetHighestAvailableCoin() const;
    SceneObject& CoinParent() const { return _coinParent; }

    void IncrementCoinCollectCount(CoinType type);
    std::int64_t CollectCount(CoinType type) const { return _collectCounts.ValueOr(type); }
    // The bonus for the next collect of this type.
    Money GetCollectionMultiplier(CoinType type) const;
    // Applies to the one collect that follows exactly `collectCount` others since the last reboot.
    void SetCollectionMultiplier(CoinType type, int collectCount, Money multiplier);
    // The multiplier set for that count, whatever the count now is; 1 when none is.
    Money GetCollectionMultiplierAt(CoinType type, int collectCount) const {
        const auto found = _collectionMultipliers.find({type, collectCount});
        return found == _collectionMultipliers.end() ? 1 : found->second;
    }
    // A floating "+ amount". Null when labels are switched off or all of the type's are in use.
    CoinCollectFeedback* SpawnCollectFeedback(CoinType type, Money amount, Vec2 position);
    void ReturnCollectFeedback(CoinCollectFeedback* label, CoinType type);
    void TryInvokeOnCollectedEvent(const Coin& coin);

    VelmEntityData GetEntityData() const override { return {"Coins"}; }
    std::string GetDataGroup() const override { return "CGroup"; }
    std::string GetPayloadKey() const override { return "Core"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void OnEnteredReboot() override;
    void OnRebootReset() override { ClearFloor(); }
    void ResetEntity() override;

    // With the total of collects since the last reboot, on every collect: the lesson that sells hover collecting
    // follows it.
    Event<std::int64_t> OnCoinCollectCounted;

private:
    friend Coin;

    struct Spray {
        std::vector<CoinRun> Runs;
        Vec2 Origin;
        CoinSprayData Data;
        float Pause = 0.f;
    };

    void CacheAndSortAssets();
    void InitializeCollectFeedbackPools();
    Task<> LoadTemplate(int kindId);
    // Keeps what may still go on the floor and credits the rest in one sum for each kind.
    std::vector<CoinRun> TakeSpawnableRuns(std::vector<CoinRun> runs, Vec2 position);
    // A reserved place was counted when the coin's run was taken.
    Handle<Coin> Place(const CoinAssetData& kind, Vec2 position, bool reserved);
    bool HasTemplate(const CoinAssetData& kind);
    void Recycle(Coin& coin);
    void Forget(Coin& coin);
    void CreditDirectly(std::span<const CoinRun> runs, Vec2 position);
    void AdvanceSpray(Spray& spray, float deltaSeconds);
    Task<> RestoreCoins(CoinManagerData saved);
    void ClearFloor();
    void ClearCounts();

    CoinsSettings _settings;
    SceneObject& _coinParent;
    SceneObject* _labelParent = nullptr;
    // Highest value first.
    OrderedMap<CoinType, std::vector<const CoinAssetData*>> _denominations;
    std::map<std::pair<CoinType, Money>, int> _coinLevelLookup;
    std::map<int, TemplateBuilder> _templateCache;
    std::vector<Handle<Coin>> _spawnedCoins;
    int _coinCount = 0;
    // The longest idle goes out first, so that nobody sees a coin come straight back.
    std::map<std::string, std::deque<Coin*>, std::less<>> _idleCoins;
    std::deque<Spray> _sprays;
    Job _restoring;
    Job _warmUp;

    OrderedMap<CoinType, std::int64_t> _collectCounts;
    std::int64_t _totalCollectCount = 0;
    std::map<std::pair<CoinType, std::int64_t>, Money> _collectionMultipliers;
    OrderedMap<CoinType, std::deque<CoinCollectFeedback*>> _labels;
    // What of the floor is in view and clear of the HUD, read once in a frame that shows labels.
    OpenView _openView;
    std::int64_t _openViewFrame = -1;
    FrameBudget _collectEffects;
    FrameBudget _spawnEffects;
};

} // namespace velmora
