// A coin on the floor, waiting to be clicked, hovered over or swept up.
#pragma once

#include "core/framework/interactable.hpp"
#include "economy/coins/coin_asset_data.hpp"
#include "engine/scene/scene_object.hpp"

namespace velmora {

class BouncyCoinFeel;
class CoinLook;

class Coin : public Component, public IInteractable {
public:
    explicit Coin(SceneObject& object);

    // Coins are pooled. This hides the component's own life, so that a Handle<Coin> empties when its coin leaves the
    // floor and never comes to mean the next one.
    LifeSign Life() const { return _onFloor; }

    void Initialize(const CoinAssetData& kind);
    const CoinAssetData& CoinData() const { return *_kind; }
    bool IsTypeOfCoin(CoinType type) const;
    bool IsMoving() const;

    void Push(Vec2 velocity);
    // Credits it, once. A coin cannot be collected in the frame in which it appears.
    void Collect();
    // Takes it off the floor without crediting it.
    void Despawn();

    void OnClicked() override;
    void OnHoverEnter() override;
    void OnHoverExit() override;
    bool IsInteractable() const override { return *_onFloor; }
    bool CursorShouldChange() const override { return true; }
    bool EffectedByHoverRadiusExtension() const override { return true; }

    int GetPriority() const { return -100; }
    void UpdateSortingOrder(int order);
    Vec2 GetPosition() const { return Position(); }

    void OnDestroy() override;

private:
    bool IsCollectedByHover() const;
    void Credit(const CoinCollectData& currency, float labelSpread) const;
    void PlayCollectEffect() const;
    void LeaveFloor();

    CoinLook& _look;
    BouncyCoinFeel& _motion;
    const CoinAssetData* _kind = nullptr;
    std::shared_ptr<bool> _onFloor = std::make_shared<bool>(false);
    std::int64_t _spawnFrame = 0;
};

SceneObject& BuildCoin(SceneObject& parent);

} // namespace velmora
