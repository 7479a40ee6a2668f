/*
 * Builds two counters on the same kind of plate, one for a coin balance and one for the VIP token
 * store, and keeps them in step with the wallet. Events reach the presenters, which write the new
 * values into the model's data and call its UpdateData, and the views redraw from that data. The
 * coin counter takes the balance from the event and picks its effect before storing it, while the
 * store counter reads its totals anew from the managers and leaves the effect to its view.
 */
#include "hud/counters/currency_counter.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/root/hud_box.hpp"
#include "hud/root/hud_config.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/vip_tokens/vip_token_status_popup.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {

namespace {

// Caps the theme's size at half the plate's height and lets the text shrink to 55% of the result:
// a height of 80 allows at most 40, which may go down to 22.
TextStyle AmountStyle(float height) {
    TextStyle style = ui::Theme::Current().Text("number");
    style.Size = std::min(style.Size, height * 0.5f);
    style.MinSize = style.Size * 0.55f;
    style.Wrap = false;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Align = TextAlign::Center;
    return style;
}

// A plate with an icon sitting over its left end and the amount filling the rest.
struct PlateParts {
    ui::Image& Plate;
    ui::Image& Icon;
    ui::Label& Amount;
};

PlateParts BuildPlate(SceneObject& object, std::string_view iconArt) {
    const HudConfig& config = HudConfig::Current();
    ui::Box& box = HudBox(object);
    box.SetSize(config.CounterSize);
    ui::Image& plate = ui::AddImage(object, "hud/plate", config.CounterSize, "Plate");
    plate.PreserveAspect = false;
    plate.SetSlices({40.f, 40.f, 40.f, 40.f}, config.CounterSize.y / 96.f);
    plate.GetBox().Stretch();
    ui::Image& icon = ui::AddImage(object, iconArt.empty() ? Sprite() : Sprite(iconArt),
                                   {config.CounterIconSize, config.CounterIconSize}, "Icon");
    icon.GetBox().Place(ui::kLeft, {config.CounterIconSize * 0.5f - 10.f, 0.f}, icon.GetBox().Size());
    icon.BlocksPointer = false;
    ui::Label& amount = ui::AddText(object, {}, "number");
    amount.SetStyle(AmountStyle(config.CounterSize.y));
    amount.GetBox().FitContent(false, false);
    // Starts the amount to the right of the icon: an icon size of 60 gives a left inset of 64.
    amount.GetBox().Stretch({config.CounterIconSize + 4.f, 8.f, 28.f, 8.f});
    return {plate, icon, amount};
}

} // namespace

std::string CurrencyInlineSymbol(CoinType type) {
    // Cosmetic tokens have an in-text icon of their own.
    return (type == CoinType::Cosmetic ? std::string("<sprite name=CosmeticToken_TextIcon>") : CurrencyTag(type)) + " ";
}

void CurrencyView::OnInit() {
    const PlateParts parts = BuildPlate(Object(), {});
    _plate = parts.Plate;
    _icon = parts.Icon;
    _amountText = parts.Amount;
    const float punch = HudConfig::Current().CounterPunch;
    // Finishes a running effect before the next one begins, so that quick changes don't start from
    // a counter that is still scaled or shifted.
    Listen(OnIncrease, [this, punch] {
        _effect.Complete();
        _effect = tween::PunchScale(Object(), {punch, punch}, 0.3f);
    });
    Listen(OnDecrease, [this] {
        _effect.Complete();
        _effect = tween::Shake(Object(), {10.f, 0.f}, 0.25f);
    });
}

void CurrencyView::SetLook(std::string_view plateArt, std::string_view iconArt) {
    if (_plate)
        _plate->Art = Sprite(plateArt);
    if (_icon)
        _icon->Art = iconArt.empty() ? Sprite() : Sprite(iconArt);
}

void CurrencyView::UpdateDisplay(const CurrencyCounterData& data) {
    const std::string symbol = UseInTextIcon ? CurrencyInlineSymbol(data.CoinType) : std::string();
    _amountText->SetText(StringsUtility::FormatCurrency(data.Amount, symbol));
    SetActiveness(data.IsActive);
}

CurrencyPresenter::CurrencyPresenter(CurrencyCounterData data, CurrencyView& view) : Presenter(data, view) {
    // The event names the coin that changed; without the check another coin's balance would land
    // in this counter.
    Listen(CurrencyManager::Instance().OnCurrencyUpdated, [this](CoinType type, Money balance) {
        if (type == Data().CoinType)
            OnNext(balance);
    });
}

// Compares with the old amount, so storing the new one has to come last. Going from 100 to 150
// raises OnIncrease, from 150 to 100 OnDecrease; an equal value raises neither but is still
// stored.
void CurrencyPresenter::OnNext(Money value) {
    if (value > Data().Amount)
        View().OnIncrease();
    else if (value < Data().Amount)
        View().OnDecrease();
    SetAmount(value);
}

