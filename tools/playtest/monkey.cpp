#include "playtest/monkey.hpp"

#include "core/camera/vcam_pan_zoom_handler.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/time.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"

#include <fmt/format.h>

namespace velmora::playtest {
namespace {

// Long enough for a curtain, a closing animation and the credits' skip; a player would give up well before.
constexpr float kHomeSeconds = 60.f;
constexpr float kLookSeconds = 0.25f;
// Out of a thousand events.
constexpr int kBackgroundChance = 8;
constexpr int kRestartChance = 2;

std::string StateName() {
    const StateManager* states = StateManager::TryInstance();
    return states ? states->GetCurrentStateName() : std::string("none");
}

// The floor, with the HUD and nothing in front of it, and game input on. A new casino keeps its HUD hidden until
// the player has played the welcome lesson, which closing things cannot do.
bool IsHome() {
    const HudManager* hud = HudManager::TryInstance();
    const TutorialManager* tutorial = TutorialManager::TryInstance();
    const PopupManager* popups = PopupManager::TryInstance();
    const InputManager* input = InputManager::TryInstance();
    const WarningWindowManager* dialogs = WarningWindowManager::TryInstance();
    const bool hudShows = hud && hud->IsInitialized() &&
                          (hud->CurrentState() == HudState::Normal || (tutorial && tutorial->IsThereActiveTutorial()));
    return StateName() == "GameMainState" && hudShows && popups && popups->IsInitialized() &&
           !popups->GetActivePopup() && input && input->IsEnabled() && (!dialogs || dialogs->OpenDialogCount() == 0);
}

std::string Surroundings() {
    const HudManager* hud = HudManager::TryInstance();
    const PopupManager* popups = PopupManager::TryInstance();
    const PopupBaseBehaviour* popup = popups && popups->IsInitialized() ? popups->GetActivePopup() : nullptr;
    const InputManager* input = InputManager::TryInstance();
    std::string pressable;
    for (const PressTarget& target : PressTargets::Current().Collect())
        if (!target.Id.starts_with("machine."))
            pressable += target.Pressable ? " " + target.Id : " (" + target.Id + ")";
    const VcamPanZoomHandler* camera = VcamPanZoomHandler::Instance();
    const std::string looking =
        !camera ? "no camera"
        : camera->BlockGestureInput()
            ? "gestures blocked"
            : fmt::format("pan {}, zoom {}", camera->EnablePan ? "on" : "off", camera->EnableZoom ? "on" : "off");
    return fmt::format("state {}, HUD {}, popup {}, game input {}, clock x{}, {}, on screen (not pressable):{}",
                       StateName(), hud && hud->IsInitialized() ? EnumName(hud->CurrentState()) : "none",
                       popup ? RuntimeTypeName(typeid(*popup)) : "none",
                       input ? (input->IsEnabled() ? "on" : "off") : "none", Time::Scale(), looking,
                       pressable.empty() ? " nothing" : pressable);
}

} // namespace

Monkey::Monkey(Rig& rig, Hands& hands, std::uint64_t seed, std::function<std::optional<std::string>()> problem)
    : _rig(rig), _hands(hands), _random(seed), _problem(std::move(problem)) {}

void Monkey::Play(int events) {
    for (int left = events; left > 0; --left) {
        const std::string event = Event();
        ++_events;
        _recent.push_back(fmt::format("{}: {}", _events, event));
        if (_recent.size() > kRecentEvents)
            _recent.pop_front();
        Check(event);
        if (_events % kHomeEvery != 0 && left > 1)
            continue;
        if (const auto lost = GoHome())
            throw std::runtime_error(fmt::format("after monkey event {} ({}), presses did not bring the player back to "
                                                 "the floor within {:.0f} s: {}{}",
                                                 _events, event, kHomeSeconds, *lost, Recent()));
        Check("on the way back to the floor after it");
    }
}

std::string Monkey::Event() {
    // The game may have been quit by a press: a player starts it again.
    if (_rig.HasQuit()) {
        _rig.Restart();
        return "start again after quitting";
    }
    const int roll = _random.Range(0, 1000);
    if (roll < kBackgroundChance) {
        Background();
        return "focus loss";
    }
    if (roll < kBackgroundChance + kRestartChance) {
        _rig.Restart();
        return "restart";
    }
    return _hands.Fidget(_random);
}

void Monkey::Background() {
    // Now a glance at another window, now a phone sent to the background and brought back.
    const bool paused = _random.Value() < 0.5f;
    const int frames = Rig::Frames(_random.Range(0.f, 3.f));
    Engine& engine = _rig.Running();
    engine.SetFocused(false);
    Input::Current().Push(ReleaseAllEvent{});
    if (paused)
        engine.SetPaused(true);
    _rig.Step(frames);
    if (_rig.HasQuit())
        return;
    if (paused)
        _rig.Running().SetPaused(false);
    _rig.Running().SetFocused(true);
    _rig.Step();
}

void Monkey::Check(const std::string& event) {
    const auto fail = [&](const std::string& problem) {
        throw std::runtime_error(fmt::format("monkey event {} ({}): {}{}", _events, event, problem, Recent()));
    };
    if (const auto problem = _problem())
        fail(*problem);
    if (_rig.HasQuit())
        return;
    _rig.Running();
    if (const CurrencyManager* wallet = CurrencyManager::TryInstance(); wallet && wallet->IsInitialized())
        for (const CoinType coin : {CoinType::Gold, CoinType::Poop, CoinType::RAM, CoinType::Cosmetic})
            if (const Money amount = wallet->GetCurrencyAmount(coin); amount < 0)
                fail(fmt::format("the {} balance is {}", EnumName(coin), amount));
}

std::string Monkey::Recent() const {
    std::string recent = "\nThe events before:";
    for (const std::string& event : _recent)
        recent += "\n  " + event;
    return recent;
}

std::optional<std::string> Monkey::GoHome() {
    const std::int64_t deadline = _rig.FramesStepped() + Rig::Frames(kHomeSeconds);
    for (int attempt = 0;; ++attempt) {
        if (_rig.HasQuit())
            _rig.Restart();
        _rig.Running();
        if (IsHome())
            return std::nullopt;
        if (_rig.FramesStepped() >= deadline)
            return Surroundings();
        // Through the doors, then whatever closes or steps back; failing that the back keys, a press on a page, and
        // the drag and the wheel that the looking-round lessons ask for.
        if (!TapFirst({"menu.play", "mode.normal", ".close", ".cancel", ".back", ".resume", ".exit", ".skip"})) {
            const Vec2 middle = _rig.ScreenSize() / 2.f;
            switch (attempt % 6) {
            case 0:
                _hands.Press(Key::Escape);
                break;
            case 1:
                _hands.Press(PadButton::East);
                break;
            case 2:
                if (!TapFirst({".continue"}))
                    _hands.Tap(middle);
                break;
            case 3: {
                // Each way in turn, since the view may stand at one edge of the floor.
                const Vec2 way =
                    std::array{Vec2{-1.f, -1.f}, Vec2{1.f, 1.f}, Vec2{1.f, -1.f}, Vec2{-1.f, 1.f}}[attempt / 6 % 4];
                _hands.Drag(middle, middle + way * middle * 0.5f, 0.4f);
                break;
            }
            case 4:
                _hands.Wheel(attempt % 12 < 6 ? 3.f : -3.f);
                break;
            default:
                break;
            }
        }
        _rig.Step(Rig::Frames(kLookSeconds));
    }
}

// Ids that end so, or are so, in the order given; never the floor's own props, such as its exit sign.
bool Monkey::TapFirst(std::initializer_list<std::string_view> endings) {
    const std::vector<PressTarget> targets = PressTargets::Current().Collect();
    for (const std::string_view ending : endings)
        for (const PressTarget& target : targets)
            if (target.Pressable && !target.InWorld && target.Id.ends_with(ending)) {
                _hands.Tap(target.Point);
                return true;
            }
    return false;
}

} // namespace velmora::playtest
