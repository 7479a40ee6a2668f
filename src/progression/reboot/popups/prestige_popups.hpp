// The skill tree as two popups of the popup stack: one where a node is bought by holding it and Continue reboots, and
// a read-only preview. No screen opens them yet; they stand ready beside the reboot panel.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/popups/popup_base_behaviour.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/box.hpp"
#include "progression/reboot/panel/reboot_panel.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace ui {
class Button;
class Label;
} // namespace ui

class DescriptionHubPresenter;
class DescriptionHubView;

enum class SkillNodeStatus { Unknown = -1, Locked = 0, Unlocked = 1 };

struct SkillNodeData {
    int ID = 0;
    SkillNodeStatus Status = SkillNodeStatus::Unknown;
    std::string Icon;
    // The hold's progress, 0 to 1.
    float FillAmount = 0.f;
};

// A node of a popup's tree, drawn by its badge. The badge's presses reach the presenter through the view's events.
class SkillNodeView : public BaseView<SkillNodeData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const SkillNodeData& data) override;
    int NodeID() const;
    RebootNode& Badge() const;

    Event<> OnLocked;
    Event<> OnUnlocked;
    Event<> OnUnknown;
    Event<> OnPurchaseHoldStarted;
    Event<> OnPurchaseHoldCancelled;
    Event<> OnPurchaseCompleted;
    Event<> OnNotEnoughCurrencyInteraction;
};

class SkillNodePresenter : public Presenter<SkillNodeData, SkillNodeView> {
public:
    SkillNodePresenter(SkillNodeData data, SkillNodeView& view);

    void OnPointerDown() { OnSkillNodeHoldStarted(*this); }
    void OnPointerUp() { OnSkillNodeHoldEnded(*this); }
    void OnClicked() { OnSkillNodeClicked(*this); }
    void OnHovered() { OnSkillNodeHovered(Data()); }
    void OnHoverEnded() { OnSkillNodeHoverEnded(Data()); }

    void SetFillAmount(float amount);
    void TriggerPurchaseHoldStartFeedback() { View().OnPurchaseHoldStarted(); }
    void TriggerPurchaseCancelledFeedback() { View().OnPurchaseHoldCancelled(); }
    void TriggerPurchaseFeedback() { View().OnPurchaseCompleted(); }
    void TriggerNotEnoughFundFeedback() { View().OnNotEnoughCurrencyInteraction(); }

    Event<const SkillNodeData&> OnSkillNodeHovered;
    Event<const SkillNodeData&> OnSkillNodeHoverEnded;
    Event<SkillNodePresenter&> OnSkillNodeClicked;
    Event<SkillNodePresenter&> OnSkillNodeHoldStarted;
    Event<SkillNodePresenter&> OnSkillNodeHoldEnded;
};

// Lays a chain of segments from one box to the next: as many segments as the gaps between the boxes, each centred
// between its two ends, turned along them, as long as the gap and `Thickness` thick.
class SkillMultiPointLineHandler : public ui::Element {
public:
    using SegmentTemplate = std::function<SceneObject&(SceneObject& parent)>;

    explicit SkillMultiPointLineHandler(SceneObject& object);

    void Refresh();
    void OnEnable() override;

    std::vector<Handle<ui::Box>> Nodes;
    SegmentTemplate Template;
    float Thickness = 6.f;
    const std::vector<Handle<ui::Box>>& ActiveSegments() const { return _activeSegments; }

private:
    std::vector<Handle<ui::Box>> _activeSegments;
};

// Lays one segment, a box of the line's own, between two boxes.
class SkillConnectionLineHandler : public ui::Element {
public:
    SkillConnectionLineHandler(SceneObject& object, ui::Box& line);

    // What the editor does when a node moves; the running game leaves the line where it was put.
    void LayOut();

    Handle<ui::Box> NodeA;
    Handle<ui::Box> NodeB;
    float Thickness = 6.f;

private:
    Handle<ui::Box> _lineRect;
    Handle<ui::Box> _parentRect;
};

// Lays `segment` between `a` and `b` in the space of `container`; false, leaving it, when the two are at one point.
bool LayOutSegment(ui::Box& segment, const ui::Box& a, const ui::Box& b, const ui::Box& container, float thickness);

// What both popups share: the tree, its description stack, the nodes' statuses.
class SkillTreePopupBase : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;
    ~SkillTreePopupBase() override;

    const std::vector<std::unique_ptr<SkillNodePresenter>>& Nodes() const { return _skillNodePresenters; }
    SkillNodePresenter* FindNode(int id) const;
    DescriptionHubPresenter& Descriptions() const { return *_descriptionHubPresenter; }
    void RefreshStatuses();

protected:
    // The frame: a title bar and a board of the tree beside a column of descriptions.
    void BuildTree(std::string_view titleKey, std::string_view idPrefix);
    ui::Layout& TitleBar() const { return *_titleBar; }
    SkillBoard& Board() { return _board; }

    std::unique_ptr<DescriptionHubPresenter> _descriptionHubPresenter;
    std::vector<std::unique_ptr<SkillNodePresenter>> _skillNodePresenters;

private:
    Handle<ui::Layout> _titleBar;
    Handle<DescriptionHubView> _descriptionHubView;
    SkillBoard _board;
    std::vector<Handle<SkillMultiPointLineHandler>> _lines;
};

// Buy a node by holding it for a second; Continue carries the reboot out.
class PrestigePopup : public SkillTreePopupBase {
public:
    using SkillTreePopupBase::SkillTreePopupBase;

    float RequiredHoldTimeForPurchase = 1.f;
    Event<> OnPurchaseCompleted;
    bool IsHolding() const { return _holdTween.IsActive(); }
    const std::string& RamText() const;

    void OnSkillNodeHoldStarted(SkillNodePresenter& node);
    void OnSkillNodeHoldEnded(SkillNodePresenter& node);
    void OnContinue();

protected:
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;

private:
    void OnHoldCompleted(SkillNodePresenter& node);
    void OnHovered(const SkillNodeData& data);
    void OnHoverEnded(const SkillNodeData& data);
    void RefreshRam();

    Handle<ui::Button> _continueButton;
    Handle<ui::Label> _vipTokenAmountText;
    Tween _holdTween;
};

// The tree to look at: statuses and prices, nothing to buy.
class SkillTreePreviewPopup : public SkillTreePopupBase {
public:
    using SkillTreePopupBase::SkillTreePopupBase;

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    void OnHovered(const SkillNodeData& data);
    void OnHoverEnded(const SkillNodeData& data);

    Handle<ui::Button> _closeButton;
};

} // namespace velmora
