// The active-skill bar: four HUD buttons that pay for a poop-shop skill, switch its effect on in the economy and
// drain a cooldown, at whose end the effect goes off again.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/currency/purchase.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/color.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "progression/poop_shop/active_skill_type.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

class IVelmState;

// What differs between the four skills.
struct ActiveSkillTraits {
    ActiveSkillType Skill;
    std::string_view Id;
    // The charge's detail tag and the icon's stem.
    std::string_view Name;
    std::string_view TitleKey;
    std::string_view DescriptionKey;
    std::string_view Sound;
    // Spin all asks nothing of the phone's motor.
    bool UsesHaptics = true;
};
const ActiveSkillTraits& TraitsOf(ActiveSkillType skill);

struct ActiveSkillData {
    ActiveSkillType Skill = ActiveSkillType::JackpotFrenzy;
    // 0 while a free booster of the paired kind is held.
    Money Price = 0;
    velmora::CoinType CoinType = velmora::CoinType::Poop;
    // The share of the cooldown still to run; above 0 the skill is running.
    float CooldownFillBar = 0.f;
    bool IsLocked = true;
    bool IsAffordable = false;

    bool IsRunning() const { return CooldownFillBar > 0.f; }
};

// One round skill button "skill.<name>" with its cooldown shade, lock and price.
class ActiveSkillView : public BaseView<ActiveSkillData> {
public:
    explicit ActiveSkillView(SceneObject& object);

    void UpdateDisplay(const ActiveSkillData& data) override;

    ui::Button& Button() const { return *_button; }
    std::string PriceText() const;
    Color PriceColor() const;
    float ShownFill() const;
    bool ShowsLock() const;
    const std::vector<DescriptionFieldData>& DescriptionFields() const { return _descriptionFields; }

    // The shake, then what every refusal plays with the hook for its reason; spin all goes without the haptic.
    void PlayRefusal(PurchaseRefusal why, bool haptic);
    // The editor's: each plays its refusal without the haptic.
    void TriggerCooldownClick();
    void TriggerInsufficientFund();
    void TriggerLockedClick();
    void TriggerSuccessfulPurchase();

    // Each of a pair is raised when its value changes, and once at the first draw.
    Event<> OnLocked;
    Event<> OnUnlocked;
    Event<> OnCooldown;
    Event<> OnAvailable;
    Event<> OnEnoughCurrency;
    Event<> OnNotEnoughCurrency;
    // Spin all only.
    Event<> OnFree;
    Event<> OnNotFree;
    Event<> OnInsufficientFundClick;
    Event<> OnCooldownClick;
    Event<> OnLockedClick;
    Event<> OnSuccessfulPurchase;

private:
    void Build(ActiveSkillType skill);

    Handle<ui::Button> _button;
    Handle<ui::Image> _icon;
    Handle<ui::Image> _shade;
    Handle<ui::Image> _lock;
    Handle<ui::Label> _priceText;
    std::vector<DescriptionFieldData> _descriptionFields;
    std::optional<ActiveSkillType> _builtFor;
    std::optional<bool> _lastIsLocked;
    std::optional<bool> _lastIsOnCooldown;
    std::optional<bool> _lastIsAffordable;
    std::optional<bool> _lastIsFree;
    Tween _feedback;
};

class ActiveSkillPresenter : public Presenter<ActiveSkillData, ActiveSkillView> {
public:
    ActiveSkillPresenter(std::shared_ptr<Model<ActiveSkillData>> model, ActiveSkillView& view);

    ActiveSkillType Skill() const { return Data().Skill; }

    void SetLocked(bool isLocked);
    void SetFillBar(float value);
    void RefreshPrice();
    void SetLockState(ActiveSkillType skill, bool unlocked);
    void OnCurrencyUpdated(CoinType coinType, Money balance);
    void OnStateChanged(IVelmState& state);
    // Refuses a locked, running or unaffordable skill; otherwise pays and starts it.
    void OnClicked();
    void StartCooldown();
    // Switches the effect off and empties the fill, whether or not the skill was running.
    void CancelEffect();
    void OnHovered();
    void OnHoverEnded();

    Event<bool> OnAffordabilityChanged;

private:
    void ApplyEffect();
    void ResetEffect();

    Tween _cooldownTween;
};

struct ActiveSkillsHubData {};

// The row of the four skill buttons, in the order jackpot frenzy, double bet, speed boost, spin all.
class ActiveSkillsHubView : public BaseView<ActiveSkillsHubData> {
public:
    explicit ActiveSkillsHubView(SceneObject& object);

    void UpdateDisplay(const ActiveSkillsHubData& /*data*/) override {}

    ActiveSkillView& SkillView(ActiveSkillType skill) const { return *_skillViews.at(static_cast<std::size_t>(skill)); }

    // For the panels along the same edge, which stop above the bar so that the skills stay in reach.
    static float BarHeight();

private:
    std::array<Handle<ActiveSkillView>, kActiveSkills.size()> _skillViews;
};

class ActiveSkillsHubPresenter : public Presenter<ActiveSkillsHubData, ActiveSkillsHubView> {
public:
    ActiveSkillsHubPresenter(std::shared_ptr<Model<ActiveSkillsHubData>> model, ActiveSkillsHubView& view);

    ActiveSkillPresenter& SkillPresenter(ActiveSkillType skill) const {
        return *_skills.at(static_cast<std::size_t>(skill));
    }
    ActiveSkillPresenter& PoopExchangeSkillPresenter() const { return SkillPresenter(ActiveSkillType::JackpotFrenzy); }
    ActiveSkillPresenter& DoubleBetSkillPresenter() const { return SkillPresenter(ActiveSkillType::DoubleBet); }
    ActiveSkillPresenter& SpeedBoostSkillPresenter() const { return SkillPresenter(ActiveSkillType::SpeedBoost); }
    ActiveSkillPresenter& SpinAllSkillPresenter() const { return SkillPresenter(ActiveSkillType::SpinAll); }

    // Empties every fill.
    void OnRebootReset();
    // Stops whatever still runs, its effect with it, and locks every skill: a new game starts with none.
    void OnDataReset();

private:
    void OnAffordabilityChanged(bool isAffordable);

    std::array<std::unique_ptr<ActiveSkillPresenter>, kActiveSkills.size()> _skills;
};

} // namespace velmora
