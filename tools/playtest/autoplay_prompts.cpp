#include "playtest/autoplay_prompts.hpp"

#include "engine/base/names.hpp"
#include "playtest/autoplay_report.hpp"
#include "playtest/autoplay_screen.hpp"

#include <array>
#include <fmt/format.h>

namespace velmora::playtest::autoplay {

bool Prompts::TellOnce(bool& told, const std::string& line) {
    if (told)
        return false;
    told = true;
    _report.Say(line);
    return true;
}

std::optional<bool> Prompts::Answer() {
    const std::string& state = _screen.StateName();
    if (state == "MenuState") {
        if (_creditsSeen) {
            _report.Say("menu after the credits");
            return false;
        }
        if (_screen.TapIfThere("menu.play"))
            _screen.Pause(0.5f, 1.f);
        else
            _screen.Game().Step(10);
        return true;
    }
    static constexpr std::array<std::pair<GameDifficultyType, std::string_view>, 3> kModes{{
        {GameDifficultyType::Normal, "mode.normal"},
        {GameDifficultyType::DopamineAddicted, "mode.dopamine_addicted"},
        {GameDifficultyType::ClickAddicted, "mode.click_addicted"},
    }};
    for (const auto& [mode, id] : kModes)
        if (mode == _mode && _screen.Find(id)) {
            _screen.Pause(1.f, 2.f);
            if (_screen.TapIfThere(id) && TellOnce(_chosenMode, fmt::format("choose {}", EnumName(mode))))
                _report.NoteProgress();
            return true;
        }
    // A stray press may open what the player did not want; it is closed again.
    for (const std::string_view id : {"settings.close", "jukebox.close", "leaderboard.close", "vip.close", "help.close",
                                      "info.close", "preview.close", "pause.resume", "mode.close"})
        if (_screen.TapIfThere(id)) {
            _screen.Pause(0.3f, 0.6f);
            return true;
        }
    // The lessons on looking round end with the gesture that they teach.
    if (_screen.Find("tutorial.panning")) {
        // Against the edge of the floor a drag one way moves nothing, so the next goes the other way; each starts
        // on bare carpet, clear of the props and of the lesson's bubble.
        _dragFlip = !_dragFlip;
        const Vec2 from = _screen.Size() * (_dragFlip ? Vec2{0.5f, 0.55f} : Vec2{0.3f, 0.42f});
        const Vec2 to = _screen.Size() * (_dragFlip ? Vec2{0.3f, 0.42f} : Vec2{0.5f, 0.55f});
        _screen.Hand().Drag(from, to, 0.6f);
        _screen.Pause();
        return true;
    }
    if (_screen.Find("tutorial.zooming")) {
        _zoomLessonSeen = true;
        _screen.Hand().Hover(_screen.Size() / 2.f);
        _screen.Hand().Wheel(-3.f);
        _screen.Pause();
        return true;
    }
    // Whatever asks to be read or answered gets its button.
    for (const std::string_view id : {"tutorial.continue", "story.continue", "finale.continue", "cosmetics.continue"})
        if (_screen.TapIfThere(id)) {
            _screen.Pause(0.5f, 1.f);
            return true;
        }
    if (_screen.Find("dialog.confirm") || _screen.Find("dialog.cancel")) {
        // Only what was asked for is confirmed; a stray press that asks to quit is taken back.
        _screen.Pause(0.5f, 1.f);
        if (!(_screen.DialogExpected() && _screen.TapIfThere("dialog.confirm")))
            _screen.TapIfThere("dialog.cancel");
        _screen.ForgetDialog();
        _screen.Pause(0.3f, 0.6f);
        return true;
    }
    if (state == "EndGameMachineState") {
        if (TellOnce(_finaleSeen, "the end-game machine"))
            _report.NoteProgress();
        // A player who came to win spins; the others walk away.
        const std::string_view choice =
            _mode == GameDifficultyType::DopamineAddicted ? "finale.spin" : "finale.walk_away";
        if (_screen.TapIfThere(choice)) {
            _report.Say(choice == "finale.spin" ? "spin the last machine" : "walk away");
            _report.NoteProgress();
        }
        _screen.Pause(1.f, 2.f);
        return true;
    }
    if (state == "GoodEndingState" || state == "BadEndingState") {
        if (state != _lastEnding) {
            _lastEnding = state;
            _report.Say(state == "GoodEndingState" ? "good ending" : "bad ending");
        }
        _report.NoteProgress();
        _screen.Game().Step(30);
        return true;
    }
    if (state == "CreditsState") {
        TellOnce(_creditsSeen, "credits");
        _report.NoteProgress();
        _screen.Game().Step(60);
        return true;
    }
    return std::nullopt;
}

} // namespace velmora::playtest::autoplay
