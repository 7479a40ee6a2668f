/*
 * Gathers the available upgrades with their levels, discounts and prices into one
 * UpgradesWindowData and shows them as rows under folding group headers. Rebuild makes that data
 * from nothing and gives it to the model. The view then grows its pools and puts the rows in
 * order, and the presenter's OnDataChanged fills one child presenter for each entry by position,
 * so the pools must have grown before it indexes them. A header click stores the fold state by
 * group and rebuilds, while a change of balance only touches the rows whose affordability flips.
 */
#include "hud/upgrades/upgrades_window.hpp"

#include "core/sound/audio_event.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/items/shop_price.hpp"
#include "hud/tutorial/tutorial_manager.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace velmora {

// ---- Group header ----

FoldoutButtonView::FoldoutButtonView(SceneObject& object) : BaseView(object) {
    // The object may come with a box of its own, and one is added only where there is none. The
    // width of 0 is left to the window's column, which stretches its children.
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
    ui::Box::Of(object).SetSize({0.f, ShopLook::Current().HeaderHeight});
}

// Called by UpdateDisplay when the group differs from the one built for, because the button's id
// carries the group's name. The old children are destroyed first, so every widget handle has to be
// set again here.
void FoldoutButtonView::Build(UpgradeGroupType groupType) {
    _builtFor = groupType;
    Object().DestroyChildren();
    const ShopLook& look = ShopLook::Current();
    // With a header 120 high the icon is 92, inside the 100 that the row's insets of 10 above and
    // below leave.
    const float iconSize = look.HeaderHeight - 28.f;

    ui::Button& button =
        ui::AddButton(Object(), fmt::format("upgrade.group.{}", UpgradeGroupName(groupType)), "", "dropdown.option");
    button.GetBox().Stretch();
    _button = button;
    Listen(button.OnClick, [this] { OnButtonClicked(); });

    ui::Image& backdrop = ui::AddImage(button, {}, {}, "Backdrop");
    backdrop.SetSkin(ui::Theme::Current().GetSkin("dropdown.option"));
    backdrop.GetBox().Stretch();
    // The picture covers the whole button, so it must let the pointer through for the button to
    // get the click. The icon and the chevron do the same.
    backdrop.BlocksPointer = false;
    backdrop.PreserveAspect = false;
    _backdrop = backdrop;

    ui::Layout& row = ui::AddRow(button, 22.f, ui::Insets::Symmetric(24.f, 10.f));
    row.GetBox().Stretch().FitContent(false, false);
    row.SetCrossAlign(ui::Align::Center);
    ui::Image& icon = ui::AddImage(row, {}, {iconSize, iconSize}, "Icon");
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    _icon = icon;
    // One line that shrinks: a long group name in Greek or Polish would wrap out of the header.
    ui::Label& name = ui::AddText(row, "", "heading");
    TextStyle nameStyle = name.Style();
    nameStyle.Wrap = false;
    // A size of 40 may shrink to 22 before the text runs out of room.
    nameStyle.MinSize = nameStyle.Size * 0.55f;
    nameStyle.VerticalAlign = TextVerticalAlign::Middle;
    name.SetStyle(nameStyle);
    // No width of its own but a grow of 1: the title takes what the icon and the chevron leave,
    // which keeps the chevron at the far end of the row.
    name.GetBox().SetSize({0.f, look.HeaderHeight - 20.f}).SetGrow(1.f).FitContent(false, false);
    _name = name;
    ui::Image& chevron = ui::AddImage(row, "ui/chevron_down", {56.f, 56.f}, "Chevron");
    chevron.PreserveAspect = true;
    chevron.BlocksPointer = false;
    _chevron = chevron;

    Listen(OnFolded, [this] {
        _chevron->Art = Sprite("ui/chevron_down");
        // Ends a punch that is still running, so that the next one starts from the chevron's
        // resting scale even when the header is clicked quickly.
        _turn.Complete();
        _turn = tween::PunchScale(_chevron->Object(), {0.3f, 0.3f}, 0.25f);
    });
    Listen(OnUnfolded, [this] {
        _chevron->Art = Sprite("ui/chevron_up");
        _turn.Complete();
        _turn = tween::PunchScale(_chevron->Object(), {0.3f, 0.3f}, 0.25f);
    });
}

