/*
 * Runs the skill buttons of the HUD bar: a click is checked against lock, cooldown and balance,
 * then paid, and the skill's effect is set in the managers until a cooldown tween ends. Each
 * button has its own model, view and presenter; the presenter writes to the model and calls
 * UpdateData, and UpdateDisplay turns the data into art, sounds and events. Shop, currency,
 * machine and state events feed the same model, so it can change in the middle of a click. The hub
 * presenter builds the buttons, resets them together and watches their affordability for the
 * tutorial.
 */
#include "hud/active_skills/active_skills_hub.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/tutorial/tutorial_panels.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Canvas pixels: thumb-sized, with the price under the socket.
constexpr float kSocketSize = 150.f;
constexpr float kIconSize = 104.f;
constexpr float kLockSize = 64.f;
constexpr float kPriceHeight = 52.f;
constexpr float kPriceTextSize = 34.f;

// TraitsOf picks a row by the enum's number and doesn't compare the Skill field, so the rows must
// stand in enum order. With two rows swapped, a button would carry the other skill's texts and
// sound.
constexpr std::array kTraits{
    ActiveSkillTraits{ActiveSkillType::JackpotFrenzy, "skill.jackpot_frenzy", "JackpotFrenzy", "FrenzyTitle",
                      "Skill_JackpotFrenzy_Description", "skill.jackpot_frenzy"},
    ActiveSkillTraits{ActiveSkillType::DoubleBet, "skill.double_bet", "DoubleBet", "Skill_MultiplyName",
                      "Skill_DoubleBet_Description", "skill.double_bet"},
    ActiveSkillTraits{ActiveSkillType::SpeedBoost, "skill.speed_boost", "SpeedBoost", "Skill_SpeedBoostName",
                      "Skill_SpeedBoost_Description", "skill.speed_boost"},
    ActiveSkillTraits{ActiveSkillType::SpinAll, "skill.spin_all", "SpinAll", "Skill_SpinAllName",
                      "Skill_SpinAll_Description", "skill.spin_all", false},
};

// The lock first, then the cooldown, then the money.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::Locked, PurchaseRefusal::Running,
                                             PurchaseRefusal::NotAffordable};

PoopShopManager& Shop() {
    return PoopShopManager::Instance();
}

Money Balance(CoinType coinType) {
    return CurrencyManager::Instance().GetCurrencyAmount(coinType);
}

void Haptic(const ActiveSkillData& data, HapticPreset preset) {
    if (TraitsOf(data.Skill).UsesHaptics)
        HapticsManager::Instance().PlayPreset(preset);
}

// The sprite is named after the enum name of the paired booster, not after the skill's own Name,
// so renaming that enum value changes the path asked for.
std::string IconOf(ActiveSkillType skill) {
    return fmt::format("icons/{}_TextIcon", EnumName(PairedBooster(skill)));
}

Color ThemeColor(std::string_view name) {
    return ui::Theme::Current().GetColor(name);
}

std::string Seconds(float seconds) {
    return fmt::format("{}", RoundToInt(seconds));
}

// What the skill does, as its hover card reads.
std::vector<DescriptionFieldData> DescriptionFieldsOf(ActiveSkillType skill) {
    const ActiveSkillTraits& traits = TraitsOf(skill);
    const PoopShopManager& shop = Shop();
    const ActiveSkillSettings& settings = shop.GetSkillSettings(skill);
    std::string multiplier = fmt::format("{:g}", shop.GetSkillMultiplier(skill));
    if (skill == ActiveSkillType::DoubleBet)
        multiplier = std::to_string(shop.GetDoubleBetMultiplier());
    DescriptionFieldData field;
    field.FieldKey = std::string(traits.TitleKey);
    field.Title = {std::string(traits.TitleKey), {}};
    field.Description = {std::string(traits.DescriptionKey), {{"0", multiplier}, {"1", Seconds(settings.Duration)}}};
    return {std::move(field)};
}

// Built from the skill alone, as in "DoubleBetPrice", so the entry inserted on hover can be found
// again after the price has changed.
std::string PriceKey(ActiveSkillType skill) {
    return fmt::format("{}Price", TraitsOf(skill).Name);
}

} // namespace

