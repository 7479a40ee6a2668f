// The title screen: open the casino, start over, or close for the night.
#pragma once

#include "core/popups/popup_base_behaviour.hpp"

namespace velmora {

class TitleScreen;

namespace ui {
class Button;
}

class MainMenuPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    void OnPlayButtonClicked();
    void OnQuitClicked();
    void OnResetProgressButtonClicked();
    static void OnLanguageButtonClicked();

    TitleScreen* _title = nullptr;
    ui::Button* _playButton = nullptr;
};

} // namespace velmora
