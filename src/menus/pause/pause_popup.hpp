// The in-game menu: back to the floor, save, the house rules, start over or close for the night. Escape or the HUD's
// pause button opens it, and the floor's clock stands still under it.
#pragma once

#include "core/popups/popup_base_behaviour.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

namespace velmora {

namespace ui {
class Box;
class Button;
class Label;
} // namespace ui

class PausePopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

    // The Escape action: opens the pause only over the running floor with no popup open.
    void TryToShowSettings();

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    void OnPlayButtonClicked();
    void ManualSave();
    void OnGameDifficultyButtonClick();
    void OnResetProgressButtonClicked();
    void OnQuitClicked();
    Task<> SaveAndTell();

    ui::Button* _playButton = nullptr;
    ui::Button* _gameModeButton = nullptr;
    ui::Label* _savedNote = nullptr;
    Tween _noteMotion;
};

} // namespace velmora
