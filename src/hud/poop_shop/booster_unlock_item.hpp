// The poop-shop window's four booster unlock items: one-time purchases that put an active skill on the booster bar
// once enough machines stand on the floor.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/scene/scene_object.hpp"
#include "hud/items/shop_row.hpp"
#include "progression/poop_shop/active_skill_type.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One data class serves all four: they differ only in their skill.
struct BoosterUnlockItemData {
    ActiveSkillType Skill = ActiveSkillType::JackpotFrenzy;
    std::string Name;
    bool IsDiscounted = false;
    // Fewer machines stand on the floor than the skill needs.
    bool IsLocked = false;
    bool IsAffordable = false;
    bool IsPurchased = false;
    CoinType CurrentCoinType = CoinType::Poop;
    Money SellPrice = 0;
};

// "jackpot_frenzy", "double_bet", "speed_boost", "spin_all": the items' ids and icons are named by it.
std::string_view BoosterSlug(ActiveSkillType skill);

// A row like the trophies': the whole row is the buy button "poop.booster.<slug>", with an info button
// "poop.booster.<slug>.info".
class BoosterUnlockItemView : public BaseView<BoosterUnlockItemData>, public ShopRowFeedback {
public:
    BoosterUnlockItemView(SceneObject& object, ActiveSkillType skill);

    void UpdateDisplay(const BoosterUnlockItemData& data) override;

    ui::Button& Button() const { return *_row.Button; }
    ui::Button& InfoButtonRef() const { return *_row.Info; }
    // Shown while the item can be bought, resp. while it waits for machines; the locked ones name the count as
    // "value".
    const std::vector<DescriptionFieldData>& UnlockedDescriptionFields() const { return _unlockedDescriptionFields; }
    const std::vector<DescriptionFieldData>& LockedDescriptionFields() const { return _lockedDescriptionFields; }

protected:
    void OnInit() override;

private:
    ActiveSkillType _skill;
    std::vector<DescriptionFieldData> _unlockedDescriptionFields;
    std::vector<DescriptionFieldData> _lockedDescriptionFields;
};

// Spin all differs from the other three: its description is toggled by the info button alone (and replaces the whole
// stack), its payment is tagged apart, and once it can be bought it introduces the boosters.
class BoosterUnlockItemPresenter : public Presenter<BoosterUnlockItemData, BoosterUnlockItemView> {
public:
    BoosterUnlockItemPresenter(BoosterUnlockItemData data, BoosterUnlockItemView& view);

    ActiveSkillType Skill() const { return Data().Skill; }

    // Refused while locked, once owned (however it was unlocked), or without the Poop, in that order.
    void OnClicked();
    void OnNext(CoinType coinType, Money balance);
    void OnItemSpawned();
    void OnHovered();
    void OnHoverEnded();
    void InfoButtonClicked();
    // When the window closes.
    void ClearInfo();
    // The full data reset's: owned as the poop shop says, and locked unless owned.
    void Reset();
    // Writes the flag without redrawing; true when it changed.
    bool UpdateUnlockAffordability(CoinType coinType, Money balance);

    bool IsInfoShown() const { return _isInfoShown; }
    int RequiredMachineCount() const;

private:
    void ShowDescription();
    void RemoveDescription();
    void OnLockStateChanged(ActiveSkillType skill, bool unlocked);

    bool _isInfoShown = false;
};

} // namespace velmora