const ActiveSkillTraits& TraitsOf(ActiveSkillType skill) {
    return kTraits.at(static_cast<std::size_t>(skill));
}

// ---- Skill view ----

ActiveSkillView::ActiveSkillView(SceneObject& object) : BaseView(object) {
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
    ui::Box::Of(object).SetSize({kSocketSize, kSocketSize + kPriceHeight});
}

// Creates the children on the first draw, since the skill is known only from the data. It removes
// none, so Skill has to stay the same for the life of the view.
void ActiveSkillView::Build(ActiveSkillType skill) {
    _builtFor = skill;
    const ActiveSkillTraits& traits = TraitsOf(skill);
    ui::Button& button = ui::AddButton(Object(), std::string(traits.Id), {}, "button.skill");
    button.GetBox().Place(ui::kTop, {}, {kSocketSize, kSocketSize}).FitContent(false, false);
    button.GetBox().SetPivot(ui::kTop);
    _button = button;
    ui::Image& icon = ui::AddImage(button, IconOf(skill), {kIconSize, kIconSize}, "Icon");
    // The images lie over the button, so each lets the pointer through; otherwise clicks and
    // hovers would stop at the icon, shade or lock.
    icon.BlocksPointer = false;
    icon.PreserveAspect = true;
    _icon = icon;
    // The shade sweeps away clockwise as the cooldown drains.
    ui::Image& shade = ui::AddImage(button, "active_skills/shade", {kSocketSize, kSocketSize}, "Cooldown");
    shade.BlocksPointer = false;
    shade.Fill = ui::FillMethod::Radial;
    shade.FillAmount = 0.f;
    _shade = shade;
    ui::Image& lock = ui::AddImage(button, "active_skills/lock", {kLockSize, kLockSize}, "Lock");
    lock.BlocksPointer = false;
    lock.GetBox().Place(ui::kBottomRight, {6.f, 6.f}, {kLockSize, kLockSize});
    lock.GetBox().SetPivot(ui::kBottomRight);
    _lock = lock;
    ui::Label& price = ui::AddText(Object(), {}, "button");
    price.GetBox().Place(ui::kBottom, {}, {kSocketSize + 40.f, kPriceHeight}).FitContent(false, false);
    price.GetBox().SetPivot(ui::kBottom);
    TextStyle style = price.Style();
    style.Size = kPriceTextSize;
    style.Align = TextAlign::Center;
    style.VerticalAlign = TextVerticalAlign::Middle;
    price.SetStyle(style);
    _priceText = price;
    _descriptionFields = DescriptionFieldsOf(skill);
}

// Runs on every model update, which during a cooldown means every tween step, so sounds and events
// are tied to a change against the _last values. Those start empty, and an empty optional differs
// from both true and false.
void ActiveSkillView::UpdateDisplay(const ActiveSkillData& data) {
    if (_builtFor != data.Skill)
        Build(data.Skill);
    _shade->FillAmount = data.CooldownFillBar;

    if (_lastIsLocked != data.IsLocked) {
        // Read before the new value is stored. An empty value counts as not locked, so a skill
        // that is open from the first draw plays no unlock sound.
        const bool wasLocked = _lastIsLocked.value_or(false);
        _lastIsLocked = data.IsLocked;
        _lock->Object().SetActive(data.IsLocked);
        if (data.IsLocked) {
            OnLocked();
        } else {
            if (wasLocked && Object().IsActiveInHierarchy()) {
                PlaySound("shop.unlock");
                // _feedback holds the one running shake or punch; the old one is killed before the
                // next starts, so that two don't move the button at once.
                _feedback.Kill();
                _feedback = tween::PunchScale(_icon->Object(), {0.2f, 0.2f}, 0.4f);
            }
            OnUnlocked();
        }
    }
    const bool running = data.IsRunning();
    if (_lastIsOnCooldown != running) {
        const bool wasRunning = _lastIsOnCooldown.value_or(false);
        _lastIsOnCooldown = running;
        if (running) {
            OnCooldown();
        } else {
            // Heard when a cooldown runs out, not when the bar is first drawn.
            if (wasRunning && Object().IsActiveInHierarchy()) {
                PlaySound("skill.end");
                _feedback.Kill();
                _feedback = tween::PunchScale(_icon->Object(), {0.12f, 0.12f}, 0.3f);
            }
            OnAvailable();
        }
    }
    // All three conditions count, so OnNotEnoughCurrency is also raised by a lock or a cooldown:
    // with 500 coins and a price of 300, a running skill is not usable.
    const bool usable = !data.IsLocked && data.IsAffordable && !running;
    if (_lastIsAffordable != usable) {
        _lastIsAffordable = usable;
        usable ? OnEnoughCurrency() : OnNotEnoughCurrency();
    }
    if (data.Skill == ActiveSkillType::SpinAll) {
        const bool free = data.Price == 0;
        if (_lastIsFree != free) {
            _lastIsFree = free;
            free ? OnFree() : OnNotFree();
        }
    }
    // A locked skill shows deep in shadow, still telling what it will be; one that cannot be fired now is dimmed.
    _icon->Tint = data.IsLocked       ? Color{0.34f, 0.3f, 0.42f, 1.f}
                  : usable || running ? Color::White()
                                      : Color{0.62f, 0.58f, 0.66f, 1.f};
    if (data.Price <= 0)
        _priceText->SetEntry({"ActiveSkills.Free", {}});
    else
        _priceText->SetText(StringsUtility::FormatCurrency(data.Price, CurrencyTag(data.CoinType)));
    // The price looks at the balance alone, so it can be cream on a locked or cooling skill.
    _priceText->SetColor(data.IsAffordable ? ThemeColor("cream") : ThemeColor("red"));
}

