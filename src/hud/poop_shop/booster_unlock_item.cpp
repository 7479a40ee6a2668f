/*
 * Shows and sells the booster unlock items of the poop shop. The view builds its row in OnInit and
 * redraws it from the data; the presenter turns clicks and events about currency, spawned items
 * and skill locks into new flags, then calls UpdateData for a redraw. A purchase goes through
 * TryBuy, then the shop's lock status, then the feedback. Descriptions take a separate path, from
 * hover or the info button into the HUD's description hub.
 */
#include "hud/poop_shop/booster_unlock_item.hpp"

#include "core/sound/audio_event.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/tutorial/tutorial_panels.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// The lock first, then owned, then the money.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::Locked, PurchaseRefusal::Maxed,
                                             PurchaseRefusal::NotAffordable};

// Fixed texts and ids of one booster: the slug goes into control ids and the icon's path, the two
// keys into its descriptions, and the tag into the source of the payment.
struct BoosterLook {
    std::string_view Slug;
    std::string_view NameKey;
    std::string_view DescriptionKey;
    std::string_view SourceTag;
};

// Indexed by the number behind ActiveSkillType, so the entries have to keep the enum's order; at()
// in LookOf throws for a value past the last one.
constexpr std::array<BoosterLook, 4> kBoosters{{
    {"jackpot_frenzy", "FrenzyTitle", "Skill_JackpotFrenzy_Description", "default"},
    {"double_bet", "Skill_MultiplyName", "Skill_DoubleBet_Description", "default"},
    {"speed_boost", "Skill_SpeedBoostName", "Skill_SpeedBoost_Description", "default"},
    {"spin_all", "Skill_SpinAllName", "Skill_SpinAll_Description", "SpinAllUnlockItem"},
}};

const BoosterLook& LookOf(ActiveSkillType skill) {
    return kBoosters.at(static_cast<std::size_t>(skill));
}

PoopShopManager& Shop() {
    return PoopShopManager::Instance();
}

std::size_t SpawnedMachineCount() {
    const SlotMachinesManager* machines = SlotMachinesManager::TryInstance();
    return machines ? machines->SpawnedMachines().size() : 0;
}

std::string MultiplierText(ActiveSkillType skill) {
    if (skill == ActiveSkillType::DoubleBet)
        return std::to_string(Shop().GetDoubleBetMultiplier());
    // The g format drops trailing zeros, so 2.0 reads as 2 while 1.5 stays 1.5.
    return fmt::format("{:g}", Shop().GetSkillMultiplier(skill));
}

} // namespace

std::string_view BoosterSlug(ActiveSkillType skill) {
    return LookOf(skill).Slug;
}

BoosterUnlockItemView::BoosterUnlockItemView(SceneObject& object, ActiveSkillType skill)
    : BaseView(object), ShopRowFeedback(object, "shop.unlock"), _skill(skill) {}

void BoosterUnlockItemView::OnInit() {
    const BoosterLook& look = LookOf(_skill);
    _row.Build(Object(), fmt::format("poop.booster.{}", look.Slug));
    _row.Icon->Art = Sprite(fmt::format("poop_shop/booster_{}", look.Slug));
    const std::string name(look.NameKey);
    const ActiveSkillSettings& settings = Shop().GetSkillSettings(_skill);
    _unlockedDescriptionFields = {
        {fmt::format("Booster.{}", look.Slug),
         {name, {}},
         {std::string(look.DescriptionKey),
          {{"0", MultiplierText(_skill)}, {"1", fmt::format("{}", RoundToInt(settings.Duration))}}}}};
    // The 0 is only a placeholder: ShowDescription writes the required count over it in a copy.
    _lockedDescriptionFields = {
        {fmt::format("Booster.{}.Locked", look.Slug), {name, {}}, {"Skill_NeedsMachines", {{"value", "0"}}}}};
}

// In the line under the name, owned outranks locked and locked outranks buyable. The price gives
// way to words only for an owned item, so a locked one still shows what it costs.
void BoosterUnlockItemView::UpdateDisplay(const BoosterUnlockItemData& data) {
    _row.Name->SetKey(data.Name);
    if (data.IsPurchased) {
        _row.ShowWords("PoopShop_AlreadyOwned",
                       data.IsAffordable ? ShopLook::Current().Affordable() : ShopLook::Current().NotAffordable());
    } else {
        _row.ShowPrice(StringsUtility::FormatCurrency(data.SellPrice, CurrencyTag(data.CurrentCoinType)),
                       data.IsAffordable);
    }
    if (data.IsPurchased)
        _row.Detail->SetKey("PoopShop_Booster_Owned");
    else if (data.IsLocked)
        _row.Detail->SetEntry({"Skill_NeedsMachines",
                               {{"value", std::to_string(Shop().GetSkillSettings(data.Skill).RequiredMachineCount)}}});
    else
        _row.Detail->SetKey("PoopShop_Booster_Unlock");
    _row.ShowLocked(data.IsLocked);
    _row.ShowDiscount(0);
    // The unlock sound needs the row active in the scene; a redraw while it is hidden only records
    // the state.
    FollowLock(data.IsLocked, Object().IsActiveInHierarchy());
}