void CurrencyPresenter::SetAmount(Money amount) {
    Data().Amount = amount;
    GetModel().UpdateData();
}

void CurrencyPresenter::SetActiveness(bool isActive) {
    Data().IsActive = isActive;
    GetModel().UpdateData();
}

void RamCapacityFieldView::OnInit() {
    const PlateParts parts = BuildPlate(Object(), "hud/vault");
    _plate = parts.Plate;
    _amountText = parts.Amount;
    // Stretched over the whole plate, so that a press anywhere on the counter reaches OnInteract.
    ui::Button& button = ui::AddButton(Object(), "hud.vip_tokens", {}, "");
    button.GetBox().Stretch();
    _vipButton = button;
}

void RamCapacityFieldView::SetPlate(std::string_view plateArt) {
    if (_plate)
        _plate->Art = Sprite(plateArt);
}

void RamCapacityFieldView::UpdateDisplay(const RamCapacityFieldData& data) {
    if (data.IsActive)
        _amountText->SetText(fmt::format("{}/{}", data.Amount, data.MaxAmount));
    else
        _amountText->SetKey("Hud.NoCapacity");
    // A full store glows, so that the player sees it is time to reboot.
    const bool full = data.IsActive && data.Amount >= data.MaxAmount;
    _amountText->SetColor(ui::Theme::Current().GetColor(full ? "cyan" : "gold.light"));
    // The presenter's setters redraw one by one, so the view itself tells a rise from a repeat:
    // after 40 goes to 45, the next redraw finds 45 in _shownAmount and doesn't punch again. A
    // negative _shownAmount gives nothing to compare with, so no effect plays.
    if (_shownAmount >= 0 && data.Amount > _shownAmount) {
        _effect.Complete();
        _effect = tween::PunchScale(Object(), {0.1f, 0.1f}, 0.3f);
    }
    _shownAmount = data.Amount;
}

RamCapacityFieldPresenter::RamCapacityFieldPresenter(RamCapacityFieldData data, RamCapacityFieldView& view)
    : Presenter(data, view) {
    CurrencyManager& wallet = CurrencyManager::Instance();
    Listen(wallet.OnVipTokenCapacityUpdated, [this](int, Money) { RefreshVipTokenField(); });
    Listen(wallet.OnVipTokenResourceUpdated, [this](int, Money) { OnVipTokenResourceUpdated(); });
    Listen(ItemsManager::Instance().OnItemsDataChanged, [this] { RefreshVipTokenField(); });
    Listen(RebootManager::Instance().OnRebootTriggered, [this] { RefreshVipTokenField(); });
    Listen(view.VipButton().OnClick, [this] { OnInteract(); });
}

// A maximum of 0 makes the field inactive, and the view then shows the Hud.NoCapacity text in
// place of the numbers.
void RamCapacityFieldPresenter::RefreshVipTokenField() {
    const Money max = SlotMachinesManager::Instance().GetMaxVipTokenCapacity();
    const Money amount = CurrencyManager::Instance().GetTotalVipTokenResourceAmount();
    SetActiveness(max > 0);
    SetAmount(amount);
    SetMaxAmount(max);
}

// Keeps the stored maximum and sets the amount first, because the check reads it back from Data().
// With a maximum of 50 the tutorial opens when the amount is 50, provided the reboot tab has been
// introduced and this tutorial isn't completed yet.
void RamCapacityFieldPresenter::OnVipTokenResourceUpdated() {
    SetAmount(CurrencyManager::Instance().GetTotalVipTokenResourceAmount());
    const TutorialManagerData& flags = TutorialManager::Instance().Data();
    if (Data().Amount == Data().MaxAmount && !flags.MaxRamReachedTutorialCompleted && flags.RebootTabIntroduced)
        TutorialManager::Instance().OpenTutorialPanel<MaxRamCapacityTutorialPanel>();
}

void RamCapacityFieldPresenter::OnInteract() {
    PopupManager::Instance().PushPopup<VipTokenStatusPopup>(true);
}

void RamCapacityFieldPresenter::SetAmount(Money amount) {
    Data().Amount = amount;
    GetModel().UpdateData();
}

// A new maximum alone can end the glow: 50 of 50 counts as full, 50 of 80 doesn't.
void RamCapacityFieldPresenter::SetMaxAmount(Money maxAmount) {
    Data().MaxAmount = maxAmount;
    GetModel().UpdateData();
}

void RamCapacityFieldPresenter::SetActiveness(bool isActive) {
    Data().IsActive = isActive;
    GetModel().UpdateData();
}

} // namespace velmora
