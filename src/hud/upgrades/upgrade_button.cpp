/*
 * Shows one upgrade as a shop row and handles buying it. The view draws the model's data and
 * raises click events; the presenter answers them, tries the purchase, raises the level through
 * UpgradesManager and fills the shared description hub. Currency updates also reach the presenter,
 * which changes the model only when the upgrade becomes affordable or stops being so.
 */
#include "hud/upgrades/upgrade_button.hpp"

#include "core/sound/audio_event.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/items/shop_price.hpp"
#include "hud/root/hud_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Full (or not known yet) first, then the money. A locked button is hidden, so its lock is never asked.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::Maxed, PurchaseRefusal::NotAffordable};

DescriptionHubPresenter& Descriptions() {
    return HudManager::Instance().Descriptions();
}

// Makes a new entry from the key and arguments, to which UpgradeDescriptionFields then adds its
// own values; the upgrade's data itself is const.
LocalizedEntryData Copied(const LocalizedEntryData& entry) {
    return {entry.EntryKey, entry.Args};
}

} // namespace

// The names serve both as keys for the group's look and as part of the purchase's Source and
// Detail, so changing one affects the row's colour and the purchase records.
std::string_view UpgradeGroupName(UpgradeGroupType groupType) {
    switch (groupType) {
    case UpgradeGroupType::CherryMachine:
        return "CherryMachine";
    case UpgradeGroupType::BellMachine:
        return "BellMachine";
    case UpgradeGroupType::DiamondMachine:
        return "DiamondMachine";
    case UpgradeGroupType::CloverMachine:
        return "CloverMachine";
    case UpgradeGroupType::DiceMachine:
        return "DiceMachine";
    case UpgradeGroupType::DragonMachine:
        return "DragonMachine";
    case UpgradeGroupType::Gambler:
        return "Gambler";
    case UpgradeGroupType::Cursor:
        return "Cursor";
    }
    // Reached only by a value outside the listed groups, which gets an empty name.
    return {};
}

std::vector<DescriptionFieldData> UpgradeDescriptionFields(const BaseUpgradeData& upgrade, int level) {
    std::vector<DescriptionFieldData> fields;
    const auto* machineUpgrade = dynamic_cast<const SlotMachineUpgradeData*>(&upgrade);
    // The effect texts tell what the next level brings, and a maxed upgrade has none to bring.
    const bool maxed = level >= upgrade.MaxStackSize;
    for (const DescriptionFieldData& source : upgrade.DescriptionFields) {
        // The reference holds only until the next emplace_back, which may move the fields, so each
        // field is finished within its own pass.
        DescriptionFieldData& field = fields.emplace_back();
        // Kept for maxed upgrades too, although their title and description are replaced.
        field.FieldKey = source.FieldKey;
        if (maxed) {
            field.Title = {"Shop.Maxed", {}};
            field.Description = {"Upgrade.Maxed.Description", {}};
            continue;
        }
        field.Title = Copied(source.Title);
        field.Description = Copied(source.Description);
        field.Description.Args["value"] = upgrade.GetValueForStackSizeAsText(level);
        if (machineUpgrade)
            field.Description.Args["machine_name"] = machineUpgrade->GetMachineTextIcon();
    }
    return fields;
}

// ---- View ----

UpgradeButtonView::UpgradeButtonView(SceneObject& object) : BaseView(object), ShopRowFeedback(object, "shop.upgrade") {}

// Adds listeners each time it runs, so it must run once for each built row.
void UpgradeButtonView::WireRow() {
    Listen(_row.Button->OnClick, [this] { OnBuyClicked(); });
    Listen(_row.Info->OnClick, [this] { OnInfoClicked(); });
}

void UpgradeButtonView::UpdateDisplay(const UpgradeButtonData& data) {
    // Wiring on every update instead would make a single click raise its event several times.
    if (BuildFor(Object(), data.DatabaseID, "upgrade.{}"))
        WireRow();
    // Receives whether the row is active before SetActiveness below may change it.
    FollowLock(data.IsLocked, Object().IsActiveInHierarchy());
    const ShopLook& look = ShopLook::Current();
    _row.Icon->Art = Sprite(data.Icon);
    _backgroundColor = ShopColor(look.Group(UpgradeGroupName(data.UpgradeGroupType)).Color);
    _row.ShowBackground(_backgroundColor);
    if (data.IsMaxed())
        _row.ShowMaxed();
    else
        _row.ShowPrice(PriceTagText(data.Price, data.DiscountPercentage, data.CoinType), data.IsAffordable);
    _row.Name->SetKey(data.IsUnknown ? "Shop.Unknown" : data.Name);
    if (data.IsUnknown)
        _row.Detail->SetKey("Shop.Unknown.Detail");
    else
        _row.Detail->SetEntry(
            {"Shop.Level", {{"level", std::to_string(data.CurrentStack)}, {"max", std::to_string(data.MaxStack)}}});
    _stackText = fmt::format("{}/{}", data.CurrentStack, data.MaxStack);
    _row.ShowDiscount(data.DiscountPercentage);
    // Unknown reads as a silhouette, without the lock that would promise it can be opened here.
    _row.ShowLocked(false);
    if (data.IsUnknown)
        _row.Icon->Tint = Color{0.f, 0.f, 0.f, 0.85f};
    const bool hideMaxed = data.IsMaxed() && UpgradesManager::Instance().IsHidingMaxedOnes();
    // Comes last, once the row is filled. A maxed row disappears only while the manager is hiding
    // maxed ones; locked and folded rows are hidden regardless.
    SetActiveness(!(data.IsLocked || data.IsFolded || hideMaxed));
}

