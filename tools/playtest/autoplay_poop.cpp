/*
 * Takes one small step per call and returns, leaving the caller to look at the game again before
 * the next. Timers space out the skills, shop visits and Mucko sessions. Visit hands out a number
 * of spins when it opens the Mucko machine, and PlayMucko uses them up over later calls before it
 * leaves.
 */
#include "playtest/autoplay_poop.hpp"

#include "economy/currency/currency_manager.hpp"
#include "playtest/autoplay_report.hpp"
#include "playtest/autoplay_screen.hpp"
#include "playtest/autoplay_shop.hpp"

#include <fmt/format.h>

namespace velmora::playtest::autoplay {
namespace {

Money Poop() {
    return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop);
}

} // namespace

bool PoopShop::UseSkill() {
    // The wait also follows a look that found no skill ready, since the timer is set on both ways
    // out.
    if (Now() - _lastSkill < 20.)
        return false;
    for (const std::string_view id :
         {"skill.spin_all", "skill.double_bet", "skill.speed_boost", "skill.jackpot_frenzy"}) {
        const PressTarget* skill = _screen.Find(id);
        if (!skill || !skill->Pressable)
            continue;
        const DataNode state = _screen.Game().State();
        // Cuts off "skill.", so "skill.spin_all" reads "cooldown_spin_all". A missing entry counts
        // as not ready.
        const std::string cooldown = fmt::format("cooldown_{}", id.substr(6));
        if (!state.Has(cooldown) || state[cooldown].As<float>() > 0.f || state["skills_unlocked"].As<int>() == 0)
            continue;
        _screen.Tap(PressTarget(*skill));
        _lastSkill = Now();
        _screen.Pause();
        return true;
    }
    _lastSkill = Now();
    return false;
}

bool PoopShop::Visit() {
    if (Now() - _lastVisit < 4. * 60. || Poop() < 20)
        return false;
    // True means that a step towards the tab was made; the buying waits for a later call.
    if (_shop.OpenTab("Poop"))
        return true;
    if (_screen.Hub() != "Poop") {
        // Its tab is not on screen now: tried again later rather than opening the shop on every look.
        _lastVisit = Now();
        return false;
    }
    // Boosters first, then now and then a go on the Mucko machine.
    // A copy, since a press looks again and replaces what is on screen.
    const std::vector<PressTarget> shown = _screen.Targets();
    for (const PressTarget& target : shown)
        if (target.Id.starts_with("poop.booster.") && !target.Id.ends_with(".info") && target.Pressable) {
            const Money before = Poop();
            _screen.Tap(target);
            _screen.Pause(0.3f, 0.6f);
            // A drop in the balance is the proof of purchase; without it the next booster is
            // tried. The visit timer is left alone here, so the next call may buy again at once.
            if (Poop() < before) {
                _report.Say(fmt::format("buy booster {} poop={}", target.Id.substr(13), Poop()));
                _report.NoteProgress();
                return true;
            }
        }
    const PressTarget* mucko = _screen.Find("poop.mucko");
    if (mucko && mucko->Pressable && Now() - _lastMuckoVisit > 10. * 60.) {
        _lastMuckoVisit = Now();
        // Set before the press, because PlayMucko would leave straight away with none left.
        _muckoSpinsLeft = 3;
        _screen.Tap(PressTarget(*mucko));
        _screen.Pause();
        _lastVisit = Now();
        return true;
    }
    _lastVisit = Now();
    return false;
}

void PoopShop::PlayMucko() {
    const DataNode state = _screen.Game().State();
    const std::string buttons = state.Has("mucko_buttons") ? state["mucko_buttons"].As<std::string>() : "";
    if (_screen.TapIfThere("mucko.continue")) {
        _screen.Pause();
        return;
    }
    // The price is read once the button is known to be "spin", and a spin is counted only if its
    // press landed.
    if (buttons == "spin" && _muckoSpinsLeft > 0 && Poop() >= state["mucko_price"].As<Money>()) {
        if (_screen.TapIfThere("mucko.spin")) {
            --_muckoSpinsLeft;
            _report.Say(fmt::format("spin the Mucko machine poop={}", Poop()));
        }
        _screen.Pause(1.f, 2.f);
        return;
    }
    // The reels turn until they are stopped, as a player does after a moment.
    if (buttons == "stop") {
        _screen.Pause(1.f, 2.f);
        _screen.TapIfThere("mucko.stop");
        return;
    }
    // Reached with "spin" showing when the spins or the poop have run out.
    if (buttons == "spin" && _screen.TapIfThere("mucko.exit")) {
        _screen.Pause();
        return;
    }
    // Nothing to press yet, so the game is moved on; otherwise the reels would never reach their
    // next state.
    _screen.Game().Step(20);
}

} // namespace velmora::playtest::autoplay