void FoldoutButtonView::UpdateDisplay(const FoldoutButtonData& data) {
    // An empty optional equals no group, so the first data always builds. This has to come first,
    // since the lines below use the handles that Build sets.
    if (_builtFor != data.GroupType)
        Build(data.GroupType);
    // Events are raised only when the state changes. A rebuild that brings the same state again
    // leaves the chevron still.
    if (data.IsExpanded != _isExpanded) {
        _isExpanded = data.IsExpanded;
        if (_isExpanded)
            OnUnfolded();
        else
            OnFolded();
    }
    SetActiveness(!data.IsLocked);
    const ShopGroupLook& look = ShopLook::Current().Group(data.Title);
    _backdrop->Tint = ShopColor(look.Color).WithAlpha(0.9f);
    _icon->Art = Sprite(look.Icon);
    _name->SetKey(data.Title);
}

// A click flips the state in the model itself and announces it with the argumentless UpdateData,
// so the header redraws at once. The sound and the event come after the flip because both read the
// new state: a folded header plays "ui.open" and reports true.
FoldoutButtonPresenter::FoldoutButtonPresenter(std::shared_ptr<Model<FoldoutButtonData>> model, FoldoutButtonView& view)
    : Presenter(std::move(model), view) {
    Listen(view.OnButtonClicked, [this] {
        Data().IsExpanded = !Data().IsExpanded;
        GetModel().UpdateData();
        PlaySound(Data().IsExpanded ? "ui.open" : "ui.close");
        OnFoldoutStateChanged(Data());
    });
}

// ---- Window view ----

UpgradesWindowView::UpgradesWindowView(SceneObject& object) : BaseView(object) {
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
}

void UpgradesWindowView::OnInit() {
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    scroll.GetBox().Stretch();
    _scroll = scroll;
    ui::Layout& column = ui::AddColumn(scroll, ShopLook::Current().Spacing, kListPadding);
    column.SetCrossAlign(ui::Align::Stretch);
}

// The pools only grow here. Rows left over when the data shrinks are kept for later and hidden by
// the presenter.
void UpgradesWindowView::UpdateDisplay(const UpgradesWindowData& data) {
    SceneObject& content = _scroll->Content();
    std::size_t buttons = 0;
    for (const UpgradeGroupData& group : data.UpgradeGroupsData)
        buttons += group.UpgradeButtonsData.size();
    while (_foldoutButtonViews.size() < data.UpgradeGroupsData.size())
        _foldoutButtonViews.emplace_back(content.AddChild("GroupHeader").Add<FoldoutButtonView>());
    while (_upgradeButtonViews.size() < buttons)
        _upgradeButtonViews.emplace_back(content.AddChild("UpgradeRow").Add<UpgradeButtonView>());

    // Headers and buttons are children of the same content, so one position counts over both.
    // Groups of 2 and 3 upgrades put the headers at 0 and 3 and the buttons at 1, 2, 4, 5 and 6.
    // The button index runs on across groups, just as the presenter's place does.
    std::size_t position = 0;
    std::size_t button = 0;
    for (std::size_t group = 0; group < data.UpgradeGroupsData.size(); ++group) {
        _foldoutButtonViews[group]->Object().SetSiblingIndex(position++);
        for (std::size_t index = 0; index < data.UpgradeGroupsData[group].UpgradeButtonsData.size(); ++index)
            _upgradeButtonViews[button++]->Object().SetSiblingIndex(position++);
    }
}

void UpgradesWindowView::ResetScroll() {
    _scroll->ScrollTo(0.f);
}

// ---- Window presenter ----

UpgradesWindowPresenter::UpgradesWindowPresenter(SceneObject& frame)
    : UpgradesWindowPresenter(frame.Add<UpgradesWindowView>()) {}

// The shorter constructors only supply what is absent and hand on, so the subscriptions are made
// once, in the last one.
UpgradesWindowPresenter::UpgradesWindowPresenter(UpgradesWindowView& view)
    : UpgradesWindowPresenter(std::make_shared<Model<UpgradesWindowData>>(), view) {}

UpgradesWindowPresenter::UpgradesWindowPresenter(std::shared_ptr<Model<UpgradesWindowData>> model,
                                                 UpgradesWindowView& view)
    : Presenter(std::move(model), view) {
    Listen(GetModel().OnDataChanged, [this] { OnDataChanged(); });
    Listen(UpgradesManager::Instance().OnUpgradesUpdated, [this] { RefreshItems(); });
    Listen(ItemsManager::Instance().OnItemsDataChanged, [this] { RefreshItems(); });
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money balance) { UpdateAffordability(coinType, balance); });
    Listen(TutorialManager::Instance().OnTutorialPanelOpened, [this] { OnTutorialPanelOpened(); });
    // Comes after the subscriptions, because the first rebuild reaches the child presenters
    // through the OnDataChanged listener above.
    RefreshItems();
}

