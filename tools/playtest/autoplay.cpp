/*
 * Drives a whole game in a loop of single turns, each of which looks at the screen, lets prompts
 * answer first and then acts by the state the game is in. On the floor the possible actions are
 * tried in a fixed order, and the first one that does something ends the turn. After each turn the
 * loop checks for a quit, for milestones and for time limits, and a failure leaves it as an
 * exception carrying a description of the scene. The outermost function turns that exception, or
 * else the first error the game logged, into the returned reason.
 */
#include "playtest/autoplay.hpp"

#include "characters/gamblers/gambler_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/base/log.hpp"
#include "engine/base/names.hpp"
#include "hud/story/story_manager.hpp"
#include "playtest/autoplay_floor.hpp"
#include "playtest/autoplay_income.hpp"
#include "playtest/autoplay_poop.hpp"
#include "playtest/autoplay_prompts.hpp"
#include "playtest/autoplay_reboot.hpp"
#include "playtest/autoplay_report.hpp"
#include "playtest/autoplay_screen.hpp"
#include "playtest/autoplay_shop.hpp"

#include <fmt/format.h>

namespace velmora::playtest {
namespace {

using namespace autoplay;

// With nothing bought, no node and no reboot for this long, the game is stuck.
constexpr double kStuckSeconds = 45. * 60.;
// Stops a game that keeps making progress, and so never counts as stuck, but does not reach its
// end within 108000 seconds.
constexpr double kLongestGameSeconds = 30. * 3600.;

// The loop that ties the parts: each turn it looks at the screen and makes one deliberate press, or waits a little.
class Autoplayer {
public:
    Autoplayer(GameDifficultyType mode, const Options& options, std::ostream& output)
        : _screen(options), _report(output), _shop(_screen, _report), _floor(_screen),
          _reboots(_screen, _shop, _report), _poop(_screen, _shop, _report), _prompts(mode, _screen, _report) {}

    void Run();

private:
    // False once the game is over.
    bool Act();
    // Every path returns true: on the floor a turn can't end the game, only the answer to a prompt
    // can.
    bool ActOnFloor();
    void CheckMilestones();
    [[noreturn]] void Fail(const std::string& why);

    // Members are initialised in the order declared here. The screen and the report are handed to
    // the parts below, and the shop to the reboots and the poop shop, so they must stay above
    // them.
    Screen _screen;
    Report _report;
    ShopNavigator _shop;
    FloorChores _floor;
    Reboots _reboots;
    PoopShop _poop;
    Prompts _prompts;
    // Set once and not cleared, so the view is stepped back a single time in the whole run,
    // reboots included.
    bool _zoomedOut = false;
};

void Autoplayer::Run() {
    Rig& rig = _screen.Game();
    rig.Running();
    while (true) {
        bool more = true;
        try {
            more = Act();
        } catch (const std::runtime_error& error) {
            // An error while the game still runs is passed on unchanged. Once the game has quit,
            // the error is taken as a result of that, and the last press is added to show what led
            // to it.
            if (!rig.HasQuit())
                throw;
            Fail(fmt::format("{} after a press on {}", error.what(), _screen.LastPress()));
        }
        // Tested before the quit check, so a game that is over and has also quit counts as
        // finished and not as failed.
        if (!more)
            break;
        if (rig.HasQuit())
            Fail("the game quit after a press on " + _screen.LastPress());
        CheckMilestones();
        // With the last progress at 3600 seconds, the run fails once the clock passes 6300.
        if (Now() - _report.LastProgress() > kStuckSeconds)
            Fail(fmt::format("stuck at {}: nothing bought or unlocked since {}, in {} with {}", Clock(Now()),
                             Clock(_report.LastProgress()), _screen.StateName(), Balances()));
        if (Now() > kLongestGameSeconds)
            Fail("no end after " + Clock(Now()));
    }
    _report.Summary();
}

bool Autoplayer::Act() {
    _screen.Look();
    // An empty optional means that no prompt took the turn and play goes on below; a value ends
    // the turn, and false ends the run.
    if (const std::optional<bool> more = _prompts.Answer())
        return *more;
    const std::string& state = _screen.StateName();
    if (state == "RebootState") {
        _reboots.ActInTree();
        return true;
    }
    if (state == "MuckoMachineState") {
        _poop.PlayMucko();
        return true;
    }
    if (state == "GameMainState")
        return ActOnFloor();
    // In any other state nothing is pressed; the game just gets 15 steps to move on.
    _screen.Game().Step(15);
    return true;
}

bool Autoplayer::ActOnFloor() {
    _report.NotePurchases();
    Rig& rig = _screen.Game();
    // Read once, before any action of this turn; a value that is not a string counts as a closed
    // hub.
    const std::string hub = rig.State()["hub"].IsString() ? rig.State()["hub"].As<std::string>() : "closed";
    _report.NoteFloor();

    // Once the lessons on looking round are over, step back to see the whole floor; a floor seen whole cannot be
    // panned, which the first lesson asks for.
    if (!_zoomedOut && _prompts.ZoomLessonSeen() && _screen.Find("hub.open")) {
        _zoomedOut = true;
        _screen.Hand().Hover(_screen.Size() / 2.f);
        _screen.Hand().Wheel(-8.f);
        _screen.Pause();
        return true;
    }

    // One tap a turn, in the order listed, since a tap can change what is on screen.
    for (const std::string_view id : {"special.cheater", "special.pit_boss", "gambler.asleep"})
        if (_screen.TapIfThere(id)) {
            _screen.Pause();
            return true;
        }
    if (_floor.WakeSleeperOutOfView())
        return true;

    // This pass for VIP tokens also refreshes what TokensLeft reports, which the reboot decision
    // further down relies on, so it has to come first.
    if (_floor.SweepCoins(true))
        return true;

    if (StoryManager::Instance().IsEndGameMachineActive() && _shop.OpenEndGame())
        return true;

    // The best offer is noted even when it can't be paid for yet; the price is only compared
    // below.
    const std::optional<Offer> best = BestOffer(Offers(), [&](const Offer& offer) { return _shop.Blocked(offer); });
    _report.NoteBestOffer(best);

    if (_reboots.Wanted(_floor.TokensLeft()) && _reboots.Go())
        return true;

    // With 300 gold and a best offer of 500, the second branch closes an open hub, unless it shows
    // Prestige or Poop. If the offer is affordable but Buy fails, that branch is skipped and the
    // turn goes on to the coins.
    if (best && best->Price <= CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold) &&
        _screen.Find("hub.open")) {
        if (_shop.Buy(*best))
            return true;
    } else if (hub != "closed" && hub != "Prestige" && hub != "Poop") {
        // Nothing to buy now: the floor is worth watching, and the sleepers behind the shop want waking.
        _screen.CloseHub();
        return true;
    }

