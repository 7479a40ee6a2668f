/*
 * Walks the refusals in the order the screen gives and, when none holds, books the price as a
 * negative amount in the wallet. The outcome is the refusal itself, so an empty result from TryBuy
 * means that the price was paid.
 */
#include "economy/currency/purchase.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "economy/currency/currency_manager.hpp"

namespace velmora {

// An empty order refuses nothing, so TryBuy then pays whatever the flags say.
std::optional<PurchaseRefusal> Purchase::Refusal(RefusalOrder order) const {
    for (const PurchaseRefusal refusal : order)
        if (Holds(refusal))
            return refusal;
    return std::nullopt;
}

// A balance equal to the price is enough: 100 against 100 does not refuse. A set IsAffordable
// decides alone, without reading the wallet.
bool Purchase::Holds(PurchaseRefusal refusal) const {
    // The balance is read only when asked, and then as it stands at the press.
    if (refusal == PurchaseRefusal::NotAffordable)
        return IsAffordable ? !*IsAffordable : CurrencyManager::Instance().GetCurrencyAmount(CoinType) < Price;
    return refusal == PurchaseRefusal::Locked ? IsLocked : refusal == PurchaseRefusal::Maxed ? IsMaxed : IsRunning;
}

void Purchase::Pay() const {
    CurrencyManager::Instance().AddCurrency(CoinType, -Price, Source, Detail, TriggerAnalytics);
}

std::optional<PurchaseRefusal> Purchase::TryBuy(RefusalOrder order) const {
    const std::optional<PurchaseRefusal> refusal = Refusal(order);
    if (!refusal)
        Pay();
    return refusal;
}

void PlayRefusalFeedback(const Event<>& hook, RefusalFeedback feedback) {
    PlayRefusalFeedback(feedback);
    hook();
}

void PlayRefusalFeedback(RefusalFeedback feedback) {
    if (feedback.Haptic)
        HapticsManager::Instance().PlayPreset(HapticPreset::Warning);
    PlaySound(feedback.Sound);
}

} // namespace velmora
