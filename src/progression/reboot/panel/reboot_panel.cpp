/*
 * Shows the prestige skill tree as a board of badges and wires, sells its nodes for RAM, and draws
 * the screen going dark and coming back. Initialize builds the widgets and hooks up their events,
 * and has to run before ActivatePanel, which refreshes and shows them. Choosing a node sets
 * _currentNode, which TryToUnlockCurrent buys and closing the side panel forgets. Status and
 * affordability on a badge are copies written by RefreshNodes, so they go stale until it runs
 * after a change of RAM or bought skills.
 */
#include "progression/reboot/panel/reboot_panel.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "characters/cursor/raycast_controller.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/camera/post_process_controller.hpp"
#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/pan_zoom_view.hpp"
#include "hud/descriptions/description_hub.hpp" // the tree uses the HUD's descriptions
#include "hud/tutorial/tutorial_manager.hpp"    // the tree opens its own lessons
#include "hud/tutorial/tutorial_panels.hpp"     // the tree opens its own lessons
#include "progression/reboot/panel/skill_link_route.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace velmora {
namespace {

// Above the HUD, below the popups, tutorials and dialogs that may open over the tree.
constexpr int kPanelCanvasOrder = 50;
// Above every dialog: nothing may be pressed while the screen is dark.
constexpr int kTransitionCanvasOrder = 900;
constexpr float kNodeSize = 128.f;
// The price plate's centre lies this far below the badge's rim (above it, as it is negative).
constexpr float kPricePlateHeight = 40.f;
// The plate is 40 high, so with its centre 6 above the rim it reaches from 26 above the rim to 14
// below it.
constexpr float kPricePlateDrop = -6.f;
constexpr float kBoardMargin = 240.f;
// Used three times: as the panel's width, as the distance it slides in, and as the strip
// OnNodeClickDown counts as covered.
constexpr float kSidePanelWidth = 600.f;
constexpr float kTopBarHeight = 132.f;
constexpr float kZoomButtonSize = 96.f;
constexpr float kZoomInset = 36.f;
// The zoom buttons have a lane of their own beside the board, so that no node can lie under them.
constexpr float kZoomLaneWidth = kZoomButtonSize + 2.f * kZoomInset;
constexpr float kSideSlideSeconds = 0.25f;
// A link keeps its outline off every badge but its own two, by a hair.
constexpr float kLinkClearance = kNodeSize / 2.f + SkillLinks::kInkWidth / 2.f + 6.f;

Color PaletteColor(std::string_view name) {
    return ui::Theme::Current().GetColor(name);
}

// Starts from the theme's style for the role, so whatever is not set here still follows the theme.
TextStyle Outlined(std::string_view role, float size, std::string_view fill = "cream") {
    const ui::Theme& theme = ui::Theme::Current();
    TextStyle style = theme.Text(role);
    style.Size = size;
    style.Fill = theme.GetColor(fill);
    style.Outline = theme.GetColor("ink");
    style.OutlineWidth = 4.f;
    return style;
}

// A figure in the middle of the plate it is written on.
TextStyle OnPlate(std::string_view role, float size) {
    TextStyle style = Outlined(role, size);
    style.Align = TextAlign::Center;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Wrap = false;
    return style;
}

// Climbs from the control to the top of the scene, so the root itself counts as within. A null
// control or a null root gives false, which lets callers pass the focused control unchecked.
bool Within(const ui::Control* control, const SceneObject* root) {
    for (const SceneObject* object = control ? &control->Object() : nullptr; object; object = object->Parent())
        if (object == root)
            return true;
    return false;
}

std::string RamLabel(Money amount) {
    return fmt::format("{} <color=#5ee38f>{}</color>", CurrencyTag(CoinType::RAM), amount);
}

// Passed over in silence while not open or bought already; only the money is answered.
constexpr PurchaseRefusal kRefusalOrder[] = {PurchaseRefusal::Locked, PurchaseRefusal::Maxed,
                                             PurchaseRefusal::NotAffordable};

DescriptionFieldData PriceEntry(int nodeId, int price) {
    // The key carries the node's id, so price lines of different nodes have different keys: node 7
    // gives 7_PriceInfo.
    return {fmt::format("{}_PriceInfo", nodeId),
            LocalizedEntryData{"Prestige.Node.Price", {{"price", std::to_string(price)}}},
            {}};
}

// A line through the points, with round joints so that its bends do not notch.
void DrawTrace(Renderer& renderer, const std::vector<Vec2>& points, float width, const Paint& paint) {
    constexpr int kJointSides = 12;
    // Written as index + 1 < size because size() - 1 would wrap round on an empty list. Fewer than
    // two points draw nothing.
    for (std::size_t index = 0; index + 1 < points.size(); ++index)
        renderer.DrawLine(points[index], points[index + 1], width, paint);
    // Only inner points get a joint: three points make two strokes and one joint, at index 1.
    for (std::size_t index = 1; index + 1 < points.size(); ++index) {
        std::array<Vec2, kJointSides> joint;
        for (int side = 0; side < kJointSides; ++side) {
            const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(side) / kJointSides;
            // Twelve corners, 30 degrees apart, at half the line's width from the point, so the
            // joint is as wide as the strokes it connects.
            joint[static_cast<std::size_t>(side)] =
                points[index] + Vec2{std::cos(angle), std::sin(angle)} * (width / 2.f);
        }
        renderer.FillConvex(joint, paint);
    }
}

ui::Image& Decoration(ui::Parent parent, std::string_view art, Vec2 size, std::string name) {
    ui::Image& image = ui::AddImage(parent, Sprite(art), size, std::move(name));
    // Otherwise the picture would take the presses meant for the control it decorates.
    image.BlocksPointer = false;
    image.PreserveAspect = true;
    return image;
}

} // namespace

// Reads no manager, so the caller has to know the node's state. An unopened node counts as locked
// and a bought one as maxed, the two refusals the panel passes over silently.
Purchase NodePurchase(int price, bool isOpen, bool isBought) {
    return {.CoinType = CoinType::RAM, .Price = price, .IsLocked = !isOpen, .IsMaxed = isBought};
}