    if (_floor.SweepCoins(false))
        return true;
    if (_poop.UseSkill())
        return true;
    if (_poop.Visit())
        return true;
    // Reached with Prestige or Poop still open, as those were spared above; the hub is closed
    // before a machine is spun.
    if (hub != "closed") {
        _screen.CloseHub();
        return true;
    }
    if (_floor.SpinAMachine())
        return true;
    _screen.Pause();
    return true;
}

void Autoplayer::CheckMilestones() {
    _report.CheckMilestones(_screen.StateName());
    // Leaving the tree means a new floor, so the count of token chases starts again at zero;
    // otherwise goes used up on the old floor would count against the new tokens.
    if (_reboots.LeftTree(_screen.StateName())) {
        _floor.NewFloor();
        _report.NoteRebootOver();
    }
}

void Autoplayer::Fail(const std::string& why) {
    std::string shown;
    for (const PressTarget& target : _screen.Targets())
        shown += fmt::format(" {}{}", target.Id, target.Pressable ? "" : "(covered)");
    std::string gamblers;
    std::string popups;
    if (const PopupManager* manager = PopupManager::TryInstance())
        for (const auto& popup : manager->OpenedPopupBaseBehaviourStack())
            if (popup)
                popups += " " + RuntimeTypeName(typeid(*popup));
    Rig& rig = _screen.Game();
    // After a quit only the reason is thrown; the gamblers, the coins and the game's state are not
    // read any more.
    if (rig.HasQuit())
        throw std::runtime_error(why);
    if (const GamblerManager* manager = GamblerManager::TryInstance())
        for (const auto& gambler : manager->SpawnedGamblers())
            if (gambler)
                gamblers += fmt::format(" {}", static_cast<int>(gambler->CurrentState()));
    throw std::runtime_error(why + "; gamblers:" + gamblers +
                             fmt::format("; coins: {}", CoinsManager::Instance().CoinCount()) + "; on screen:" + shown +
                             "; popups:" + popups + fmt::format("; clock scale {}", Time::Scale()) +
                             "; state: " + rig.State().Dump());
}

} // namespace

// The match is exact, so "Normal" with a capital gives nothing, just as an unknown word does.
std::optional<GameDifficultyType> AutoplayMode(std::string_view name) {
    if (name == "normal")
        return GameDifficultyType::Normal;
    if (name == "dopamine")
        return GameDifficultyType::DopamineAddicted;
    if (name == "click")
        return GameDifficultyType::ClickAddicted;
    return std::nullopt;
}

std::optional<std::string> Autoplay(GameDifficultyType mode, const Options& options, std::ostream& output,
                                    std::ostream& log) {
    std::optional<std::string> loggedError;
    // Declared outside the try block so that it outlives the player and still hears messages
    // logged while the player is destroyed.
    const LogSink sink([&](LogLevel level, std::string_view message) {
        // A whole game logs a great deal: only what is wrong is kept.
        if (level != LogLevel::Info)
            log << (level == LogLevel::Warning ? "warning: " : "error: ") << message << '\n';
        // Only the first error is kept, since later ones may just follow from it. It does not stop
        // the run.
        if (level == LogLevel::Error && !loggedError)
            loggedError = fmt::format("the game logged an error: {}", message);
    });
    try {
        Autoplayer player(mode, options, output);
        player.Run();
    } catch (const std::exception& error) {
        // A thrown reason takes precedence over a logged error, which is returned only when the
        // run reached its end.
        return error.what();
    }
    return loggedError;
}

} // namespace velmora::playtest
