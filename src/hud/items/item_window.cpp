/*
 * Lists the shop's items as rows, keeps their prices, locks and affordability in step with the
 * item manager and the wallet, and carries out purchases. Rebuild turns the item definitions into
 * row data; the window's view adds missing rows, and OnDataChanged binds one presenter to each by
 * index. Clicks and hovers travel the other way, from widget to row view to row presenter, which
 * buys the item or fills the shared description hub. Each row presenter has its own copy of the
 * row data beside the window's, so a change in affordability has to reach both. The button to the
 * end-game machine has its own small view and presenter.
 */
#include "hud/items/item_window.hpp"

#include "core/dialogs/warning_window_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "economy/items/items_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/items/shop_price.hpp"
#include "hud/items/shop_row.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/story/story_manager.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace velmora {
namespace {

// Full first, then the money, then the lock: a locked item the player cannot pay for is refused for the money.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::Maxed, PurchaseRefusal::NotAffordable,
                                             PurchaseRefusal::Locked};

// Inside ItemButtonPresenter a member of the same name hides this function, so calls there are
// written velmora::Descriptions().
DescriptionHubPresenter& Descriptions() {
    return HudManager::Instance().Descriptions();
}

ModalWindowTemplate EndgameConfirmWindow() {
    ModalWindowTemplate window;
    window.Name = "EndgameConfirm";
    window.TitleKey = "Shop.LastMachine.ConfirmTitle";
    window.MessageKey = "Shop.LastMachine.ConfirmMessage";
    window.ConfirmKey = "Shop.LastMachine.Confirm";
    window.CancelKey = "Shop.LastMachine.Cancel";
    window.Portrait = "tutorial/otis_worried";
    window.ConfirmSkin = "button.danger";
    return window;
}

} // namespace

// ---- One row ----

ItemButtonView::ItemButtonView(SceneObject& object) : BaseView(object), ShopRowFeedback(object, "shop.buy") {}

// Passes widget events on as the view's own, so the presenter does not depend on the widgets. Call
// it once per built row: a second call on the same widgets would make one click count as two.
void ItemButtonView::WireRow() {
    Listen(_row.Button->OnClick, [this] { OnBuyClicked(); });
    Listen(_row.Button->OnHover, [this] { OnHovered(); });
    Listen(_row.Button->OnLeave, [this] { OnHoverEnded(); });
    Listen(_row.Info->OnClick, [this] { OnInfoClicked(); });
}

void ItemButtonView::UpdateDisplay(const ItemButtonData& data) {
    // Listeners are attached only when BuildFor reports newly made widgets; later updates reuse
    // the wired ones. For id 7 the pattern gives "item.7".
    if (BuildFor(Object(), data.DatabaseID, "item.{}"))
        WireRow();
    _row.Icon->Art = Sprite(data.Icon);
    if (data.IsMaxed())
        _row.ShowMaxed();
    else
        _row.ShowPrice(PriceTagText(data.Price, data.DiscountPercentage, data.CoinType), data.IsAffordable);
    _row.Name->SetKey(data.Name);
    _row.Detail->SetEntry(
        {"Shop.Owned", {{"owned", std::to_string(data.CurrentStack)}, {"max", std::to_string(data.MaxStack)}}});
    // The same numbers as the localized line above, kept as plain text such as "2/5" for
    // StackText.
    _stackText = fmt::format("{}/{}", data.CurrentStack, data.MaxStack);
    _row.ShowDiscount(data.DiscountPercentage);
    _row.ShowLocked(data.IsLocked);
    // The activity is read before SetActiveness changes it, so a row that this very update makes
    // visible still counts as inactive here.
    FollowLock(data.IsLocked, Object().IsActiveInHierarchy());
    SetActiveness(data.IsVisible);
}

ItemButtonPresenter::ItemButtonPresenter(std::shared_ptr<Model<ItemButtonData>> model, ItemButtonView& view)
    : Presenter(std::move(model), view) {
    Listen(view.OnBuyClicked, [this] { OnClicked(); });
    Listen(view.OnInfoClicked, [this] { InfoButtonClicked(); });
    Listen(view.OnHovered, [this] { OnHovered(); });
    Listen(view.OnHoverEnded, [this] { OnHoverEnded(); });
    Listen(GetModel().OnDataChanged, [this] { OnDataChanged(); });
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money value) { OnNext(coinType, value); });
}

