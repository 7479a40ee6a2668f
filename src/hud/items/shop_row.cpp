/*
 * Builds the widgets of a shop row from the sizes and colours of the "shop" data, then restyles
 * them as the entry's state changes. Build has to come first, since the Show and Play methods use
 * the handles it fills without a check, while the price getters also answer before it.
 * ShopRowFeedback ties a row to a view: it rebuilds the controls when the entry changes, remembers
 * the last lock state, and joins the row's motion to sounds, hooks and haptics.
 */
#include "hud/items/shop_row.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "engine/data/data_node.hpp"
#include "engine/ui/build.hpp"

namespace velmora {
namespace {

// A row's button reads to scripts as the name that it shows.
class RowButton : public ui::Button {
public:
    using Button::Button;

    std::string PressText() const override { return Name ? Name->Text() : std::string(); }

    Handle<ui::Label> Name;
};

// How far the price's slanted, outlined letters reach past the right of their box.
constexpr float kPriceLean = 20.f;

} // namespace

// Checked only when the data names a colour; the default is not looked up. The type is written
// ::velmora::Color because the member of that name hides it here.
void ShopGroupLook::Validate(const DataNode& node) const {
    if (const auto member = node.Find("Color"))
        member->Require(ui::Theme::Current().HasColor(Color) || ::velmora::Color::Parse(Color).has_value(),
                        "is neither a colour of the theme nor #rrggbb");
}

void ShopLook::Validate(const DataNode& node) const {
    for (const char* name : {"AffordableColor", "NotAffordableColor"}) {
        const std::string& value = std::string_view(name) == "AffordableColor" ? AffordableColor : NotAffordableColor;
        if (const auto member = node.Find(name))
            member->Require(ui::Theme::Current().HasColor(value) || Color::Parse(value).has_value(),
                            "is neither a colour of the theme nor #rrggbb");
    }
    for (const char* name :
         {"RowHeight", "IconSize", "InfoSize", "PriceWidth", "HeaderHeight", "NameSize", "PriceSize"})
        if (const auto member = node.Find(name))
            member->Require(member->As<double>() > 0., "must be above 0");
    // Group falls back silently for a name it does not find, so a misspelt key would otherwise
    // show only as the fallback look in the window.
    constexpr std::array kGroups{"CherryMachine", "BellMachine",   "DiamondMachine", "CloverMachine",
                                 "DiceMachine",   "DragonMachine", "Gambler",        "Cursor"};
    if (const auto groups = node.Find("Groups"))
        for (const auto& [name, look] : Groups)
            (*groups)[name].Require(std::ranges::find(kGroups, name) != kGroups.end(), "is not an upgrade group");
}

const ShopLook& ShopLook::Current() {
    return LoadData<ShopLook>("shop");
}

// Parsing is tried first, so "#ff0000" becomes that colour directly, while "red" does not parse
// and is looked up in the theme.
Color ShopColor(std::string_view name) {
    if (const auto parsed = Color::Parse(name))
        return *parsed;
    return ui::Theme::Current().GetColor(name);
}

Color ShopLook::Affordable() const {
    return ShopColor(AffordableColor);
}

Color ShopLook::NotAffordable() const {
    return ShopColor(NotAffordableColor);
}

// The reference points into this look and lasts no longer than it.
const ShopGroupLook& ShopLook::Group(std::string_view groupName) const {
    const auto found = Groups.find(std::string(groupName));
    return found == Groups.end() ? FallbackGroup : found->second;
}

// The handles are assigned anew, the labels start empty and the lock, badge and backdrop start
// hidden, so the caller has to show the whole state again after a rebuild and wire the new
// buttons.
void ShopRow::Build(SceneObject& parent, const std::string& id) {
    if (Root)
        Root->Destroy();
    const ShopLook& look = ShopLook::Current();

    ui::Box& root = ui::AddBox(parent, "Row");
    root.Stretch();
    Root = root.Object();

    RowButton& button = root.Object().AddChild("Button").Add<RowButton>(id, "dropdown.option");
    button.GetBox().Stretch();
    Button = button;

    ui::Image& backdrop = ui::AddImage(button, {}, {}, "Backdrop");
    backdrop.SetSkin(ui::Theme::Current().GetSkin("dropdown.option"));
    backdrop.GetBox().Stretch();
    // Pictures lying on the button must let the pointer through, or presses on them would not
    // reach it.
    backdrop.BlocksPointer = false;
    backdrop.PreserveAspect = false;
    backdrop.Object().SetActive(false);
    Backdrop = backdrop;

    ui::Layout& row = ui::AddRow(button, 16.f, ui::Insets::Symmetric(20.f, 10.f));
    row.GetBox().Stretch().FitContent(false, false);
    row.SetCrossAlign(ui::Align::Center);

    // Icon, lock and badge share this frame, and PlaySuccess scales the frame, so the three bounce
    // together.
    ui::Box& iconFrame = ui::AddBox(row, "IconFrame");
    iconFrame.SetSize({look.IconSize, look.IconSize});
    ui::Image& icon = ui::AddImage(iconFrame, {}, {look.IconSize, look.IconSize}, "Icon");
    icon.GetBox().Stretch();
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    Icon = icon;
    ui::Image& lock = ui::AddImage(iconFrame, look.LockIcon, {look.IconSize * 0.5f, look.IconSize * 0.5f}, "Lock");
    lock.GetBox().Place(ui::kBottomRight, {6.f, 6.f}, {look.IconSize * 0.5f, look.IconSize * 0.5f});
    lock.GetBox().SetPivot(ui::kBottomRight);
    lock.BlocksPointer = false;
    lock.Object().SetActive(false);
    Lock = lock;
    // The badge scales with the icon: at the default IconSize of 112 it is 67.2 wide, is offset by
    // 20.16 at the top left corner, and its text starts at about 22.8 and may shrink to about
    // 14.8.
    const float badgeSize = look.IconSize * 0.6f;
    ui::Image& badge = ui::AddImage(iconFrame, look.SaleBadge, {badgeSize, badgeSize}, "Sale");
    badge.GetBox().Place(ui::kTopLeft, {-badgeSize * 0.3f, -badgeSize * 0.3f}, {badgeSize, badgeSize});
    badge.GetBox().SetPivot(ui::kTopLeft).SetLiesOn(icon.GetBox());
    badge.BlocksPointer = false;
    ui::Label& badgeText = ui::AddText(badge, "", "button");
    TextStyle badgeStyle = badgeText.Style();
    badgeStyle.Size = badgeSize * 0.34f;
    badgeStyle.MinSize = badgeSize * 0.22f;
    badgeStyle.Align = TextAlign::Center;
    badgeStyle.VerticalAlign = TextVerticalAlign::Middle;
    badgeStyle.Wrap = false;
    badgeText.SetStyle(badgeStyle);
    badgeText.GetBox().Stretch(ui::Insets::All(badgeSize * 0.1f));
    BadgeText = badgeText;
    badge.Object().SetActive(false);
    Badge = badge;

    // The price's slanted, outlined letters reach past their box: a wide one, as an owned row's label, would touch
    // a squeezed description.
    ui::Layout& texts = ui::AddColumn(row, 4.f, ui::Insets{0.f, 0.f, 14.f, 0.f});
    texts.GetBox().SetGrow(1.f).FitContent(false, true);
    texts.SetCrossAlign(ui::Align::Stretch);
    // A long name shrinks on its one line rather than wrapping into the price.
    ui::Label& name = ui::AddText(texts, "", "heading");
    TextStyle nameStyle = name.Style();
    nameStyle.Size = look.NameSize;
    nameStyle.MinSize = look.NameSize * 0.5f;
    nameStyle.Wrap = false;
    name.SetStyle(nameStyle);
    name.GetBox().SetSize({0.f, look.NameSize * 1.3f});
    Name = name;
    button.Name = name;
    // The line under it shrinks first, and only a sentence too long for that takes a second line, as a locked
    // booster's needs or an unlock's promise do in Dutch or Portuguese.
    ui::Label& detail = ui::AddText(texts, "", "caption");
    TextStyle detailStyle = detail.Style();
    detailStyle.Wrap = true;
    detailStyle.MinSize = detailStyle.Size * 0.85f;
    detail.SetStyle(detailStyle);
    detail.GetBox().SetSize({0.f, detailStyle.Size * 1.3f});
    Detail = detail;

    // The price keeps its width, so that a long word such as an owned row's label wraps and shrinks inside it
    // rather than squeezing the name; its slanted, outlined letters get room on the right to lean into.
    ui::Box& priceCell = ui::AddBox(row, "PriceCell");
    // With the default look this is 240 by 126, the row's height of 150 less 24, and the figure
    // may shrink from 46 to 23.
    priceCell.SetSize({look.PriceWidth, look.RowHeight - 24.f});
    ui::Label& price = ui::AddText(priceCell, "", "number");
    TextStyle priceStyle = price.Style();
    priceStyle.Size = look.PriceSize;
    priceStyle.MinSize = look.PriceSize * 0.5f;
    priceStyle.Align = TextAlign::Right;
    priceStyle.VerticalAlign = TextVerticalAlign::Middle;
    price.SetStyle(priceStyle);
    price.GetBox().Stretch({0.f, 0.f, kPriceLean, 0.f}).FitContent(false, false);
    Price = price;

    ui::Button& info = ui::AddButton(row, id + ".info", "Shop.Info", "button.secondary");
    info.GetBox().SetSize({look.InfoSize, look.InfoSize});
    // The skin's padding is for wide buttons; this one is a square with one letter in it.
    info.GetLabel().GetBox().Stretch();
    Info = info;
}

void ShopRow::ShowPrice(const std::string& text, bool affordable) {
    const ShopLook& look = ShopLook::Current();
    // A figure and its coin stay on one line, shrinking together.
    SetPriceWraps(false);
    Price->SetText(text);
    Price->SetColor(affordable ? look.Affordable() : look.NotAffordable());
}

void ShopRow::ShowMaxed() {
    ShowWords("Shop.Maxed", ShopLook::Current().NotAffordable());
}

// Takes a text key, where ShowPrice takes finished text. Both set the wrapping on each call,
// because one row switches between a figure and words as its state changes.
void ShopRow::ShowWords(const std::string& key, Color color) {
    SetPriceWraps(true);
    Price->SetKey(key);
    Price->SetColor(color);
}

void ShopRow::SetPriceWraps(bool wraps) {
    if (Price->Style().Wrap == wraps)
        return;
    TextStyle style = Price->Style();
    style.Wrap = wraps;
    Price->SetStyle(style);
}

// Zero or less hides the badge and leaves its old text, which is rewritten before it shows again.
// Above 100 the figure is capped, so 130 reads as 100.
void ShopRow::ShowDiscount(int discountPercentage) {
    const bool discounted = discountPercentage > 0;
    Badge->Object().SetActive(discounted);
    if (discounted)
        BadgeText->SetEntry({"Shop.Discount", {{"percent", std::to_string(std::min(discountPercentage, 100))}}});
}

void ShopRow::ShowLocked(bool locked) {
    Lock->Object().SetActive(locked);
    Icon->Tint = locked ? Color{0.35f, 0.3f, 0.42f, 1.f} : Color::White();
    Name->Tint = locked ? ShopColor("lavender") : Color::White();
}

void ShopRow::ShowBackground(Color color) {
    Backdrop->Tint = color.WithAlpha(0.5f);
    Backdrop->Object().SetActive(true);
}

// Ending the running tween first brings the icon back to rest, so quick presses do not build up on
// a half-finished bounce.
void ShopRow::PlaySuccess() {
    _feedback.Complete();
    _feedback = tween::PunchScale(*Icon->Object().Parent(), {0.25f, 0.25f}, 0.35f);
}

void ShopRow::PlayRefusal() {
    // The earlier shake ends before the tint is set, so its return to white cannot wipe out the
    // new red.
    _feedback.Complete();
    Price->Tint = ShopColor("red");
    // The callback holds a copy of the label's handle and not the row: a rebuild may destroy the
    // label before the 0.3 seconds are over, and the handle then tests false.
    _feedback = tween::Shake(*Root, {14.f, 0.f}, 0.3f).OnComplete([price = Price] {
        if (price)
            price->Tint = Color::White();
    });
}

// Keeps only a view of the sound's name, so the text has to outlive this object, as a string
// literal does. An object that already has a box keeps it and just gets its size set.
ShopRowFeedback::ShopRowFeedback(SceneObject& object, std::string_view purchaseSound) : _purchaseSound(purchaseSound) {
    if (!ui::Box::Find(object))
        object.Add<ui::Box>();
    ui::Box::Of(object).SetSize({0.f, ShopLook::Current().RowHeight});
}

// An entry drawn again keeps its controls: a second call for entry 3 returns false, one for entry
// 4 rebuilds.
bool ShopRowFeedback::BuildFor(SceneObject& object, int entry, std::string_view idFormat) {
    if (_row.IsBuilt() && _builtFor == entry)
        return false;
    _builtFor = entry;
    _row.Build(object, fmt::format(fmt::runtime(idFormat), entry));
    // The new entry has no lock history; without this, going from a locked entry to an open one
    // would sound like an unlock.
    _wasLocked.reset();
    return true;
}

// The state is recorded even while the row is hidden, so an unlock that happens out of sight stays
// silent when the row is shown later.
void ShopRowFeedback::FollowLock(bool locked, bool shown) {
    if (_wasLocked.value_or(false) && !locked && shown)
        PlaySound("shop.unlock");
    _wasLocked = locked;
}

// A reason other than locked or not affordable ends at the full-stack hook, which is how an owned
// item answers too.
void ShopRowFeedback::PlayRefusal(PurchaseRefusal why) {
    _row.PlayRefusal();
    // Nothing a shop sells runs: such a row would answer as a full one.
    PlayRefusalFeedback(why == PurchaseRefusal::Locked          ? OnLockedClick
                        : why == PurchaseRefusal::NotAffordable ? OnInsufficientFundsClick
                                                                : OnMaxStackClick);
}

void ShopRowFeedback::PlaySuccessfulPurchaseFeedback() {
    _row.PlaySuccess();
    PlaySound(_purchaseSound);
    OnSuccessfulPurchase();
    HapticsManager::Instance().PlayPreset(HapticPreset::Success);
}

std::string ShopRow::PriceText() const {
    return Price ? Price->Text() : std::string();
}

// Reads the style's fill and not the tint, so the red flash of a refusal does not show up here.
Color ShopRow::PriceColor() const {
    return Price ? Price->Style().Fill : Color{};
}

} // namespace velmora
