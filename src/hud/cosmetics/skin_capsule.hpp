// One slot of the cosmetics shop's row of gambler skins: the skin drawn in a capsule of its rarity, how many gamblers
// are to wear it, and whether it is still for sale. A click fills the shop's info panel.
#pragma once

#include "characters/body/gambler_skin_data.hpp"
#include "core/framework/mvp.hpp"
#include "economy/currency/purchase.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/tween/tween.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

struct SkinInfoPanelData;

struct SkinCapsuleData {
    std::string BindId;
    int Price = 0;
    skins::CosmeticRarity Rarity = skins::CosmeticRarity::Common;
    SpriteRef Icon;
    int Amount = 0;
    bool IsLocked = true;
    bool IsSelected = false;
};

// The images that take one colour for a rarity.
struct SkinRarityColorPaletteData {
    std::vector<Handle<ui::Image>> Images;
    velmora::Color Color;
};
struct SkinRarityColorPaletteList {
    std::vector<SkinRarityColorPaletteData> Items;
};

// The skin of exactly that id, or null.
const GamblerSkinData* FindShopSkin(std::string_view skinId);
// "Common", "Rare", "Legendary", "Secret".
std::string_view RarityName(skins::CosmeticRarity rarity);
// The string-table key of a rarity's visible name.
std::string RarityKey(skins::CosmeticRarity rarity);
// A price in Cosmetic coins with the coin's inline icon, as the shop shows it.
std::string CosmeticPriceText(int price);
// A skin or a floor, bought with cosmetic tokens: nothing but the price stands in the way.
Purchase CosmeticPurchase(int price, std::string source = "default", std::string detail = "n/a");
inline constexpr PurchaseRefusal kCosmeticRefusalOrder[] = {PurchaseRefusal::NotAffordable};
// The fill that sweeps over a locked skin or floor while it is bought, from where it stands to full; and its cancel,
// which empties it and tells the view when a sweep was cut short.
Tween StartUnlockFill(const Owner& owner, Handle<ui::Image> fill, float seconds, float delay,
                      std::function<void()> onComplete);
void StopUnlockFill(Tween& tween, ui::Image& fill, Event<>& onCancel);

class SkinCapsuleView : public BaseView<SkinCapsuleData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const SkinCapsuleData& data) override;
    void ApplyRarity(skins::CosmeticRarity rarity);
    // The fill runs from where it stands to full, then calls back; nothing in the shop waits for it.
    void StartUnlockTween(std::function<void()> onComplete);
    void StopUnlockTween();

    ui::Button& IconButton() const { return *_iconButton; }
    ui::Button& LockButton() const { return *_lockButton; }
    const ui::Label& AmountText() const { return *_amountText; }
    float FillAmount() const;

    float _unlockDuration = 0.5f;
    float _unlockStartDelay = 0.3f;
    std::map<skins::CosmeticRarity, SkinRarityColorPaletteList> _rarityPalette;

    Event<> _onLocked;
    Event<> _onUnlocked;
    Event<> _onSelected;
    Event<> _onNotSelected;
    Event<> _onInSufficientFundsClick;
    Event<> _onStartToUnlock;
    Event<> _onUnlockComplete;
    Event<> _onUnlockCancel;
    Event<> _onLockClick;

protected:
    void OnInit() override;

private:
    void Face(bool locked);

    Handle<ui::Button> _iconButton;
    Handle<ui::Button> _lockButton;
    Handle<ui::Image> _frame;
    Handle<ui::Image> _iconImage;
    Handle<ui::Image> _lockedIcon;
    Handle<ui::Image> _fillImage;
    Handle<ui::Image> _selectedRing;
    Handle<ui::Image> _amountBadge;
    Handle<ui::Label> _amountText;
    Handle<ui::Label> _priceText;
    Tween _unlockTween;
    Tween _pop;
    std::optional<bool> _shownLocked;
    std::string _shownIcon;
};

class SkinCapsulePresenter : public Presenter<SkinCapsuleData, SkinCapsuleView> {
public:
    SkinCapsulePresenter(SkinCapsuleData data, SkinCapsuleView& view);

    void SetActiveness(bool isActive);
    void SetSelected(bool isSelected);
    // Pays the price; the caller has checked that the balance covers it.
    void Unlock();
    void OnStopClick();
    void OnClickedWhenUnlocked();
    void OnClickedWhenLocked();

    Event<SkinCapsulePresenter&> OnUnlocked;
    // Null first, then the skin's info.
    Event<const SkinInfoPanelData*> OnShowSkinInfoPanel;
};

} // namespace velmora
