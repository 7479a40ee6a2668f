// The HUD's money widgets: a counter for one currency, and the field of VIP tokens stored against their capacity.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/tween/tween.hpp"

#include <string>
#include <string_view>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

struct CurrencyCounterData {
    velmora::CoinType CoinType = velmora::CoinType::Gold;
    Money Amount = 0;
    bool IsActive = true;
};

// The inline sprite tag of a currency, with its trailing space; empty for an unknown one.
std::string CurrencyInlineSymbol(CoinType type);

class CurrencyView : public BaseView<CurrencyCounterData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const CurrencyCounterData& data) override;

    // The plate and the icon beside the amount; counters in a panel of their own go without.
    void SetLook(std::string_view plateArt, std::string_view iconArt);
    const ui::Label& AmountText() const { return *_amountText; }

    Event<> OnIncrease;
    Event<> OnDecrease;
    // Puts the currency's inline sprite before the amount.
    bool UseInTextIcon = false;

protected:
    void OnInit() override;

private:
    Handle<ui::Image> _plate;
    Handle<ui::Image> _icon;
    Handle<ui::Label> _amountText;
    Tween _effect;
};

class CurrencyPresenter : public Presenter<CurrencyCounterData, CurrencyView> {
public:
    CurrencyPresenter(CurrencyCounterData data, CurrencyView& view);

    // A new balance: the view rises or falls with it, and stays still when it is the same.
    void OnNext(Money value);
    void SetAmount(Money amount);
    void SetActiveness(bool isActive);
};

struct RamCapacityFieldData {
    Money Amount = 0;
    Money MaxAmount = 0;
    // A capacity exists.
    bool IsActive = false;
};

class RamCapacityFieldView : public BaseView<RamCapacityFieldData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const RamCapacityFieldData& data) override;
    void SetPlate(std::string_view plateArt);
    const ui::Label& AmountText() const { return *_amountText; }
    // Over the whole field: it opens the store of each machine kind.
    ui::Button& VipButton() const { return *_vipButton; }

protected:
    void OnInit() override;

private:
    Handle<ui::Image> _plate;
    Handle<ui::Label> _amountText;
    Handle<ui::Button> _vipButton;
    Money _shownAmount = -1;
    Tween _effect;
};

class RamCapacityFieldPresenter : public Presenter<RamCapacityFieldData, RamCapacityFieldView> {
public:
    RamCapacityFieldPresenter(RamCapacityFieldData data, RamCapacityFieldView& view);

    // Reads the capacity and the stored tokens afresh.
    void RefreshVipTokenField();
    void OnVipTokenResourceUpdated();
    void OnInteract();

    void SetAmount(Money amount);
    void SetMaxAmount(Money maxAmount);
    void SetActiveness(bool isActive);
};

} // namespace velmora
