/*
 * Keeps the coins of the floor from payout to pickup: it splits amounts into denominations, places
 * coins from a pool or a template, sprays them out over time, and saves and restores them. The
 * spawning methods first pass through TakeSpawnableRuns, which reserves room in _coinCount and
 * pays what does not fit straight into the wallet; Place then puts the reserved coins down. The
 * count therefore includes coins still waiting in _sprays, and Recycle and Forget give room back.
 * Many members hold pointers into _settings.Kinds, so that list may change only through
 * SetCoinAssets. The labels that show amounts have pools of their own, one for each currency.
 */
#include "economy/coins/coins_manager.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/vlog.hpp"
#include "economy/coins/physics/bouncy_coin_job_system.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/floor_layers.hpp"
#include "engine/math/random.hpp"
#include "engine/particles/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world_drawable.hpp"
#include "engine/time.hpp"

#include <fmt/format.h>

#include <optional>
#include <set>

namespace velmora {
namespace {

// With the cap switched off a payout of billions must still not become billions of objects.
constexpr int kHardCoinCeiling = 20'000;
// The art has room for its shadow; at this size the coin itself matches its collider.
constexpr float kCoinArtScale = 1.1f;
constexpr float kPopSeconds = 0.18f;

// A new coin pops up a little past its size and settles.
float PopScale(float age) {
    if (age >= kPopSeconds)
        return 1.f;
    // Shifts the time to run from -1 to 0. At age 0 the scale is 0, at half the time (t = -0.5) it
    // is about 1.09, and at the end it is 1. Clamping the age keeps a negative one from giving a
    // scale below 0.
    const float t = std::max(age, 0.f) / kPopSeconds - 1.f;
    constexpr float kOvershoot = 1.70158f;
    return 1.f + t * t * ((kOvershoot + 1.f) * t + kOvershoot);
}

bool IsRamCoin(const CoinAssetData& kind) {
    return kind.IsDenominationOf(CoinType::RAM);
}

// Draws every coin on the floor in one pass, back to front, so that hundreds of them cost one sorted entry.
class CoinBatch : public WorldDrawable {
public:
    explicit CoinBatch(SceneObject& object) : WorldDrawable(object, -100, SortingLayer::FloorDecals) {}

