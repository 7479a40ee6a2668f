// One upgrade in the Upgrades window: icon, name, level against the last level, and the price of the next level.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/upgrades/upgrade_data.hpp"
#include "engine/base/event.hpp"
#include "engine/math/color.hpp"
#include "engine/scene/scene_object.hpp"
#include "hud/items/shop_row.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The enumerator's name ("CherryMachine" ... "Cursor"), which is also the group's title key.
std::string_view UpgradeGroupName(UpgradeGroupType groupType);

struct UpgradeButtonData {
    velmora::UpgradeGroupType UpgradeGroupType = velmora::UpgradeGroupType::CherryMachine;
    int DatabaseID = 0;
    std::string Icon;
    std::string Name;
    // Of the next level, with the discount taken off.
    Money Price = 0;
    int CurrentStack = 0;
    int MaxStack = 0;
    bool IsAffordable = false;
    bool IsLocked = false;
    // Its next level is about an item the player has not seen: it cannot be bought.
    bool IsUnknown = false;
    bool IsFolded = false;
    int DiscountPercentage = 0;
    velmora::CoinType CoinType = velmora::CoinType::Gold;

    bool IsMaxed() const { return CurrentStack >= MaxStack; }
};

// The whole row is the buy button "upgrade.<id>"; "upgrade.<id>.info" puts its description on the stack.
class UpgradeButtonView : public BaseView<UpgradeButtonData>, public ShopRowFeedback {
public:
    explicit UpgradeButtonView(SceneObject& object);

    void UpdateDisplay(const UpgradeButtonData& data) override;

    const std::string& StackText() const { return _stackText; }
    Color BackgroundColor() const { return _backgroundColor; }

    Event<> OnBuyClicked;
    Event<> OnInfoClicked;

private:
    void WireRow();

    std::string _stackText;
    Color _backgroundColor;
};

class UpgradeButtonPresenter : public Presenter<UpgradeButtonData, UpgradeButtonView> {
public:
    UpgradeButtonPresenter(std::shared_ptr<Model<UpgradeButtonData>> model, UpgradeButtonView& view);

    // Buys the next level, or refuses: at the last level or unknown, or without the money.
    void OnClicked();
    void InfoButtonClicked();
    void ClearInfo();
    void OnHoverEnded();
    // The upgrade's fields on top of a cleared stack, with what its level gives filled in.
    void RefreshDescription();
    void OnNext(CoinType coinType, Money balance);
    bool IsInfoShown() const { return _isInfoShown; }

private:
    bool _isInfoShown = false;
};

// The fields of an upgrade as the description stack shows them at a level: "value" is what the upgrade's kind makes
// of that level, and a machine upgrade also names its machine. At the maximum they say it is maxed instead.
std::vector<DescriptionFieldData> UpgradeDescriptionFields(const BaseUpgradeData& upgrade, int level);

} // namespace velmora
