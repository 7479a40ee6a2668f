// Checks that a screen's reading text is really drawn larger with the larger-text option, not shrunk back to fit a box
// that kept its size, and that nothing on the screen then runs past its box, in every offered language.
#pragma once

#include "core/display/graphics_manager.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "menus/settings/settings_windows.hpp"

#include <cstddef>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline void ExpectLargerTextGrowsAndFits(SceneObject& screen, std::string_view name) {
    const std::vector<FontScaleHandler*> texts = screen.GetAllInChildren<FontScaleHandler>();
    if (texts.empty()) {
        ADD_FAILURE() << name << " has no text that follows the option";
        return;
    }
    const auto drawnAt = [&texts](bool larger) {
        GraphicsManager::Instance().SetFontScalingActiveness(larger);
        Ui::Current().RefreshLayout();
        std::vector<float> sizes;
        for (const FontScaleHandler* text : texts)
            sizes.push_back(text->Object().Get<ui::Label>()->LaidFontSize());
        return sizes;
    };
    for (const LanguageOption& language : OfferedLanguages()) {
        SCOPED_TRACE(fmt::format("{} in {}", name, language.Code));
        LocalizationManager::Instance().SetLocale(std::string(language.Code));
        const std::vector<float> normal = drawnAt(false);
        const std::vector<float> larger = drawnAt(true);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_GT(larger[i], normal[i] * 1.1f);
        for (const Ui::Overflow& overflow : Ui::Current().OverflowingLabels())
            ADD_FAILURE() << "'" << overflow.Text << "' runs past its box";
    }
}

} // namespace velmora
