/*
 * Writes four broken versions of data/hud.json into an assets overlay, one at a time, and checks
 * that loading the config throws a DataError whose message contains the field at fault.
 */
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/engine.hpp"
#include "hud/root/hud_config.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(HudConfig, ABadLayoutFileIsNamedWithItsField) {
    // The second case gives two positions, and the error must name the hidden one: 100 against an
    // idle position of 900.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"SideHubWidth": 0})", "SideHubWidth"},
        {R"({"SideHubIdlePositionX": 900, "SideHubHiddenPositionX": 100})", "SideHubHiddenPositionX"},
        {R"({"CounterSize": [0, 90]})", "CounterSize"},
        {R"({"SideHubTweenCurve": "Wobbly"})", "SideHubTweenCurve"},
    };
    for (const auto& [text, field] : cases) {
        AssetsOverlay assets;
        assets.Write("data/hud.json", text);
        TempFolder data;
        Engine engine({.DataFolder = data.Path(), .AssetsFolder = assets.Path()});
        EXPECT_THAT([] { LoadData<HudConfig>("hud"); }, ThrowsMessage<DataError>(HasSubstr(field))) << text;
    }
}

} // namespace
} // namespace velmora