// The readers from here to ShowsLock may be called before the first draw, when the handles are
// still empty; they then give an empty text, a default colour, a fill of 0 and no lock.
std::string ActiveSkillView::PriceText() const {
    return _priceText ? _priceText->Text() : std::string();
}

Color ActiveSkillView::PriceColor() const {
    return _priceText ? _priceText->Style().Fill : Color{};
}

float ActiveSkillView::ShownFill() const {
    return _shade ? _shade->FillAmount : 0.f;
}

bool ActiveSkillView::ShowsLock() const {
    return _lock && _lock->Object().IsActiveSelf();
}

void ActiveSkillView::PlayRefusal(PurchaseRefusal why, bool haptic) {
    _feedback.Kill();
    _feedback = tween::Shake(Object(), {14.f, 0.f}, 0.3f);
    // Any reason other than Locked and Running ends at the insufficient-fund event, so a further
    // reason in kRefusalOrder would need its own branch.
    const Event<>& hook = why == PurchaseRefusal::Locked    ? OnLockedClick
                          : why == PurchaseRefusal::Running ? OnCooldownClick
                                                            : OnInsufficientFundClick;
    PlayRefusalFeedback(hook, {.Haptic = haptic});
}

void ActiveSkillView::TriggerCooldownClick() {
    PlayRefusal(PurchaseRefusal::Running, false);
}

void ActiveSkillView::TriggerInsufficientFund() {
    PlayRefusal(PurchaseRefusal::NotAffordable, false);
}

void ActiveSkillView::TriggerLockedClick() {
    PlayRefusal(PurchaseRefusal::Locked, false);
}

void ActiveSkillView::TriggerSuccessfulPurchase() {
    _feedback.Kill();
    _feedback = tween::PunchScale(_icon->Object(), {0.25f, 0.25f}, 0.4f);
    if (_builtFor)
        PlaySound(TraitsOf(*_builtFor).Sound);
    OnSuccessfulPurchase();
}

// ---- Skill presenter ----

ActiveSkillPresenter::ActiveSkillPresenter(std::shared_ptr<Model<ActiveSkillData>> model, ActiveSkillView& view)
    : Presenter(std::move(model), view) {
    // Button() needs the handle that Build fills on the first draw, so the view must have been
    // drawn by the time the base constructor returns.
    ui::Button& button = view.Button();
    Listen(button.OnClick, [this] { OnClicked(); });
    Listen(button.OnHover, [this] { OnHovered(); });
    Listen(button.OnLeave, [this] { OnHoverEnded(); });
    PoopShopManager& shop = Shop();
    Listen(shop.OnLockStateChanged, [this](ActiveSkillType skill, bool unlocked) { SetLockState(skill, unlocked); });
    Listen(shop.OnFreeBoosterCountChanged, [this](MuckoBoosterType, int) { RefreshPrice(); });
    Listen(SlotMachinesManager::Instance().OnMachinesUpdated, [this] { RefreshPrice(); });
    Listen(StateManager::Instance().OnStateChanged, [this](IVelmState& state) { OnStateChanged(state); });
    Listen(CurrencyManager::Instance().OnCurrencyUpdated,
           [this](CoinType coinType, Money balance) { OnCurrencyUpdated(coinType, balance); });
}