// ---- Presenter ----

UpgradeButtonPresenter::UpgradeButtonPresenter(std::shared_ptr<Model<UpgradeButtonData>> model, UpgradeButtonView& view)
    : Presenter(std::move(model), view) {
    Listen(view.OnBuyClicked, [this] { OnClicked(); });
    Listen(view.OnInfoClicked, [this] { InfoButtonClicked(); });
    // Updates for every coin type arrive here, and OnNext sorts out the ones that matter.
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money balance) { OnNext(coinType, balance); });
}

void UpgradeButtonPresenter::OnClicked() {
    // Taken by value, so the ID handed to UpdateLevelByDatabaseId stays that of the bought upgrade
    // even when the model changes during the call.
    const UpgradeButtonData data = Data();
    // Detail names the level being bought, not the one owned: with CurrentStack at 3 it ends in
    // _4.
    const Purchase purchase{
        .CoinType = data.CoinType,
        .Price = data.Price,
        .Source = fmt::format("Upgrade_{}", UpgradeGroupName(data.UpgradeGroupType)),
        .Detail = fmt::format("Upgrade_{}_{}", data.DatabaseID, data.CurrentStack + 1),
        // An upgrade not known yet cannot be bought, and answers as a full one.
        .IsMaxed = data.IsMaxed() || data.IsUnknown,
        .IsAffordable = data.IsAffordable,
    };
    // A refusal ends the click here, with its feedback played and the level untouched.
    if (const auto refusal = purchase.TryBuy(kRefusalOrder)) {
        View().PlayRefusal(*refusal);
        return;
    }
    // The window rebuilds inside this call, and this place may now show another upgrade.
    UpgradesManager::Instance().UpdateLevelByDatabaseId(data.DatabaseID);
    View().PlaySuccessfulPurchaseFeedback();
    Descriptions().ClearAllDescriptions();
    // Reads the model again, so the description matches whatever upgrade this place shows after
    // the rebuild.
    RefreshDescription();
}

void UpgradeButtonPresenter::InfoButtonClicked() {
    // The exchange returns the old state while storing the opposite: if the info was shown it is
    // removed, otherwise it is built.
    if (std::exchange(_isInfoShown, !_isInfoShown))
        OnHoverEnded();
    else
        RefreshDescription();
}

// Resets the flag as well as the hub, so the next info click shows the description instead of
// hiding it.
void UpgradeButtonPresenter::ClearInfo() {
    _isInfoShown = false;
    OnHoverEnded();
}

void UpgradeButtonPresenter::OnHoverEnded() {
    // Asks the hub to remove this upgrade's fields instead of clearing everything; an unknown ID
    // removes nothing.
    const BaseUpgradeData* upgrade = UpgradesManager::Instance().GetUpgradeDataByID(Data().DatabaseID);
    if (upgrade)
        Descriptions().Remove(upgrade->DescriptionFields);
}

void UpgradeButtonPresenter::RefreshDescription() {
    DescriptionHubPresenter& hub = Descriptions();
    // Cleared before the lookup, so an ID without data leaves the hub empty instead of showing the
    // previous description.
    hub.ClearAllDescriptions();
    const BaseUpgradeData* upgrade = UpgradesManager::Instance().GetUpgradeDataByID(Data().DatabaseID);
    if (!upgrade)
        return;
    // Each field goes in at the front, so the fields end up in reverse: A then B in the data
    // becomes B above A in the hub's order.
    for (DescriptionFieldData& field : UpgradeDescriptionFields(*upgrade, Data().CurrentStack))
        hub.InsertDescriptionAt(std::move(field), 0);
    hub.ShowBeside(View().Object());
}

void UpgradeButtonPresenter::OnNext(CoinType coinType, Money balance) {
    UpgradeButtonData& data = Data();
    // Skips other coins and balances that change nothing. With a price of 100, going from 80 to 90
    // is ignored, while going from 90 to 100 passes, as an exact match is affordable.
    if (coinType != data.CoinType || (balance >= data.Price) == data.IsAffordable)
        return;
    data.IsAffordable = balance >= data.Price;
    // Called after the flag is written through the reference, so the model already holds the new
    // value.
    GetModel().UpdateData();
}

} // namespace velmora
