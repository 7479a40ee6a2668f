// The Items window of the side hub: the shop of machines, gamblers and the robot, one row for each item.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"
#include "hud/items/shop_row.hpp"
#include "hud/side_hub/side_hub_window.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace ui {
class ScrollView;
} // namespace ui

struct ItemButtonData {
    int DatabaseID = 0;
    std::string Icon;
    std::string Name;
    // Of the next one, with the discount taken off.
    Money Price = 0;
    int CurrentStack = 0;
    int MaxStack = 0;
    bool IsAffordable = false;
    bool IsLocked = false;
    bool IsVisible = true;
    int DiscountPercentage = 0;
    velmora::CoinType CoinType = velmora::CoinType::Gold;

    bool IsMaxed() const { return CurrentStack >= MaxStack; }
};

struct ItemWindowData {
    std::vector<ItemButtonData> ItemButtons;
};

// One row: icon, name, owned against the most the floor takes, and the price. The whole row is the buy button,
// with the id "item.<id>"; its info button is "item.<id>.info".
class ItemButtonView : public BaseView<ItemButtonData>, public ShopRowFeedback {
public:
    explicit ItemButtonView(SceneObject& object);

    void UpdateDisplay(const ItemButtonData& data) override;

    const std::string& StackText() const { return _stackText; }

    Event<> OnBuyClicked;
    Event<> OnInfoClicked;
    Event<> OnHovered;
    Event<> OnHoverEnded;

private:
    void WireRow();

    std::string _stackText;
};

class ItemButtonPresenter : public Presenter<ItemButtonData, ItemButtonView> {
public:
    ItemButtonPresenter(std::shared_ptr<Model<ItemButtonData>> model, ItemButtonView& view);

    // The purchase, or its refusal: at the maximum, without the money, or while locked, in that order.
    void OnClicked();
    void OnNext(CoinType coinType, Money value);
    void InfoButtonClicked();
    // Replaces the description stack with this item's entries, locked or unlocked as the row is.
    void OnHovered();
    void OnHoverEnded();
    void ClearInfo();
    bool IsInfoShown() const { return _isInfoShown; }

private:
    void OnDataChanged();
    const std::vector<DescriptionFieldData>* Descriptions() const;

    bool _isInfoShown = false;
};

struct EndgameMachineButtonData {
    bool IsVisible = false;
};

// The way down to the end-game machine, once the story has opened it.
class EndgameMachineButtonView : public BaseView<EndgameMachineButtonData> {
public:
    static constexpr std::string_view kButtonId = "item.endgame";

    explicit EndgameMachineButtonView(SceneObject& object);

    void UpdateDisplay(const EndgameMachineButtonData& data) override;
    ui::Button& ButtonRef() const { return *_button; }

    std::vector<DescriptionFieldData> DescriptionFields;

private:
    Handle<ui::Button> _button;
};

class EndgameMachineButtonPresenter : public Presenter<EndgameMachineButtonData, EndgameMachineButtonView> {
public:
    EndgameMachineButtonPresenter(EndgameMachineButtonData data, EndgameMachineButtonView& view);

    void OnButtonClicked();
    void OnHovered();
    void OnHoverEnded();
};

// Add it to a box that it fills: a scroll list of rows, with the end-game button at its head.
class ItemWindowView : public BaseView<ItemWindowData> {
public:
    explicit ItemWindowView(SceneObject& object);

    void UpdateDisplay(const ItemWindowData& data) override;
    void ResetScroll();

    const std::vector<Handle<ItemButtonView>>& ItemButtonViews() const { return _itemButtonViews; }
    EndgameMachineButtonView& EndgameMachineButton() const { return *_endgameButton; }
    ui::ScrollView& Scroll() const { return *_scroll; }

private:
    void OnInit() override;

    std::vector<Handle<ItemButtonView>> _itemButtonViews;
    Handle<EndgameMachineButtonView> _endgameButton;
    Handle<ui::ScrollView> _scroll;
};

class ItemWindowPresenter : public Presenter<ItemWindowData, ItemWindowView>, public SideHubWindow {
public:
    explicit ItemWindowPresenter(ItemWindowView& view);
    // With a view of its own that fills the frame.
    explicit ItemWindowPresenter(SceneObject& frame);
    ItemWindowPresenter(std::shared_ptr<Model<ItemWindowData>> model, ItemWindowView& view);

    // Started and not awaited: it waits for the item manager when that has not finished starting.
    void RefreshItems();
    void UpdateAffordability(CoinType coinType, Money amount);
    void PingForEndGameMachine();

    void SetActivation(bool isActive) override;
    void Reset() override;
    // Some row could be bought now.
    bool HasOffer() const override;

    const std::vector<std::unique_ptr<ItemButtonPresenter>>& ItemButtonPresenters() const {
        return _itemButtonPresenters;
    }
    EndgameMachineButtonPresenter& EndgameMachineButton() const { return *_endgameMachineButtonPresenter; }

private:
    Task<> RefreshItemsWhenReady();
    void Rebuild();
    void OnDataChanged();

    std::unique_ptr<EndgameMachineButtonPresenter> _endgameMachineButtonPresenter;
    std::vector<std::unique_ptr<ItemButtonPresenter>> _itemButtonPresenters;
};

} // namespace velmora