    void Draw(Renderer& renderer) const override {
        // The list is scratch space, refilled at each draw; clearing it keeps its memory for the
        // next one.
        _order.clear();
        for (const auto& child : Object().Children()) {
            // Idle coins stay children of this object but are inactive, so they are passed over
            // here.
            const Coin* coin = child->IsActiveInHierarchy() ? child->Get<Coin>() : nullptr;
            if (coin && coin->IsInteractable())
                _order.push_back(coin);
        }
        // Chips pile up where the machines spray them; every other coin lies on top of the piles, so that no pile
        // hides a poop, a VIP token or a cosmetic token.
        const auto pile = [](const Coin* coin) { return coin->CoinData().IsDenominationOf(CoinType::Gold) ? 0 : 1; };
        // The pile decides first and height only within a pile: a Gold coin at y 1 is drawn before
        // a token at y 5. Within a pile the higher coin comes first, so that the lower one
        // overlaps it. A stable sort keeps coins at equal height in child order, so they do not
        // swap from frame to frame.
        std::ranges::stable_sort(_order, [&pile](const Coin* a, const Coin* b) {
            const int below = pile(a) - pile(b);
            return below != 0 ? below < 0 : a->Position().y > b->Position().y;
        });
        const Vec2 origin = Object().Position();
        for (const Coin* coin : _order) {
            // The simulation squashes a coin through its object's scale as it bounces.
            const Vec2 scale = coin->Object().LocalScale() * (kCoinArtScale * PopScale(coin->Age()));
            renderer.DrawAt(coin->CoinData().Sprite, ToArt(coin->Position() - origin), scale);
        }
    }

private:
    // Mutable because Draw is const and still reuses the list.
    mutable std::vector<const Coin*> _order;
};

} // namespace

void CoinsSettings::Validate(const DataNode& node) const {
    std::set<int> ids;
    for (const CoinAssetData& kind : Kinds) {
        node.Require(kind.DatabaseID >= 0, fmt::format("Kinds: a coin kind needs a DatabaseID of 0 or more"));
        // An ID has to be unique because the template cache and the saved coins are keyed by it,
        // and GetCoinAssetByID stops at the first match.
        node.Require(ids.insert(kind.DatabaseID).second, fmt::format("Kinds: repeats DatabaseID {}", kind.DatabaseID));
        node.Require(kind.HasTrait<SingleCurrencyTrait>() || kind.HasTrait<MultipleCurrencyTrait>(),
                     fmt::format("Kinds: coin kind {} credits nothing", kind.DatabaseID));
    }
    node.Require(CollectFeedbackPoolSizePerType >= 0, "CollectFeedbackPoolSizePerType: must not be negative");
    // A negative value would put the limit for RAM coins below that of the others.
    node.Require(MaxRamCoinsOverCap >= 0, "MaxRamCoinsOverCap: must not be negative");
}

CoinsManager::CoinsManager(SceneObject& object)
    : ManagerSingleton(object), _settings(LoadData<CoinsSettings>("economy/coins")),
      _coinParent(object.AddChild("CoinSpawnParent")) {
    // The batch draws the children of its own object, so coins have to be made under _coinParent
    // to be seen.
    _coinParent.Add<CoinBatch>();
}

// The order matters. Coins and waiting sprays refer to the old kinds and the idle lists hold plain
// pointers to coins, so all of these go before the coins are destroyed and the list is replaced.
// The lookups and label pools are then rebuilt from the new list. The loads are not awaited: until
// a template is in, coins of its kind are credited instead of placed.
void CoinsManager::SetCoinAssets(std::vector<CoinAssetData> kinds) {
    ClearFloor();
    _idleCoins.clear();
    _coinParent.DestroyChildren();
    _templateCache.clear();
    _settings.Kinds = std::move(kinds);
    CacheAndSortAssets();
    InitializeCollectFeedbackPools();
    for (const CoinAssetData& kind : _settings.Kinds)
        Start(LoadTemplate(kind.DatabaseID));
}

Task<> CoinsManager::Initialize() {
    CacheAndSortAssets();
    InitializeCollectFeedbackPools();
    RebootListenerRegistry::Instance().RegisterResettableComponent(Handle<IRebootListener>(*this));
    DataResetManager::Instance().Register(Handle<IResettableEntity>(*this));
    // Coins bounce off the floor's walls and machine bases, never off one another.
    BouncyCoinJobSystem::Instance().SetBounceLayerMask(kCoinBarrierLayer);
    // Spawning is immediate, so every template is in before the saved coins come back.
    std::vector<Task<>> loads;
    // The loads run side by side. One that fails with an exception is logged inside LoadTemplate,
    // so it does not stop the others.
    for (const CoinAssetData& kind : _settings.Kinds)
        loads.push_back(LoadTemplate(kind.DatabaseID));
    co_await WhenAll(std::move(loads));
    co_await Service<LocalDataService>().InsertEntity(*this);
}

// Must run again whenever the list of kinds is replaced, as the entries are pointers into it.
// Kinds without a SingleCurrencyTrait are left out, so amounts are never split into them.
void CoinsManager::CacheAndSortAssets() {
    _denominations.clear();
    _coinLevelLookup.clear();
    for (const CoinAssetData& kind : _settings.Kinds)
        if (const auto* single = kind.GetTrait<SingleCurrencyTrait>())
            _denominations[single->TargetCurrency.CoinType].push_back(&kind);
    for (auto& [type, kinds] : _denominations) {
        // Highest value first, which the greedy split in GetCoinAssetsToSpawnByAmount depends on.
        std::ranges::stable_sort(kinds, [](const CoinAssetData* a, const CoinAssetData* b) {
            return a->GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount >
                   b->GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount;
        });
        // Levels count up from the cheapest: values of 100, 25 and 5 get levels 2, 1 and 0.
        const int count = static_cast<int>(kinds.size());
        for (int i = 0; i < count; ++i)
            _coinLevelLookup[{type, kinds[i]->GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount}] = count - 1 - i;
    }
}

// Fills the cache entry for one kind. Failures end in the log and leave the entry missing, which
// is what lets HasTemplate try again later.
Task<> CoinsManager::LoadTemplate(int kindId) {
    const CoinAssetData* kind = GetCoinAssetByID(kindId);
    if (!kind) {
        VLog::LogError(fmt::format("CoinsManager: CoinAssetData not found for coinID: {}", kindId));
        co_return;
    }
    if (_templateCache.contains(kindId))
        co_return;
    try {
        TemplateBuilder builder = co_await Service<AssetLoadService>().LoadObjByReferenceAsync(kind->TemplateReference);
        if (builder)
            _templateCache[kindId] = std::move(builder);
        else
            VLog::LogError(fmt::format("CoinsManager: the template load returned null for coinID: {}", kindId));
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("CoinsManager: the template load failed for coinID: {}\n{}", kindId, error.what()));
    }
}

