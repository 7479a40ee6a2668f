// The title menu: open the casino, start over, or close for the night.
#pragma once

#include "core/popups/popup_base_behaviour.hpp"

namespace velmora {

class MainMenuPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

protected:
    void OnInit() override;

private:
    void OnPlayButtonClicked();
};

} // namespace velmora
