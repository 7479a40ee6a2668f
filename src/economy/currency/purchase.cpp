#include "economy/currency/purchase.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "economy/currency/currency_manager.hpp"

namespace velmora {

std::optional<PurchaseRefusal> Purchase::Refusal(RefusalOrder order) const {
    const auto holds = [this](PurchaseRefusal refusal) {
        switch (refusal) {
        case PurchaseRefusal::Locked:
            return IsLocked;
        case PurchaseRefusal::Maxed:
            return IsMaxed;
        case PurchaseRefusal::Running:
            return IsRunning;
        case PurchaseRefusal::NotAffordable:
            return IsAffordable ? !*IsAffordable : CurrencyManager::Instance().GetCurrencyAmount(CoinType) < Price;
        }
        return false;
    };
    for (const PurchaseRefusal refusal : order)
        if (holds(refusal))
            return refusal;
    return std::nullopt;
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