// The pointer leads into _settings.Kinds and is good only until that list is replaced.
const CoinAssetData* CoinsManager::GetCoinAssetByID(int kindId) const {
    const auto found = std::ranges::find(_settings.Kinds, kindId, &CoinAssetData::DatabaseID);
    return found == _settings.Kinds.end() ? nullptr : &*found;
}

const TemplateBuilder* CoinsManager::GetCachedTemplate(int kindId) const {
    const auto found = _templateCache.find(kindId);
    return found == _templateCache.end() ? nullptr : &found->second;
}

bool CoinsManager::HasTemplate(const CoinAssetData& kind) {
    if (GetCachedTemplate(kind.DatabaseID))
        return true;
    // A failed load is tried again, for the coins that come after.
    Start(LoadTemplate(kind.DatabaseID));
    // Looks once more because a load that finishes at once has already filled the cache. Otherwise
    // this coin is credited and a later one may find the template.
    return GetCachedTemplate(kind.DatabaseID) != nullptr;
}

// Splits greedily from the highest value down. With values of 100, 25 and 5, an amount of 130
// gives one of each: 130 leaves 30, then 5, then 0. The runs add up to the amount only when the
// rest reaches zero.
std::vector<CoinRun> CoinsManager::GetCoinAssetsToSpawnByAmount(CoinType type, Money amount) const {
    std::vector<CoinRun> runs;
    const auto* kinds = _denominations.Find(type);
    if (amount <= 0 || !kinds)
        return runs;
    Money remaining = amount;
    for (const CoinAssetData* kind : *kinds) {
        const Money value = kind->GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount;
        // The first test also keeps a zero value out of the division below.
        if (value <= 0 || remaining < value)
            continue;
        runs.push_back({kind, remaining / value});
        remaining %= value;
        if (remaining == 0)
            break;
    }
    return runs;
}

// Gives -1 when no kind of this currency has exactly this value.
int CoinsManager::GetLevelOfCoin(CoinType type, Money value) const {
    const auto found = _coinLevelLookup.find({type, value});
    return found == _coinLevelLookup.end() ? -1 : found->second;
}

// Decides how many coins of each run may lie on the floor and credits the others. The runs it
// returns are already counted in _coinCount, so the caller must hand each of their coins to Place
// as reserved, or they would be counted twice. With a cap of 100 and 95 coins counted, a run of 8
// gives 5 to the floor and 3 to the wallet.
std::vector<CoinRun> CoinsManager::TakeSpawnableRuns(std::vector<CoinRun> runs, Vec2 position) {
    // A setting of 0 or less switches the cap off and leaves only the hard ceiling.
    const int cap =
        _settings.MaxCoinsOnScreen > 0 ? std::min(_settings.MaxCoinsOnScreen, kHardCoinCeiling) : kHardCoinCeiling;
    std::vector<CoinRun> kept;
    std::vector<CoinRun> credited;
    for (CoinRun& run : runs) {
        if (!HasTemplate(*run.Kind)) {
            credited.push_back(run);
            continue;
        }
        // VIP tokens lie on the floor past the cap, to be picked up by hand, but only so far.
        const int limit = IsRamCoin(*run.Kind) ? cap + _settings.MaxRamCoinsOverCap : cap;
        // RAM coins can carry the count past the plain cap, so the room for other kinds could come
        // out negative without the clamp.
        const Money room = std::max(0, limit - _coinCount);
        const Money taken = std::min(run.Count, room);
        if (taken < run.Count)
            credited.push_back({run.Kind, run.Count - taken});
        if (taken > 0) {
            // Reserved at once, so that the next run in the list sees the smaller room.
            kept.push_back({run.Kind, taken});
            _coinCount += static_cast<int>(taken);
        }
    }
    // Credited together after the loop, so that the whole payout shows a single sum for each
    // currency.
    CreditDirectly(credited, position);
    return kept;
}

