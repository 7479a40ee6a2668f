/*
 * Builds two screens over one skill tree board, one that sells nodes for RAM and one that just
 * shows them. A shared base lays out the board, the links, the title bar and the description
 * panel, and gives each badge a view and a presenter; each popup then subscribes to the
 * presenters' events. Opening a popup recomputes the statuses from the reboot and currency
 * managers and pushes them through the models to the badges. A purchase runs from hold start
 * through a tween to completion, which pays, unlocks and refreshes in that order. BuildTree must
 * come first in OnInit, since the rest uses what it creates.
 */
#include "progression/reboot/popups/prestige_popups.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/pan_zoom_view.hpp"
#include "hud/descriptions/description_hub.hpp" // the popups use the HUD's descriptions
#include "progression/reboot/reboot_manager.hpp"

#include <cmath>
#include <fmt/format.h>

namespace velmora {
namespace {

// The title bar's height is also the top inset of the board and, with a margin, of the description
// panel, so the three stay in step when it changes.
constexpr float kTitleBarHeight = 132.f;
constexpr float kDescriptionWidth = 560.f;

// The id is part of the key, so a hover that ends takes away its own entry and not that of another
// node: id 7 gives "7_PriceInfo" here and "7_Info" from InfoKey.
std::string PriceKey(int id) {
    return fmt::format("{}_PriceInfo", id);
}

std::string InfoKey(int id) {
    return fmt::format("{}_Info", id);
}

DescriptionFieldData PriceEntry(int id, int price) {
    return {PriceKey(id), LocalizedEntryData{"Prestige.Node.Price", {{"price", std::to_string(price)}}}, {}};
}

std::string RamLabel() {
    return fmt::format("{} <color=#5ee38f>{}</color>", CurrencyTag(CoinType::RAM),
                       CurrencyManager::Instance().GetCurrencyAmount(CoinType::RAM));
}

// A hold starts only on a node open and not bought, and the price is looked at last; that passes over the others in
// silence. Once the hold has run its course only the RAM may have gone meanwhile.
constexpr PurchaseRefusal kHoldRefusalOrder[] = {PurchaseRefusal::Locked, PurchaseRefusal::Maxed,
                                                 PurchaseRefusal::NotAffordable};
constexpr PurchaseRefusal kCompletionRefusalOrder[] = {PurchaseRefusal::NotAffordable};

// Mind the status names: Unknown means not yet open for purchase, Locked means open but not
// bought, and Unlocked means bought. A node is therefore passed on as open for Locked and
// Unlocked, and as bought for Unlocked alone.
Purchase PurchaseOf(const SkillNodeData& node, const PrestigeSkillNodeData& asset) {
    Purchase purchase =
        NodePurchase(asset.BaseCost, node.Status != SkillNodeStatus::Unknown, node.Status == SkillNodeStatus::Unlocked);
    purchase.Source = "RebootNode";
    purchase.Detail = fmt::format("Node_{}", node.ID);
    return purchase;
}

// Converts by number, not by name, so both enums must keep the same values for the same meanings.
// A status added to or moved in one of them has to be matched in the other.
RebootNodeStatus AsBadgeStatus(SkillNodeStatus status) {
    return static_cast<RebootNodeStatus>(static_cast<int>(status));
}

} // namespace

// ---- A node ----

int SkillNodeView::NodeID() const {
    return Badge().NodeId();
}

// The view sits on the same scene object as the badge, where BuildTree adds it. The result is
// dereferenced unchecked, so a SkillNodeView must not be put on an object without a RebootNode.
RebootNode& SkillNodeView::Badge() const {
    return *Object().Get<RebootNode>();
}

// The badge gets its status and fill before the hook for the status runs. The hooks run at each
// update, not just when the status changes, so they must bear being called repeatedly with the
// same status.
void SkillNodeView::UpdateDisplay(const SkillNodeData& data) {
    RebootNode& badge = Badge();
    badge.SetStatus(AsBadgeStatus(data.Status));
    badge.SetFillAmount(data.FillAmount);
    switch (data.Status) {
    case SkillNodeStatus::Unknown:
        OnUnknown();
        break;
    case SkillNodeStatus::Locked:
        OnLocked();
        break;
    case SkillNodeStatus::Unlocked:
        OnUnlocked();
        break;
    }
}

// Ties the presenter to one badge, so the handlers can ignore the badge the event hands them and
// work from the presenter's own data.
SkillNodePresenter::SkillNodePresenter(SkillNodeData data, SkillNodeView& view) : Presenter(std::move(data), view) {
    RebootNode& badge = view.Badge();
    Listen(badge.OnClickDown, [this](RebootNode&) { OnPointerDown(); });
    Listen(badge.OnClickUp, [this](RebootNode&) { OnPointerUp(); });
    Listen(badge.OnChosen, [this](RebootNode&) { OnClicked(); });
    Listen(badge.OnHovered, [this](RebootNode&) { OnHovered(); });
    Listen(badge.OnLeaved, [this](RebootNode&) { OnHoverEnded(); });
}

// Writing to the data tells nobody by itself; UpdateData is what announces the change, so the two
// belong together.
void SkillNodePresenter::SetFillAmount(float amount) {
    Data().FillAmount = amount;
    GetModel().UpdateData();
}

// ---- Lines ----

bool LayOutSegment(ui::Box& segment, const ui::Box& a, const ui::Box& b, const ui::Box& container, float thickness) {
    // The boxes may have different parents, so their centres go up to canvas space and from there
    // down into the container's space, the one in which the segment is placed.
    const Transform toContainer = container.ToCanvas().Inverse();
    const Vec2 from = toContainer.Apply(a.ToCanvas().Apply(a.LocalRect().Center()));
    const Vec2 to = toContainer.Apply(b.ToCanvas().Apply(b.LocalRect().Center()));
    const Vec2 along = to - from;
    const float length = along.Length();
    // Two centres on the same spot give no direction to turn to. The segment then keeps its former
    // place and size, and the caller learns of it by the false.
    if (length <= 0.0001f)
        return false;
    // The segment is centred on the midpoint, as long as the gap, and then turned about its
    // centre. From (100, 100) to (400, 500) the way is (300, 400): length 500, position (250,
    // 300), rotation about -53.1 degrees.
    segment.SetAnchor(ui::kTopLeft).SetPivot(ui::kCenter).SetPosition((from + to) / 2.f).SetSize({length, thickness});
    // The box turns counter-clockwise as the eye sees it, and y points down.
    segment.Object().SetLocalRotation(-std::atan2(along.y, along.x) * 180.f / 3.14159265f);
    return true;
}

SkillMultiPointLineHandler::SkillMultiPointLineHandler(SceneObject& object) : Element(object) {}

void SkillMultiPointLineHandler::OnEnable() {
    Element::OnEnable();
    Refresh();
}

// Keeps one segment for each pair of neighbouring nodes and reuses those it has, so calling it
// again does not pile up objects. With fewer than two nodes or no template it removes all
// segments, which also makes a call before the line is set up harmless.
void SkillMultiPointLineHandler::Refresh() {
    if (Nodes.size() < 2 || !Template) {
        for (const Handle<ui::Box>& segment : _activeSegments)
            if (segment)
                segment->Object().Destroy();
        _activeSegments.clear();
        return;
    }
    // Three nodes need two segments. The subtraction is unsigned and relies on the check above:
    // with no nodes it would wrap round to a huge count.
    const std::size_t wanted = Nodes.size() - 1;
    while (_activeSegments.size() > wanted) {
        // The handle may already be empty if the segment was destroyed elsewhere; its entry is
        // dropped all the same, or the loop would not end.
        if (const Handle<ui::Box>& last = _activeSegments.back())
            last->Object().Destroy();
        _activeSegments.pop_back();
    }
    while (_activeSegments.size() < wanted) {
        SceneObject& segment = Template(Object());
        segment.SetName(fmt::format("Segment_{}", _activeSegments.size()));
        _activeSegments.emplace_back(ui::Box::Of(segment));
    }
    // The layout has to be settled before the segments are placed, because LayOutSegment reads the
    // badges' current transforms.
    Ui::Current().RefreshLayout();
    for (std::size_t index = 0; index < wanted; ++index)
        if (_activeSegments[index] && Nodes[index] && Nodes[index + 1])
            LayOutSegment(*_activeSegments[index], *Nodes[index], *Nodes[index + 1], GetBox(), Thickness);
}

SkillConnectionLineHandler::SkillConnectionLineHandler(SceneObject& object, ui::Box& line)
    : Element(object), _lineRect(line), _parentRect(line.ParentBox()) {}

// Places one ready-made line instead of creating segments. It measures in the space of the line's
// parent, since that is what the line's position is relative to, and does nothing while an end or
// a box is missing.
void SkillConnectionLineHandler::LayOut() {
    if (_lineRect && _parentRect && NodeA && NodeB)
        LayOutSegment(*_lineRect, *NodeA, *NodeB, *_parentRect, Thickness);
}

// ---- What both popups share ----

SkillTreePopupBase::~SkillTreePopupBase() = default;

// Returns null for an id without a badge on the board. The pointer belongs to the popup and must
// not be kept beyond it.
SkillNodePresenter* SkillTreePopupBase::FindNode(int id) const {
    for (const auto& node : _skillNodePresenters)
        if (node->Data().ID == id)
            return node.get();
    return nullptr;
}

// Order matters here: the board must exist before the links can look up their badges, and the
// presenters made at the end are what both OnInit methods subscribe to afterwards.
void SkillTreePopupBase::BuildTree(std::string_view titleKey, std::string_view idPrefix) {
    ui::Canvas& canvas = Canvas();
    const ui::Theme& theme = ui::Theme::Current();
    ui::ColorFill& ground = ui::AddFill(canvas, theme.GetColor("midnight"), theme.GetColor("plum"));
    ground.BlocksPointer = true;
    ground.GetBox().Stretch();
    ui::Image& art = ui::AddImage(canvas, Sprite("prestige/board"), {}, "BoardArt");
    art.BlocksPointer = false;
    art.GetBox().Stretch();

    ui::Box& area = ui::AddBox(canvas, "Board");
    area.Stretch({0.f, kTitleBarHeight, kDescriptionWidth, 0.f});
    _board = BuildSkillBoard(area.Object(), idPrefix, false);
    // Each link is a line of two points, laid out when it shows.
    const RebootManager& reboot = RebootManager::Instance();
    SceneObject& content = _board.View->Content();
    for (const PrestigeSkillNodeData& node : reboot.GetAllPrestigeSkills())
        for (const int prerequisite : node.PrerequisiteSkillIds) {
            const RebootNode* from = _board.Find(prerequisite);
            const RebootNode* to = _board.Find(node.SkillID);
            // A link needs a badge at both ends; a prerequisite or skill that the board does not
            // show gets no line.
            if (!from || !to)
                continue;
            SceneObject& object = content.AddChild(fmt::format("Link{}_{}", prerequisite, node.SkillID));
            object.Add<ui::Box>().Stretch();
            // Moves the link to the front of the content's children, ahead of the badges the board
            // has already made.
            object.SetSiblingIndex(0);
            SkillMultiPointLineHandler& line = object.Add<SkillMultiPointLineHandler>();
            line.Nodes = {from->GetBox(), to->GetBox()};
            line.Thickness = 12.f;
            // Called by Refresh for each segment it lacks, so the colour comes from the theme
            // current at that moment. With two nodes that is a single fill per link.
            line.Template = [](SceneObject& parent) -> SceneObject& {
                ui::ColorFill& fill = ui::AddFill(parent, ui::Theme::Current().GetColor("plum.light"));
                return fill.Object();
            };
            _lines.emplace_back(line);
        }

    ui::Image& bar = ui::AddPanel(canvas, "panel", "TitleBar");
    bar.GetBox().SetAnchors(ui::kTopLeft, ui::kTopRight).SetPivot(ui::kTop).SetSize({0.f, kTitleBarHeight});
    ui::Layout& row = ui::AddRow(bar, 24.f, ui::Insets::Symmetric(36.f, 16.f));
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    _titleBar = row;
    ui::Label& title = ui::AddLabel(row, std::string(titleKey), "title");
    title.SetColor(theme.GetColor("gold"));
    title.GetBox().SetGrow(1.f).FitContent(false, true);

    ui::Image& side = ui::AddPanel(canvas, "panel", "Descriptions");
    // Anchored to the full height of the right edge, so the height given is what to take off. The
    // panel starts at 152, 20 below the title bar, and taking off 172 leaves 20 free at the bottom
    // too.
    side.GetBox()
        .SetAnchors({1.f, 0.f}, {1.f, 1.f})
        .SetPivot({1.f, 0.f})
        .SetSize({kDescriptionWidth - 20.f, -(kTitleBarHeight + 40.f)})
        .SetPosition({-20.f, kTitleBarHeight + 20.f});
    ui::Box& texts = ui::AddBox(side, "Texts");
    texts.Stretch(ui::Insets::All(32.f));
    _descriptionHubView = texts.Object().Add<DescriptionHubView>();
    _descriptionHubPresenter = std::make_unique<DescriptionHubPresenter>(*_descriptionHubView);
    // As on the reboot screen, the frame shows only while it has a node's text to tell, not empty before the first.
    Handle<SceneObject> frame = side.Object();
    frame->SetActive(false);
    Listen(_descriptionHubPresenter->GetModel().OnDataChanged, [frame](const DescriptionHubData& data) {
        if (frame)
            frame->SetActive(!data.Descriptions.empty());
    });

    // Presenters start as Unknown whatever the real state; RefreshStatuses sets it when the popup
    // opens. A badge without skill data still gets a presenter, with an empty icon name.
    for (const Handle<RebootNode>& badge : _board.Nodes) {
        const PrestigeSkillNodeData* data = reboot.GetSkillData(badge->NodeId());
        SkillNodeView& view = badge->Object().Add<SkillNodeView>();
        _skillNodePresenters.push_back(std::make_unique<SkillNodePresenter>(
            SkillNodeData{badge->NodeId(), SkillNodeStatus::Unknown, data ? std::string(data->SkillIcon) : ""}, view));
    }
}

// Must run after anything that changes the RAM or the unlocked skills, as statuses and
// affordability are copies taken here and do not follow the managers by themselves.
void SkillTreePopupBase::RefreshStatuses() {
    const RebootManager& reboot = RebootManager::Instance();
    const Money ram = CurrencyManager::Instance().GetCurrencyAmount(CoinType::RAM);
    for (const auto& node : _skillNodePresenters) {
        SkillNodeData& data = node->Data();
        const PrestigeSkillNodeData* asset = reboot.GetSkillData(data.ID);
        // Unknown stands unless the skill has data and its prerequisites are unlocked. The
        // prerequisites are asked first, so a skill lacking them shows as Unknown even if it
        // counts as unlocked itself.
        data.Status = SkillNodeStatus::Unknown;
        if (asset && reboot.HasPrerequisitesUnlocked(data.ID))
            data.Status = reboot.IsSkillUnlocked(data.ID) ? SkillNodeStatus::Unlocked : SkillNodeStatus::Locked;
        // An exact match is enough: with 50 RAM a node costing 50 is affordable and one costing 51
        // is not.
        node->View().Badge().SetAffordable(asset && ram >= asset->BaseCost);
        node->GetModel().UpdateData();
    }
    _board.Frame();
    // Lines come last, once the board is framed, because they are measured from where the badges
    // then sit.
    for (const Handle<SkillMultiPointLineHandler>& line : _lines)
        if (line)
            line->Refresh();
}

// ---- The prestige popup ----

void PrestigePopup::OnInit() {
    BuildTree("Prestige.Panel.Title", "prestige.node");
    ui::Image& ramPlate = ui::AddPanel(TitleBar(), "panel.inset", "Ram");
    ramPlate.GetBox().SetSize({260.f, 84.f});
    ui::Label& ram = ui::AddText(ramPlate, {}, "number");
    ram.GetBox().Stretch();
    // Despite its name, this label shows the RAM amount. RamText and RefreshRam use it unchecked,
    // so they may be called only after OnInit.
    _vipTokenAmountText = ram;
    ui::Button& next = ui::AddButton(TitleBar(), "prestige.continue", "Prestige.Panel.Continue", "button.primary");
    next.GetBox().SetSize({340.f, 96.f}).FitContent(false, false);
    _continueButton = next;
    Listen(next.OnClick, [this] { OnContinue(); });
    for (const auto& node : _skillNodePresenters) {
        Listen(node->OnSkillNodeHovered, [this](const SkillNodeData& data) { OnHovered(data); });
        Listen(node->OnSkillNodeHoverEnded, [this](const SkillNodeData& data) { OnHoverEnded(data); });
        // A click by itself buys nothing; purchases go through the hold events below.
        Listen(node->OnSkillNodeClicked, [](SkillNodePresenter&) {});
        Listen(node->OnSkillNodeHoldStarted, [this](SkillNodePresenter& held) { OnSkillNodeHoldStarted(held); });
        Listen(node->OnSkillNodeHoldEnded, [this](SkillNodePresenter& held) { OnSkillNodeHoldEnded(held); });
    }
}

void PrestigePopup::OnOpen() {
    RefreshStatuses();
    RefreshRam();
}

void PrestigePopup::OnClose() {
    StateManager::Instance().ChangeState<GameMainState>();
}

const std::string& PrestigePopup::RamText() const {
    return _vipTokenAmountText->Text();
}

void PrestigePopup::RefreshRam() {
    _vipTokenAmountText->SetText(RamLabel());
}

// Only a node that is open and not bought has a price to show.
void PrestigePopup::OnHovered(const SkillNodeData& data) {
    const PrestigeSkillNodeData* asset = RebootManager::Instance().GetSkillData(data.ID);
    if (asset && data.Status == SkillNodeStatus::Locked)
        Descriptions().InsertDescriptionAt(PriceEntry(data.ID, asset->BaseCost));
}

// The price goes whatever the status is now: a node bought while hovered was Locked when its price
// was inserted and is Unlocked here, so a check for Locked would leave the price standing.
void PrestigePopup::OnHoverEnded(const SkillNodeData& data) {
    Descriptions().RemoveDescriptionByKey(PriceKey(data.ID));
    if (data.Status != SkillNodeStatus::Unknown)
        Descriptions().RemoveDescriptionByKey(InfoKey(data.ID));
}

void PrestigePopup::OnSkillNodeHoldStarted(SkillNodePresenter& node) {
    const PrestigeSkillNodeData* asset = RebootManager::Instance().GetSkillData(node.Data().ID);
    if (!asset)
        return;
    // The order of the reasons decides the feedback. A bought node that costs 80 while 50 RAM are
    // left is refused as Maxed and stays silent; an open one at that price is refused as
    // NotAffordable and says so.
    if (const auto refusal = PurchaseOf(node.Data(), *asset).Refusal(kHoldRefusalOrder)) {
        if (refusal == PurchaseRefusal::NotAffordable) {
            PlayRefusalFeedback({.Haptic = false});
            node.TriggerNotEnoughFundFeedback();
        }
        return;
    }
    node.TriggerPurchaseHoldStartFeedback();
    PlaySound("reboot.hold");
    // One tween serves the whole popup, so an earlier hold is dropped before the next begins. The
    // callbacks keep a reference to the presenter, which must therefore outlive the tween.
    _holdTween.Kill();
    _holdTween = tween::Progress(*this, RequiredHoldTimeForPurchase, [&node](float t) {
                     node.SetFillAmount(t);
                 }).OnComplete([this, &node] { OnHoldCompleted(node); });
}

// The fill is emptied before any check, so a purchase refused at the last moment does not leave
// the badge filled.
void PrestigePopup::OnHoldCompleted(SkillNodePresenter& node) {
    node.SetFillAmount(0.f);
    const int id = node.Data().ID;
    const PrestigeSkillNodeData* asset = RebootManager::Instance().GetSkillData(id);
    if (!asset)
        return;
    const Purchase purchase = PurchaseOf(node.Data(), *asset);
    if (purchase.Refusal(kCompletionRefusalOrder))
        return;
    OnPurchaseCompleted();
    // Payment and unlocking come before the refresh, which reads both. With 100 RAM and a price of
    // 60, the refresh sees 40, so another node costing 50 turns unaffordable, while nodes that
    // waited for this one may open.
    purchase.Pay();
    RebootManager::Instance().UnlockPrestigeSkill(id);
    RefreshStatuses();
    RefreshRam();
    node.TriggerPurchaseFeedback();
    PlaySound("reboot.node");
}

void PrestigePopup::OnSkillNodeHoldEnded(SkillNodePresenter& node) {
    // A tween still active means the hold was cut short, so a press that was refused and started
    // none gives no cancel feedback. This has to be asked before Kill, which ends the tween.
    if (_holdTween.IsActive()) {
        node.TriggerPurchaseCancelledFeedback();
        PlaySound("reboot.cancel");
    }
    _holdTween.Kill();
    node.SetFillAmount(0.f);
}

// The prestige is triggered before the popup closes, because OnClose moves the game on to its main
// state.
void PrestigePopup::OnContinue() {
    RebootManager::Instance().TriggerPrestige();
    PopupManager::Instance().CloseActivePopup();
}

// ---- The preview popup ----

void SkillTreePreviewPopup::OnInit() {
    BuildTree("Prestige.Panel.PreviewTitle", "preview.node");
    ui::Button& close = ui::AddButton(TitleBar(), "preview.close", "Prestige.Panel.ClosePreview", "button.secondary");
    close.GetBox().SetSize({320.f, 96.f}).FitContent(false, false);
    _closeButton = close;
    Listen(close.OnClick, [] { PopupManager::Instance().CloseActivePopup(); });
    // No hold events are subscribed here, so nothing can be bought from the preview.
    for (const auto& node : _skillNodePresenters) {
        Listen(node->OnSkillNodeHovered, [this](const SkillNodeData& data) { OnHovered(data); });
        Listen(node->OnSkillNodeHoverEnded, [this](const SkillNodeData& data) { OnHoverEnded(data); });
    }
}

void SkillTreePreviewPopup::OnOpen() {
    RefreshStatuses();
}

void SkillTreePreviewPopup::OnHovered(const SkillNodeData& data) {
    const PrestigeSkillNodeData* asset = RebootManager::Instance().GetSkillData(data.ID);
    if (asset && data.Status == SkillNodeStatus::Locked)
        Descriptions().InsertDescriptionAt(PriceEntry(data.ID, asset->BaseCost));
}

// Unlike in the prestige popup, the price can depend on the status here: statuses are refreshed on
// opening, and no purchase changes them during a hover.
void SkillTreePreviewPopup::OnHoverEnded(const SkillNodeData& data) {
    if (data.Status == SkillNodeStatus::Unknown)
        return;
    Descriptions().RemoveDescriptionByKey(InfoKey(data.ID));
    if (data.Status == SkillNodeStatus::Locked)
        Descriptions().RemoveDescriptionByKey(PriceKey(data.ID));
}

} // namespace velmora