// ---- A node ----

RebootNode::RebootNode(SceneObject& object, int nodeId, std::string icon, std::string_view idPrefix)
    : Control(object, fmt::format("{}.{}", idPrefix, nodeId)), _nodeId(nodeId) {
    GetBox().SetSize({kNodeSize, kNodeSize});
    ui::Image& halo = Decoration(object, "prestige/node_halo", {kNodeSize * 1.5f, kNodeSize * 1.5f}, "Halo");
    halo.GetBox().Place(ui::kCenter, {}, halo.GetBox().Size());
    // Hidden until SetSelected shows it; Redraw does not touch the halo.
    halo.Object().SetActive(false);
    _halo = halo;
    ui::Image& progress = Decoration(object, "prestige/node_fill", {kNodeSize * 1.18f, kNodeSize * 1.18f}, "Fill");
    progress.GetBox().Place(ui::kCenter, {}, progress.GetBox().Size());
    progress.Fill = ui::FillMethod::Radial;
    progress.FillAmount = 0.f;
    // The fill is a radial picture larger than the badge, 1.18 times its size, so that it shows as
    // a rim around the ring.
    _progress = progress;
    ui::Image& ring = Decoration(object, "prestige/node_locked", {kNodeSize, kNodeSize}, "Ring");
    ring.GetBox().Stretch();
    _ring = ring;
    ui::Image& iconImage = Decoration(object, icon, {kNodeSize * 0.56f, kNodeSize * 0.56f}, "Icon");
    iconImage.GetBox().Place(ui::kCenter, {0.f, -4.f}, iconImage.GetBox().Size());
    _icon = iconImage;
    ui::Image& tick = Decoration(object, "prestige/node_tick", {58.f, 58.f}, "Tick");
    tick.GetBox().Place(ui::kTopRight, {6.f, -6.f}, tick.GetBox().Size());
    _tick = tick;
    ui::Image& plate = ui::AddPanel(object, "panel.inset", "Price");
    plate.BlocksPointer = false;
    // Its plate sits on the badge's lower rim, clear of the next row's badges, which begin a sixth of a badge below
    // that rim, even while this one grows under the pointer.
    plate.GetBox()
        .Place(ui::kBottom, {0.f, kPricePlateDrop}, {108.f, kPricePlateHeight})
        .SetPivot(ui::kCenter)
        .SetLiesOn(GetBox());
    _pricePlate = plate;
    ui::Label& price = ui::AddText(plate, {}, "caption");
    price.SetStyle(OnPlate("caption", 30.f));
    price.GetBox().Stretch();
    _priceText = price;
    // Has to come last, because Redraw uses the ring, icon, tick, plate and price handles set
    // above.
    Redraw();
}

// The status Locked means open but not yet bought, so it is the price that decides between buyable
// and locked here. A node whose prerequisites are missing reads as unknown.
std::string RebootNode::PressText() const {
    switch (_status) {
    case RebootNodeStatus::Unlocked:
        return "bought";
    case RebootNodeStatus::Locked:
        return _affordable ? "buyable" : "locked";
    case RebootNodeStatus::Unknown:
        break;
    }
    return "unknown";
}

void RebootNode::SetStatus(RebootNodeStatus status) {
    _status = status;
    Redraw();
}

void RebootNode::SetAffordable(bool isAffordable) {
    _affordable = isAffordable;
    Redraw();
}

void RebootNode::SetPrice(int price) {
    _priceText->SetText(fmt::format("{} {}", CurrencyTag(CoinType::RAM), price));
}

void RebootNode::SetFillAmount(float amount) {
    // The clamped value is kept, so 1.3 is stored and shown as 1.
    _fill = Clamp01(amount);
    _progress->FillAmount = _fill;
}

void RebootNode::SetSelected(bool isSelected) {
    // Returns early when nothing changes, so the loops that deselect every node do not touch the
    // others' halos.
    if (std::exchange(_selected, isSelected) == isSelected)
        return;
    _halo->Object().SetActive(isSelected);
    if (isSelected)
        tween::PunchScale(Object(), {0.12f, 0.12f}, 0.3f);
}

