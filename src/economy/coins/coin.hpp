// A coin on the floor, waiting to be clicked, hovered over or swept up.
#pragma once

#include "core/framework/interactable.hpp"
#include "core/utility/money.hpp"
#include "economy/coins/coin_asset_data.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora {

class BouncyCoinFeel;

// Whether hovering collects a coin of this kind, given its denomination level and the two hover upgrades' levels.
bool IsCollectedByHover(const CoinAssetData& kind, int denominationLevel, int hoverLevel, int poopHoverLevel);

// What coin collection reads of the cursor upgrades.
struct CursorCollectUpgrades {
    int HoverToCollect = 0;
    int HoverToCollectPoop = 0;
    Money HoverToCollectPrice = 0;
};
// Empty while the upgrades are not in the game.
std::optional<CursorCollectUpgrades> ReadCursorCollectUpgrades();
// Whether this collect should offer the tutorial that sells hover collecting.
bool ShouldOfferTiredOfClicking(std::int64_t totalCollects, bool inTutorial, bool tutorialDone,
                                const CursorCollectUpgrades& upgrades, Money gold);

class Coin : public Component, public IInteractable {
public:
    using Component::Component;

    // Coins are pooled. This hides the component's own life, so that a Handle<Coin> empties when its coin leaves the
    // floor and never comes to mean the next one.
    LifeSign Life() const { return _onFloor; }

    void Initialize(const CoinAssetData& kind);
    const CoinAssetData& CoinData() const { return *_kind; }
    bool IsTypeOfCoin(CoinType type) const;
    bool IsMoving() const;
    // Game seconds on the floor.
    float Age() const { return static_cast<float>(Time::Now() - _spawnTime); }

    // Throws it across the floor; the coin simulation moves it from there.
    void Push(Vec2 velocity);
    // Throws it so that, on open floor, it comes to rest about that far from where it lies.
    void PushBy(Vec2 travel);
    // Credits it, once. A coin cannot be collected in the frame in which it appears.
    void Collect();
    // Takes it off the floor without crediting it.
    void Despawn();

    void OnClicked() override;
    void OnHoverEnter() override;
    bool IsInteractable() const override { return *_onFloor && !_collected; }
    bool CursorShouldChange() const override { return true; }
    bool EffectedByHoverRadiusExtension() const override { return true; }
    void OnDestroy() override;

    // Saturates instead of wrapping.
    static Money MultiplyClamp(Money value, Money multiplier);

private:
    void Credit(const CoinCollectData& currency, float labelSpread) const;
    void LeaveFloor();

    const CoinAssetData* _kind = nullptr;
    std::shared_ptr<bool> _onFloor = std::make_shared<bool>(false);
    std::int64_t _spawnFrame = 0;
    double _spawnTime = 0.;
    BouncyCoinFeel* _motion = nullptr;
    bool _collected = false;
};

// The "Coin" template: the manager draws every coin itself, so a coin is no more than its component.
SceneObject& BuildCoin(SceneObject& parent);

} // namespace velmora
