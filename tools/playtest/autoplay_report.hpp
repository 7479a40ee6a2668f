// The autoplay's timeline: a line for each event as it happens, and the sums of the whole game at the end.
#pragma once

#include "core/utility/money.hpp"

#include <cstddef>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace velmora::playtest::autoplay {

struct Offer;

// "H:MM:SS".
std::string Clock(double seconds);
// The wallet and the floor, as one line of the timeline.
std::string Balances();

class Report {
public:
    explicit Report(std::ostream& output) : _output(output) {}

    void Say(const std::string& line);

    // Anything bought, unlocked or answered; a game with none for long is stuck.
    void NoteProgress();
    double LastProgress() const { return _lastProgress; }

    // Tells what was bought since the last look; what the casino opens with was not bought.
    void NotePurchases();
    // The stretches without a purchase run from the first look at the floor, and afresh from each reboot's end.
    void NoteFloor();
    void NoteRebootOver();
    // Each machine kind as it first becomes the best buy.
    void NoteBestOffer(const std::optional<Offer>& best);
    void NoteReboot();
    // Achievements, nodes, saturated balances and the highest gold, and the balances every ten minutes on the floor.
    void CheckMilestones(const std::string& state);

    void Summary();

private:
    static constexpr double kBalanceEverySeconds = 10. * 60.;

    std::ostream& _output;
    double _lastProgress = 0.;
    double _lastBalances = -kBalanceEverySeconds;
    double _gapStart = -1.;
    double _longestGap = 0.;
    double _longestGapEnd = 0.;
    std::map<std::pair<bool, int>, int> _owned; // (is item, id) -> stack or level, to notice what was bought
    int _bestKind = 0;
    std::set<int> _bestKinds;
    std::set<std::string> _achievements;
    int _reboots = 0;
    std::size_t _nodes = 0;
    std::optional<double> _firstPurchase;
    std::optional<double> _firstReboot;
    Money _highestGold = 0;
    bool _saturated = false;
};

} // namespace velmora::playtest::autoplay
