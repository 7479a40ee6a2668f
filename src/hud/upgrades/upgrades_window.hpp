// The Upgrades window of the side hub: every upgrade as a button, under a folding header for each group.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/upgrades/upgrade_data.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"
#include "hud/side_hub/side_hub_window.hpp"
#include "hud/upgrades/upgrade_button.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

namespace ui {
class ScrollView;
} // namespace ui

struct FoldoutButtonData {
    UpgradeGroupType GroupType = UpgradeGroupType::CherryMachine;
    bool IsExpanded = false;
    // The group's name, which is its title key.
    std::string Title;
    // Every upgrade of the group is locked: the header is hidden.
    bool IsLocked = false;
};

struct UpgradeGroupData {
    FoldoutButtonData FoldoutData;
    std::vector<UpgradeButtonData> UpgradeButtonsData;
};

struct UpgradesWindowData {
    std::vector<UpgradeGroupData> UpgradeGroupsData;
};

// A group's header, "upgrade.group.<GroupName>": its colour, its icon, its title and a chevron.
class FoldoutButtonView : public BaseView<FoldoutButtonData> {
public:
    explicit FoldoutButtonView(SceneObject& object);

    void UpdateDisplay(const FoldoutButtonData& data) override;
    bool IsExpanded() const { return _isExpanded; }
    ui::Button* HeaderButton() const { return _button.Get(); }

    Event<> OnButtonClicked;
    // The editor events of a header: they turn the chevron.
    Event<> OnFolded;
    Event<> OnUnfolded;

private:
    void Build(UpgradeGroupType groupType);

    std::optional<UpgradeGroupType> _builtFor;
    bool _isExpanded = true;
    Handle<ui::Button> _button;
    Handle<ui::Image> _backdrop;
    Handle<ui::Image> _icon;
    Handle<ui::Image> _chevron;
    Handle<ui::Label> _name;
    Tween _turn;
};

class FoldoutButtonPresenter : public Presenter<FoldoutButtonData, FoldoutButtonView> {
public:
    FoldoutButtonPresenter(std::shared_ptr<Model<FoldoutButtonData>> model, FoldoutButtonView& view);

    Event<const FoldoutButtonData&> OnFoldoutStateChanged;
};

// Add it to a box that it fills. Headers and buttons are pooled in one list and put in order on every change.
class UpgradesWindowView : public BaseView<UpgradesWindowData> {
public:
    explicit UpgradesWindowView(SceneObject& object);

    void UpdateDisplay(const UpgradesWindowData& data) override;
    void ResetScroll();

    const std::vector<Handle<UpgradeButtonView>>& UpgradeButtonViews() const { return _upgradeButtonViews; }
    const std::vector<Handle<FoldoutButtonView>>& FoldoutButtonViews() const { return _foldoutButtonViews; }
    ui::ScrollView& Scroll() const { return *_scroll; }

private:
    void OnInit() override;

    std::vector<Handle<UpgradeButtonView>> _upgradeButtonViews;
    std::vector<Handle<FoldoutButtonView>> _foldoutButtonViews;
    Handle<ui::ScrollView> _scroll;
};

class UpgradesWindowPresenter : public Presenter<UpgradesWindowData, UpgradesWindowView>, public SideHubWindow {
public:
    explicit UpgradesWindowPresenter(UpgradesWindowView& view);
    // With a view of its own that fills the frame.
    explicit UpgradesWindowPresenter(SceneObject& frame);
    UpgradesWindowPresenter(std::shared_ptr<Model<UpgradesWindowData>> model, UpgradesWindowView& view);

    // Started and not awaited: it waits for the upgrades manager when that has not finished starting.
    void RefreshItems();
    void UpdateAffordability(CoinType coinType, Money balance);
    void OnFoldoutStateChanged(const FoldoutButtonData& data);
    void OnTutorialPanelOpened();

    void SetActivation(bool isActive) override;
    void Reset() override;
    bool HasOffer() const override;

    const std::vector<std::unique_ptr<UpgradeButtonPresenter>>& UpgradeButtonPresenters() const {
        return _upgradeButtonPresenters;
    }
    const std::vector<std::unique_ptr<FoldoutButtonPresenter>>& FoldoutButtonPresenters() const {
        return _foldoutButtonPresenters;
    }

private:
    Task<> RefreshItemsWhenReady();
    void Rebuild();
    void OnDataChanged();

    std::vector<std::unique_ptr<UpgradeButtonPresenter>> _upgradeButtonPresenters;
    std::vector<std::unique_ptr<FoldoutButtonPresenter>> _foldoutButtonPresenters;
    std::map<UpgradeGroupType, bool> _groupExpansionStates;
};

} // namespace velmora
