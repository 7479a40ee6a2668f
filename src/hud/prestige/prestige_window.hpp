// The side hub's Prestige window: the Gold price of a reboot on its button, the confirmation that leads into the
// reboot, and, once the player has rebooted, a look at the skill tree without rebooting.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/color.hpp"
#include "engine/scene/scene_object.hpp"
#include "hud/side_hub/side_hub_window.hpp"

#include <memory>
#include <string>

namespace velmora {

namespace ui {
class Button;
class Label;
class ScrollView;
} // namespace ui

struct ModalWindowTemplate;

struct SkillTreeButtonData {
    bool IsVisible = false;
};

// "prestige.preview".
class SkillTreeButtonView : public BaseView<SkillTreeButtonData> {
public:
    explicit SkillTreeButtonView(SceneObject& object);

    void UpdateDisplay(const SkillTreeButtonData& data) override;
    ui::Button& ButtonRef() const { return *_button; }

private:
    Handle<ui::Button> _button;
};

class SkillTreeButtonPresenter : public Presenter<SkillTreeButtonData, SkillTreeButtonView> {
public:
    SkillTreeButtonPresenter(SkillTreeButtonData data, SkillTreeButtonView& view);

    void SetVisible(bool isVisible);
    void OnHovered();
    void OnHoverEnded();
    // Shows the tree without rebooting.
    void OnInteraction();
};

struct GrandReopenButtonData {
    Money Cost = 0;
    bool IsAffordable = false;
};

// "prestige.reboot": the big button with the price on it.
class GrandReopenButtonView : public BaseView<GrandReopenButtonData> {
public:
    explicit GrandReopenButtonView(SceneObject& object);

    void UpdateDisplay(const GrandReopenButtonData& data) override;
    ui::Button& ButtonRef() const { return *_button; }
    const std::string& PriceText() const;
    Color PriceColor() const;
    int RedrawCount() const { return _redraws; }

    void PlayInsufficientFundsFeedback();
    void PlayPurchaseFeedback();

    Color AffordablePriceColor;
    Color UnaffordablePriceColor;
    const ModalWindowTemplate& RebootConfirmWindowTemplate() const;

    Event<> OnInsufficientFundsClick;
    Event<> OnPurchaseClick;

private:
    Handle<ui::Button> _button;
    Handle<ui::Label> _price;
    int _redraws = 0;
};

class GrandReopenButtonPresenter : public Presenter<GrandReopenButtonData, GrandReopenButtonView> {
public:
    GrandReopenButtonPresenter(GrandReopenButtonData data, GrandReopenButtonView& view);

    void SetCost(Money amount);
    // Tests the held price against the Gold in hand, and redraws even when nothing changed.
    void CheckForCost();
    void OnHover();
    void OnHoverEnded();
    // With the Gold: asks first. Without: refuses.
    void OnInteraction();
    void OnConfirmPurchase();
    void OnCancelPurchase();
};

struct PrestigeWindowData {};

class PrestigeWindowView : public BaseView<PrestigeWindowData> {
public:
    explicit PrestigeWindowView(SceneObject& object);

    void UpdateDisplay(const PrestigeWindowData&) override {}
    void ResetScroll();

    SkillTreeButtonView& SkillTreeButtonViewRef() const { return *_skillTreeButtonView; }
    GrandReopenButtonView& GrandReopenButtonViewRef() const { return *_grandReopenButtonView; }
    ui::ScrollView& Scroll() const { return *_scroll; }

private:
    Handle<ui::ScrollView> _scroll;
    Handle<SkillTreeButtonView> _skillTreeButtonView;
    Handle<GrandReopenButtonView> _grandReopenButtonView;
};

class PrestigeWindowPresenter : public Presenter<PrestigeWindowData, PrestigeWindowView>,
                                public SideHubWindow,
                                public IGameDifficultyListener {
public:
    explicit PrestigeWindowPresenter(PrestigeWindowView& view);
    // With a view of its own that fills the frame.
    explicit PrestigeWindowPresenter(SceneObject& frame);

    void SetActivation(bool isActive) override;
    void Reset() override;
    // The reboot is affordable.
    bool HasOffer() const override;

    void RefreshCost();
    void OnDifficultyChanged(GameDifficultyType newDifficulty) override;

    GrandReopenButtonPresenter& GrandReopenButtonPresenterRef() const { return *_grandReopenButtonPresenter; }
    SkillTreeButtonPresenter& SkillTreeButtonPresenterRef() const { return *_skillTreeButtonPresenter; }

private:
    void OnCurrencyUpdated(CoinType coinType, Money balance);

    std::unique_ptr<SkillTreeButtonPresenter> _skillTreeButtonPresenter;
    std::unique_ptr<GrandReopenButtonPresenter> _grandReopenButtonPresenter;
};

} // namespace velmora