// With the manager ready the rebuild is done before this returns. Otherwise a task waits, and the
// list is made from the state found when the wait ends.
void UpgradesWindowPresenter::RefreshItems() {
    if (UpgradesManager::Instance().IsInitialized())
        Rebuild();
    else
        Start(RefreshItemsWhenReady());
}

Task<> UpgradesWindowPresenter::RefreshItemsWhenReady() {
    co_await AsyncWaitHelper::WaitUntil([] { return UpgradesManager::Instance().IsInitialized(); });
    Rebuild();
}

void UpgradesWindowPresenter::Rebuild() {
    const UpgradesManager& upgrades = UpgradesManager::Instance();
    const CurrencyManager& wallet = CurrencyManager::Instance();
    std::vector<const BaseUpgradeData*> catalogue = upgrades.GetAvailableUpgrades();
    // A stable sort keeps upgrades of equal SortIndex in the order the manager gave them. The map
    // below then orders the groups by enumerator value, and a group without an available upgrade
    // gets no entry and so no header.
    std::ranges::stable_sort(catalogue, {}, &BaseUpgradeData::SortIndex);
    std::map<UpgradeGroupType, std::vector<const BaseUpgradeData*>> byGroup;
    for (const BaseUpgradeData* upgrade : catalogue)
        byGroup[upgrade->UpgradeGroupType].push_back(upgrade);

    UpgradesWindowData data;
    for (auto& [groupType, members] : byGroup) {
        UpgradeGroupData& group = data.UpgradeGroupsData.emplace_back();
        group.FoldoutData.GroupType = groupType;
        group.FoldoutData.Title = std::string(UpgradeGroupName(groupType));
        // A group with no stored state is folded. Using find rather than the index operator keeps
        // the lookup from adding an entry.
        const auto expanded = _groupExpansionStates.find(groupType);
        group.FoldoutData.IsExpanded = expanded != _groupExpansionStates.end() && expanded->second;
        // The ones still to buy first, each part in its sort order.
        std::ranges::stable_partition(members, [&upgrades](const BaseUpgradeData* upgrade) {
            // Levels 5/5, 0/3, 2/2 and 1/4 in sort order become 0/3, 1/4, 5/5 and 2/2.
            return upgrades.GetLevelByDatabaseId(upgrade->DatabaseID) != upgrade->MaxStackSize;
        });
        for (const BaseUpgradeData* upgrade : members) {
            const int id = upgrade->DatabaseID;
            const int level = upgrades.GetLevelByDatabaseId(id);
            const int discount = upgrades.GetDiscountForUpgrade(id);
            UpgradeButtonData& button = group.UpgradeButtonsData.emplace_back();
            button.UpgradeGroupType = groupType;
            button.DatabaseID = id;
            button.Icon = upgrade->GetIconForStackSize(level);
            button.Name = upgrade->UpgradeName;
            button.Price = ShopPrice(upgrade->GetPriceForStackSize(level), discount);
            button.CurrentStack = level;
            button.MaxStack = upgrade->MaxStackSize;
            button.IsUnknown = upgrades.IsUpgradeUnknown(id);
            button.IsLocked = upgrades.IsUpgradeLocked(id);
            button.IsFolded = !group.FoldoutData.IsExpanded;
            button.DiscountPercentage = discount;
            button.CoinType = upgrade->CoinType;
            // Needs the coin and the discounted price set above. UpdateAffordability makes the
            // same comparison, so the two have to stay alike.
            button.IsAffordable = wallet.GetCurrencyAmount(button.CoinType) >= button.Price;
        }
        // Runs after the loop because it looks at every button of the group.
        group.FoldoutData.IsLocked = std::ranges::all_of(group.UpgradeButtonsData, &UpgradeButtonData::IsLocked);
    }
    // The model gets the new data before OnWindowRefreshed is raised, so a listener that asks
    // HasOffer is answered from the new list.
    GetModel().UpdateData(std::move(data));
    OnWindowRefreshed();
}

