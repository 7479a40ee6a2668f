// The kinds of coin, and what each is worth.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/trait_set.hpp"
#include "engine/data/data_node.hpp"
#include "engine/render/sprite.hpp"

#include <span>
#include <string>
#include <vector>

namespace velmora {

struct CoinCollectData {
    velmora::CoinType CoinType = velmora::CoinType::Gold;
    Money Amount = 0;
    VELMORA_RECORD(CoinType, Amount)
};

// Makes the kind a denomination of its currency.
struct SingleCurrencyTrait {
    CoinCollectData TargetCurrency;
    VELMORA_RECORD(TargetCurrency)

    void Validate(const DataNode& node) const { node.Require(TargetCurrency.Amount > 0, "needs an amount above 0"); }
};

// A special coin that credits several currencies. No payout is ever broken down into these.
struct MultipleCurrencyTrait {
    std::vector<CoinCollectData> OtherCurrencies;
    VELMORA_RECORD(OtherCurrencies)
};

struct CoinAssetData {
    int DatabaseID = -1;
    std::string TemplateReference = "Coin";
    velmora::Sprite Sprite;
    TraitSet<SingleCurrencyTrait, MultipleCurrencyTrait> Traits;
    VELMORA_RECORD(DatabaseID, TemplateReference, Sprite, Traits)

    template <class T>
    const T* GetTrait() const {
        return Traits.Get<T>();
    }
    template <class T>
    bool HasTrait() const {
        return GetTrait<T>() != nullptr;
    }

    // What collecting one credits, before multipliers.
    std::span<const CoinCollectData> Currencies() const {
        if (const auto* single = GetTrait<SingleCurrencyTrait>())
            return {&single->TargetCurrency, 1};
        if (const auto* multiple = GetTrait<MultipleCurrencyTrait>())
            return multiple->OtherCurrencies;
        return {};
    }
    bool IsDenominationOf(CoinType type) const {
        const auto* single = GetTrait<SingleCurrencyTrait>();
        return single && single->TargetCurrency.CoinType == type;
    }
};

// So many coins of one kind. A payout can run to billions of them, so they are never listed one by one.
struct CoinRun {
    const CoinAssetData* Kind = nullptr;
    Money Count = 0;
};

} // namespace velmora
