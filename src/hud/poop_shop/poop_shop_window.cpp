/*
 * Builds the Poop window and keeps it in step with the shop, the machines and the wallet.
 * RefreshWindow reads the managers into a new list of rows and publishes the model; the view then
 * adds any row objects it lacks, and OnDataChanged hands each row its data. A change of balance
 * takes a shorter path that flips affordable flags in place. The view must have its row objects
 * before OnDataChanged runs, since that method indexes them unchecked.
 */
#include "hud/poop_shop/poop_shop_window.hpp"

#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/scroll_view.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/tutorial/tutorial_panels.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

#include <algorithm>

namespace velmora {
namespace {

// Indexed by the numeric value of ActiveSkillType, so the order here must follow that enum.
constexpr std::array<std::string_view, 4> kUnlockNames{"FrenzyTitle", "Skill_MultiplyName", "Skill_SpeedBoostName",
                                                       "Skill_SpinAllName"};

Money Poop() {
    return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop);
}

// Without a manager instance the machine counts as locked. A true result therefore also means that
// the manager exists, and callers rely on this before they use Instance().
bool IsMuckoMachineUnlocked() {
    const MuckoMachineManager* mucko = MuckoMachineManager::TryInstance();
    return mucko && mucko->CurrentData().IsMachineUnlocked;
}

// Without a manager the count is 0, which locks every booster that requires at least one machine.
std::size_t SpawnedMachineCount() {
    const SlotMachinesManager* machines = SlotMachinesManager::TryInstance();
    return machines ? machines->SpawnedMachines().size() : 0;
}

ui::Label& AddSectionTitle(ui::Layout& column, std::string key) {
    ui::Label& title = ui::AddLabel(column, std::move(key), "heading");
    TextStyle style = title.Style();
    style.Size = 38.f;
    style.Wrap = false;
    title.SetStyle(style);
    title.GetBox().SetSize({0.f, 58.f});
    return title;
}

} // namespace

PoopShopWindowView::PoopShopWindowView(SceneObject& object) : BaseView(object) {
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
}

// Children are laid out in the order they are added, so the order of these steps is the order on
// screen. The handles filled here are dereferenced unchecked by UpdateDisplay and the accessors,
// so this must run before them.
void PoopShopWindowView::OnInit() {
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    scroll.GetBox().Stretch();
    _scrollView = scroll;
    const ShopLook& look = ShopLook::Current();
    ui::Layout& column = ui::AddColumn(scroll, look.Spacing, kListPadding);
    column.SetCrossAlign(ui::Align::Stretch);

    // The doors first, where the Mucko machine lesson points while it holds the list at the top.
    _muckoMachineButtonView = column.Object().AddChild("MuckoMachineButton").Add<MuckoMachineButtonView>();
    ui::Layout& doors = ui::AddRow(column, look.Spacing);
    doors.SetCrossAlign(ui::Align::Stretch);
    doors.GetBox().FitContent(false, true);
    _workshopButtonView = doors.Object().AddChild("Workshop").Add<WorkshopButtonView>();
    _skinCustomizeButtonView = doors.Object().AddChild("SkinCustomize").Add<SkinCustomizeButtonView>();

    AddSectionTitle(column, "PoopShop_Boosters");
    // Each view is stored at its skill's enum value, the same index that the presenter uses for
    // its names and unlock items.
    for (const ActiveSkillType skill : kActiveSkills)
        _unlockItemViews.at(static_cast<std::size_t>(skill)) =
            column.Object().AddChild(std::string(BoosterSlug(skill))).Add<BoosterUnlockItemView>(skill);

    AddSectionTitle(column, "PoopShop_Trophies");
    // Trophy rows get a column of their own, because they are added later, as data arrives.
    ui::Layout& container = ui::AddColumn(column, look.Spacing);
    container.SetCrossAlign(ui::Align::Stretch);
    container.GetBox().FitContent(false, true);
    _container = container;
}

void PoopShopWindowView::UpdateDisplay(const PoopShopWindowData& data) {
    // Row objects are added and never removed; OnDataChanged hides the surplus when the list gets
    // shorter.
    while (_poopItemViews.size() < data.PoopItems.size())
        _poopItemViews.emplace_back(_container->Object().AddChild("PoopItemRow").Add<PoopItemView>());
    _scrollView->Scrollable = !data.ScrollIsLocked;
    const std::pair applied{data.ScrollIsLocked, data.CurrentScrollPosition};
    // Nothing has been applied on the first update, so it always scrolls. Later updates scroll
    // only when the lock or the position differs from the last pair.
    if (_appliedScroll != applied) {
        // Position counts down from the top while the offset counts down the list, hence the
        // inversion: with a MaxOffset of 800, position 1 gives 0 and 0.25 gives 600.
        _scrollView->ScrollTo((1.f - Clamp01(data.CurrentScrollPosition)) * _scrollView->MaxOffset());
        _appliedScroll = applied;
    }
}

