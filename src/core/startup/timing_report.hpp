// How long start-up took, appended to InitTimings.txt in debug builds.
#pragma once

#include <chrono>
#include <ratio>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Runs from construction and can be read repeatedly. The steady clock keeps a change of the system
// time out of the result.
class Stopwatch {
public:
    double Milliseconds() const { return std::chrono::duration<double, std::milli>(Clock::now() - _start).count(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start = Clock::now();
};

struct WaveTiming {
    std::string label;
    double milliseconds;
};

void WriteSceneLoadTiming(std::string_view scene, bool succeeded, double milliseconds);
// The total is written as given, not summed from the waves.
void WriteTimingsToFile(const std::vector<WaveTiming>& timings, double totalMs);

} // namespace velmora
