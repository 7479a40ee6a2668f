// The Poop window of the side hub, where Poop is spent: the doors to the Mucko machine and the workshop, the four
// booster unlocks and one row for each trophy of the poop shop.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "hud/poop_shop/booster_unlock_item.hpp"
#include "hud/poop_shop/poop_item.hpp"
#include "hud/poop_shop/poop_window_buttons.hpp"
#include "hud/side_hub/side_hub_window.hpp"
#include "progression/poop_shop/active_skill_type.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

namespace ui {
class ScrollView;
class Layout;
} // namespace ui

struct PoopShopWindowData {
    // Every rebuild replaces the whole list.
    std::vector<PoopItemData> PoopItems;
    bool ScrollIsLocked = false;
    // 1 is the top.
    float CurrentScrollPosition = 1.f;
};

// Add it to a box that it fills.
class PoopShopWindowView : public BaseView<PoopShopWindowData> {
public:
    explicit PoopShopWindowView(SceneObject& object);

    void UpdateDisplay(const PoopShopWindowData& data) override;
    void ResetScroll();

    const std::vector<Handle<PoopItemView>>& PoopItemViews() const { return _poopItemViews; }
    BoosterUnlockItemView& UnlockItemView(ActiveSkillType skill) const {
        return *_unlockItemViews.at(static_cast<std::size_t>(skill));
    }
    MuckoMachineButtonView& MuckoMachineButton() const { return *_muckoMachineButtonView; }
    WorkshopButtonView& WorkshopButton() const { return *_workshopButtonView; }
    SkinCustomizeButtonView& SkinCustomizeButton() const { return *_skinCustomizeButtonView; }
    ui::ScrollView& Scroll() const { return *_scrollView; }

protected:
    void OnInit() override;

private:
    std::vector<Handle<PoopItemView>> _poopItemViews;
    std::array<Handle<BoosterUnlockItemView>, 4> _unlockItemViews;
    Handle<MuckoMachineButtonView> _muckoMachineButtonView;
    Handle<WorkshopButtonView> _workshopButtonView;
    Handle<SkinCustomizeButtonView> _skinCustomizeButtonView;
    Handle<ui::Layout> _container;
    Handle<ui::ScrollView> _scrollView;
    // The lock and the position last put on the list, so that a rebuild leaves the player's scrolling alone.
    std::optional<std::pair<bool, float>> _appliedScroll;
};

class PoopShopWindowPresenter : public Presenter<PoopShopWindowData, PoopShopWindowView>,
                                public SideHubWindow,
                                public IRebootListener,
                                public IResettableEntity {
public:
    // With a view of its own that fills the frame.
    explicit PoopShopWindowPresenter(SceneObject& frame);
    PoopShopWindowPresenter(std::shared_ptr<Model<PoopShopWindowData>> model, PoopShopWindowView& view);

    void RefreshWindow();

    void SetActivation(bool isActive) override;
    void Reset() override;
    // Some trophy or the spin-all unlock could be bought now, or a Mucko spin paid.
    bool HasOffer() const override;
    void SetLocknessForScroll(bool isLocked, float position) override;

    int GetRebootResetPriority() const override { return 100; }
    void ResetEntity() override;

    const std::vector<std::unique_ptr<PoopItemPresenter>>& PoopItemPresenters() const { return _poopItemPresenters; }
    BoosterUnlockItemPresenter& UnlockItem(ActiveSkillType skill) const {
        return *_unlockItems.at(static_cast<std::size_t>(skill));
    }
    BoosterUnlockItemPresenter& JackpotFrenzyUnlockButtonPresenter() const {
        return UnlockItem(ActiveSkillType::JackpotFrenzy);
    }
    BoosterUnlockItemPresenter& DoubleBetUnlockItemPresenter() const { return UnlockItem(ActiveSkillType::DoubleBet); }
    BoosterUnlockItemPresenter& SpeedBoostUnlockItemPresenter() const {
        return UnlockItem(ActiveSkillType::SpeedBoost);
    }
    BoosterUnlockItemPresenter& SpinAllUnlockItemPresenter() const { return UnlockItem(ActiveSkillType::SpinAll); }
    MuckoMachineButtonPresenter& MuckoMachineButton() const { return *_muckoMachineButton; }
    WorkshopButtonPresenter& WorkshopButton() const { return *_workshopButton; }
    SkinCustomizeButtonPresenter& SkinCustomizeButton() const { return *_skinCustomizeButton; }

private:
    void OnDataChanged();
    void OnCurrencyUpdated(CoinType coinType, Money balance);

    std::array<std::unique_ptr<BoosterUnlockItemPresenter>, 4> _unlockItems;
    std::unique_ptr<MuckoMachineButtonPresenter> _muckoMachineButton;
    std::unique_ptr<WorkshopButtonPresenter> _workshopButton;
    std::unique_ptr<SkinCustomizeButtonPresenter> _skinCustomizeButton;
    std::vector<std::unique_ptr<PoopItemPresenter>> _poopItemPresenters;
};

} // namespace velmora