void CoinsManager::CreditDirectly(std::span<const CoinRun> runs, Vec2 position) {
    // No multiplier and no count: these coins were never on the floor to be collected.
    CurrencyManager& wallet = CurrencyManager::Instance();
    // One payout reads as one number for each currency, not as a label for each of its coins' kinds.
    OrderedMap<CoinType, Money> shown;
    for (const CoinRun& run : runs)
        for (const CoinCollectData& currency : run.Kind->Currencies()) {
            // Saturating, so a huge run stops at the limit of Money instead of wrapping round.
            // Three coins of 5 Gold and two of 10 are paid as 15 and 20 and shown as one 35.
            const Money amount = SaturatingMultiply(currency.Amount, run.Count);
            shown[currency.CoinType] = SaturatingAdd(shown.ValueOr(currency.CoinType), amount);
            wallet.AddCurrency(currency.CoinType, amount, "CoinCapacity", "MaxCoinsOnScreen");
        }
    for (const auto& [type, amount] : shown)
        SpawnCollectFeedback(type, amount, position);
}

// Puts one coin down, reusing an idle one before making a new one. With `reserved` the coin is
// already in _coinCount; without it the coin is counted here. When no idle coin is left the kind's
// template must be in the cache, which TakeSpawnableRuns has checked for reserved coins.
Handle<Coin> CoinsManager::Place(const CoinAssetData& kind, Vec2 position, bool reserved) {
    Coin* coin = nullptr;
    // Keyed by template and not by kind, so kinds that share a template share their idle coins;
    // Initialize then gives the coin its kind.
    auto idle = _idleCoins.find(kind.TemplateReference);
    if (idle != _idleCoins.end() && !idle->second.empty()) {
        coin = idle->second.front();
        idle->second.pop_front();
    } else {
        SceneObject& made = (*GetCachedTemplate(kind.DatabaseID))(_coinParent);
        coin = made.Get<Coin>();
        if (!coin) {
            made.Destroy();
            VLog::LogError(fmt::format("CoinsManager: the template of coinID {} has no coin", kind.DatabaseID));
            // Gives back the place that was reserved, then pays the coin's worth, so that the
            // amount is not lost with the object.
            if (reserved)
                --_coinCount;
            const CoinRun run{&kind, 1};
            CreditDirectly({&run, 1}, position);
            return {};
        }
    }
    if (!reserved)
        ++_coinCount;
    coin->Object().SetPosition(position);
    coin->Object().SetActive(true);
    coin->Initialize(kind);
    _spawnedCoins.emplace_back(*coin);
    return Handle<Coin>(*coin);
}

// Frees the coin's place and keeps its object for Place. The key must be the same one that Place
// looks under.
void CoinsManager::Recycle(Coin& coin) {
    --_coinCount;
    coin.Object().SetActive(false);
    _idleCoins[coin.CoinData().TemplateReference].push_back(&coin);
}

// Gives the place back only while the coin's life flag is still set, so a coin already recycled is
// not taken off twice. Its pointer leaves the idle lists so that Place cannot hand it out again.
void CoinsManager::Forget(Coin& coin) {
    if (*coin.Life())
        --_coinCount;
    for (auto& [reference, idle] : _idleCoins)
        std::erase(idle, &coin);
}

std::vector<Handle<Coin>> CoinsManager::SpawnCoinsByAmount(CoinType type, Money amount, Vec2 position) {
    std::vector<Handle<Coin>> spawned;
    for (const CoinRun& run : TakeSpawnableRuns(GetCoinAssetsToSpawnByAmount(type, amount), position))
        for (Money i = 0; i < run.Count; ++i)
            if (Handle<Coin> coin = Place(*run.Kind, position, true))
                spawned.push_back(coin);
    return spawned;
}