void ActiveSkillPresenter::SetLocked(bool isLocked) {
    Data().IsLocked = isLocked;
    GetModel().UpdateData();
}

void ActiveSkillPresenter::SetFillBar(float value) {
    Data().CooldownFillBar = value;
    GetModel().UpdateData();
}

// Both values are written before the one UpdateData, so no draw mixes the new price with the old
// answer: with 250 coins, a fall from 300 to 0 turns affordable on. It doesn't raise
// OnAffordabilityChanged.
void ActiveSkillPresenter::RefreshPrice() {
    ActiveSkillData& data = Data();
    data.Price = Shop().GetSkillCost(data.Skill);
    data.IsAffordable = Balance(data.CoinType) >= data.Price;
    GetModel().UpdateData();
}

void ActiveSkillPresenter::SetLockState(ActiveSkillType skill, bool unlocked) {
    if (skill == Data().Skill)
        SetLocked(!unlocked);
}

// Acts only when the balance crosses the price, which spares a redraw on each coin won. At a price
// of 300, going from 250 to 290 does nothing, 310 turns affordable on and raises the event, and
// 320 does nothing again.
void ActiveSkillPresenter::OnCurrencyUpdated(CoinType coinType, Money balance) {
    ActiveSkillData& data = Data();
    if (coinType != data.CoinType || (balance >= data.Price) == data.IsAffordable)
        return;
    data.IsAffordable = balance >= data.Price;
    GetModel().UpdateData();
    OnAffordabilityChanged(data.IsAffordable);
}

// A reboot ends every skill, while EndGameMachineState ends jackpot frenzy alone. The pointer form
// of dynamic_cast gives null for any other state, so those are passed over.
void ActiveSkillPresenter::OnStateChanged(IVelmState& state) {
    const bool cancels = dynamic_cast<RebootState*>(&state) ||
                         (Data().Skill == ActiveSkillType::JackpotFrenzy && dynamic_cast<EndGameMachineState*>(&state));
    if (cancels)
        CancelEffect();
}

void ActiveSkillPresenter::OnClicked() {
    // A copy, not a reference: starting the cooldown and using up a booster can change the model
    // while the click's values are still needed. If RefreshPrice puts the price back to 300 after
    // the last free booster, purchase.Price is still 0.
    const ActiveSkillData data = Data();
    const ActiveSkillTraits& traits = TraitsOf(data.Skill);
    // The price at which the click was taken: a free booster charges nothing, even when it was the last.
    const Purchase purchase{
        .CoinType = data.CoinType,
        .Price = data.Price,
        .Source = "Booster",
        .Detail = std::string(traits.Name),
        .IsLocked = data.IsLocked,
        .IsRunning = data.IsRunning(),
    };
    // A refusal leaves before anything has changed: nothing paid, no booster used, no cooldown.
    if (const auto refusal = purchase.Refusal(kRefusalOrder)) {
        View().PlayRefusal(*refusal, traits.UsesHaptics);
        return;
    }
    const auto useFreeBooster = [&] {
        if (purchase.Price == 0)
            Shop().DecreaseFreeBoosterCount(PairedBooster(data.Skill));
    };
    // Each case has its own order, but in all of them the cooldown starts before Pay, so listeners
    // woken by the payment already find the skill running, and the effect is applied only after
    // Pay.
    switch (data.Skill) {
    case ActiveSkillType::SpinAll:
        StartCooldown();
        purchase.Pay();
        useFreeBooster();
        ApplyEffect();
        View().TriggerSuccessfulPurchase();
        Shop().SetActiveSkillState(data.Skill, true);
        break;
    case ActiveSkillType::JackpotFrenzy:
        useFreeBooster();
        Haptic(data, HapticPreset::Success);
        StartCooldown();
        Shop().SetActiveSkillState(data.Skill, true);
        purchase.Pay();
        ApplyEffect();
        View().TriggerSuccessfulPurchase();
        break;
    case ActiveSkillType::DoubleBet:
    case ActiveSkillType::SpeedBoost:
        useFreeBooster();
        Haptic(data, HapticPreset::Success);
        StartCooldown();
        purchase.Pay();
        ApplyEffect();
        View().TriggerSuccessfulPurchase();
        Shop().SetActiveSkillState(data.Skill, true);
        break;
    }
}

