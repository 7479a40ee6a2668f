/*
 * Draws one trophy row and turns presses on it into a purchase, a refusal or a set of
 * descriptions. The view passes button events on to the presenter, which checks the row's data and
 * calls the managers. After a purchase the new amount comes back through the window's rebuild and
 * is not written here. The presenter edits its own data in one case, when a new balance flips the
 * affordable flag.
 */
#include "hud/poop_shop/poop_item.hpp"

#include "core/sound/audio_event.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "engine/ui/build.hpp"
#include "hud/root/hud_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// The lock first, then full, then the money.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::Locked, PurchaseRefusal::Maxed,
                                             PurchaseRefusal::NotAffordable};

} // namespace

PoopItemView::PoopItemView(SceneObject& object) : BaseView(object), ShopRowFeedback(object, "shop.buy") {}

void PoopItemView::WireRow() {
    Listen(_row.Button->OnClick, [this] { OnBuyClicked(); });
    Listen(_row.Button->OnHover, [this] { OnHovered(); });
    Listen(_row.Button->OnLeave, [this] { OnHoverEnded(); });
    Listen(_row.Info->OnClick, [this] { OnInfoClicked(); });
}

void PoopItemView::UpdateDisplay(const PoopItemData& data) {
    // Wired only when BuildFor reports a build. Wiring on each update would add the listeners
    // again, and one press would then buy several times.
    if (BuildFor(Object(), data.Id, "poop.item.{}"))
        WireRow();
    _row.Name->SetKey(data.Name);
    // One owned of three gives "1/3". A maximum of 1 leaves the text empty, which also hides the
    // detail line below.
    _stackText = data.MaxAmount > 1 ? fmt::format("{}/{}", data.CurrentAmount, data.MaxAmount) : std::string();
    _row.Detail->Object().SetActive(!_stackText.empty());
    if (!_stackText.empty())
        _row.Detail->SetEntry(
            {"Shop.Owned", {{"owned", std::to_string(data.CurrentAmount)}, {"max", std::to_string(data.MaxAmount)}}});
    _row.Icon->Art = Sprite(data.Icon);
    // At the maximum, words take the place of the price. 3 of 3 is maxed, and so is a maximum of
    // 0, since 0 >= 0.
    if (data.IsMaxed()) {
        _row.ShowWords("PoopShop_AlreadyOwned", ShopLook::Current().NotAffordable());
    } else {
        _row.ShowPrice(StringsUtility::FormatCurrency(data.SellPrice, CurrencyTag(data.CurrentCoinType)),
                       data.IsAffordable);
    }
    _row.ShowLocked(data.IsLocked);
    _row.ShowDiscount(0);
    FollowLock(data.IsLocked, Object().IsActiveInHierarchy());
}

PoopItemPresenter::PoopItemPresenter(std::shared_ptr<Model<PoopItemData>> model, PoopItemView& view)
    : Presenter(std::move(model), view) {
    Listen(view.OnBuyClicked, [this] { OnClicked(); });
    Listen(view.OnInfoClicked, [this] { InfoButtonClicked(); });
    Listen(view.OnHovered, [this] { OnHovered(); });
    Listen(view.OnHoverEnded, [this] { OnHoverEnded(); });
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money balance) { OnNext(coinType, balance); });
}

void PoopItemPresenter::OnClicked() {
    // A copy, not a reference: the purchase and the rebuild it sets off can change the model while
    // this method still runs.
    const PoopItemData data = Data();
    const Purchase purchase{
        .CoinType = data.CurrentCoinType,
        .Price = data.SellPrice,
        .IsLocked = data.IsLocked,
        .IsMaxed = data.IsMaxed(),
    };
    // An empty result means that the purchase went through. On a refusal the method ends before
    // the stock is touched.
    if (const auto refusal = purchase.TryBuy(kRefusalOrder)) {
        View().PlayRefusal(*refusal);
        return;
    }
    // The window rebuilds every row on this, the row under the press included.
    PoopShopManager::Instance().IncreaseCurrentAmountForItem(data.Id, 1);
    View().PlaySuccessfulPurchaseFeedback();
}

// With a price of 50, a balance going from 49 to 50 flips the flag and redraws; going on from 50
// to 51 does nothing.
void PoopItemPresenter::OnNext(CoinType coinType, Money balance) {
    PoopItemData& data = Data();
    // Redrawn only when the colour would change: an idle floor pays Poop all the time.
    if (coinType != data.CurrentCoinType || (balance >= data.SellPrice) == data.IsAffordable)
        return;
    data.IsAffordable = balance >= data.SellPrice;
    GetModel().UpdateData();
}

std::vector<DescriptionFieldData> PoopItemPresenter::Descriptions() const {
    const PoopShopManager& shop = PoopShopManager::Instance();
    const PoopShopItemData* item = shop.GetItemDataByID(Data().Id);
    // An unknown id ends here, before the lock is looked at, so the pointer below is never null.
    if (!item)
        return {};
    return Data().IsLocked ? shop.GetUnlockDescriptionFieldsForItem(Data().Id) : item->Descriptions;
}

void PoopItemPresenter::OnHovered() {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    // Each field goes in at index 0, so the list ends up reversed: A, B, C is held as C, B, A.
    for (const DescriptionFieldData& field : Descriptions())
        hub.InsertDescriptionAt(field, 0);
    hub.ShowBeside(View().Object());
}

void PoopItemPresenter::OnHoverEnded() {
    HudManager::Instance().Descriptions().Remove(Descriptions());
}

void PoopItemPresenter::InfoButtonClicked() {
    // exchange flips the flag and returns its old value: the first press finds false and shows the
    // descriptions, the second finds true and removes them.
    if (std::exchange(_isInfoShown, !_isInfoShown))
        OnHoverEnded();
    else
        OnHovered();
}

// Removes the descriptions whatever the flag says, because hovering shows them without setting it.
void PoopItemPresenter::ClearInfo() {
    _isInfoShown = false;
    OnHoverEnded();
}

} // namespace velmora
