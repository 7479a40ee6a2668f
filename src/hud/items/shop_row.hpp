// The look shared by the rows of the Items and Upgrades windows, read from data/shop.json, and the row itself.
#pragma once

#include "economy/currency/purchase.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/math/color.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/box.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

class DataNode;

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

struct ShopGroupLook {
    // A palette name of the theme, or "#rrggbb".
    std::string Color = "plum.light";
    SpriteRef Icon;
    VELMORA_RECORD(Color, Icon)

    void Validate(const DataNode& node) const;
};

struct ShopLook {
    float RowHeight = 150.f;
    float IconSize = 112.f;
    float InfoSize = 72.f;
    float PriceWidth = 240.f;
    float HeaderHeight = 112.f;
    float NameSize = 40.f;
    float PriceSize = 46.f;
    float Spacing = 12.f;
    std::string AffordableColor = "cream";
    std::string NotAffordableColor = "red";
    SpriteRef LockIcon;
    SpriteRef SaleBadge;
    // By the name of the upgrade group: "CherryMachine" ... "Gambler", "Cursor".
    std::map<std::string, ShopGroupLook> Groups;
    ShopGroupLook FallbackGroup;
    VELMORA_RECORD(RowHeight, IconSize, InfoSize, PriceWidth, HeaderHeight, NameSize, PriceSize, Spacing,
                   AffordableColor, NotAffordableColor, LockIcon, SaleBadge, Groups, FallbackGroup)

    void Validate(const DataNode& node) const;

    static const ShopLook& Current();
    ::velmora::Color Affordable() const;
    ::velmora::Color NotAffordable() const;
    const ShopGroupLook& Group(std::string_view groupName) const;
};

// Room on the right for the scroll bar, so that it never covers a row's info button.
inline constexpr ui::Insets kListPadding{8.f, 8.f, 30.f, 8.f};

// A palette name or "#rrggbb(aa)".
Color ShopColor(std::string_view name);

// One row of a shop: the whole row is a button, with an icon, a name, a line under it, a price and an info button.
struct ShopRow {
    Handle<SceneObject> Root;
    Handle<ui::Button> Button;
    Handle<ui::Button> Info;
    Handle<ui::Image> Backdrop;
    Handle<ui::Image> Icon;
    Handle<ui::Image> Lock;
    Handle<ui::Image> Badge;
    Handle<ui::Label> BadgeText;
    Handle<ui::Label> Name;
    Handle<ui::Label> Detail;
    Handle<ui::Label> Price;

    // Replaces what was built before under `parent` with a row whose button is `id` and info button `id`.info.
    void Build(SceneObject& parent, const std::string& id);
    bool IsBuilt() const { return static_cast<bool>(Button); }

    void ShowPrice(const std::string& text, bool affordable);
    void ShowMaxed();
    // A word in place of the price, as an owned row's: a long one takes two lines of the price's column.
    void ShowWords(const std::string& key, Color color);
    void ShowDiscount(int discountPercentage);
    void ShowLocked(bool locked);
    // Washes the row in a colour, as the upgrade groups are.
    void ShowBackground(Color color);

    // A bounce of the icon, or a shake of the row with the price flashing; each first ends the one before.
    void PlaySuccess();
    void PlayRefusal();

    std::string PriceText() const;
    Color PriceColor() const;

private:
    void SetPriceWraps(bool wraps);

    Tween _feedback;
};

// A shop view's row with its answers to a press: a refusal shakes the row and flashes its price, then plays what every
// refusal plays with the hook for its reason; a purchase bounces the icon with the view's own sound, fires its hook and
// plays the Success haptic.
class ShopRowFeedback {
public:
    void PlayRefusal(PurchaseRefusal why);
    void PlaySuccessfulPurchaseFeedback();

    // What the row shows now, for scripts and tests.
    std::string PriceText() const { return _row.PriceText(); }
    Color PriceColor() const { return _row.PriceColor(); }
    ui::Button* BuyButton() const { return _row.Button.Get(); }

    // What each answer to a press plays, after the row's own motion and sound.
    Event<> OnLockedClick;
    Event<> OnInsufficientFundsClick;
    Event<> OnMaxStackClick;
    Event<> OnSuccessfulPurchase;

protected:
    // Gives the view's object its row height.
    ShopRowFeedback(SceneObject& object, std::string_view purchaseSound);

    // A row shows one entry at a time: its controls are made again, with the ids `idFormat` gives that entry, when
    // the entry changes. True when they were, so that the view wires them again.
    bool BuildFor(SceneObject& object, int entry, std::string_view idFormat);
    // The unlock sound, heard only when a row the player has seen locked opens up: not when it is first filled, nor
    // when it comes to show another entry.
    void FollowLock(bool locked, bool shown);

    ShopRow _row;

private:
    std::string_view _purchaseSound;
    int _builtFor = -1;
    std::optional<bool> _wasLocked;
};

} // namespace velmora