// Presenters are pooled like the views: the one at an index stays bound to the view at that index
// and is given whichever upgrade now falls there.
void UpgradesWindowPresenter::OnDataChanged() {
    const auto& groups = Data().UpgradeGroupsData;
    const auto& headerViews = View().FoldoutButtonViews();
    const auto& buttonViews = View().UpgradeButtonViews();
    std::size_t place = 0;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        const UpgradeGroupData& groupData = groups[group];
        if (group < _foldoutButtonPresenters.size()) {
            _foldoutButtonPresenters[group]->GetModel().UpdateData(groupData.FoldoutData);
        } else {
            // The fold listener is added only when a header presenter is made. Adding it on reuse
            // as well would handle one click several times.
            auto& header = _foldoutButtonPresenters.emplace_back(std::make_unique<FoldoutButtonPresenter>(
                std::make_shared<Model<FoldoutButtonData>>(groupData.FoldoutData), *headerViews[group]));
            Listen(header->OnFoldoutStateChanged,
                   [this](const FoldoutButtonData& changed) { OnFoldoutStateChanged(changed); });
        }
        for (const UpgradeButtonData& button : groupData.UpgradeButtonsData) {
            if (place < _upgradeButtonPresenters.size())
                _upgradeButtonPresenters[place]->GetModel().UpdateData(button);
            else
                _upgradeButtonPresenters.push_back(std::make_unique<UpgradeButtonPresenter>(
                    std::make_shared<Model<UpgradeButtonData>>(button), *buttonViews[place]));
            ++place;
        }
        // A reused header may have been hidden by the loop below when there were fewer groups. A
        // locked group's header is left hidden.
        if (!groupData.FoldoutData.IsLocked)
            headerViews[group]->Show();
    }
    // Going from 5 groups to 3 hides headers 3 and 4. The buttons past the last place are treated
    // the same way.
    for (std::size_t group = groups.size(); group < _foldoutButtonPresenters.size(); ++group)
        headerViews[group]->Hide();
    for (std::size_t index = place; index < _upgradeButtonPresenters.size(); ++index)
        buttonViews[index]->Hide();
}

// Changes the window's data in place without announcing it, so the list is not rebuilt. For a
// price of 100, a balance going from 90 to 120 redraws the row, and one going from 120 to 150 does
// not.
void UpgradesWindowPresenter::UpdateAffordability(CoinType coinType, Money balance) {
    std::size_t place = 0;
    for (UpgradeGroupData& group : Data().UpgradeGroupsData)
        for (UpgradeButtonData& button : group.UpgradeButtonsData) {
            if (button.CoinType == coinType && (balance >= button.Price) != button.IsAffordable) {
                button.IsAffordable = balance >= button.Price;
                if (place < _upgradeButtonPresenters.size())
                    _upgradeButtonPresenters[place]->GetModel().UpdateData(button);
            }
            // Counts the skipped buttons too, or the place would no longer match the presenter.
            ++place;
        }
    OnWindowRefreshed();
}

// The data refers to the header's own model, which the rebuild overwrites, so it is read first.
// The rebuild is needed because each button's IsFolded comes from the stored state.
void UpgradesWindowPresenter::OnFoldoutStateChanged(const FoldoutButtonData& data) {
    _groupExpansionStates[data.GroupType] = data.IsExpanded;
    RefreshItems();
}

// Folds every group of an open window. A closed one needs nothing, since SetActivation clears the
// states on closing.
void UpgradesWindowPresenter::OnTutorialPanelOpened() {
    if (!View().IsActive())
        return;
    _groupExpansionStates.clear();
    RefreshItems();
}

void UpgradesWindowPresenter::SetActivation(bool isActive) {
    if (isActive) {
        TutorialManager::Instance().SetUpgradeTabTutorialCompleted();
        // Refreshed before it is shown, so that the window does not appear with an old list.
        RefreshItems();
        View().Show();
        return;
    }
    // The next opening starts with every group folded, as its refresh finds no stored states.
    _groupExpansionStates.clear();
    for (const auto& button : _upgradeButtonPresenters)
        button->ClearInfo();
    View().Hide();
}

void UpgradesWindowPresenter::Reset() {
    View().ResetScroll();
}

// Looks at the data and not at the rows, so folded groups count and the window need not be open.
// Before the first rebuild the list is empty and the answer is false.
bool UpgradesWindowPresenter::HasOffer() const {
    return std::ranges::any_of(Data().UpgradeGroupsData, [](const UpgradeGroupData& group) {
        return std::ranges::any_of(group.UpgradeButtonsData, [](const UpgradeButtonData& button) {
            return button.IsAffordable && !button.IsLocked && !button.IsMaxed();
        });
    });
}

} // namespace velmora
