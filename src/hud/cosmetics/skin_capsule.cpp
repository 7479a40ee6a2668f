/*
 * Draws one slot of the skin row and answers its clicks, and holds the shop's helpers for finding
 * a skin, naming its rarity, pricing it and running the unlock fill. Data goes from the
 * presenter's model to UpdateDisplay, which raises the view's own events; listeners set up in
 * OnInit then switch between the locked and the unlocked face. Clicks go the other way: the face
 * that is showing calls the presenter, which sends the info panel's contents out through
 * OnShowSkinInfoPanel. OnInit must have run before anything is displayed, since it creates each
 * image and label that the other methods write to.
 */
#include "hud/cosmetics/skin_capsule.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/utility/strings_utility.hpp"
#include "engine/ui/build.hpp"
#include "hud/cosmetics/skin_info_panel.hpp"
#include "hud/root/hud_box.hpp"

namespace velmora {
namespace {

constexpr Vec2 kCapsuleSize{140.f, 184.f};
// Ten units wider than the capsule, so the picture's box overhangs its sides.
constexpr float kIconSize = 150.f;

// A face of the capsule: no skin of its own, the frame art is drawn under it. Scripts read the skin's name.
class CapsuleButton : public ui::Button {
public:
    CapsuleButton(SceneObject& object, std::string id) : Button(object, std::move(id), "") {}

    std::string PressText() const override { return Name; }

