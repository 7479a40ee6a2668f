// The floating "+ amount" that rises where a coin was collected. Pooled by the coin manager, a few for each currency.
#pragma once

#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/data/record.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <functional>
#include <span>

namespace velmora {

class WorldText;

struct CoinLabelSettings {
    float MinFontSize = 20.f;
    float MaxFontSize = 40.f;
    float FontScaleMultiplier = 1.5f;
    float ReturnDelaySeconds = 1.25f;
    float MoveDuration = 0.2f;
    // World units; the rise is drawn from [MoveY, MoveYMax].
    float MoveY = 0.5f;
    float MoveYMax = 0.5f;
    float ScaleDuration = 0.2f;
    float TargetScale = 1.f;
    OrderedMap<CoinType, Color> CoinColors;
    // An exact Gold amount to its colour, so that the common coins read apart.
    OrderedMap<Money, Color> GoldVariationColors;
    VELMORA_RECORD(MinFontSize, MaxFontSize, FontScaleMultiplier, ReturnDelaySeconds, MoveDuration, MoveY, MoveYMax,
                   ScaleDuration, TargetScale, CoinColors, GoldVariationColors)
};

class CoinCollectFeedback : public Component {
public:
    CoinCollectFeedback(SceneObject& object, const CoinLabelSettings& settings);

    void Activate(CoinType type, Money amount, Vec2 position, bool largerFont);
    void Update() override;
    // Where the label stands once it has risen and popped in, in world units.
    Rect RestingBounds() const;
    // All it may cover until it is gone: its rest and what is left of its rise, at its full size.
    Rect Footprint() const;
    // Rests `offset` from where it would have, popping in there without the rise, as when it makes room for those
    // already showing: a rise would cross them.
    void SettleBy(Vec2 offset);

    CoinType Type() const { return _type; }
    const WorldText& Text() const { return _text; }
    // The em size before the pop-in scale.
    // The sizes are those of the label's canvas; the world draws 100 art pixels to a unit, and at three a size the
    // smallest label reads at a thumb's glance on a phone.
    static constexpr float kArtPixelsPerSize = 3.f;
    float FontSize() const;

private:
    void Return();

    const CoinLabelSettings& _settings;
    WorldText& _text;
    CoinType _type = CoinType::Gold;
    Vec2 _from;
    float _rise = 0.f;
    float _age = 0.f;
};

SceneObject& BuildCoinCollectFeedback(SceneObject& parent, const CoinLabelSettings& settings);

// Where a new label goes so that it runs into none of those already taken and shows where `allowed` (when given)
// accepts, as clear of the HUD: it rises as it would when all its rise is free and accepted; else it settles at the
// nearest place that is, a little sooner above than below. Where none is near, as under a window that covers the
// floor, it still keeps clear of the others if it can; on a floor crowded past that it rises where it came.
struct LabelRoom {
    Vec2 Offset;
    bool Rises = true;
    bool operator==(const LabelRoom&) const = default;
};
LabelRoom FindLabelRoom(const Rect& rise, const Rect& rest, std::span<const Rect> taken,
                        const std::function<bool(const Rect&)>& allowed = {});

} // namespace velmora