void ItemButtonPresenter::OnClicked() {
    // A copy, because wallet and item events can rewrite this row's model while the purchase runs,
    // and the item spawned below must be the one that was paid for.
    const ItemButtonData data = Data();
    // The detail names the unit being bought, not the number owned: item 4 with two owned gives
    // "Item_4_3". The displayed IsAffordable is not passed on, only the price and currency.
    const Purchase purchase{
        .CoinType = data.CoinType,
        .Price = data.Price,
        .Source = "ItemPurchase",
        .Detail = fmt::format("Item_{}_{}", data.DatabaseID, data.CurrentStack + 1),
        .IsLocked = data.IsLocked,
        .IsMaxed = data.IsMaxed(),
    };
    // A value means the purchase was refused and why, so nothing is spawned; an empty result means
    // it went through.
    if (const auto refusal = purchase.TryBuy(kRefusalOrder)) {
        View().PlayRefusal(*refusal);
        return;
    }
    ItemsManager::Instance().SpawnItemByID(data.DatabaseID, 1);
    View().PlaySuccessfulPurchaseFeedback();
}

void ItemButtonPresenter::OnNext(CoinType coinType, Money value) {
    ItemButtonData& data = Data();
    // Redraws only when the balance crosses the price. At a price of 500, going from 480 to 490
    // changes nothing, reaching 500 sets the flag, and 510 again changes nothing.
    if (coinType != data.CoinType || (value >= data.Price) == data.IsAffordable)
        return;
    data.IsAffordable = value >= data.Price;
    // The data was edited in place through the reference, so this call only announces the change.
    GetModel().UpdateData();
}

void ItemButtonPresenter::InfoButtonClicked() {
    // exchange returns the state before the click: if the info was shown, this click takes it
    // away.
    if (std::exchange(_isInfoShown, !_isInfoShown))
        OnHoverEnded();
    else
        OnHovered();
}

// Points into the item manager's definition and is null for an unknown id, so callers check it
// before use.
const std::vector<DescriptionFieldData>* ItemButtonPresenter::Descriptions() const {
    const ItemDefinition* item = ItemsManager::Instance().GetItemDefinitionByID(Data().DatabaseID);
    if (!item)
        return nullptr;
    return Data().IsLocked ? &item->DescriptionsWhenLocked : &item->DescriptionsWhenUnlocked;
}

void ItemButtonPresenter::OnHovered() {
    DescriptionHubPresenter& hub = velmora::Descriptions();
    hub.ClearAllDescriptions();
    // Inserting at 0 pushes earlier fields down: A, B, C ends up as C, B, A. To change the order
    // on screen, change it in the item's definition with this reversal in mind.
    if (const auto* fields = Descriptions())
        for (const DescriptionFieldData& field : *fields)
            hub.InsertDescriptionAt(field, 0);
    hub.ShowBeside(View().Object());
}

void ItemButtonPresenter::OnHoverEnded() {
    // Removes this item's entries instead of clearing the hub, which other rows and the end-game
    // button also use.
    if (const auto* fields = Descriptions())
        velmora::Descriptions().Remove(*fields);
}

// Buying the last unit, say from 4/5 to 5/5, takes the description away even while the pointer
// rests on the row.
void ItemButtonPresenter::OnDataChanged() {
    if (Data().IsMaxed())
        OnHoverEnded();
}

// Without resetting the flag, the first info click after the window reopens would count as the
// closing one.
void ItemButtonPresenter::ClearInfo() {
    _isInfoShown = false;
    OnHoverEnded();
}

// ---- The end-game machine button ----

EndgameMachineButtonView::EndgameMachineButtonView(SceneObject& object) : BaseView(object) {
    // An object that already has a box keeps it; a second one is not added.
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
    ui::Box::Of(object).SetSize({0.f, ShopLook::Current().RowHeight});
    ui::Button& button = ui::AddButton(object, std::string(kButtonId), "Shop.LastMachine", "button.danger");
    button.GetBox().Stretch();
    _button = button;
    // Filled once, so hovering and leaving work with the same entries and Remove is given just
    // what was inserted.
    DescriptionFields.push_back({"LastMachine", {"Shop.LastMachine", {}}, {"Shop.LastMachine.Description", {}}});
}