// The fill goes to 1 at once, before the tween's first step, because IsRunning reads it: a second
// click right after the first is refused. An earlier tween is killed so that two don't write the
// same fill.
void ActiveSkillPresenter::StartCooldown() {
    Data().CooldownFillBar = 1.f;
    _cooldownTween.Kill();
    const float seconds = Shop().GetSkillSettings(Data().Skill).Duration;
    // The fill is the share left: with a duration of 30 seconds, t is 1/3 after 10 seconds and the
    // fill 2/3. Linear easing keeps the shade in step with the time.
    _cooldownTween = tween::Progress(*this, seconds,
                                     [this](float t) {
                                         Data().CooldownFillBar = 1.f - t;
                                         GetModel().UpdateData();
                                     })
                         .SetEase(Ease::Linear)
                         .OnComplete([this] { CancelEffect(); });
}

// Kills the tween first, since a later step would write a fill above 0 again and the skill would
// count as running. The fill is set without UpdateData; OnDataReset follows with SetFillBar, which
// redraws.
void ActiveSkillPresenter::CancelEffect() {
    _cooldownTween.Kill();
    Shop().SetActiveSkillState(Data().Skill, false);
    Data().CooldownFillBar = 0.f;
    ResetEffect();
}

// Sets values rather than multiplying onto what is there, so applying twice doesn't stack. Each
// lasting effect needs its counterpart in ResetEffect.
void ActiveSkillPresenter::ApplyEffect() {
    PoopShopManager& shop = Shop();
    switch (Data().Skill) {
    case ActiveSkillType::JackpotFrenzy:
        RngManager::Instance().SetJackpotFrenzyMultiplier(shop.GetJackpotFrenzyMultiplier());
        break;
    case ActiveSkillType::DoubleBet:
        PayoutManager::Instance().SetPayoutMultiplier(shop.GetDoubleBetMultiplier());
        break;
    case ActiveSkillType::SpeedBoost:
        shop.SetSpeedBoostActiveness(true);
        break;
    // Acts once and sets nothing lasting; the cooldown then only holds the button back. An empty
    // handle or a machine that isn't interactable is skipped.
    case ActiveSkillType::SpinAll:
        // A copy: a spin may change the floor's list.
        for (const Handle<SlotMachine>& machine : std::vector(SlotMachinesManager::Instance().SpawnedMachines()))
            if (machine && machine->IsInteractable())
                machine->StartSpin(nullptr, true);
        break;
    }
}

// Puts back the neutral values, a multiplier of 1 or the boost off, without asking whether the
// effect was on. TryInstance lets the reset run when the manager is gone.
void ActiveSkillPresenter::ResetEffect() {
    switch (Data().Skill) {
    case ActiveSkillType::JackpotFrenzy:
        if (RngManager* rng = RngManager::TryInstance())
            rng->SetJackpotFrenzyMultiplier(1.f);
        break;
    case ActiveSkillType::DoubleBet:
        if (PayoutManager* payouts = PayoutManager::TryInstance())
            payouts->SetPayoutMultiplier(1);
        break;
    case ActiveSkillType::SpeedBoost:
        Shop().SetSpeedBoostActiveness(false);
        break;
    case ActiveSkillType::SpinAll:
        break;
    }
}