// Goes through the same limits as a payout, as a run of one. An empty handle means that the coin
// was credited or its object could not be made.
Handle<Coin> CoinsManager::SpawnCoinByRef(const CoinAssetData& kind, Vec2 position) {
    const std::vector<CoinRun> runs = TakeSpawnableRuns({{&kind, 1}}, position);
    return runs.empty() ? Handle<Coin>() : Place(kind, position, true);
}

Handle<Coin> CoinsManager::SpawnCoinByID(int kindId, Vec2 position) {
    const CoinAssetData* kind = GetCoinAssetByID(kindId);
    if (!kind) {
        VLog::LogError(fmt::format("CoinsManager: CoinAssetData not found for coinID: {}", kindId));
        return {};
    }
    return SpawnCoinByRef(*kind, position);
}

// Room for the whole spray is taken now, not as each coin comes out, so later spawns cannot use it
// up. What does not fit is credited at once.
void CoinsManager::SprayCoins(CoinType type, Money amount, Vec2 origin, const CoinSprayData& spray) {
    std::vector<CoinRun> runs = TakeSpawnableRuns(GetCoinAssetsToSpawnByAmount(type, amount), origin);
    if (!runs.empty())
        _sprays.push_back({std::move(runs), origin, spray});
}

void CoinsManager::AdvanceSpray(Spray& spray, float deltaSeconds) {
    spray.Pause -= deltaSeconds;
    // A loop, so that a long frame lets out all the coins that were due in it. With a pause of
    // 0.02, a frame of 0.1 and delays of 0.03, the pause falls to -0.08, three coins come out and
    // 0.01 is left. With no delay at all the spray empties in one go.
    while (spray.Pause <= 0.f && !spray.Runs.empty()) {
        CoinRun& run = spray.Runs.front();
        const Vec2 at = spray.Origin + Vec2{Random::Range(-spray.Data.Spread, spray.Data.Spread), 0.f};
        if (Handle<Coin> coin = Place(*run.Kind, at, true)) {
            const float degrees = Random::Range(spray.Data.Angle.x, spray.Data.Angle.y);
            // Turns the angle so that 0 points straight down, 90 to the right and 180 straight up.
            const float radians = (degrees - 90.f) * std::numbers::pi_v<float> / 180.f;
            const float force = Random::Range(spray.Data.Force.x, spray.Data.Force.y);
            coin->Push(Vec2{std::cos(radians), std::sin(radians)} * force);
            // The name is tested first, so the budget for effects is not spent when none is set.
            if (!_settings.SpawnEffect.empty() && _spawnEffects.TrySpend())
                EmitParticles(_settings.SpawnEffect, at);
        }
        // Counts down even when Place made no coin, since Place has then credited it and freed its
        // room.
        if (--run.Count == 0)
            spray.Runs.erase(spray.Runs.begin());
        spray.Pause += Random::Range(spray.Data.SpawnDelay.x, spray.Data.SpawnDelay.y);
    }
}

void CoinsManager::Update() {
    // Outside the game states sprays and bouncing coins stand still and go on from there later.
    if (!StateManager::Instance().IsCurrentStateGameBased())
        return;
    const float delta = Time::Delta();
    for (Spray& spray : _sprays)
        AdvanceSpray(spray, delta);
    std::erase_if(_sprays, [](const Spray& spray) { return spray.Runs.empty(); });
    BouncyCoinJobSystem::Instance().TickAll(delta);
    // Handles whose coin is gone are dropped here. Until then the readers of the list have to test
    // each one.
    if (std::ranges::any_of(_spawnedCoins, [](const Handle<Coin>& coin) { return !coin; }))
        std::erase_if(_spawnedCoins, [](const Handle<Coin>& coin) { return !coin; });
}

std::vector<Handle<Coin>> CoinsManager::GetActiveCoins() const {
    std::vector<Handle<Coin>> active;
    for (const Handle<Coin>& coin : _spawnedCoins)
        if (coin && coin->IsInteractable() && coin->Object().IsActiveInHierarchy())
            active.push_back(coin);
    return active;
}