void EndgameMachineButtonView::UpdateDisplay(const EndgameMachineButtonData& data) {
    SetActiveness(data.IsVisible);
}

EndgameMachineButtonPresenter::EndgameMachineButtonPresenter(EndgameMachineButtonData data,
                                                             EndgameMachineButtonView& view)
    : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnButtonClicked(); });
    Listen(view.ButtonRef().OnHover, [this] { OnHovered(); });
    Listen(view.ButtonRef().OnLeave, [this] { OnHoverEnded(); });
}

void EndgameMachineButtonPresenter::OnButtonClicked() {
    // Static because only its address is passed on: the dialog may still need it after this method
    // has returned. The confirm callback captures nothing, so it does not depend on this
    // presenter's lifetime either.
    static const ModalWindowTemplate window = EndgameConfirmWindow();
    WarningWindowManager::Instance().ShowWarning(
        "", "", [] { StateManager::Instance().ChangeState<EndGameMachineState>(); }, nullptr, &window);
}

void EndgameMachineButtonPresenter::OnHovered() {
    for (const DescriptionFieldData& field : View().DescriptionFields)
        Descriptions().InsertDescriptionAt(field, 0);
    Descriptions().ShowBeside(View().Object());
}

void EndgameMachineButtonPresenter::OnHoverEnded() {
    Descriptions().Remove(View().DescriptionFields);
}

// ---- The window ----

ItemWindowView::ItemWindowView(SceneObject& object) : BaseView(object) {
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
}

void ItemWindowView::OnInit() {
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    scroll.GetBox().Stretch();
    _scroll = scroll;
    ui::Layout& column = ui::AddColumn(scroll, ShopLook::Current().Spacing, kListPadding);
    column.SetCrossAlign(ui::Align::Stretch);
    // Added before the first row, which puts the button at the head of the list.
    _endgameButton = column.Object().AddChild().Add<EndgameMachineButtonView>();
}

// Only adds views, each for one place in the list; filling, showing and hiding them is left to
// ItemWindowPresenter::OnDataChanged.
void ItemWindowView::UpdateDisplay(const ItemWindowData& data) {
    while (_itemButtonViews.size() < data.ItemButtons.size())
        _itemButtonViews.emplace_back(_scroll->Content().AddChild("ItemRow").Add<ItemButtonView>());
}

void ItemWindowView::ResetScroll() {
    _scroll->ScrollTo(0.f);
}

ItemWindowPresenter::ItemWindowPresenter(SceneObject& frame) : ItemWindowPresenter(frame.Add<ItemWindowView>()) {}

ItemWindowPresenter::ItemWindowPresenter(ItemWindowView& view)
    : ItemWindowPresenter(std::make_shared<Model<ItemWindowData>>(), view) {}

ItemWindowPresenter::ItemWindowPresenter(std::shared_ptr<Model<ItemWindowData>> model, ItemWindowView& view)
    : Presenter(std::move(model), view) {
    // The listeners come before the RefreshItems call at the end, since that may rebuild at once
    // and the first rows need OnDataChanged to get their presenters.
    Listen(GetModel().OnDataChanged, [this] { OnDataChanged(); });
    Listen(ItemsManager::Instance().OnItemsDataChanged, [this] { RefreshItems(); });
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money amount) { UpdateAffordability(coinType, amount); });
    _endgameMachineButtonPresenter = std::make_unique<EndgameMachineButtonPresenter>(
        EndgameMachineButtonData{StoryManager::Instance().IsEndGameMachineActive()}, view.EndgameMachineButton());
    RefreshItems();
}

void ItemWindowPresenter::RefreshItems() {
    if (ItemsManager::Instance().IsInitialized())
        Rebuild();
    else
        Start(RefreshItemsWhenReady());
}

// The rows are read after the wait, so they show the manager's state once it is ready, not as it
// was when the refresh was requested.
Task<> ItemWindowPresenter::RefreshItemsWhenReady() {
    co_await AsyncWaitHelper::WaitUntil([] { return ItemsManager::Instance().IsInitialized(); });
    Rebuild();
}

