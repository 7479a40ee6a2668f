// Visits every screen of the game in every language at every size, by the tours in tests/sweep/, and gathers what
// `fits` and `overlaps` find on each, with a picture of each screen to look at.
#pragma once

#include "engine/math/vector.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmora::playtest {

struct SweepOptions {
    // Names of tests/sweep/*.play; empty takes them all.
    std::vector<std::string> Tours;
    // Empty takes every language that the game offers.
    std::vector<std::string> Locales;
    // Empty takes 1280x720, 2400x1080 and 1024x768.
    std::vector<Vec2Int> Sizes;
    // Where the pictures go: one for each screen, language and size, and a sheet of all languages for each screen
    // and size. Empty takes none, which is several times faster.
    std::filesystem::path Shots;
    // Games played side by side, each in a process of its own.
    int Jobs = 1;
    // A list of the faults known to be there, one a line as KnownLine writes them: only what it does not list, and
    // what it lists but is found no more, then count.
    std::filesystem::path Known;
    // Writes what is found to this file, in the list's form.
    std::filesystem::path WriteKnown;
};

// The short form that the test suite plays: the languages and the size that between them show most of what the whole
// sweep finds, and the long German words, Japanese and a live change of language among them.
SweepOptions ShortSweep();

struct SweepFinding {
    std::string Screen;
    std::string Locale;
    Vec2Int Size;
    std::string Problem;
    // The problem without its places, as the list of known faults keeps it.
    std::string Known;
};

// "SCREEN LOCALE WxH: PROBLEM", without places.
std::string KnownLine(const SweepFinding& finding);
// The lines of a list of known faults, without blank lines and # comments.
std::vector<std::string> ReadKnown(const std::filesystem::path& file);

// Plays each tour in each language at each size, from a fresh start each time. A `look NAME` in a tour names the
// screen on show; what is found there, and every tour that fails, is a finding. `{locale}` and `{language}` in a
// tour stand for the language's code and its place in the game's list, for a tour that switches to it while playing.
// Each finding is also printed to `output` as it is gathered.
std::vector<SweepFinding> Sweep(const SweepOptions& options, std::ostream& output);

// The whole sweep as a command: prints every finding, or with a list of known faults only those it does not list and
// those it lists that are gone, then a count for each screen, and gives the exit status.
int RunSweep(const SweepOptions& options, std::ostream& output);

} // namespace velmora::playtest
