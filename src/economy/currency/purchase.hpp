// The one way to buy: a screen says what stands in the way of a purchase and in which order to ask, and the step
// answers with the first refusal that holds or, when none does, pays the price through the wallet. A refusal is
// answered the same way on every screen too.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/event.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// Why a purchase bought nothing.
enum class PurchaseRefusal {
    Locked,
    // At its maximum, or owned already.
    Maxed,
    // Still running from the last time, as a skill on its cooldown.
    Running,
    NotAffordable,
};

// The refusals a screen asks about, first to last; each screen keeps its own order, and one it leaves out is never
// asked.
using RefusalOrder = std::span<const PurchaseRefusal>;

struct Purchase {
    velmora::CoinType CoinType = velmora::CoinType::Gold;
    Money Price = 0;
    // What the wallet is told the payment was for.
    std::string Source = "default";
    std::string Detail = "n/a";
    bool TriggerAnalytics = true;

    bool IsLocked = false;
    bool IsMaxed = false;
    bool IsRunning = false;
    // The affordability a screen last drew, for one that goes by it; unset, the balance now is held against the
    // price.
    std::optional<bool> IsAffordable;

    // The first refusal of `order` that holds.
    std::optional<PurchaseRefusal> Refusal(RefusalOrder order) const;
    // Takes the price from the wallet without asking, for a screen that asks first and pays some steps later.
    void Pay() const;
    // Asks, and pays when nothing refuses.
    std::optional<PurchaseRefusal> TryBuy(RefusalOrder order) const;

private:
    bool Holds(PurchaseRefusal refusal) const;
};

// What every screen plays when it refuses; its own motion comes first, from the screen.
struct RefusalFeedback {
    bool Haptic = true;
    // Nothing when empty.
    std::string_view Sound = "shop.refuse";
};
// The Warning haptic and the refusal sound, then the screen's hook for the reason.
void PlayRefusalFeedback(const Event<>& hook, RefusalFeedback feedback = {});
// The same for a screen whose hook has fired already.
void PlayRefusalFeedback(RefusalFeedback feedback = {});

} // namespace velmora