void ItemWindowPresenter::Rebuild() {
    // Built apart from the model and handed over only when complete, so an exception halfway
    // leaves the rows shown before untouched.
    ItemWindowData data;
    try {
        const ItemsManager& items = ItemsManager::Instance();
        const CurrencyManager& wallet = CurrencyManager::Instance();
        std::vector<const ItemDefinition*> definitions;
        for (const ItemDefinition& definition : items.ItemDefinitions())
            definitions.push_back(&definition);
        // Stable, so items with equal SortIndex keep the manager's order and do not change places
        // between refreshes. Sorting pointers leaves the manager's own list alone.
        std::ranges::stable_sort(definitions, {}, &ItemDefinition::SortIndex);
        for (const ItemDefinition* definition : definitions) {
            const int id = definition->DatabaseID;
            const int level = items.GetCurrentStackSizeForItem(id);
            const int discount = items.GetDiscountPercentageForItem(id);
            ItemButtonData& row = data.ItemButtons.emplace_back();
            row.DatabaseID = id;
            row.Icon = definition->StoreIcon;
            row.Name = definition->ItemName;
            // The number owned serves as the level, so this is the price of the next unit: with
            // none owned it asks for level 0.
            row.Price = ShopPrice(definition->GetPriceForLevel(level), discount);
            row.CurrentStack = level;
            row.MaxStack = definition->MaxStackSize;
            row.DiscountPercentage = discount;
            // An invisible item still gets a row and an index; its view is merely switched off.
            row.IsVisible = items.IsItemVisible(id);
            row.IsLocked = items.IsItemLocked(id);
            row.CoinType = definition->CoinType;
            // Needs the row's price and currency set first; before that a new row holds 0 and
            // Gold.
            row.IsAffordable = wallet.GetCurrencyAmount(row.CoinType) >= row.Price;
        }
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Error refreshing items in ItemWindowPresenter: {}", error.what()));
        return;
    }
    GetModel().UpdateData(std::move(data));
    // Comes after the model update, so HasOffer already answers from the new rows.
    OnWindowRefreshed();
}

void ItemWindowPresenter::OnDataChanged() {
    const auto& rows = Data().ItemButtons;
    const auto& views = View().ItemButtonViews();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Show goes before the data, so that the row's UpdateDisplay has the last word and an item
        // with IsVisible false ends up hidden.
        views[index]->Show();
        if (index < _itemButtonPresenters.size())
            _itemButtonPresenters[index]->GetModel().UpdateData(rows[index]);
        else
            _itemButtonPresenters.push_back(std::make_unique<ItemButtonPresenter>(
                std::make_shared<Model<ItemButtonData>>(rows[index]), *views[index]));
    }
    for (std::size_t index = rows.size(); index < _itemButtonPresenters.size(); ++index)
        views[index]->Hide();
}

// Updates the window's copy, which HasOffer reads, and passes the changed row on to its presenter.
// Rows in another currency, or on the same side of their price as before, are skipped, but the
// refresh is announced in either case.
void ItemWindowPresenter::UpdateAffordability(CoinType coinType, Money amount) {
    auto& rows = Data().ItemButtons;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        ItemButtonData& row = rows[index];
        if (row.CoinType != coinType || (amount >= row.Price) == row.IsAffordable)
            continue;
        row.IsAffordable = amount >= row.Price;
        if (index < _itemButtonPresenters.size())
            _itemButtonPresenters[index]->GetModel().UpdateData(row);
    }
    OnWindowRefreshed();
}

void ItemWindowPresenter::PingForEndGameMachine() {
    _endgameMachineButtonPresenter->GetModel().UpdateData({StoryManager::Instance().IsEndGameMachineActive()});
}

void ItemWindowPresenter::SetActivation(bool isActive) {
    if (isActive) {
        // Asks the story first, so the window opens with the end-game button already shown or
        // hidden as it should be.
        PingForEndGameMachine();
        View().Show();
        return;
    }
    View().Hide();
    // Descriptions live in the shared hub, not in this window, so hiding the view alone would not
    // remove them.
    for (const auto& row : _itemButtonPresenters)
        row->ClearInfo();
}

void ItemWindowPresenter::Reset() {
    View().ResetScroll();
}

// A row at 3/3 is no offer however much money there is, and an empty list gives false.
bool ItemWindowPresenter::HasOffer() const {
    return std::ranges::any_of(Data().ItemButtons, [](const ItemButtonData& row) {
        return row.IsAffordable && !row.IsLocked && !row.IsMaxed();
    });
}

} // namespace velmora