std::vector<Handle<Coin>> CoinsManager::GetActiveCoins(CoinType filter) const {
    std::vector<Handle<Coin>> active = GetActiveCoins();
    std::erase_if(active, [filter](const Handle<Coin>& coin) { return !coin->IsTypeOfCoin(filter); });
    return active;
}

std::vector<Handle<Coin>> CoinsManager::GetCoinsSortedByValueDescending() const {
    std::vector<Handle<Coin>> coins = GetActiveCoins();
    // A coin that pays several currencies has no single value to compare, and the sort below reads
    // the trait without testing for null.
    std::erase_if(coins, [](const Handle<Coin>& coin) { return !coin->CoinData().HasTrait<SingleCurrencyTrait>(); });
    std::ranges::stable_sort(coins, [](const Handle<Coin>& a, const Handle<Coin>& b) {
        return a->CoinData().GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount >
               b->CoinData().GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount;
    });
    return coins;
}

Handle<Coin> CoinsManager::GetHighestAvailableCoin() const {
    std::vector<Handle<Coin>> coins = GetCoinsSortedByValueDescending();
    return coins.empty() ? Handle<Coin>() : coins.front();
}

void CoinsManager::IncrementCoinCollectCount(CoinType type) {
    ++_collectCounts[type];
    ++_totalCollectCount;
    OnCoinCollectCounted(_totalCollectCount);
}

// Applies only while the count stands exactly at the number set. A multiplier of 3 set for a count
// of 10 gives 3 at 10, and 1 at 9 and 11.
Money CoinsManager::GetCollectionMultiplier(CoinType type) const {
    const auto* count = _collectCounts.Find(type);
    if (!count)
        return 1;
    const auto found = _collectionMultipliers.find({type, *count});
    return found == _collectionMultipliers.end() ? 1 : found->second;
}

void CoinsManager::SetCollectionMultiplier(CoinType type, int collectCount, Money multiplier) {
    _collectionMultipliers[{type, collectCount}] = multiplier;
}

void CoinsManager::TryInvokeOnCollectedEvent(const Coin& coin) {
    if (_collectEffects.TrySpend() && !_settings.CollectEffect.empty())
        EmitParticles(_settings.CollectEffect, coin.Position());
}

void CoinsManager::InitializeCollectFeedbackPools() {
    if (!_labelParent)
        _labelParent = &Object().AddChild("CoinCollectFeedbackPool");
    _labelParent->DestroyChildren();
    _labels.clear();
    // Naming the key is enough to create an empty pool, once for each currency however many kinds
    // credit it.
    for (const CoinAssetData& kind : _settings.Kinds)
        for (const CoinCollectData& currency : kind.Currencies())
            _labels[currency.CoinType];
    for (auto& [type, pool] : _labels)
        for (int i = 0; i < _settings.CollectFeedbackPoolSizePerType; ++i)
            pool.push_back(BuildCoinCollectFeedback(*_labelParent, _settings.Label).Get<CoinCollectFeedback>());
}

// Shows an amount if a label is free. The pool does not grow: when all labels of a currency are
// out, or the player has feedback off, the result is null and nothing shows. The money itself does
// not depend on this.
CoinCollectFeedback* CoinsManager::SpawnCollectFeedback(CoinType type, Money amount, Vec2 position) {
    const GraphicsData& graphics = GraphicsManager::Instance().GraphicsData();
    if (!graphics.IsCoinCollectFeedbackOn)
        return nullptr;
    auto* pool = _labels.Find(type);
    if (!pool || pool->empty())
        return nullptr;
    CoinCollectFeedback* label = pool->front();
    pool->pop_front();
    // Comes before the search for room, since the label's bounds are measured from where it now
    // stands.
    label->Activate(type, amount, position, graphics.IsFontScalingOn);
    // Labels that show together stay apart, whatever their currency, so that each amount can be read, and show where
    // the player can read them: out from under the HUD when there is room near. One under a window opened over the
    // floor is out of sight with the floor there, and may stay.
    std::vector<Rect> taken;
    for (const CoinCollectFeedback* other : _labelParent->GetAllInChildren<CoinCollectFeedback>())
        if (other != label && other->Object().IsActiveSelf())
            taken.push_back(other->Footprint());
    // The open view is worked out at most once a frame and shared by all labels shown in it.
    if (_openViewFrame != Time::Frame()) {
        _openView = OpenView::Now(OpenView::Cover::Sight);
        _openViewFrame = Time::Frame();
    }
    const LabelRoom room = FindLabelRoom(label->Footprint(), label->RestingBounds(), taken, [this](const Rect& rect) {
        return _openView.IsOpen(rect) || _openView.IsCovered(rect);
    });
    // When the label may rise, the start that Activate gave it stands.
    if (!room.Rises)
        label->SettleBy(room.Offset);
    return label;
}

