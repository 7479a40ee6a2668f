// What asks the autoplay to be read or answered, each by its button: the menu, the choice of difficulty, a window
// opened by a stray press, the lessons, the dialogs, the end-game machine, the endings and the credits.
#pragma once

#include "economy/difficulty/game_difficulty_manager.hpp"

#include <optional>
#include <string>

namespace velmora::playtest::autoplay {

class Report;
class Screen;

class Prompts {
public:
    Prompts(GameDifficultyType mode, Screen& screen, Report& report) : _mode(mode), _screen(screen), _report(report) {}

    // Whether the game goes on once the prompt on screen is answered, or nothing when no prompt is on screen.
    std::optional<bool> Answer();
    bool ZoomLessonSeen() const { return _zoomLessonSeen; }

private:
    // Says the line the first time only; false when it was told before.
    bool TellOnce(bool& told, const std::string& line);

    GameDifficultyType _mode;
    Screen& _screen;
    Report& _report;
    bool _chosenMode = false;
    bool _dragFlip = false;
    bool _zoomLessonSeen = false;
    bool _finaleSeen = false;
    std::string _lastEnding;
    bool _creditsSeen = false;
};

} // namespace velmora::playtest::autoplay
