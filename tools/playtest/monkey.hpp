// Random play for as long as asked: a player's hands, the app losing focus or going to the background, and restarts,
// all the same for the same seed. After every event the game must hold together, and now and then presses alone
// must bring the player back to the floor.
#pragma once

#include "playtest/hands.hpp"
#include "playtest/rig.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::playtest {

class Monkey {
public:
    // `problem` tells what the game has done wrong so far that the monkey cannot see itself, such as a logged error.
    Monkey(Rig& rig, Hands& hands, std::uint64_t seed, std::function<std::optional<std::string>()> problem);

    // Throws naming the event after which something went wrong.
    void Play(int events);
    // Draws its gestures from another seed, as a script that names its seed asks.
    void Reseed(std::uint64_t seed) { _random = RandomGenerator(seed); }

    // How often, in events, the way home is tried during a run; it is always tried at the end of one.
    static constexpr int kHomeEvery = 500;

private:
    std::string Event();
    void Background();
    void Check(const std::string& event);
    // Presses as a lost player would until the floor shows with the HUD; what is wrong when it does not.
    std::optional<std::string> GoHome();
    bool TapFirst(std::initializer_list<std::string_view> endings);
    std::string Recent() const;

    Rig& _rig;
    Hands& _hands;
    RandomGenerator _random;
    std::function<std::optional<std::string>()> _problem;
    std::int64_t _events = 0;
    // What led up to a failure, for its report.
    static constexpr std::size_t kRecentEvents = 40;
    std::deque<std::string> _recent;
};

} // namespace velmora::playtest