    // Empty until UpdateDisplay binds the slot to a skin.
    std::string Name;
};

// Builds the art path from the lower-case rarity name, so Legendary gives
// "cosmetics/capsule_legendary". Changing a name in RarityName therefore changes the art that is
// looked for.
std::string FrameArt(skins::CosmeticRarity rarity) {
    std::string name(RarityName(rarity));
    std::ranges::transform(name, name.begin(), [](char letter) { return static_cast<char>(std::tolower(letter)); });
    return "cosmetics/capsule_" + name;
}

CapsuleButton& AddFace(SceneObject& parent, std::string_view name) {
    CapsuleButton& face = parent.AddChild(std::string(name)).Add<CapsuleButton>("skin.slot");
    face.GetBox().Stretch();
    return face;
}

ui::Image& AddPicture(ui::Parent parent, Sprite art, Vec2 corner, Vec2 position, Vec2 size, std::string name) {
    ui::Image& image = ui::AddImage(parent, std::move(art), size, std::move(name));
    image.GetBox().Place(corner, position, size);
    image.PreserveAspect = true;
    // The pictures lie over the face's button, so they must let the pointer through to it.
    image.BlocksPointer = false;
    return image;
}

} // namespace

const GamblerSkinData* FindShopSkin(std::string_view skinId) {
    // The manager's own lookup draws a random skin for an unknown id, which would move the game's chances.
    const GamblerManager* gamblers = GamblerManager::TryInstance();
    if (!gamblers || skinId.empty())
        return nullptr;
    // The result points into this list rather than to a copy, so use it at once instead of storing
    // it.
    const auto& skins = gamblers->GamblerSkins();
    const auto found = std::ranges::find(skins, skinId, &GamblerSkinData::SkinID);
    return found == skins.end() ? nullptr : &*found;
}

std::string_view RarityName(skins::CosmeticRarity rarity) {
    switch (rarity) {
    case skins::CosmeticRarity::Common:
        return "Common";
    case skins::CosmeticRarity::Rare:
        return "Rare";
    case skins::CosmeticRarity::Legendary:
        return "Legendary";
    case skins::CosmeticRarity::Secret:
        return "Secret";
    }
    // Reached only by a value outside the four enumerators; callers still get a name that has art
    // and a text key.
    return "Common";
}

std::string RarityKey(skins::CosmeticRarity rarity) {
    return "Cosmetics.Rarity." + std::string(RarityName(rarity));
}

// Only describes the purchase. Nothing is paid until Pay is called, so the popup can build one
// just to ask for its Refusal.
Purchase CosmeticPurchase(int price, std::string source, std::string detail) {
    return {.CoinType = CoinType::Cosmetic, .Price = price, .Source = std::move(source), .Detail = std::move(detail)};
}

std::string CosmeticPriceText(int price) {
    return StringsUtility::FormatCurrency(price, "<sprite name=CosmeticToken_TextIcon> ");
}

void SkinCapsuleView::OnInit() {
    ui::Box& box = HudBox(Object());
    box.SetSize(kCapsuleSize);

    ui::Image& frame = ui::AddImage(Object(), FrameArt(skins::CosmeticRarity::Common), kCapsuleSize, "Frame");
    frame.GetBox().Stretch();
    frame.BlocksPointer = false;
    _frame = frame;
    // At 162 by 206 the ring stands out 11 units on each side of the capsule. It stays hidden
    // until _onSelected.
    ui::Image& ring = ui::AddImage(Object(), "cosmetics/capsule_selected", kCapsuleSize + Vec2{22.f, 22.f}, "Ring");
    ring.GetBox().Place(ui::kCenter, {}, kCapsuleSize + Vec2{22.f, 22.f});
    ring.BlocksPointer = false;
    ring.Object().SetActive(false);
    _selectedRing = ring;

    CapsuleButton& iconFace = AddFace(Object(), "Unlocked");
    _iconImage = AddPicture(iconFace, {}, ui::kTop, {0.f, 2.f}, {kIconSize, kIconSize}, "Icon");
    ui::Image& badge =
        AddPicture(iconFace, "cosmetics/count_badge", ui::kBottomRight, {-4.f, -4.f}, {58.f, 58.f}, "Count");
    badge.GetBox().SetPivot(ui::kBottomRight).SetLiesOn(_iconImage->GetBox());
    _amountBadge = badge;
    _amountText = ui::AddFittedText(badge, "0", "number", 30.f, 18.f, ui::Insets::All(6.f));
    _iconButton = iconFace;

    CapsuleButton& lockFace = AddFace(Object(), "Locked");
    _lockedIcon = AddPicture(lockFace, {}, ui::kTop, {0.f, 2.f}, {kIconSize, kIconSize}, "Silhouette");
    // The dark tint turns the same art that the unlocked face shows into a silhouette.
    _lockedIcon->Tint = Color{0.16f, 0.09f, 0.24f, 1.f};
    ui::Image& fill =
        AddPicture(lockFace, "cosmetics/unlock_fill", ui::kTop, {0.f, 14.f}, {kIconSize, kIconSize}, "Fill");
    fill.Fill = ui::FillMethod::Vertical;
    // Nothing of the fill shows at 0; the unlock sweep raises it to 1. Once a skin with an icon is
    // bound, the fill carries that icon, so the sweep colours in the silhouette.
    fill.FillAmount = 0.f;
    _fillImage = fill;
    AddPicture(lockFace, "cosmetics/padlock", ui::kTop, {0.f, 40.f}, {64.f, 64.f}, "Padlock");
    ui::Label& price = ui::AddCenteredText(lockFace, "", "number");
    TextStyle priceStyle = price.Style();
    // A long price shrinks from 28 towards 18 on one line, because its box is fixed at 124 by 44.
    priceStyle.Size = 28.f;
    priceStyle.MinSize = 18.f;
    priceStyle.Wrap = false;
    priceStyle.VerticalAlign = TextVerticalAlign::Middle;
    price.SetStyle(priceStyle);
    // The price tag stands on the figure's feet.
    price.GetBox()
        .Place(ui::kBottom, {0.f, -8.f}, {kCapsuleSize.x - 16.f, 44.f})
        .FitContent(false, false)
        .SetLiesOn(_lockedIcon->GetBox())
        .SetLiesOn(fill.GetBox());
    _priceText = price;
    _lockButton = lockFace;

    // The rarity's colour on the count badge's rim and the price, over the frame art of that rarity.
    const ui::Theme& theme = ui::Theme::Current();
    const std::array<std::pair<skins::CosmeticRarity, Color>, 4> colours{{
        {skins::CosmeticRarity::Common, theme.GetColor("cream")},
        {skins::CosmeticRarity::Rare, theme.GetColor("cyan")},
        {skins::CosmeticRarity::Legendary, theme.GetColor("gold")},
        {skins::CosmeticRarity::Secret, theme.GetColor("pink")},
    }};
    for (const auto& [rarity, colour] : colours)
        _rarityPalette[rarity].Items.push_back({{_amountBadge}, colour});

    // The faces and the ring hang on the events rather than on UpdateDisplay itself, so raising
    // _onLocked from elsewhere, as OnStopClick does, also turns the capsule.
    Listen(_onLocked, [this] { Face(true); });
    Listen(_onUnlocked, [this] { Face(false); });
    Listen(_onSelected, [this] { _selectedRing->Object().SetActive(true); });
    Listen(_onNotSelected, [this] { _selectedRing->Object().SetActive(false); });
}

// Shows one face and hides the other. The pop needs a remembered change from locked to unlocked:
// true then false pops, false then false does not, and neither does an unlocked state that is the
// first one shown.
void SkinCapsuleView::Face(bool locked) {
    _lockButton->Object().SetActive(locked);
    _iconButton->Object().SetActive(!locked);
    // A skin just bought pops out of its capsule.
    if (_shownLocked.value_or(false) && !locked) {
        // Ends a punch still running, so that the new one does not start from a half-scaled
        // capsule.
        _pop.Complete();
        _pop = tween::PunchScale(Object(), {0.22f, 0.22f}, 0.4f);
    }
    _shownLocked = locked;
}

void SkinCapsuleView::UpdateDisplay(const SkinCapsuleData& data) {
    // The art is replaced only when the path changes, as this method also runs for a mere change
    // of count or selection.
    if (data.Icon != _shownIcon) {
        _shownIcon = data.Icon;
        const Sprite icon = data.Icon.empty() ? Sprite() : Sprite(data.Icon);
        _iconImage->Art = icon;
        _lockedIcon->Art = icon;
        _fillImage->Art = icon;
    }
    _amountText->SetText(std::to_string(data.Amount));
    _amountBadge->Object().SetActive(data.Amount > 0);
    _priceText->SetText(CosmeticPriceText(data.Price));
    const std::string id = "skin." + data.BindId;
    // The name lookup runs only for a new id. Both faces take the same one, say "skin.fox" for
    // BindId "fox", so the slot is found under it whichever face is up. An id that no skin has
    // serves as its own name.
    if (_iconButton->Id() != id) {
        _iconButton->SetId(id);
        _lockButton->SetId(id);
        const GamblerSkinData* skin = FindShopSkin(data.BindId);
        const std::string name = skin ? skin->LocalizedName.Text() : data.BindId;
        // The cast holds because AddFace makes both buttons as CapsuleButton.
        static_cast<CapsuleButton&>(*_iconButton).Name = name;
        static_cast<CapsuleButton&>(*_lockButton).Name = name;
    }
    // Raised on every update, not only on a change, so listeners must put up with repeats.
    data.IsLocked ? _onLocked() : _onUnlocked();
    data.IsSelected ? _onSelected() : _onNotSelected();
    ApplyRarity(data.Rarity);
}

void SkinCapsuleView::ApplyRarity(skins::CosmeticRarity rarity) {
    const auto found = _rarityPalette.find(rarity);
    // A rarity without a palette entry leaves both the frame and the tints as they were.
    if (found == _rarityPalette.end())
        return;
    _frame->Art = Sprite(FrameArt(rarity));
    for (const SkinRarityColorPaletteData& entry : found->second.Items)
        for (const Handle<ui::Image>& image : entry.Images)
            if (image)
                image->Tint = entry.Color;
}

Tween StartUnlockFill(const Owner& owner, Handle<ui::Image> fill, float seconds, float delay,
                      std::function<void()> onComplete) {
    // Read before the delay starts, so the fill must be alive here. From 0.25, half the progress
    // gives 0.25 + 0.75 * 0.5 = 0.625, and full progress gives 1.
    const float from = fill->FillAmount;
    return tween::Progress(owner, seconds,
                           [fill, from](float progress) {
                               // The image may be destroyed while the tween still runs.
                               if (fill)
                                   fill->FillAmount = from + (1.f - from) * progress;
                           })
        .SetDelay(delay)
        .SetEase(Ease::Linear)
        .OnComplete(std::move(onComplete));
}

void StopUnlockFill(Tween& tween, ui::Image& fill, Event<>& onCancel) {
    // Asked before Kill, which ends the tween: the cancel is reported only for a sweep cut short,
    // while the fill is emptied in either case.
    if (tween.IsActive())
        onCancel();
    tween.Kill();
    fill.FillAmount = 0.f;
}

void SkinCapsuleView::StartUnlockTween(std::function<void()> onComplete) {
    // Two sweeps must not write to the same fill. This restart raises no cancel event.
    _unlockTween.Kill();
    _onStartToUnlock();
    _unlockTween = StartUnlockFill(*this, _fillImage, _unlockDuration, _unlockStartDelay, std::move(onComplete));
}

void SkinCapsuleView::StopUnlockTween() {
    StopUnlockFill(_unlockTween, *_fillImage, _onUnlockCancel);
}

float SkinCapsuleView::FillAmount() const {
    return _fillImage->FillAmount;
}

SkinCapsulePresenter::SkinCapsulePresenter(SkinCapsuleData data, SkinCapsuleView& view)
    : Presenter(std::move(data), view) {
    Listen(view.IconButton().OnClick, [this] { OnClickedWhenUnlocked(); });
    Listen(view.LockButton().OnClick, [this] { OnClickedWhenLocked(); });
}

void SkinCapsulePresenter::SetActiveness(bool isActive) {
    View().SetActiveness(isActive);
}

void SkinCapsulePresenter::SetSelected(bool isSelected) {
    Data().IsSelected = isSelected;
    GetModel().UpdateData();
}

// Turns the capsule to its unlocked face and pays last, after the OnUnlocked listeners have run.
// It does not record the skin as owned; TryToUnlockSkin in the popup does that through the
// GamblerManager.
void SkinCapsulePresenter::Unlock() {
    View().StopUnlockTween();
    View()._onUnlockComplete();
    Data().IsLocked = false;
    GetModel().UpdateData();
    OnUnlocked(*this);
    CosmeticPurchase(Data().Price, "Cosmetic_GamblerSkin", "Skin_" + Data().BindId).Pay();
}

void SkinCapsulePresenter::OnStopClick() {
    View().StopUnlockTween();
    View()._onLocked();
}

// An id that no skin has still opens the panel, with the rarity and the count but no icon or
// titles.
void SkinCapsulePresenter::OnClickedWhenUnlocked() {
    OnShowSkinInfoPanel(nullptr);
    const GamblerSkinData* skin = FindShopSkin(Data().BindId);
    SkinInfoPanelData info;
    if (skin) {
        if (const auto* purchasable = skin->GetTrait<PurchasableGamblerSkinTrait>())
            info.Icon = purchasable->SkinIcon;
        info.UpperTitle = skin->LocalizedName;
        info.LowerTitle = skin->LocalizedDesc;
    }
    info.UpperDesc = {RarityKey(Data().Rarity), {}};
    info.IsLocked = false;
    info.BindId = Data().BindId;
    info.Amount = Data().Amount;
    PlaySound("ui.pop");
    // The info lives on this stack frame, so a listener must copy what it wants to keep.
    OnShowSkinInfoPanel(&info);
}

void SkinCapsulePresenter::OnClickedWhenLocked() {
    OnShowSkinInfoPanel(nullptr);
    SkinInfoPanelData info;
    // The price stands where an owned skin has its name, and icon and description stay empty, so
    // the panel does not tell which skin is for sale.
    info.UpperTitle = LocalizedEntryData{"Cosmetics.Price"}.With("price", CosmeticPriceText(Data().Price));
    info.UpperDesc = {RarityKey(Data().Rarity), {}};
    info.IsLocked = true;
    info.BindId = Data().BindId;
    info.Amount = Data().Amount;
    View()._onLockClick();
    PlaySound("ui.tick");
    OnShowSkinInfoPanel(&info);
}

} // namespace velmora