// Builds the card from the bottom up: each entry goes in at index 0 and pushes the earlier ones
// down, so the price, inserted last, stands above the description.
void ActiveSkillPresenter::OnHovered() {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    for (const DescriptionFieldData& field : View().DescriptionFields())
        hub.InsertDescriptionAt(field, 0);
    const ActiveSkillData& data = Data();
    DescriptionFieldData price;
    price.FieldKey = PriceKey(data.Skill);
    price.Title =
        data.Price <= 0
            ? LocalizedEntryData{"ActiveSkills.Free", {}}
            : LocalizedEntryData{"ActiveSkills.Price",
                                 {{"price", StringsUtility::FormatCurrency(data.Price, CurrencyTag(data.CoinType))}}};
    if (data.IsLocked)
        price.Description = {"ActiveSkills.Locked", {}};
    hub.InsertDescriptionAt(std::move(price), 0);
    hub.ShowBeside(View().Object());
}

void ActiveSkillPresenter::OnHoverEnded() {
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    hub.RemoveDescriptionByKey(PriceKey(Data().Skill));
    for (const DescriptionFieldData& field : View().DescriptionFields())
        hub.RemoveDescriptionByKey(field.FieldKey);
}

// ---- The bar ----

float ActiveSkillsHubView::BarHeight() {
    return kSocketSize + kPriceHeight;
}

ActiveSkillsHubView::ActiveSkillsHubView(SceneObject& object) : BaseView(object) {
    object.Add<ui::Layout>(ui::Layout::Kind::Row, 22.f).SetCrossAlign(ui::Align::Center);
    ui::Box::Of(object).FitContent(true, true);
    for (const ActiveSkillType skill : kActiveSkills)
        _skillViews.at(static_cast<std::size_t>(skill)) =
            object.AddChild(std::string(TraitsOf(skill).Name)).Add<ActiveSkillView>();
}

ActiveSkillsHubPresenter::ActiveSkillsHubPresenter(std::shared_ptr<Model<ActiveSkillsHubData>> model,
                                                   ActiveSkillsHubView& view)
    : Presenter(std::move(model), view) {
    const PoopShopManager& shop = Shop();
    for (const ActiveSkillType skill : kActiveSkills) {
        // The real price, lock and balance are put in before the presenter is made, so the first
        // draw shows them and not the defaults of locked and unaffordable.
        ActiveSkillData data;
        data.Skill = skill;
        data.Price = shop.GetSkillCost(skill);
        data.IsLocked = !shop.IsSkillUnlocked(skill);
        data.IsAffordable = Balance(data.CoinType) >= data.Price;
        auto& presenter = _skills.at(static_cast<std::size_t>(skill));
        presenter = std::make_unique<ActiveSkillPresenter>(std::make_shared<Model<ActiveSkillData>>(data),
                                                           view.SkillView(skill));
        Listen(presenter->OnAffordabilityChanged, [this](bool isAffordable) { OnAffordabilityChanged(isAffordable); });
    }
}

// Clears only the fills. The tweens and effects are stopped by each presenter's own OnStateChanged
// when the state is a RebootState; a tween left running would write its fill again.
void ActiveSkillsHubPresenter::OnRebootReset() {
    for (const ActiveSkillType skill : {ActiveSkillType::JackpotFrenzy, ActiveSkillType::SpeedBoost,
                                        ActiveSkillType::SpinAll, ActiveSkillType::DoubleBet})
        SkillPresenter(skill).SetFillBar(0.f);
}

// CancelEffect goes first so that no tween refills the bar after SetFillBar, which also does the
// redraw that CancelEffect leaves out.
void ActiveSkillsHubPresenter::OnDataReset() {
    for (const ActiveSkillType skill : kActiveSkills) {
        ActiveSkillPresenter& presenter = SkillPresenter(skill);
        presenter.CancelEffect();
        presenter.SetFillBar(0.f);
        presenter.SetLocked(true);
    }
}

// Offers the tutorial when every skill can be paid for and at least one is unlocked. With three
// affordable and one not, the loop returns at that one; with all affordable but locked,
// anyUnlocked stays false and nothing opens.
void ActiveSkillsHubPresenter::OnAffordabilityChanged(bool isAffordable) {
    if (!isAffordable || TutorialManager::Instance().Data().BoosterHubTutorialCompleted)
        return;
    bool anyUnlocked = false;
    for (const auto& skill : _skills) {
        anyUnlocked |= !skill->Data().IsLocked;
        if (!skill->Data().IsAffordable)
            return;
    }
    if (anyUnlocked)
        TutorialManager::Instance().OpenTutorialPanel<BoosterHubIntroTutorialPanel>();
}

} // namespace velmora
