// One row of the poop-shop window: a trophy of the poop shop, bought one at a time with Poop up to its maximum.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "hud/items/shop_row.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct PoopItemData {
    int Id = 0;
    std::string Name;
    int MaxAmount = 0;
    int CurrentAmount = 0;
    Money SellPrice = 0;
    bool IsDiscounted = false;
    bool IsLocked = false;
    bool IsAffordable = false;
    std::string Icon;
    CoinType CurrentCoinType = CoinType::Poop;

    bool IsMaxed() const { return CurrentAmount >= MaxAmount; }
};

// The whole row is the buy button, "poop.item.<id>"; its info button is "poop.item.<id>.info".
class PoopItemView : public BaseView<PoopItemData>, public ShopRowFeedback {
public:
    explicit PoopItemView(SceneObject& object);

    void UpdateDisplay(const PoopItemData& data) override;

    // Empty while the item can be bought only once.
    const std::string& StackText() const { return _stackText; }

    Event<> OnBuyClicked;
    Event<> OnInfoClicked;
    Event<> OnHovered;
    Event<> OnHoverEnded;

private:
    void WireRow();

    std::string _stackText;
};

class PoopItemPresenter : public Presenter<PoopItemData, PoopItemView> {
public:
    PoopItemPresenter(std::shared_ptr<Model<PoopItemData>> model, PoopItemView& view);

    // The purchase, or its refusal: while locked, at the maximum, or without the Poop, in that order. The row's own
    // data is not edited: the window rebuilds every row when the stock changes.
    void OnClicked();
    void OnNext(CoinType coinType, Money balance);
    void OnHovered();
    void OnHoverEnded();
    void InfoButtonClicked();
    void ClearInfo();
    bool IsInfoShown() const { return _isInfoShown; }

private:
    // The unlock trait's entries while locked, else the item's; empty for an item that is gone.
    std::vector<DescriptionFieldData> Descriptions() const;

    bool _isInfoShown = false;
};

} // namespace velmora
