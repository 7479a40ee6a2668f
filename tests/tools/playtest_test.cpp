/*
 * Tests the play-script runner in two ways: the .play scripts in tests/play must run through, and
 * short scripts given as text pin down its rules for seeds, conditions, marks, failures and shots.
 * PlayText serves the second kind by running the text and keeping the failure beside the printed
 * output.
 */
#include "playtest/playtest.hpp"

#include "app/build_info.hpp"
#include "engine/render/image.hpp"
#include "support/test_game.hpp"

#include <fstream>
#include <sstream>

namespace velmora {
namespace {

using testing::HasSubstr;
using testing::Optional;

struct Outcome {
    // Empty when the script ran to its end.
    std::optional<std::string> Failure;
    std::string Output;
};

Outcome PlayText(const std::string& text, const playtest::Options& options = {}) {
    std::istringstream script(text);
    std::ostringstream output;
    // Kept apart from the output and dropped, so that comparisons of two runs see only what the
    // scripts print.
    std::ostringstream log;
    const auto failure = playtest::Play(script, options, output, log);
    return {failure, output.str()};
}

std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(SourceFolder() / "tests/play"))
        if (entry.path().extension() == ".play")
            names.push_back(entry.path().stem());
    // Directory order is unspecified; sorting keeps the order of the tests stable.
    std::ranges::sort(names);
    return names;
}

class Script : public testing::TestWithParam<std::string> {};

TEST_P(Script, Plays) {
    std::ifstream script(SourceFolder() / "tests/play" / (GetParam() + ".play"));
    // Takes both output and log, so a failure shows them together in the order they were written.
    std::ostringstream transcript;
    if (const auto failure = playtest::Play(script, {}, transcript, transcript))
        FAIL() << transcript.str() << *failure;
}

// The folder is read when the tests are registered, so a new script needs no code here. GoogleTest
// allows no dashes in test names, so "big-win" would become "big_win"; two files that differ only
// in that would clash.
INSTANTIATE_TEST_SUITE_P(Play, Script, testing::ValuesIn(ScriptNames()), [](const auto& script) {
    std::string name = script.param;
    std::ranges::replace(name, '-', '_');
    return name;
});

TEST(Playtest, TheSameSeedAndScriptGiveTheSameGameWithOrWithoutSound) {
    const std::string script = "wait 5\nmonkey 200\nwait 10\nids\n";
    const std::string report = "state\n";
    const Outcome first = PlayText(script + report, {.Seed = 7});
    ASSERT_EQ(first.Failure, std::nullopt);

    std::string heard = PlayText("listen\n" + script + report, {.Seed = 7}).Output;
    // Only the sound's own figures may differ.
    for (const std::string field : {"\"level\"", "\"peak\"", "\"clipped\""}) {
        // Cuts from the field's name through the next comma, so {"peak":0.5,"x":1} would become
        // {"x":1}. The assertion also shows that listening really reported the field.
        const std::size_t found = heard.find(field);
        ASSERT_NE(found, heard.npos) << field;
        heard.erase(found, heard.find(',', found) + 1 - found);
    }

    EXPECT_EQ(heard, first.Output);
    // Another seed must change the output, or the equality above would prove little.
    const std::string eighth = PlayText(script + report, {.Seed = 8}).Output;
    EXPECT_NE(eighth, first.Output);
    // A script may name its seed, which then stands in for the one it is run with.
    EXPECT_EQ(PlayText("seed 8\n" + script + report, {.Seed = 7}).Output, eighth);
}

// Each case becomes the third line, after a comment and a wait. That shows comments count as
// lines, makes the time 0.5 for the checks, and puts "seed" and "from" too late in the script.
TEST(Playtest, AFailureNamesItsLineAndItsReason) {
    const std::pair<std::string, std::string> cases[] = {
        {"juggle", "unknown command"},
        {"wait", "missing"},
        {"wait soon", "not a usable number"},
        {"wait 1 2", "unexpected '2'"},
        {"tap no.such.thing", "not on screen"},
        {"until no.such.thing 0.1", "not on screen"},
        {"key meta", "no 'meta'"},
        {"check time < 0.4", "time is 0.5"},
        {"check time >= 0.6", "time is 0.5"},
        {"check running == false", "running is true"},
        {"check luck > 0", "no luck"},
        {"from tests/play", "top of the script"},
        {"check time == mark+1", "nothing has been marked"},
        {"check unlocked has FIRST_JACKPOT", "unlocked is"},
        {"seed 3", "top of the script"},
        {"seed -3", "not a seed"},
    };
    for (const auto& [line, reason] : cases)
        EXPECT_THAT(PlayText("# first\nwait 0.5\n" + line).Failure,
                    Optional(AllOf(HasSubstr("line 3"), HasSubstr(reason))));
}

// The mark is taken at time 0. The bound of 0.3 leaves room for the frame on which 0.25 is reached
// or passed.
TEST(Playtest, ConditionsThatHoldPass) {
    EXPECT_EQ(PlayText("mark\nuntil time >= 0.25\ncheck time > mark # later\ncheck time <= 0.3\nexpect !no.such.thing\n"
                       "device touch\ndrag 10 10 200 100 0.2\ncheck pointer_x == 200\n"
                       "check unlocked !has FIRST_JACKPOT\nrestart\ncheck time == 0")
                  .Failure,
              std::nullopt);
}

// The mark is at 0.5 and the later checks run at about 1.1, so they compare with 1.0, 1.2 and, for
// mark+time, 0.5 + 0.5 = 1.0.
TEST(Playtest, AMarkMovesByANumberOrByAnotherFieldOfTheMark) {
    EXPECT_EQ(PlayText("wait 0.5\nmark\ncheck time == mark+0\nwait 0.6\ncheck time > mark+0.5\ncheck time < mark+0.7\n"
                       "check time > mark+time")
                  .Failure,
              std::nullopt);
    EXPECT_THAT(PlayText("wait 0.5\nmark\ncheck time == mark+0.2").Failure,
                Optional(AllOf(HasSubstr("line 3"), HasSubstr("time is 0.5"))));
    // Only addition is read, and only with a number or a numeric field; "running" is true or
    // false.
    for (const char* line : {"check time == mark*2", "check time < mark+running"})
        EXPECT_THAT(PlayText(std::string("mark\n") + line).Failure, Optional(HasSubstr("cannot read"))) << line;
}

TEST(Playtest, AShotSavesTheFrameAtTheWindowsSize) {
    const TempFolder folder;
    const auto file = folder.Path() / "frame.png";
    const Outcome outcome = PlayText("wait 0.2\nshot " + file.string() + "\nwait 0.2\n", {.ScreenSize = {320, 180}});
    // Skips only when the failure speaks of OpenGL or the display, as on a machine without a
    // screen. Other failures still reach the assertion below.
    if (outcome.Failure &&
        (outcome.Failure->find("OpenGL") != std::string::npos || outcome.Failure->find("display") != std::string::npos))
        GTEST_SKIP() << "GL cannot start here: " << *outcome.Failure;
    ASSERT_EQ(outcome.Failure, std::nullopt);
    const auto image = DecodePng(folder.Read("frame.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Size, (Vec2Int{320, 180}));
    EXPECT_EQ(image->ColorAt(0, 0).a, 1.f);
}

} // namespace
} // namespace velmora