// Moves the list without touching the model or _appliedScroll, so a later rebuild with the same
// pair does not move it back.
void PoopShopWindowView::ResetScroll() {
    _scrollView->ScrollTo(0.f);
}

PoopShopWindowPresenter::PoopShopWindowPresenter(SceneObject& frame)
    : PoopShopWindowPresenter(std::make_shared<Model<PoopShopWindowData>>(), frame.Add<PoopShopWindowView>()) {}

PoopShopWindowPresenter::PoopShopWindowPresenter(std::shared_ptr<Model<PoopShopWindowData>> model,
                                                 PoopShopWindowView& view)
    : Presenter(std::move(model), view) {
    const PoopShopManager& shop = PoopShopManager::Instance();
    const Money poop = Poop();
    const std::size_t machines = SpawnedMachineCount();
    // The unlock items come before the first RefreshWindow, because HasOffer and OnCurrencyUpdated
    // dereference them without a check.
    for (const ActiveSkillType skill : kActiveSkills) {
        const ActiveSkillSettings& settings = shop.GetSkillSettings(skill);
        BoosterUnlockItemData data;
        data.Skill = skill;
        data.Name = std::string(kUnlockNames.at(static_cast<std::size_t>(skill)));
        data.SellPrice = settings.UnlockPrice;
        // With 5 machines required, 4 spawned keeps the booster locked and 5 opens it.
        data.IsLocked = machines < static_cast<std::size_t>(settings.RequiredMachineCount);
        data.IsPurchased = shop.IsSkillUnlocked(skill);
        data.IsAffordable = poop >= data.SellPrice;
        auto& item = _unlockItems.at(static_cast<std::size_t>(skill));
        item = std::make_unique<BoosterUnlockItemPresenter>(std::move(data), view.UnlockItemView(skill));
        Listen(item->GetModel().OnDataChanged, [this] { OnWindowRefreshed(); });
    }
    _muckoMachineButton = std::make_unique<MuckoMachineButtonPresenter>(
        MuckoMachineButtonData{.IsActive = true, .IsLocked = !IsMuckoMachineUnlocked()}, view.MuckoMachineButton());
    _workshopButton = std::make_unique<WorkshopButtonPresenter>(WorkshopButtonData{true}, view.WorkshopButton());
    _skinCustomizeButton =
        std::make_unique<SkinCustomizeButtonPresenter>(SkinCustomizeButtonData{}, view.SkinCustomizeButton());

    // Must come before the first refresh: it is this listener that creates the row presenters from
    // the published list.
    Listen(GetModel().OnDataChanged, [this] { OnDataChanged(); });
    RefreshWindow();

    DataResetManager::Instance().Register(*this);
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    // This closes the loop of a purchase: a row raises the stock in the manager, and the new
    // amount and price reach the row through this refresh.
    Listen(PoopShopManager::Instance().OnItemUpdates, [this] { RefreshWindow(); });
    Listen(SlotMachinesManager::Instance().OnMachinesUpdated, [this] { RefreshWindow(); });
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money balance) { OnCurrencyUpdated(coinType, balance); });
}

// Rebuilds each row from the managers, so nothing written to a row by hand survives it. The scroll
// fields are left alone, and so the list keeps its place.
void PoopShopWindowPresenter::RefreshWindow() {
    const PoopShopManager& shop = PoopShopManager::Instance();
    const CurrencyManager& wallet = CurrencyManager::Instance();
    std::vector<PoopItemData> rows;
    for (const PoopShopItemData& item : shop.GetItems()) {
        const int stock = shop.GetPoopShopItemStock(item.DatabaseID);
        PoopItemData& row = rows.emplace_back();
        row.Id = item.DatabaseID;
        row.Icon = item.Icon;
        row.Name = item.Name;
        // The price is asked for the stock already held, so it has to be read again after each
        // purchase.
        row.SellPrice = item.GetSellPrice(stock);
        row.CurrentAmount = stock;
        row.IsLocked = shop.IsItemLocked(item.DatabaseID);
        row.MaxAmount = item.MaxAmount;
        // Every trophy is priced, paid and judged in Poop.
        row.CurrentCoinType = CoinType::Poop;
        row.IsAffordable = wallet.GetCurrencyAmount(row.CurrentCoinType) >= row.SellPrice;
    }
    Data().PoopItems = std::move(rows);
    GetModel().UpdateData();
    OnWindowRefreshed();
}

