/*
 * Checks the HUD's layout and timing values against the ranges the layout relies on, and gives
 * access to the record loaded under the name "hud".
 */
#include "hud/root/hud_config.hpp"

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"

namespace velmora {

void HudConfig::Validate(const DataNode& node) const {
    node.Require(Margin >= 0.f, "Margin needs 0 or more");
    node.Require(CounterSize.x > 0.f && CounterSize.y > 0.f, "CounterSize needs a positive width and height");
    node.Require(CounterIconSize > 0.f, "CounterIconSize needs to be positive");
    node.Require(ButtonSize.x > 0.f && ButtonSize.y > 0.f, "ButtonSize needs a positive width and height");
    // Zero is allowed here, while the passive income and side hub durations below must be longer
    // than zero.
    node.Require(FadeSeconds >= 0.f, "FadeSeconds needs 0 or more");
    node.Require(PassiveIncomeSeconds > 0.f, "PassiveIncomeSeconds needs to be positive");
    node.Require(SideHubWidth > 0.f, "SideHubWidth needs to be positive");
    node.Require(SideHubTweenDuration > 0.f, "SideHubTweenDuration needs to be positive");
    // The closed hub has to lie further right than the open one: the defaults 960 and -24 pass,
    // while equal values would leave it no way to slide.
    node.Require(SideHubHiddenPositionX > SideHubIdlePositionX,
                 "SideHubHiddenPositionX needs to lie right of SideHubIdlePositionX");
    node.Require(TabSize.x > 0.f && TabSize.y > 0.f, "TabSize needs a positive width and height");
    node.Require(DescriptionWidth > 0.f, "DescriptionWidth needs to be positive");
}

const HudConfig& HudConfig::Current() {
    return LoadData<HudConfig>("hud");
}

} // namespace velmora
