// The skill tree the player sees during a reboot and, read only, as a preview: round node badges joined by their
// links on a board that pans and zooms, a side panel for the chosen node, the RAM balance and the way out.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/mvp.hpp"
#include "economy/currency/purchase.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/controls.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace ui {
class PanZoomView;
} // namespace ui

class DescriptionHubPresenter;
class DescriptionHubView;

enum class RebootNodeStatus { Unknown = -1, Locked = 0, Unlocked = 1 };

// Buying a node with RAM: one whose prerequisites are not bought yet is locked to the player, one bought already is
// owned.
Purchase NodePurchase(int price, bool isOpen, bool isBought);

// One badge of the tree, "reboot.node.<id>". Unknown hides what it is; Locked shows its RAM price; Unlocked is bought.
class RebootNode : public ui::Control {
public:
    // The id is the prefix and the node's id: "reboot.node.7".
    RebootNode(SceneObject& object, int nodeId, std::string icon, std::string_view idPrefix = "reboot.node");

    int NodeId() const { return _nodeId; }
    RebootNodeStatus NodeStatus() const { return _status; }
    bool IsAffordable() const { return _affordable; }
    bool IsSelected() const { return _selected; }
    float FillAmount() const { return _fill; }

    void SetStatus(RebootNodeStatus status);
    void SetAffordable(bool isAffordable);
    void SetPrice(int price);
    // How much of a press-and-hold has run, 0 to 1, as a ring round the badge.
    void SetFillAmount(float amount);
    void SetSelected(bool isSelected);

    std::string PressText() const override;
    void PointerEnter() override;
    void PointerLeave() override;
    void PointerDown(Vec2 local) override;
    void PointerUp(bool inside) override;

    Event<RebootNode&> OnHovered;
    Event<RebootNode&> OnLeaved;
    Event<RebootNode&> OnClickDown;
    Event<RebootNode&> OnClickUp;
    // A press released on the badge, or the focus submitted: the node is chosen.
    Event<RebootNode&> OnChosen;

protected:
    void Clicked() override { OnChosen(*this); }

private:
    void Redraw();

    int _nodeId;
    RebootNodeStatus _status = RebootNodeStatus::Unknown;
    bool _affordable = false;
    bool _selected = false;
    float _fill = 0.f;
    Handle<ui::Image> _halo;
    Handle<ui::Image> _ring;
    Handle<ui::Image> _icon;
    Handle<ui::Image> _progress;
    Handle<ui::Image> _tick;
    Handle<ui::Image> _pricePlate;
    Handle<ui::Label> _priceText;
    Tween _hover;
    Tween _pulse;
};

// The links of the tree, drawn under the badges, lit by how far the player has come along them; a link that another
// badge stands in the way of goes round it, so that each joins only its own two.
class SkillLinks : public ui::Element {
public:
    struct Link {
        Handle<RebootNode> From;
        Handle<RebootNode> To;
        // From the first badge's centre to the second's, in the board's pixels, round the badges in between.
        std::vector<Vec2> Points;
    };
    // The dark outline of a link, and the lit wire inside it.
    static constexpr float kInkWidth = 22.f;
    static constexpr float kWireWidth = 10.f;

    using Element::Element;

    void Draw(Renderer& renderer) const override;

    std::vector<Link> Links;
};

// The tree laid out on a board that pans and zooms: a badge for every node where the data puts it, over the links.
struct SkillBoard {
    Handle<ui::PanZoomView> View;
    Handle<SkillLinks> Links;
    std::vector<Handle<RebootNode>> Nodes;

    RebootNode* Find(int nodeId) const;
    // Opens on the root, at a size that shows its neighbourhood.
    void Frame() const;
};
// Fills the box of `area`; without links the caller draws its own.
SkillBoard BuildSkillBoard(SceneObject& area, std::string_view idPrefix, bool withLinks = true);

struct NodeIconData {
    bool IsActive = false;
    std::string Icon;
};

// The chosen node's icon at the head of the side panel; a node without an icon shows the fallback.
class NodeIconView : public BaseView<NodeIconData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const NodeIconData& data) override;
    const std::string& ShownIcon() const { return _shown; }

    std::string FallbackIcon = "prestige/node_unknown";

protected:
    void OnInit() override;

private:
    Handle<ui::Image> _icon;
    std::string _shown;
};