// Presenters are matched to rows by index, not by item id, and are reused. With three presenters
// and two rows, the first two take the new data and the third stays alive with its view hidden.
void PoopShopWindowPresenter::OnDataChanged() {
    const auto& rows = Data().PoopItems;
    const auto& views = View().PoopItemViews();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index < _poopItemPresenters.size())
            _poopItemPresenters[index]->GetModel().UpdateData(rows[index]);
        else
            _poopItemPresenters.push_back(
                std::make_unique<PoopItemPresenter>(std::make_shared<Model<PoopItemData>>(rows[index]), *views[index]));
        views[index]->Show();
    }
    for (std::size_t index = rows.size(); index < _poopItemPresenters.size(); ++index)
        views[index]->Hide();
}

// Updates the window's own list, which HasOffer reads. A row is skipped when it is priced in
// another coin or when its flag already fits the balance.
void PoopShopWindowPresenter::OnCurrencyUpdated(CoinType coinType, Money balance) {
    bool flipped = false;
    auto& rows = Data().PoopItems;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        PoopItemData& row = rows[index];
        if (row.CurrentCoinType != coinType || (balance >= row.SellPrice) == row.IsAffordable)
            continue;
        row.IsAffordable = balance >= row.SellPrice;
        flipped = true;
    }
    // The call stands to the left of || on purpose: the other way round, one flip would
    // short-circuit the rest, and those items would miss the new balance.
    for (const auto& item : _unlockItems)
        flipped = item->UpdateUnlockAffordability(coinType, balance) || flipped;
    if (flipped)
        GetModel().UpdateData();
    // The rows and the unlock items have already taken the new balance by now, so a flip is rarely seen here; the
    // dot is tested on every Poop change instead, which costs a comparison.
    if (flipped || coinType == CoinType::Poop)
        OnWindowRefreshed();
}

void PoopShopWindowPresenter::SetActivation(bool isActive) {
    if (!isActive) {
        View().Hide();
        // Closing also drops the descriptions opened from any row; they live in a hub outside this
        // window and would otherwise stay up.
        for (const auto& item : _unlockItems)
            item->ClearInfo();
        for (const auto& row : _poopItemPresenters)
            row->ClearInfo();
        return;
    }
    // Read anew at each opening, as the machine may have been unlocked since the door was built.
    const bool muckoUnlocked = IsMuckoMachineUnlocked();
    _muckoMachineButton->SetLockStatus(!muckoUnlocked);
    _workshopButton->SetActiveness(true);
    TutorialManager& tutorial = TutorialManager::Instance();
    // The unlocked test has to come first, since it proves that the manager exists before its spin
    // price is asked. The lesson opens only when a spin can be paid and the lesson is not yet
    // completed.
    if (muckoUnlocked && Poop() >= MuckoMachineManager::Instance().GetSpinPrice() &&
        !tutorial.Data().MuckoMachineTutorialCompleted)
        tutorial.OpenTutorialPanel<MuckoMachineTutorialPanel>();
    View().Show();
}

void PoopShopWindowPresenter::Reset() {
    View().ResetScroll();
}

// Of the four boosters only spin-all counts. An affordable trophy that is locked or already at its
// maximum is no offer.
bool PoopShopWindowPresenter::HasOffer() const {
    const bool rowOffer = std::ranges::any_of(
        Data().PoopItems, [](const PoopItemData& row) { return row.IsAffordable && !row.IsLocked && !row.IsMaxed(); });
    const BoosterUnlockItemData& spinAll = SpinAllUnlockItemPresenter().Data();
    const bool spinAllOffer = spinAll.IsAffordable && !spinAll.IsLocked && !spinAll.IsPurchased;
    return rowOffer || spinAllOffer ||
           (IsMuckoMachineUnlocked() && Poop() >= MuckoMachineManager::Instance().GetSpinPrice());
}

// Goes through the model, so the view applies it with its next update. Repeating the same lock and
// position does not scroll the list again.
void PoopShopWindowPresenter::SetLocknessForScroll(bool isLocked, float position) {
    Data().ScrollIsLocked = isLocked;
    Data().CurrentScrollPosition = position;
    GetModel().UpdateData();
}

// Resets the unlock items alone; the trophy rows hold nothing of their own to reset, as
// RefreshWindow fills them from the shop.
void PoopShopWindowPresenter::ResetEntity() {
    for (const auto& item : _unlockItems)
        item->Reset();
}

} // namespace velmora