void RebootNode::Redraw() {
    // Needs both the status and the affordability, which arrive through separate setters; each
    // setter redraws, so the badge is right whichever comes last.
    const bool buyable = _status == RebootNodeStatus::Locked && _affordable;
    const char* ring = _status == RebootNodeStatus::Unlocked  ? "prestige/node_bought"
                       : _status == RebootNodeStatus::Unknown ? "prestige/node_unknown"
                       : buyable                              ? "prestige/node_buyable"
                                                              : "prestige/node_locked";
    _ring->Art = Sprite(ring);
    // An unknown node keeps its secret; a locked one it cannot pay for shows dimmed.
    _icon->Object().SetActive(_status != RebootNodeStatus::Unknown);
    _icon->Tint = _status == RebootNodeStatus::Locked && !_affordable ? Color::FromRgb(0x9a8aa8) : Color::White();
    _tick->Object().SetActive(_status == RebootNodeStatus::Unlocked);
    _pricePlate->Object().SetActive(_status == RebootNodeStatus::Locked);
    // The price colour follows affordability alone, but shows only on Locked nodes, as the plate
    // is hidden for the others.
    _priceText->SetColor(_affordable ? PaletteColor("cream") : PaletteColor("red"));
    // What can be bought breathes, so that the eye finds it on a large tree.
    if (buyable && !_pulse.IsActive())
        _pulse = tween::Scale(_ring->Object(), 1.06f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    else if (!buyable && _pulse.IsActive()) {
        // Killing the tween leaves the ring at whatever size it had reached, up to 1.06, so the
        // scale is put back by hand. The pulse scales the ring and the hover scales the whole
        // node, so the two do not overwrite each other.
        _pulse.Kill();
        _ring->Object().SetLocalScale(1.f);
    }
}

void RebootNode::PointerEnter() {
    Control::PointerEnter();
    // Stops the tween of a leave still under way; two tweens on one scale would pull against each
    // other.
    _hover.Kill();
    _hover = tween::Scale(Object(), 1.1f, 0.12f).SetEase(Ease::OutBack);
    OnHovered(*this);
}

void RebootNode::PointerLeave() {
    Control::PointerLeave();
    _hover.Kill();
    _hover = tween::Scale(Object(), 1.f, 0.12f).SetEase(Ease::OutCubic);
    OnLeaved(*this);
}

void RebootNode::PointerDown(Vec2 local) {
    Control::PointerDown(local);
    OnClickDown(*this);
}

void RebootNode::PointerUp(bool inside) {
    Control::PointerUp(inside);
    OnClickUp(*this);
}

// ---- The links ----

void SkillLinks::Draw(Renderer& renderer) const {
    const Color ink = PaletteColor("ink");
    for (const Link& link : Links) {
        const RebootNode* from = link.From.Get();
        const RebootNode* to = link.To.Get();
        // A wire needs both badges present and active and a route of at least two points. The
        // handles are asked anew at each draw, so a destroyed node just drops its links.
        if (!from || !to || !from->Object().IsActiveSelf() || !to->Object().IsActiveSelf() || link.Points.size() < 2)
            continue;
        const bool fromBought = from->NodeStatus() == RebootNodeStatus::Unlocked;
        const bool toBought = to->NodeStatus() == RebootNodeStatus::Unlocked;
        // Gold where both ends are bought, cyan where the way is open, a dim trace where it is not yet.
        const Color color = fromBought && toBought ? PaletteColor("gold")
                            : fromBought           ? PaletteColor("cyan")
                                                   : PaletteColor("plum.light");
        // The ink goes first so that the coloured wire lies on top of it. Each link is finished
        // before the next, so where two cross, the later one's outline cuts through the earlier
        // one.
        DrawTrace(renderer, link.Points, kInkWidth, Paint(ink));
        DrawTrace(renderer, link.Points, kWireWidth, Paint(color));
    }
}

// ---- The board ----

SkillBoard BuildSkillBoard(SceneObject& area, std::string_view idPrefix, bool withLinks) {
    const std::vector<PrestigeSkillNodeData>& tree = RebootManager::Instance().GetAllPrestigeSkills();
    // Starting both corners at zero keeps the point (0, 0) inside the board even when no node lies
    // there.
    Vec2 low{0.f, 0.f};
    Vec2 high{0.f, 0.f};
    for (const PrestigeSkillNodeData& node : tree) {
        low = {std::min(low.x, node.Position.x), std::min(low.y, node.Position.y)};
        high = {std::max(high.x, node.Position.x), std::max(high.y, node.Position.y)};
    }
    // Shifts authored positions so that the lowest corner lands one margin in. With x running from
    // -300 to 500, the origin is 540 and the width 1280: the first node sits at 240 and the last
    // at 1040, again 240 from the edge.
    const Vec2 origin = Vec2{kBoardMargin, kBoardMargin} - low;
    SkillBoard board;
    ui::PanZoomView& view = area.Add<ui::PanZoomView>(high - low + Vec2{2.f, 2.f} * kBoardMargin);
    board.View = view;
    if (withLinks) {
        SkillLinks& links = view.Content().AddChild("Links").Add<SkillLinks>();
        links.GetBox().Stretch();
        board.Links = links;
    }
    for (const PrestigeSkillNodeData& data : tree) {
        SceneObject& object = view.Content().AddChild(fmt::format("Node{}", data.SkillID));
        RebootNode& node = object.Add<RebootNode>(data.SkillID, data.SkillIcon, idPrefix);
        node.GetBox().SetAnchor(ui::kTopLeft).SetPivot(ui::kCenter).SetPosition(origin + data.Position);
        node.SetPrice(data.BaseCost);
        // Kept in the order of the data. Frame and FocusFirstNode take the first entry as the
        // start of the tree.
        board.Nodes.emplace_back(node);
    }
    // Runs after all badges exist, because Find has to resolve both ends of a link.
    if (SkillLinks* links = board.Links.Get()) {
        std::vector<Vec2> badges;
        for (const PrestigeSkillNodeData& data : tree)
            badges.push_back(origin + data.Position);
        std::vector<SkillLinkEnds> ends;
        for (const PrestigeSkillNodeData& data : tree)
            for (const int prerequisite : data.PrerequisiteSkillIds)
                if (const PrestigeSkillNodeData* before = RebootManager::Instance().GetSkillData(prerequisite)) {
                    // Links and ends must grow together, since the routes are matched to the links
                    // by index below. A node 5 with prerequisites 2 and 3 adds two links, 2 to 5
                    // and 3 to 5; a prerequisite without data adds to neither list.
                    links->Links.push_back({board.Find(prerequisite), board.Find(data.SkillID), {}});
                    ends.push_back({origin + before->Position, origin + data.Position});
                }
        std::vector<std::vector<Vec2>> routes = RouteSkillLinks(badges, ends, kLinkClearance);
        // Route number n belongs to link number n, so any filtering between here and the loop
        // above would attach wires to the wrong nodes.
        for (std::size_t index = 0; index < routes.size(); ++index)
            links->Links[index].Points = std::move(routes[index]);
    }
    return board;
}

RebootNode* SkillBoard::Find(int nodeId) const {
    // A linear search that skips handles whose node is gone; an unknown id gives null.
    for (const Handle<RebootNode>& node : Nodes)
        if (node && node->NodeId() == nodeId)
            return node.Get();
    return nullptr;
}

void SkillBoard::Frame() const {
    ui::PanZoomView* view = View.Get();
    if (!view)
        return;
    // Centring needs the board's size.
    Ui::Current().RefreshLayout();
    view->SetZoom(0.8f);
    // An empty board, or one whose first node is gone, keeps its zoom but is not centred.
    if (const RebootNode* root = Nodes.empty() ? nullptr : Nodes.front().Get())
        view->CenterOn(root->GetBox().PositionOffset());
}

// ---- The chosen node's icon ----

void NodeIconView::OnInit() {
    ui::Image& frame = Object().Add<ui::Image>(Sprite("prestige/icon_frame"));
    frame.PreserveAspect = true;
    frame.BlocksPointer = false;
    ui::Image& icon = Object().AddChild("Icon").Add<ui::Image>();
    icon.BlocksPointer = false;
    icon.PreserveAspect = true;
    icon.GetBox().Stretch(ui::Insets::All(46.f));
    _icon = icon;
}

void NodeIconView::UpdateDisplay(const NodeIconData& data) {
    // An empty icon falls back to FallbackIcon, which is what an unknown node shows, as
    // OnNodeClickDown passes no icon for it.
    _shown = data.Icon.empty() ? FallbackIcon : data.Icon;
    _icon->Art = Sprite(_shown);
    SetActiveness(data.IsActive);
    if (data.IsActive)
        tween::PunchScale(Object(), {0.1f, 0.1f}, 0.25f);
}

// ---- The panel ----

RebootPanelController::RebootPanelController(SceneObject& object) : Component(object) {}

RebootPanelController::~RebootPanelController() = default;

// Creates the widgets and stores handles to them, but listens only to the zoom buttons; the rest
// is hooked up in Initialize. The board comes before the bar and the side panel because both name
// its view in SetLiesOn.
void RebootPanelController::Build() {
    ui::Canvas& canvas = Object().Add<ui::Canvas>(kPanelCanvasOrder);
    _canvas = canvas;
    // The floor stays behind the board, out of reach.
    ui::ColorFill& ground = ui::AddFill(canvas, PaletteColor("midnight"), PaletteColor("plum"));
    // Takes the presses that miss a node, so they do not fall through to what lies behind the
    // panel.
    ground.BlocksPointer = true;
    ground.GetBox().Stretch();
    // Sized to cover the screen in Update: a board that only fitted would leave bare bands at 4:3 and 21:9, with
    // nodes and buttons standing half on its edge.
    ui::Image& board = ui::AddImage(canvas, Sprite("prestige/board"), {}, "BoardArt");
    board.BlocksPointer = false;
    board.GetBox().Place(ui::kCenter, {}, board.Art.Size());
    _boardArt = board.GetBox();

    ui::Box& boardArea = ui::AddBox(canvas, "Board");
    // Leaves 168 on the left for the zoom lane, 96 for a button and 36 on either side, and the
    // bar's 132 at the top.
    boardArea.Stretch({kZoomLaneWidth, kTopBarHeight, 0.f, 0.f});
    _board = BuildSkillBoard(boardArea.Object(), "reboot.node");
    // A second list of handles to the same nodes, not copies of the nodes.
    _rebootNodes = _board.Nodes;

    // Zoom by hand for a mouse without a wheel.
    ui::Layout& zoom = ui::AddColumn(canvas, 16.f);
    zoom.GetBox()
        .Place(ui::kBottomLeft, {kZoomInset, -kZoomInset}, {})
        .SetPivot(ui::kBottomLeft)
        .FitContent(true, true);
    for (const auto& [id, label, factor] : {std::tuple{"reboot.zoom.in", "+", 1.25f}, {"reboot.zoom.out", "-", 0.8f}}) {
        ui::Button& button = ui::AddButton(zoom, id, {}, "button.secondary");
        button.GetLabel().SetText(label);
        // A lone sign at the theme's button size is lost on a button this chunky.
        TextStyle sign = button.GetLabel().Style();
        sign.Size = 64.f;
        button.GetLabel().SetStyle(sign);
        button.GetLabel().GetBox().Stretch(ui::Insets::All(8.f));
        button.GetBox().SetSize({kZoomButtonSize, kZoomButtonSize}).FitContent(false, false);
        // The factors 1.25 and 0.8 multiply to 1, so one press of each returns to the same zoom:
        // 0.8 goes to 1 and back to 0.8.
        Listen(button.OnClick, [this, factor] { _board.View->SetZoom(_board.View->Zoom() * factor); });
    }

    // The top bar: the RAM in hand, the title, and the way out.
    ui::Image& bar = ui::AddPanel(canvas, "panel", "TopBar");
    // Anchored to both top corners, so the width of 0 means no more than the canvas width, while
    // the height is a real 132.
    bar.GetBox().SetAnchors(ui::kTopLeft, ui::kTopRight).SetPivot(ui::kTop).SetSize({0.f, kTopBarHeight});
    // The bar and the side panel lie over the board, which pans on beneath them.
    bar.GetBox().SetLiesOn(_board.View->GetBox());
    ui::Layout& row = ui::AddRow(bar, 24.f, ui::Insets::Symmetric(36.f, 16.f));
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    ui::Image& ramPlate = ui::AddPanel(row, "panel.inset", "Ram");
    ramPlate.GetBox().SetSize({260.f, 84.f});
    ui::Label& ram = ui::AddText(ramPlate, {}, "number");
    ram.SetStyle(OnPlate("number", 46.f));
    ram.GetBox().Stretch();
    _ramAmountText = ram;
    ui::Label& title = ui::AddLabel(row, "Prestige.Panel.Title", "title");
    title.SetStyle(Outlined("title", 60.f, "gold"));
    title.GetBox().SetGrow(1.f).FitContent(false, true);
    _title = title;
    ui::Button& close = ui::AddButton(row, "reboot.close", "Prestige.Panel.ClosePreview", "button.secondary");
    close.GetBox().SetSize({320.f, 96.f}).FitContent(false, false);
    _closePreviewButton = close;
    ui::Button& next = ui::AddButton(row, "reboot.continue", "Prestige.Panel.Continue", "button.primary");
    next.GetBox().SetSize({340.f, 96.f}).FitContent(false, false);
    _continueButton = next;

    // The side panel: what the chosen node is, and the button that buys it.
    ui::Image& side = ui::AddPanel(canvas, "panel", "SidePanel");
    // Stretched between the top and bottom edges, so the negative height is what it leaves free:
    // 172 in all, 152 above it and 20 below.
    side.GetBox()
        .SetAnchors({1.f, 0.f}, {1.f, 1.f})
        .SetPivot({1.f, 0.f})
        .SetSize({kSidePanelWidth, -(kTopBarHeight + 40.f)})
        .SetPosition({-20.f, kTopBarHeight + 20.f})
        .SetLiesOn(_board.View->GetBox());
    _sidePanelParent = side.Object();
    ui::Layout& column = ui::AddColumn(side, 22.f, ui::Insets::Symmetric(36.f, 36.f));
    column.GetBox().Stretch();
    column.SetCrossAlign(ui::Align::Stretch);
    ui::Layout& head = ui::AddRow(column, 12.f);
    head.GetBox().FitContent(false, true);
    head.SetCrossAlign(ui::Align::Start);
    SceneObject& iconObject = head.Object().AddChild("NodeIcon");
    ui::Box::Of(iconObject.Add<ui::Box>().Object()).SetSize({210.f, 210.f});
    _nodeIconView = iconObject.Add<NodeIconView>();
    // An empty box that takes up the spare width and so pushes the close button to the far end of
    // the row.
    ui::AddBox(head).SetSize({0.f, 0.f}).SetGrow(1.f);
    ui::Button& sideClose = ui::AddButton(head, "reboot.side.close", {}, "button.arrow.right");
    sideClose.GetBox().SetSize({88.f, 88.f}).FitContent(false, false);
    _closeDescriptionPanelButton = sideClose;
    ui::Box& texts = ui::AddBox(column, "Descriptions");
    texts.SetSize({0.f, 0.f}).SetGrow(1.f);
    _descriptionHubView = texts.Object().Add<DescriptionHubView>();
    ui::Button& unlock = ui::AddButton(column, "reboot.unlock", "Prestige.Panel.Unlock", "button.gold");
    unlock.GetBox().SetSize({0.f, 110.f}).FitContent(false, false);
    _unlockButton = unlock;
    _built = true;
}

void RebootPanelController::Update() {
    // Checked every frame while the panel is open, because the window can change its shape at any
    // time.
    if (_isPanelOpen)
        CoverScreenWithBoard();
}

void RebootPanelController::CoverScreenWithBoard() {
    if (!_boardArt)
        return;
    // As small as still covers the screen, so that the window's shape crops the least of the board.
    const Vec2 screen = Ui::Current().CanvasSize();
    const Vec2 art = _boardArt->GetElement<ui::Image>()->Art.Size();
    // Guards the divisions below while the canvas or the picture has no size yet.
    if (screen.x <= 0.f || screen.y <= 0.f || art.x <= 0.f || art.y <= 0.f)
        return;
    // The larger ratio covers both sides. A screen of 1920 by 1080 and art of 2048 by 1024 give
    // 0.94 and 1.05, so the art becomes 2160 by 1080 and overhangs only sideways.
    const Vec2 size = art * std::max(screen.x / art.x, screen.y / art.y);
    // Skips the write while the size stands, so an unchanged window does not set it again each
    // frame.
    if (_boardArt->Size() != size)
        _boardArt->SetSize(size);
}

void RebootPanelController::Initialize() {
    if (!_built)
        Build();
    // The presenters must exist before DeactivatePanel and CloseSidePanel are called below,
    // because both clear the description through them.
    _nodeIconPresenter = std::make_unique<NodeIconPresenter>(NodeIconData{}, *_nodeIconView);
    _descriptionHubPresenter = std::make_unique<DescriptionHubPresenter>(*_descriptionHubView);
    for (const Handle<RebootNode>& node : _rebootNodes) {
        Listen(node->OnChosen, [this](RebootNode& chosen) { OnNodeClickDown(chosen); });
        Listen(node->OnClickUp, [this](RebootNode& released) { OnNodeClickUp(released); });
        node->SetFillAmount(0.f);
    }
    _unlockButton->Object().SetActive(false);
    Listen(_unlockButton->OnClick, [this] { TryToUnlockCurrent(); });
    // Starts the panel hidden. This also fires OnActivationChange with false, so a listener added
    // earlier hears it once during set-up.
    DeactivatePanel();
    Listen(_closePreviewButton->OnClick, [this] { OnClosePreviewClick(); });
    Listen(_continueButton->OnClick, [this] { OnContinueClick(); });
    Listen(_closeDescriptionPanelButton->OnClick, [this] { CloseSidePanel(); });
    // While the screen is dark, a key or pad press must not choose or buy what the player cannot see.
    Listen(DuringTransition, [this] { _canvas->GetBox().SetInteractable(false); });
    Listen(OnTransitionComplete, [this] {
        _canvas->GetBox().SetInteractable(true);
        // Focus that survived the dark screen is left where it is; only a missing one is given to
        // the first node.
        if (!Ui::Current().FocusedControl())
            FocusFirstNode();
    });
    CloseSidePanel();
}

RebootNode* RebootPanelController::FindNode(int nodeId) const {
    return _board.Find(nodeId);
}

bool RebootPanelController::IsSidePanelShown() const {
    return _sidePanelParent && _sidePanelParent->IsActiveSelf();
}

bool RebootPanelController::IsUnlockButtonShown() const {
    return _unlockButton && _unlockButton->Object().IsActiveSelf();
}

const std::string& RebootPanelController::RamText() const {
    return _ramAmountText->Text();
}

// Opens the tree, for looking only when isPreviewing is set. The canvas is made active first and
// the nodes are refreshed before the fade begins, so the first visible frame already shows current
// states. OnActivationChange comes last, when the panel is complete.
void RebootPanelController::ActivatePanel(bool isPreviewing) {
    _isPanelOpen = true;
    _canvas->Object().SetActive(true);
    if (RaycastController* raycast = CursorBehavior::Instance().GetRaycastController()) {
        // Remembered before it is switched off, so that closing a preview can put back what was
        // there.
        _previousHoverState = raycast->IsHoverDetectionActive();
        raycast->SetHoverDetection(false);
    }
    SetPanel(isPreviewing);
    RefreshNodes();
    RefreshRamField();
    CoverScreenWithBoard();
    _board.Frame();
    FocusFirstNode();
    PlaySound("reboot.open");
    // An earlier fade still running would go on writing the alpha that is reset to 0 here.
    _fade.Kill();
    _canvas->GetBox().SetAlpha(0.f);
    _fade = tween::Progress(*this, 0.3f, [this](float t) { _canvas->GetBox().SetAlpha(t); }).SetEase(Ease::OutCubic);
    OnActivationChange(true);
}

void RebootPanelController::FocusFirstNode() {
    // A key or pad press starts where the tree does, in the middle of the view, not at a far corner's badge.
    if (!_board.Nodes.empty() && _board.Nodes.front())
        Ui::Current().SetFocus(_board.Nodes.front().Get());
}

void RebootPanelController::SetPanel(bool isPreviewing) {
    // Read later by the click handlers, so it decides about buying as well as about which of the
    // two buttons is shown.
    _isPreviewing = isPreviewing;
    _closePreviewButton->Object().SetActive(isPreviewing);
    _continueButton->Object().SetActive(!isPreviewing);
    _title->SetKey(isPreviewing ? "Prestige.Panel.PreviewTitle" : "Prestige.Panel.Title");
    if (isPreviewing) {
        TutorialManager& tutorial = TutorialManager::Instance();
        // The lesson opens only in a preview, and only until the tutorial data marks it as
        // introduced.
        if (!tutorial.Data().RebootPreviewIntroduced)
            tutorial.OpenTutorialPanel<RebootPreviewTutorialPanel>(true);
    }
}

void RebootPanelController::DeactivatePanel() {
    // Tells a real closing from the call in Initialize, so that the sound volume is restored only
    // if the panel had been open.
    const bool wasOpen = std::exchange(_isPanelOpen, false);
    ClearDescription();
    for (const Handle<RebootNode>& node : _rebootNodes)
        if (node)
            node->SetSelected(false);
    ShowSidePanel(false);
    _currentNode.Reset();
    if (_isPreviewing)
        if (RaycastController* raycast = CursorBehavior::Instance().GetRaycastController())
            raycast->SetHoverDetection(_previousHoverState);
    if (SoundManager* sound = SoundManager::TryInstance(); sound && wasOpen)
        sound->RestoreGroupVolume(SoundTrack::Sfx);
    // Without this the fade would keep writing the alpha of a hidden canvas.
    _fade.Kill();
    // Undoes the lock set during a transition, so the panel cannot reopen deaf to presses.
    _canvas->GetBox().SetInteractable(true);
    _canvas->Object().SetActive(false);
    OnActivationChange(false);
}

// Copies the state of the game onto the badges. It must run after RAM or the bought skills change,
// because the handlers below trust a node's status instead of asking the manager again.
void RebootPanelController::RefreshNodes() {
    const RebootManager& reboot = RebootManager::Instance();
    const Money ram = CurrencyManager::Instance().GetCurrencyAmount(CoinType::RAM);
    for (const Handle<RebootNode>& node : _rebootNodes) {
        if (!node)
            continue;
        const PrestigeSkillNodeData* data = reboot.GetSkillData(node->NodeId());
        RebootNodeStatus status = RebootNodeStatus::Unknown;
        // Open prerequisites come first: without them, or without data, the node stays Unknown.
        // With them it is Unlocked if bought and Locked otherwise.
        if (data && reboot.HasPrerequisitesUnlocked(node->NodeId()))
            status = reboot.IsSkillUnlocked(node->NodeId()) ? RebootNodeStatus::Unlocked : RebootNodeStatus::Locked;
        node->SetStatus(status);
        // RAM equal to the price is enough: 3 RAM pays for a node that costs 3.
        node->SetAffordable(data && ram >= data->BaseCost);
    }
}

void RebootPanelController::RefreshRamField() {
    _ramAmountText->SetText(RamLabel(CurrencyManager::Instance().GetCurrencyAmount(CoinType::RAM)));
}

void RebootPanelController::ClearDescription() {
    _descriptionHubPresenter->ClearAllDescriptions();
    _nodeIconPresenter->GetModel().UpdateData({});
}

void RebootPanelController::ShowSidePanel(bool isShown) {
    SceneObject& side = *_sidePanelParent;
    // A slide still under way would go on moving the panel after it is hidden or shown again.
    _sideSlide.Kill();
    if (!isShown) {
        side.SetActive(false);
        return;
    }
    // Choosing another node while the panel is open changes its text without sliding it in again.
    const bool wasShown = side.IsActiveSelf();
    side.SetActive(true);
    if (!wasShown) {
        side.SetLocalPosition({kSidePanelWidth, 0.f});
        _sideSlide = tween::LocalMove(side, {}, kSideSlideSeconds).SetEase(Ease::OutCubic);
    }
}

void RebootPanelController::OnNodeClickDown(RebootNode& node) {
    ClearDescription();
    const RebootNodeStatus status = node.NodeStatus();
    // Shown even when the RAM falls short, so that pressing it can answer with the refusal
    // feedback. The focus step at the end relies on this having been decided already.
    _unlockButton->Object().SetActive(status == RebootNodeStatus::Locked && !_isPreviewing);
    const PrestigeSkillNodeData* data = RebootManager::Instance().GetSkillData(node.NodeId());
    DescriptionHubPresenter& texts = *_descriptionHubPresenter;
    switch (status) {
    case RebootNodeStatus::Unknown:
        // An unknown node gives away neither icon nor text: the view shows its fallback and a
        // general line.
        _nodeIconPresenter->GetModel().UpdateData({true, {}});
        texts.InsertDescriptionAt({"UnknownNode", {"Prestige.Node.Unknown", {}}, {"Prestige.Node.Unknown.Text", {}}});
        break;
    case RebootNodeStatus::Unlocked:
        if (!data)
            break;
        _nodeIconPresenter->GetModel().UpdateData({true, data->SkillIcon});
        texts.InsertDescriptionAt(data->DescriptionField);
        texts.InsertDescriptionAt({"BoughtNode", {"Prestige.Node.Bought", {}}, {}});
        break;
    case RebootNodeStatus::Locked:
        if (!data)
            break;
        _nodeIconPresenter->GetModel().UpdateData({true, data->SkillIcon});
        // In a preview the notice about it goes in ahead of the node's own text and price.
        if (_isPreviewing)
            texts.InsertDescriptionAt({"RebootPreviewInfo", {}, {"PreviewModeInfo", {}}});
        texts.InsertDescriptionAt(data->DescriptionField);
        texts.InsertDescriptionAt(PriceEntry(node.NodeId(), data->BaseCost));
        break;
    }
    for (const Handle<RebootNode>& other : _rebootNodes)
        if (other)
            other->SetSelected(false);
    // Follows the loop that deselects every node, so choosing the same node again plays its punch
    // once more.
    node.SetSelected(true);
    ShowSidePanel(true);
    _currentNode = node;
    // A node that the side panel would cover slides out from under it.
    ui::PanZoomView& board = *_board.View;
    // With a board 1700 wide, 1060 stays uncovered. At zoom 0.8 a badge is about 102 wide, so a
    // node beyond 958 is moved: one at 1000 is panned by -470 to 530, the middle of the free part.
    const float uncovered = board.GetBox().ArrangedSize().x - kSidePanelWidth - 40.f;
    const float at = board.ContentToView(node.GetBox().PositionOffset()).x;
    if (at > uncovered - kNodeSize * board.Zoom())
        board.PanBy({uncovered / 2.f - at, 0.f}, true);
    // Chosen by pad or keys, the focus goes on to the panel's button, which lies past the nodes it covers.
    Ui& ui = Ui::Current();
    // Runs after the side panel has been shown. A node chosen by mouse leaves the focus alone,
    // since it is not visible then.
    if (ui.IsFocusVisible() && ui.FocusedControl() == &node)
        ui.SetFocus(IsUnlockButtonShown() ? _unlockButton.Get() : _closeDescriptionPanelButton.Get());
}

void RebootPanelController::OnNodeClickUp(RebootNode& node) {
    if (!_isPreviewing)
        node.SetFillAmount(0.f);
}

// Buys the chosen node. It returns without a word in a preview, with no node chosen or with no
// data for it, and otherwise lets the purchase decide.
void RebootPanelController::TryToUnlockCurrent() {
    RebootNode* node = _currentNode.Get();
    if (!node || _isPreviewing)
        return;
    const PrestigeSkillNodeData* data = RebootManager::Instance().GetSkillData(node->NodeId());
    if (!data)
        return;
    const RebootNodeStatus status = node->NodeStatus();
    // Built from the status on the badge: anything but Unknown counts as open, and Unlocked counts
    // as bought.
    const Purchase purchase =
        NodePurchase(data->BaseCost, status != RebootNodeStatus::Unknown, status == RebootNodeStatus::Unlocked);
    if (const auto refusal = purchase.Refusal(kRefusalOrder)) {
        // The other two refusals end here without shake, sound or event.
        if (refusal == PurchaseRefusal::NotAffordable) {
            tween::Shake(node->Object(), {14.f, 0.f}, 0.35f);
            tween::Shake(_unlockButton->Object(), {12.f, 0.f}, 0.3f);
            PlayRefusalFeedback(OnNotEnoughCurrency);
        }
        return;
    }
    OnPurchaseInitiated();
    // What the hook set off may have spent the RAM.
    if (purchase.Refusal(kRefusalOrder))
        return;
    FlashRamUpgrade();
    // Taken before the hooks run; the badge is looked up again by this id at the end.
    const int nodeId = node->NodeId();
    OnSkillUnlocked();
    // Payment and unlocking come before both refreshes, which would otherwise show the old RAM and
    // the old state.
    purchase.Pay();
    RebootManager::Instance().UnlockPrestigeSkill(nodeId);
    RefreshNodes();
    RefreshRamField();
    // The button goes once the node is bought; a pad's focus goes back to the node rather than nowhere.
    if (Ui& ui = Ui::Current(); ui.FocusedControl() == _unlockButton.Get())
        ui.SetFocus(node);
    // Hidden only after the focus was moved, because the check above compares the focus with this
    // button.
    _unlockButton->Object().SetActive(false);
    if (RebootNode* bought = FindNode(nodeId)) {
        tween::PunchScale(bought->Object(), {0.3f, 0.3f}, 0.45f);
        tween::PunchScale(_ramAmountText->Object(), {0.2f, 0.2f}, 0.3f);
    }
    PlaySound("reboot.node");
    HapticsManager::Instance().PlayPreset(HapticPreset::Success);
}

void RebootPanelController::FlashRamUpgrade() {
    const CameraManager* camera = CameraManager::TryInstance();
    PostProcessController* flash = camera ? camera->GetPostProcessController(PostProcessType::RamUpgrade) : nullptr;
    if (!flash)
        return;
    // The callback runs 0.1 seconds later, when the controller may be gone, so it holds a handle
    // and checks it. The flash takes 0.2 seconds: 0.1 up and 0.1 back.
    flash->TweenWeight(1.f, 0.1f, Ease::Linear, [handle = Handle<PostProcessController>(*flash)] {
        if (handle)
            handle->TweenWeight(0.f, 0.1f, Ease::Linear);
    });
}

void RebootPanelController::OnContinueClick() {
    if (_isPreviewing)
        return;
    // Only announces the choice and closes the side panel; the tree itself stays open until
    // DeactivatePanel is called.
    OnContinued();
    CloseSidePanel();
}

void RebootPanelController::OnClosePreviewClick() {
    // Closed before the event, so listeners already find the panel hidden.
    DeactivatePanel();
    OnPreviewClosed();
}

void RebootPanelController::CloseSidePanel() {
    // The focus was on the panel that now goes: back to the node it described.
    Ui& ui = Ui::Current();
    if (RebootNode* node = _currentNode.Get(); node && Within(ui.FocusedControl(), _sidePanelParent.Get()))
        ui.SetFocus(node);
    // Forgotten only after the focus step above, which still needs the node to return to.
    _currentNode.Reset();
    ClearDescription();
    for (const Handle<RebootNode>& node : _rebootNodes)
        if (node)
            node->SetSelected(false);
    ShowSidePanel(false);
}

// ---- The transition ----

RebootTransitionPanel& RebootTransitionPanel::Create(std::string name) {
    ui::Canvas& canvas = ui::Canvas::Create(std::move(name), kTransitionCanvasOrder);
    // The panel sits on the canvas made for it, so destroying its object at the end takes the
    // canvas along.
    return canvas.Object().Add<RebootTransitionPanel>();
}

RebootTransitionPanel::RebootTransitionPanel(SceneObject& object) : Component(object) {
    ui::Box& root = ui::Box::Of(object);
    // Clear to the eye but blocking the pointer, so nothing beneath can be pressed while the
    // shutters are still open.
    root.Object().Add<ui::ColorFill>(Color::Clear()).BlocksPointer = true;
    const Color dark = PaletteColor("ink");
    ui::ColorFill& top = ui::AddFill(object, dark);
    _top = top.GetBox();
    ui::ColorFill& bottom = ui::AddFill(object, dark);
    _bottom = bottom.GetBox();
    ui::ColorFill& line = ui::AddFill(object, PaletteColor("cream"));
    _line = line.GetBox();
    ui::Image& glow = Decoration(object, "prestige/power_glow", {260.f, 260.f}, "Glow");
    glow.GetBox().Place(ui::kCenter, {}, glow.GetBox().Size());
    _glow = glow.GetBox();
    ui::Label& caption = ui::AddLabel(object, "Prestige.Transition.Caption", "heading");
    caption.SetStyle(Outlined("heading", 48.f, "cyan"));
    caption.GetBox().Place(ui::kCenter, {0.f, 120.f}, {}).FitContent(true, true);
    _caption = caption;
    // Called last, as it uses every handle set above; it puts anchors and alphas in place before
    // the first regular Update.
    Update();
}

void RebootTransitionPanel::StartTransition() {
    // Update measures the power-down from this moment, so it is set before the listeners and the
    // task run.
    _startedAt = Time::Now();
    OnTransitionStart();
    PlaySound("reboot.shutdown");
    Start(Run());
}

// Waits out the dark time, switches Update to the power-up branch, and removes the panel after the
// outro. The timing of the picture itself lies in Update, which reads only the two start times and
// _ended.
Task<> RebootTransitionPanel::Run() {
    co_await AsyncWaitHelper::WaitForSeconds(TransitionDuration);
    _ended = true;
    _endedAt = Time::Now();
    PlaySound("reboot.startup");
    // Fired while the shutters are still closed, as the outro keeps them shut for its first 45
    // percent; what listeners change now is not seen changing.
    OnTransitionEnd();
    co_await AsyncWaitHelper::WaitForSeconds(OutroDelay);
    Object().Destroy();
}

void RebootTransitionPanel::Update() {
    // Power down: the picture closes to a bright line, the line to a dot, the dot goes out. Power up runs it back.
    float closed = 1.f;
    float lineWidth = 0.f;
    float glow = 0.f;
    float caption = 0.f;
    if (!_ended) {
        const auto t = static_cast<float>(Time::Now() - _startedAt);
        // In seconds: the shutters close by 0.45, the line shrinks until 0.8, the glow fades until
        // 1.1, and the caption comes in between 1.0 and 1.3. At 0.625 the line is at half its
        // width.
        closed = Clamp01(t / 0.45f);
        lineWidth = t < 0.45f ? 1.f : 1.f - Clamp01((t - 0.45f) / 0.35f);
        glow = t < 0.45f ? 0.f : 1.f - Clamp01((t - 0.8f) / 0.3f);
        caption = Clamp01((t - 1.f) / 0.3f);
    } else {
        // Here t is a share of OutroDelay, not seconds, so the power-up fits any delay; the lower
        // bound of 0.01 prevents a division by zero. The glow is gone at a third, the line is full
        // at a half, and the shutters open from 0.45 to 1.
        const auto t = static_cast<float>(Time::Now() - _endedAt) / std::max(OutroDelay, 0.01f);
        glow = 1.f - Clamp01(t * 3.f);
        lineWidth = Clamp01(t * 3.f - 0.5f);
        closed = 1.f - Clamp01((t - 0.45f) / 0.55f);
    }
    // Eases the closing at both ends and gives each shutter its share of the height: closed at 0.5
    // gives 0.25, and at 1 gives 0.5, where the two meet in the middle.
    const float half = 0.5f * closed * closed * (3.f - 2.f * closed);
    _top->SetAnchors({0.f, 0.f}, {1.f, half}).SetSize({0.f, 0.f});
    _bottom->SetAnchors({0.f, 1.f - half}, {1.f, 1.f}).SetSize({0.f, 0.f});
    // Grows from the centre outwards: a width of 0.5 spans from 0.25 to 0.75 of the screen.
    _line->SetAnchors({0.5f - lineWidth / 2.f, 0.5f}, {0.5f + lineWidth / 2.f, 0.5f}).SetSize({0.f, 10.f});
    // Hidden until the shutters have nearly met, so the line does not lie across a picture that is
    // still visible.
    _line->SetAlpha(lineWidth > 0.f && closed > 0.9f ? 1.f : 0.f);
    _glow->SetAlpha(glow).Object().SetLocalScale(0.3f + glow * 0.7f);
    // Blinks in a cycle of 0.8 seconds, 0.55 at full strength and the rest at 0.6. The caption
    // value stays 0 during the outro, which hides the text at once.
    _caption->GetBox().SetAlpha(caption * (std::fmod(Time::Now(), 0.8) < 0.55 ? 1.f : 0.6f));
}

} // namespace velmora