void CoinsManager::ReturnCollectFeedback(CoinCollectFeedback* label, CoinType type) {
    if (!label)
        return;
    label->Object().SetActive(false);
    // The pools may have been rebuilt for other kinds since the label went out; one whose currency
    // no longer has a pool is destroyed.
    if (auto* pool = _labels.Find(type))
        pool->push_back(label);
    else
        label->Object().Destroy();
}

// Saves the coins that can be picked up now together with those still waiting in sprays. A waiting
// coin loses its push: once restored it simply lies at the spray's origin.
std::string CoinsManager::CapturePayload() {
    CoinManagerData data;
    for (const Handle<Coin>& coin : GetActiveCoins())
        data.SpawnedCoins[coin->CoinData().DatabaseID].emplace_back(coin->Position(), true);
    // Coins still to come out of a machine are saved where they would have come out.
    for (const Spray& spray : _sprays)
        for (const CoinRun& run : spray.Runs)
            for (Money i = 0; i < run.Count; ++i)
                data.SpawnedCoins[run.Kind->DatabaseID].emplace_back(spray.Origin, true);
    return VelmJsonUtility::SerializeToJson(data);
}

void CoinsManager::RestoreStateFromJson(std::string_view json) {
    _restoring = Start(RestoreCoins(VelmJsonUtility::DeserializeFromJson<CoinManagerData>(json)));
}

// Takes the saved data by value because the task runs on over several frames, after the caller's
// copy is gone.
Task<> CoinsManager::RestoreCoins(CoinManagerData saved) {
    for (const auto& [kindId, positions] : saved.SpawnedCoins) {
        const CoinAssetData* kind = GetCoinAssetByID(kindId);
        // A kind that no longer exists is skipped and the others still come back.
        if (!kind) {
            VLog::LogError(
                fmt::format("CoinsManager: CoinAssetData not found for coinID: {} during state restore", kindId));
            continue;
        }
        // Past the cap a saved coin is credited like a new one, in one sum.
        const std::vector<CoinRun> runs = TakeSpawnableRuns({{kind, static_cast<Money>(positions.size())}}, Vec2{});
        // One run went in, so at most one comes out. With 50 saved coins and room for 30, the
        // first 30 positions are used and the other 20 coins are credited.
        const std::size_t kept = runs.empty() ? 0 : static_cast<std::size_t>(runs.front().Count);
        for (std::size_t i = 0; i < kept; ++i)
            Place(*kind, positions[i].ToVec2(), true);
        // One kind a frame, to spread the cost of a full floor. The kind is looked up anew on each
        // turn, so no pointer is kept across the wait.
        co_await NextFrame();
    }
}

void CoinsManager::ClearFloor() {
    for (const Handle<Coin>& coin : _spawnedCoins)
        if (coin)
            coin->Despawn();
    _spawnedCoins.clear();
    _sprays.clear();
    // Set outright, since dropping the sprays also gives up the places reserved for coins that had
    // not come out yet.
    _coinCount = 0;
}

void CoinsManager::ClearCounts() {
    _collectCounts.clear();
    _totalCollectCount = 0;
}

// Clears the floor and the counts but keeps the collection multipliers, which only ResetEntity
// drops.
void CoinsManager::OnEnteredReboot() {
    ClearFloor();
    ClearCounts();
}

void CoinsManager::ResetEntity() {
    OnEnteredReboot();
    _collectionMultipliers.clear();
}

} // namespace velmora