class NodeIconPresenter : public Presenter<NodeIconData, NodeIconView> {
public:
    using Presenter::Presenter;
};

class RebootPanelController : public Component, public IInitializable {
public:
    explicit RebootPanelController(SceneObject& object);
    ~RebootPanelController() override;

    // Builds the board from the manager's tree and leaves the panel closed.
    void Initialize() override;
    void Update() override;

    void ActivatePanel(bool isPreviewing);
    void DeactivatePanel();
    bool IsPanelOpen() const { return _isPanelOpen; }
    bool IsPreviewing() const { return _isPreviewing; }

    void RefreshNodes();
    void RefreshRamField();
    // Shows the node's icon, texts and, when it can be bought here, the unlock button.
    void OnNodeClickDown(RebootNode& node);
    void OnNodeClickUp(RebootNode& node);
    // The unlock button: buys the chosen node with RAM, or refuses.
    void TryToUnlockCurrent();
    void OnContinueClick();
    void OnClosePreviewClick();
    void CloseSidePanel();

    const std::vector<Handle<RebootNode>>& Nodes() const { return _rebootNodes; }
    RebootNode* FindNode(int nodeId) const;
    RebootNode* CurrentNode() const { return _currentNode.Get(); }
    DescriptionHubPresenter& Descriptions() const { return *_descriptionHubPresenter; }
    const NodeIconPresenter& NodeIcon() const { return *_nodeIconPresenter; }
    bool IsSidePanelShown() const;
    bool IsUnlockButtonShown() const;
    const std::string& RamText() const;
    ui::PanZoomView& Board() const { return *_board.View; }

    Event<> OnContinued;
    Event<> OnPreviewClosed;
    Event<bool> OnActivationChange;
    // What each moment of the panel plays, after its own motion and sound.
    Event<> OnSkillUnlocked;
    Event<> OnPurchaseInitiated;
    Event<> OnNotEnoughCurrency;
    // The enter transition is still on screen, or has just finished.
    Event<> DuringTransition;
    Event<> OnTransitionComplete;

private:
    void Build();
    void SetPanel(bool isPreviewing);
    void FocusFirstNode();
    void ClearDescription();
    void ShowSidePanel(bool isShown);
    void FlashRamUpgrade();
    void CoverScreenWithBoard();

    bool _isPanelOpen = false;
    bool _isPreviewing = false;
    bool _previousHoverState = true;
    bool _built = false;
    Handle<ui::Canvas> _canvas;
    Handle<ui::Box> _boardArt;
    SkillBoard _board;
    Handle<ui::Label> _title;
    Handle<ui::Label> _ramAmountText;
    Handle<ui::Button> _continueButton;
    Handle<ui::Button> _closePreviewButton;
    Handle<ui::Button> _unlockButton;
    Handle<ui::Button> _closeDescriptionPanelButton;
    Handle<SceneObject> _sidePanelParent;
    Handle<NodeIconView> _nodeIconView;
    Handle<DescriptionHubView> _descriptionHubView;
    std::unique_ptr<DescriptionHubPresenter> _descriptionHubPresenter;
    std::unique_ptr<NodeIconPresenter> _nodeIconPresenter;
    std::vector<Handle<RebootNode>> _rebootNodes;
    Handle<RebootNode> _currentNode;
    Tween _sideSlide;
    Tween _fade;
};

// The screen powering down and back up, in front of everything: once over the floor before the tree, and once over
// the tree before the floor comes back. It ends, tells the manager, then lifts and destroys itself.
class RebootTransitionPanel : public Component {
public:
    explicit RebootTransitionPanel(SceneObject& object);

    // A new top-level object with its own canvas.
    static RebootTransitionPanel& Create(std::string name);

    // Not awaited by the caller.
    void StartTransition();
    bool HasEnded() const { return _ended; }

    float TransitionDuration = 2.f;
    float OutroDelay = 0.5f;

    Event<> OnTransitionStart;
    // Once the screen is dark and the change behind it may happen.
    Event<> OnTransitionEnd;

    void Update() override;

private:
    Task<> Run();

    Handle<ui::Box> _top;
    Handle<ui::Box> _bottom;
    Handle<ui::Box> _line;
    Handle<ui::Box> _glow;
    Handle<ui::Label> _caption;
    double _startedAt = 0.;
    double _endedAt = -1.;
    bool _ended = false;
};

} // namespace velmora
