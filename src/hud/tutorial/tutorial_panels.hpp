// The fifteen tutorial panels: each decides when it can be dismissed and which flag it sets.
#pragma once

#include "engine/base/names.hpp"

namespace velmora {

class TutorialPanelBase;
class WelcomeTutorialPanel;
class UpgradesTabTutorialPanel;
class InfoTabTutorialPanel;
class ItemsTabTutorialPanel;
class RebootTabTutorialPanel;
class MaxRamCapacityTutorialPanel;
class RebootPreviewTutorialPanel;
class MuckoBoardTutorialPanel;
class MuckoMachineTutorialPanel;
class CustomizeTutorialPanel;
class BoosterIntroductionTutorialPanel;
class BoosterHubIntroTutorialPanel;
class TiredOfClickingTutorialPanel;
class PanningTutorialPanel;
class ZoomingTutorialPanel;

template <class Panel>
constexpr std::string_view TutorialPanelName() {
    constexpr std::string_view name = TypeName<Panel>();
    return name.substr(name.rfind(':') + 1);
}

} // namespace velmora
