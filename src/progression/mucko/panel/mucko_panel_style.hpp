// What the Mucko machine panel's widgets share: the one-line text style of their labels, their skinned buttons and
// the way a price in Poop reads.
#pragma once

#include "core/utility/money.hpp"
#include "engine/math/vector.hpp"
#include "engine/text/text.hpp"
#include "engine/ui/ui_fwd.hpp"

#include <string>
#include <string_view>

namespace velmora {

class SceneObject;

// The theme's role at that size, on one line in the middle of its box, shrinking rather than wrapping.
TextStyle MuckoPanelTextStyle(std::string_view role, float size, TextAlign align = TextAlign::Center);

// A button drawn by one of the panel's skins, with its label set in the given size.
ui::Button& AddMuckoPanelButton(SceneObject& parent, std::string id, std::string labelKey, std::string_view skin,
                                Vec2 size, float textSize);

// The amount with the Poop icon, as the spin button and the bets show their prices.
std::string MuckoPoopPrice(Money amount);

} // namespace velmora