// The listeners attach to the buttons of the view's row, so OnInit must have built it by the time
// this body runs.
BoosterUnlockItemPresenter::BoosterUnlockItemPresenter(BoosterUnlockItemData data, BoosterUnlockItemView& view)
    : Presenter(std::move(data), view) {
    Listen(view.Button().OnClick, [this] { OnClicked(); });
    Listen(view.InfoButtonRef().OnClick, [this] { InfoButtonClicked(); });
    if (Skill() != ActiveSkillType::SpinAll) {
        Listen(view.Button().OnHover, [this] { OnHovered(); });
        Listen(view.Button().OnLeave, [this] { OnHoverEnded(); });
    }
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money balance) { OnNext(coinType, balance); });
    Listen(ItemsManager::Instance().OnItemSpawned, [this](SceneObject&, int) { OnItemSpawned(); });
    // A skill unlocked elsewhere, by the skill tree above all, is owned here too and is not sold again.
    Listen(Shop().OnLockStateChanged,
           [this](ActiveSkillType skill, bool unlocked) { OnLockStateChanged(skill, unlocked); });
}

int BoosterUnlockItemPresenter::RequiredMachineCount() const {
    return Shop().GetSkillSettings(Skill()).RequiredMachineCount;
}

void BoosterUnlockItemPresenter::OnClicked() {
    // A copy, because paying and unlocking can raise events whose listeners rewrite the live data
    // before this method is done.
    const BoosterUnlockItemData data = Data();
    const Purchase purchase{
        .CoinType = data.CurrentCoinType,
        .Price = data.SellPrice,
        .Source = std::string(LookOf(data.Skill).SourceTag),
        .IsLocked = data.IsLocked,
        .IsMaxed = data.IsPurchased || Shop().IsSkillUnlocked(data.Skill),
    };
    if (const auto refusal = purchase.TryBuy(kRefusalOrder)) {
        View().PlayRefusal(*refusal);
        return;
    }
    // Its lock event marks this item owned and hands the skill to the booster bar.
    Shop().SetSkillLockStatus(data.Skill, true);
    // When the lock event has already marked the item, a second redraw is spared; otherwise the
    // flag is set here.
    if (!Data().IsPurchased) {
        Data().IsPurchased = true;
        GetModel().UpdateData();
    }
    View().PlaySuccessfulPurchaseFeedback();
}

void BoosterUnlockItemPresenter::OnNext(CoinType coinType, Money balance) {
    if (UpdateUnlockAffordability(coinType, balance))
        GetModel().UpdateData();
}

// Reports a change only when the answer flips: at a price of 50, going from 40 to 50 does, going
// from 50 to 70 does not. Other coins are ignored.
bool BoosterUnlockItemPresenter::UpdateUnlockAffordability(CoinType coinType, Money balance) {
    BoosterUnlockItemData& data = Data();
    if (coinType != data.CurrentCoinType || (balance >= data.SellPrice) == data.IsAffordable)
        return false;
    data.IsAffordable = balance >= data.SellPrice;
    return true;
}

// Goes by the number of standing machines and not by the item that spawned: with 3 needed, a count
// of 2 returns early and a count of 3 unlocks.
void BoosterUnlockItemPresenter::OnItemSpawned() {
    if (SpawnedMachineCount() < static_cast<std::size_t>(RequiredMachineCount()))
        return;
    // Machines taken away again (a reboot) never lock it while the HUD lives.
    Data().IsLocked = false;
    GetModel().UpdateData();
    if (Skill() != ActiveSkillType::SpinAll)
        return;
    TutorialManager& tutorial = TutorialManager::Instance();
    if (!tutorial.Data().BoostersTutorialCompleted)
        tutorial.OpenTutorialPanel<BoosterIntroductionTutorialPanel>();
}

// Also hears the event of this item's own purchase. One that repeats the known state is dropped,
// so it costs no redraw.
void BoosterUnlockItemPresenter::OnLockStateChanged(ActiveSkillType skill, bool unlocked) {
    if (skill != Skill() || Data().IsPurchased == unlocked)
        return;
    Data().IsPurchased = unlocked;
    GetModel().UpdateData();
}

void BoosterUnlockItemPresenter::ShowDescription() {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    if (Skill() == ActiveSkillType::SpinAll)
        hub.ClearAllDescriptions();
    if (Data().IsLocked) {
        // Taken by value, because the count is filled into the copy while the view's field keeps
        // its placeholder.
        for (DescriptionFieldData field : View().LockedDescriptionFields()) {
            field.Description.Args["value"] = std::to_string(RequiredMachineCount());
            hub.InsertDescriptionAt(std::move(field), 0);
        }
    } else {
        for (const DescriptionFieldData& field : View().UnlockedDescriptionFields())
            hub.InsertDescriptionAt(field, 0);
    }
    hub.ShowBeside(View().Object());
}

void BoosterUnlockItemPresenter::RemoveDescription() {
    HudManager::Instance().Descriptions().Remove(Data().IsLocked ? View().LockedDescriptionFields()
                                                                 : View().UnlockedDescriptionFields());
}

void BoosterUnlockItemPresenter::OnHovered() {
    ShowDescription();
}

void BoosterUnlockItemPresenter::OnHoverEnded() {
    RemoveDescription();
}

void BoosterUnlockItemPresenter::InfoButtonClicked() {
    // The exchange flips the flag and hands back its old value: the first press reads false and
    // shows, the second reads true and removes.
    if (std::exchange(_isInfoShown, !_isInfoShown))
        RemoveDescription();
    else
        ShowDescription();
}

// Removes the description even when the flag was already off, since hovering shows one without
// setting it.
void BoosterUnlockItemPresenter::ClearInfo() {
    _isInfoShown = false;
    RemoveDescription();
}

// The lock follows ownership alone, without counting machines; OnItemSpawned opens it again at the
// next spawn that finds enough of them.
void BoosterUnlockItemPresenter::Reset() {
    BoosterUnlockItemData& data = Data();
    data.IsPurchased = Shop().IsSkillUnlocked(data.Skill);
    data.IsLocked = !data.IsPurchased;
    GetModel().UpdateData();
}

} // namespace velmora
