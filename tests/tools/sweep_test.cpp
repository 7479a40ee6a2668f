#include "playtest/sweep.hpp"

#include "app/build_info.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace velmora {
namespace {

std::string LocaleOf(const std::string& line) {
    std::istringstream words(line);
    std::string screen, locale;
    words >> screen >> locale;
    return locale;
}

// The sweep's short form, one language at a time, finds no fault that the list of those waiting for their screen's
// mend does not name, and each that it names is still there: a mend takes its line off the list.
class ShortSweep : public testing::TestWithParam<std::string> {};

TEST_P(ShortSweep, FindsOnlyTheFaultsOnTheList) {
    playtest::SweepOptions options = playtest::ShortSweep();
    options.Locales = {GetParam()};
    std::ostringstream output;
    std::set<std::string> found;
    for (const playtest::SweepFinding& finding : playtest::Sweep(options, output))
        found.insert(playtest::KnownLine(finding));
    std::set<std::string> known;
    for (const std::string& line : playtest::ReadKnown(SourceFolder() / "tests/sweep/known.txt"))
        if (LocaleOf(line) == GetParam())
            known.insert(line);
    for (const std::string& line : found)
        EXPECT_TRUE(known.contains(line)) << "not on tests/sweep/known.txt: " << line;
    for (const std::string& line : known)
        EXPECT_TRUE(found.contains(line)) << "found no more, so off tests/sweep/known.txt with it: " << line;
}

INSTANTIATE_TEST_SUITE_P(Sweep, ShortSweep, testing::ValuesIn(playtest::ShortSweep().Locales), [](const auto& locale) {
    std::string name = locale.param;
    std::ranges::replace(name, '-', '_');
    return name;
});

} // namespace
} // namespace velmora
