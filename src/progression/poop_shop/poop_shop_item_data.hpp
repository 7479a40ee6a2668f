// One of the trophies that the poop shop sells.
#pragma once

#include "core/localization/description_field_data.hpp"
#include "core/utility/money.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/curve.hpp"
#include "engine/math/math.hpp"

#include <optional>
#include <vector>

namespace velmora {

// Keeps an item locked until a machine of one kind stands on the floor.
struct UnlockableItemTrait {
    int TargetMachineID = 0;
    // Compared with the number of such machines standing; 0 or less never locks the item.
    int RequiredCount = 1;
    std::vector<DescriptionFieldData> Descriptions;
    VELMORA_RECORD(TargetMachineID, RequiredCount, Descriptions)
};

struct PoopShopItemData {
    int DatabaseID = -1;
    SpriteRef Icon;
    StringRef Name;
    int MaxAmount = 1;
    Money BaseSellPrice = 0;
    Money MaxSellPrice = 0;
    Curve PriceCurve;
    // Without a value the item is never locked.
    std::optional<UnlockableItemTrait> Unlockable;
    std::vector<DescriptionFieldData> Descriptions;
    VELMORA_RECORD(DatabaseID, Icon, Name, MaxAmount, BaseSellPrice, MaxSellPrice, PriceCurve, Unlockable, Descriptions)

    void Validate(const DataNode& node) const { node.Require(MaxAmount > 0, "needs a MaxAmount above 0"); }

    // Moves from BaseSellPrice to MaxSellPrice along the curve. With prices 100 and 500 and a
    // straight curve, 5 of 10 gives a share of 0.5 and a price of 300. Both clamps hold the result
    // between the two prices, even for an amount above MaxAmount or a curve that overshoots.
    // Validate rules out a MaxAmount of 0, the divisor here.
    Money GetSellPrice(int currentAmount) const {
        const float share = Clamp01(PriceCurve.Evaluate(Clamp01(static_cast<float>(currentAmount) / MaxAmount)));
        const auto base = static_cast<float>(BaseSellPrice);
        return SaturatingCast<Money>(share * (static_cast<float>(MaxSellPrice) - base) + base);
    }
};

} // namespace velmora
